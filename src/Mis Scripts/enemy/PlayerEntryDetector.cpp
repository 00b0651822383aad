/*
 * Waits for one particular object, compared by identity and not by tag, to enter its volume, then
 * switches on the front enemy and closes the volume. OnStarted fetches the collider that is later
 * closed and makes sure it is a trigger.
 */
#include "enemy/PlayerEntryDetector.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(PlayerEntryDetector)

void PlayerEntryDetector::Describe(Describer<PlayerEntryDetector>& d) {
    d.Field("enemyFront", &PlayerEntryDetector::enemyFront)
        .Field("enemyBack", &PlayerEntryDetector::enemyBack)
        .Field("player", &PlayerEntryDetector::player)
        .Field("triggerCollider", &PlayerEntryDetector::triggerCollider)
        .Operation("ActivateEnemyFrontal", &PlayerEntryDetector::ActivateEnemyFrontal);
}

void PlayerEntryDetector::OnStarted() {
    triggerCollider = GetComponent<Collider>();
    std::string where = "PlayerEntryDetector on " + Owner().Path() + ": ";
    if (!triggerCollider) {
        Log::Error(where + "it has no collider; it never fires.");
        return;
    }
    if (!triggerCollider->isTrigger) {
        Log::Warning("Collider is not set as trigger! Setting it to trigger.");
        triggerCollider->isTrigger = true;
        // The collider is rebuilt after the flag changes so that the new setting takes effect.
        triggerCollider->Rebuild();
    }
    if (!enemyFront) Log::Error(where + "enemyFront is not set; the entry switches nothing on.");
    if (!player) Log::Error(where + "player is not set; it never fires.");
}

void PlayerEntryDetector::OnVolumeEntered(const Ref<Collider>& other) {
    if (!other || !player || &other->Owner() != player.Get()) return;
    ActivateEnemyFrontal();
    // Closed after the first entry even when enemyFront is unset, so later entries do nothing.
    if (triggerCollider) triggerCollider->SetEnabled(false);
}

void PlayerEntryDetector::ActivateEnemyFrontal() {
    if (enemyFront) enemyFront->SetActive(true);
}
