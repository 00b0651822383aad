/*
 * Runs a fuse from the moment the bottle is enabled, then swaps it for a copy of the broken
 * template and switches it off.
 */
#include "bottle/Bottle.h"

#include "bottle/BrokenBottle.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"

ENGINE_REGISTER_COMPONENT(Bottle)

void Bottle::Describe(engine::Describer<Bottle>& d) {
    d.Field("brokenBottleTemplate", &Bottle::brokenBottleTemplate)
        .Field("tiempoExplota", &Bottle::tiempoExplota)
        .Operation("HaceExplotar", &Bottle::HaceExplotar)
        .Operation("Explode", &Bottle::Explode);
}

void Bottle::OnEnabled() {
    // Runs at each enabling, so a bottle switched on again gets a full new wait.
    StartRoutine(HaceExplotar());
}

engine::Routine Bottle::HaceExplotar() {
    co_await engine::Seconds(tiempoExplota);
    Explode();
}

void Bottle::Explode() {
    if (brokenBottleTemplate) {
        engine::SceneObject* broken = engine::TheWorld().Copy(brokenBottleTemplate->Prototype(),
                                                              Owner().Position(), glm::quat(1, 0, 0, 0));
        // The copy's shards stay unpushed unless its root carries a BrokenBottle.
        if (auto* shards = broken->GetComponent<BrokenBottle>()) shards->RandomVelocities();
    } else {
        engine::Log::Error("Bottle " + Owner().Path() + " has no broken bottle template.");
    }
    // Happens even when the template is missing, so the bottle vanishes after the error.
    Owner().SetActive(false);
}
