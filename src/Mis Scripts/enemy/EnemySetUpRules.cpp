// What the monsters and scares of a level need beyond their fields' types, checked when a scene is
// entered and by --check-assets. Each piece carries on without what it misses; these rules say so
// before anyone plays it.
#include "ambient/RandomBackgroundNoise.h"
#include "enemy/Enemy.h"
#include "enemy/EnemyPooler.h"
#include "enemy/EnemySpawner.h"
#include "enemy/JumpscareController.h"
#include "enemy/PlayerEntryDetector.h"
#include "enemy/ScreamController.h"
#include "enemy/SpawnManager.h"
#include "engine/anim/AnimationController.h"
#include "engine/audio/SoundEmitter.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SetUpCheck.h"
#include "player/FP_CameraLook.h"

using engine::SceneObject;
using Report = engine::SetUpCheck::Report;

namespace {
// Looks only at the object's own list of components, and one collider marked as trigger is enough;
// the others may be solid.
bool HasTriggerVolume(const SceneObject& o) {
    for (auto& c : o.Components())
        if (auto* collider = dynamic_cast<engine::Collider*>(c.get()); collider && collider->isTrigger)
            return true;
    return false;
}

// Objects without an Enemy are left at once, so the rule can be run on any object. Each gap is
// tested on its own, so one enemy can earn several reports in a single pass.
void CheckEnemy(const SceneObject& o, Report& report) {
    auto* enemy = o.GetComponent<Enemy>();
    if (!enemy) return;
    if (!enemy->puntoMira) report.Fault(o, "Enemy has no puntoMira: the player is turned toward its feet");
    if (!enemy->rayOrigin) report.Fault(o, "Enemy has no rayOrigin: it never makes its first turn");
    if (!enemy->enemyMaterial) report.Fault(o, "Enemy has no enemyMaterial: its eyes never glow");
    // The parameter is looked up only on an anim that is set, so a missing anim gives one report,
    // not two. A negative index from Find means there is no bool of that name.
    if (!enemy->anim)
        report.Fault(o, "Enemy has no anim: its arms never open");
    else if (enemy->anim->Find("AbreBrazos", engine::AnimationController::Kind::Bool) < 0)
        report.Fault(o, "Enemy's anim has no bool \"AbreBrazos\": its arms never open");
    if (!HasTriggerVolume(o)) report.Fault(o, "Enemy has no trigger volume: touching it does not kill");
}

// The blocks are independent, because one object may carry several of these components.
void CheckSpawning(const SceneObject& o, Report& report) {
    if (auto* pooler = o.GetComponent<EnemyPooler>()) {
        if (!pooler->enemyTemplate1)
            report.Fault(o, "EnemyPooler has no enemyTemplate1: it makes none of the first kind");
        if (!pooler->enemyTemplate2)
            report.Fault(o, "EnemyPooler has no enemyTemplate2: it makes none of the second kind");
    }
    if (auto* spawner = o.GetComponent<EnemySpawner>(); spawner && !spawner->spawnManager)
        report.Fault(o, "EnemySpawner has no spawnManager: it places no enemy");
    if (auto* manager = o.GetComponent<SpawnManager>()) {
        if (!manager->playerCameraLook)
            report.Fault(
                o, "SpawnManager has no playerCameraLook: it goes on spawning after the player's death");
        if (!manager->playerItemHandler)
            report.Fault(o, "SpawnManager has no playerItemHandler: it goes on spawning after a win");
        // An empty list and an empty entry are separate faults: no points at all gives one report
        // here and the loop below does nothing, while three points with the second unset give just
        // spawnPoints[1].
        if (manager->spawnPoints.empty())
            report.Fault(o, "SpawnManager has no spawnPoints: it places no enemy");
        for (std::size_t i = 0; i < manager->spawnPoints.size(); ++i)
            if (!manager->spawnPoints[i])
                report.Fault(
                    o, "SpawnManager spawnPoints[" + std::to_string(i) + "] is empty: it is passed over");
    }
    if (auto* detector = o.GetComponent<PlayerEntryDetector>()) {
        if (!detector->EnemyFront())
            report.Fault(o, "PlayerEntryDetector has no enemyFront: it switches nothing on");
        if (!detector->Player()) report.Fault(o, "PlayerEntryDetector has no player: it never fires");
        // Any collider will do here, trigger or not, because the detector's OnStarted turns a
        // solid one into a trigger. Enemy and JumpscareController are held to HasTriggerVolume
        // instead.
        if (!o.GetComponent<engine::Collider>())
            report.Fault(o, "PlayerEntryDetector has no collider: it never fires");
    }
}

void CheckScares(const SceneObject& o, Report& report) {
    if (auto* scream = o.GetComponent<ScreamController>()) {
        if (!scream->imageScream)
            report.Fault(o, "ScreamController has no imageScream: the scream shows nothing");
        if (!o.GetComponent<engine::SoundEmitter>())
            report.Fault(o, "ScreamController has no SoundEmitter: the scream is silent");
    }
    if (auto* scare = o.GetComponent<JumpscareController>()) {
        if (!scare->jumpscareObject)
            report.Fault(o, "JumpscareController has no jumpscareObject: it never fires");
        if (!o.GetComponent<engine::SoundEmitter>())
            report.Fault(o, "JumpscareController has no SoundEmitter: it is silent");
        if (!HasTriggerVolume(o))
            report.Fault(o, "JumpscareController has no trigger volume: it never fires");
    }
    // An empty list of noises or origins gives no report; only unset entries in a filled list do,
    // each named by its index.
    if (auto* noise = o.GetComponent<RandomBackgroundNoise>()) {
        for (std::size_t i = 0; i < noise->backgroundNoises.size(); ++i)
            if (!noise->backgroundNoises[i])
                report.Fault(o, "RandomBackgroundNoise backgroundNoises[" + std::to_string(i) +
                                    "] is empty: it plays as silence");
        for (std::size_t i = 0; i < noise->soundOrigins.size(); ++i)
            if (!noise->soundOrigins[i])
                report.Fault(o, "RandomBackgroundNoise soundOrigins[" + std::to_string(i) + "] is empty");
        if (!o.GetComponent<engine::SoundEmitter>())
            report.Fault(o, "RandomBackgroundNoise has no SoundEmitter: nothing is heard");
    }
}

// A scene with enemies, placed or pooled, is a level they haunt: they need its scream and the player's
// camera look, and a spawn manager needs the pools.
void CheckHauntedLevel(const std::vector<const SceneObject*>& roots, Report& report) {
    // Only a whole scene can be asked for a scream, a camera look and pools; in any other scope an
    // enemy may stand without them.
    if (report.GetScope() != engine::SetUpCheck::Scope::Scene) return;
    // With neither an enemy nor a pooler the scream and camera rules do not apply. A spawn manager
    // still needs its pools, and in this branch the pooler is already known to be absent.
    if (!engine::AnyHolds<Enemy>(roots) && !engine::AnyHolds<EnemyPooler>(roots)) {
        if (engine::AnyHolds<SpawnManager>(roots))
            report.Fault("a SpawnManager needs an EnemyPooler in its level; there is none");
        return;
    }
    if (!engine::AnyHolds<ScreamController>(roots))
        report.Fault("a level with enemies needs a ScreamController; there is none");
    if (!engine::AnyHolds<FP_CameraLook>(roots))
        report.Fault("a level with enemies needs the player's FP_CameraLook; there is none");
    // A level with one placed Enemy, a SpawnManager and no pooler passes the early return above
    // and is reported here.
    if (engine::AnyHolds<SpawnManager>(roots) && !engine::AnyHolds<EnemyPooler>(roots))
        report.Fault("a SpawnManager needs an EnemyPooler in its level; there is none");
}

// The constant exists for its initialiser, which registers the rules while static objects are set
// up; its value is not read. The three object rules share one signature, which the braced list
// needs to deduce a single type.
[[maybe_unused]] const bool registered = [] {
    for (auto rule : {CheckEnemy, CheckSpawning, CheckScares}) engine::SetUpCheck::AddObjectRule(rule);
    engine::SetUpCheck::AddFileRule(CheckHauntedLevel);
    return true;
}();
}  // namespace
