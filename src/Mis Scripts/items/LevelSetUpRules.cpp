// What a level and its objective pieces need beyond their fields' types, checked when a scene is
// entered and by --check-assets. Each piece carries on without what it misses; these rules say so
// before anyone plays it.
#include "bottle/Bottle.h"
#include "bottle/BrokenBottle.h"
#include "destructibles/Despawn.h"
#include "destructibles/DestructibleObject.h"
#include "engine/anim/AnimationController.h"
#include "engine/audio/SoundEmitter.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SetUpCheck.h"
#include "hud/UIManager.h"
#include "items/Door.h"
#include "items/ItemSpawner.h"
#include "items/ItemsManager.h"
#include "items/Pickup.h"
#include "items/PlayerItemHandler.h"
#include "recordplayer/RecordPlayer.h"
#include "state/GameController.h"

using engine::SceneObject;
using Report = engine::SetUpCheck::Report;

namespace {
// Works for any kind of pickup: the lookup is by the base class Pickup, and the reported name
// comes from the component's registered type, so a fault names ItemKey or ItemCD rather than
// Pickup.
void CheckPickup(const SceneObject& o, Report& report) {
    auto* pickup = o.GetComponent<Pickup>();
    if (!pickup) return;
    const std::string type = pickup->GetType().name;
    if (!pickup->collectSound) report.Fault(o, type + " has no collectSound: it is picked up in silence");
    // One trigger collider among the object's own components is enough, whatever the others are.
    // Colliders on child objects are not looked at.
    bool volume = false;
    for (auto& c : o.Components())
        if (auto* collider = dynamic_cast<engine::Collider*>(c.get())) volume = volume || collider->isTrigger;
    if (!volume) report.Fault(o, type + " has no trigger volume: it can never be picked up");
}

// Looks on the door's own object because Door::OnStarted fetches both parts from there, whatever
// the scene's fields say.
void CheckDoor(const SceneObject& o, Report& report) {
    if (!o.GetComponent<Door>()) return;
    if (!o.GetComponent<engine::AnimationController>())
        report.Fault(o, "Door has no AnimationController: it opens without swinging");
    if (!o.GetComponent<engine::SoundEmitter>()) report.Fault(o, "Door has no SoundEmitter: it is silent");
}

// The two children are found by name, so renaming "teller" or "arm" in a scene brings up this
// fault.
void CheckRecordPlayer(const SceneObject& o, Report& report) {
    if (!o.GetComponent<RecordPlayer>()) return;
    for (const char* part : {"teller", "arm"})
        if (!o.FindChild(part))
            report.Fault(o, std::string("RecordPlayer has no child \"") + part + "\": that part stays still");
}

// Reports the same entry index that ItemSpawner logs when it skips the entry in play.
void CheckSpawner(const SceneObject& o, Report& report) {
    auto* spawner = o.GetComponent<ItemSpawner>();
    if (!spawner) return;
    for (std::size_t i = 0; i < spawner->itemsToSpawn.size(); ++i)
        if (!spawner->itemsToSpawn[i].itemTemplate)
            report.Fault(o, "ItemSpawner itemsToSpawn[" + std::to_string(i) +
                                "] has no itemTemplate: it places nothing");
}

// Checks one debris entry of a box by reading the template's prototype, so no copy has to be made.
// The box is passed along because faults are reported against it, not against the template.
void CheckDebris(const SceneObject& box, const DebrisTemplate& entry, std::size_t index, Report& report) {
    const std::string where = "DestructibleObject debrisTemplates[" + std::to_string(index) + "]";
    if (!entry.debrisTemplate) {
        report.Fault(box, where + " has no template: the box cannot break");
        // Everything below reads the template, so an unset one has to end the check here.
        return;
    }
    const SceneObject& root = entry.debrisTemplate->Prototype();
    if (!root.GetComponent<Despawn>() || !root.GetComponent<engine::SoundEmitter>())
        report.Fault(box, where + " (" + entry.debrisTemplate->Name() +
                              ") needs a Despawn and a SoundEmitter on its root");
    // Only direct children of the root count as pieces; deeper objects are not examined.
    for (std::size_t i = 0; i < root.ChildCount(); ++i)
        if (!root.Child(i)->GetComponent<engine::RigidBody>())
            report.Fault(box, where + " (" + entry.debrisTemplate->Name() + "): piece " +
                                  root.Child(i)->Name() + " has no RigidBody");
}

void CheckBox(const SceneObject& o, Report& report) {
    auto* box = o.GetComponent<DestructibleObject>();
    if (!box) return;
    // The least number of templates for each setting: 3 for Random and High, 2 for Medium, 1 for
    // anything else. A Medium box with one template is reported as needing 2 and having 1. A new
    // DebrisAmount value falls to 1 unless it is added here.
    std::size_t needed = box->debrisAmount == DebrisAmount::Random   ? 3
                         : box->debrisAmount == DebrisAmount::Medium ? 2
                         : box->debrisAmount == DebrisAmount::High   ? 3
                                                                     : 1;
    if (box->debrisTemplates.size() < needed)
        report.Fault(o, "DestructibleObject needs " + std::to_string(needed) +
                            " debrisTemplates for its debrisAmount, has " +
                            std::to_string(box->debrisTemplates.size()));
    // Every listed entry is checked, including those beyond the needed number.
    for (std::size_t i = 0; i < box->debrisTemplates.size(); ++i)
        CheckDebris(o, box->debrisTemplates[i], i, report);
    if (box->audioClips.empty())
        report.Fault(o, "DestructibleObject has no audioClips: it breaks in silence");
    if (!o.GetComponent<engine::RigidBody>()) report.Fault(o, "DestructibleObject has no RigidBody");
}

// Covers both the whole bottle and its broken form. The two tests are independent, so an object is
// checked for whichever of the components it carries.
void CheckBottle(const SceneObject& o, Report& report) {
    if (auto* bottle = o.GetComponent<Bottle>()) {
        // The order matters: the second test reads the template's prototype and may run only once
        // the template is known to be set.
        if (!bottle->brokenBottleTemplate)
            report.Fault(o, "Bottle has no brokenBottleTemplate: it vanishes without shards");
        else if (!bottle->brokenBottleTemplate->Prototype().GetComponent<BrokenBottle>())
            report.Fault(o, "Bottle's brokenBottleTemplate " + bottle->brokenBottleTemplate->Name() +
                                " has no BrokenBottle");
    }
    // An unset piece and a piece without a RigidBody give the same fault, told apart only by
    // looking up the index.
    if (auto* broken = o.GetComponent<BrokenBottle>())
        for (std::size_t i = 0; i < broken->pieces.size(); ++i)
            if (!broken->pieces[i] || !broken->pieces[i]->GetComponent<engine::RigidBody>())
                report.Fault(o, "BrokenBottle pieces[" + std::to_string(i) + "] has no RigidBody");
}

// A scene with any objective piece is a level, and a level needs its four managers.
void CheckLevel(const std::vector<const SceneObject*>& roots, Report& report) {
    // The rule is registered for files, and a file that is not a scene, though it may hold a
    // pickup or a door, is not asked for managers.
    if (report.GetScope() != engine::SetUpCheck::Scope::Scene) return;
    // Any one of these marks the scene as a level, the managers included: a scene with just a
    // UIManager is asked for the other three. A GameController alone does not make a level, so a
    // scene holding only that passes without a fault.
    bool level = engine::AnyHolds<PlayerItemHandler>(roots) || engine::AnyHolds<Pickup>(roots) ||
                 engine::AnyHolds<Door>(roots) || engine::AnyHolds<RecordPlayer>(roots) ||
                 engine::AnyHolds<ItemsManager>(roots) || engine::AnyHolds<UIManager>(roots);
    if (!level) return;
    if (!engine::AnyHolds<UIManager>(roots)) report.Fault("a level needs a UIManager; there is none");
    if (!engine::AnyHolds<ItemsManager>(roots)) report.Fault("a level needs an ItemsManager; there is none");
    if (!engine::AnyHolds<PlayerItemHandler>(roots))
        report.Fault("a level needs a PlayerItemHandler on the player; there is none");
    if (!engine::AnyHolds<GameController>(roots))
        report.Fault("a level needs a GameController; there is none");
}

// The variable exists for its initialiser, which registers the rules during static initialisation
// without any call from elsewhere. A new object rule takes effect once it is added to the list,
// and needs the same signature as the others because the list has a single element type.
// CheckLevel takes all the roots instead of one object, so it is registered separately.
[[maybe_unused]] const bool registered = [] {
    for (auto rule : {CheckPickup, CheckDoor, CheckRecordPlayer, CheckSpawner, CheckBox, CheckBottle})
        engine::SetUpCheck::AddObjectRule(rule);
    engine::SetUpCheck::AddFileRule(CheckLevel);
    return true;
}();
}  // namespace
