/*
 * Starts a routine that copies the template and then waits a second, over and over; the template
 * is checked again before each copy, so clearing it ends the loop.
 */
#include "destructibles/Spawner.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"

ENGINE_REGISTER_COMPONENT(Spawner)

void Spawner::OnStarted() {
    if (!spawned) {
        engine::Log::Error("Spawner " + Owner().Path() + " has no template to spawn.");
        return;
    }
    StartRoutine(Spawn());
}

engine::Routine Spawner::Spawn() {
    while (spawned) {
        engine::TheWorld().Copy(spawned->Prototype(), {0, 10, 0}, glm::quat(1, 0, 0, 0));
        co_await engine::Seconds(1);
    }
}
