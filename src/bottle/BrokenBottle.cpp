/*
 * Pushes the listed shards apart when asked and has the whole object destroyed a set time after it
 * starts.
 */
#include "bottle/BrokenBottle.h"

#include "engine/core/Random.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/World.h"

ENGINE_REGISTER_COMPONENT(BrokenBottle)

void BrokenBottle::Describe(engine::Describer<BrokenBottle>& d) {
    d.Field("pieces", &BrokenBottle::pieces)
        .Field("velMultiplier", &BrokenBottle::velMultiplier)
        .Field("timeBeforeDestroying", &BrokenBottle::timeBeforeDestroying)
        .Operation("RandomVelocities", &BrokenBottle::RandomVelocities);
}

void BrokenBottle::OnStarted() {
    engine::TheWorld().Destroy(&Owner(), timeBeforeDestroying);
}

void BrokenBottle::RandomVelocities() {
    for (auto& piece : pieces) {
        // Drawn before the null check, so a missing shard uses up its three numbers as well.
        float a = engine::Random::Value(), b = engine::Random::Value(), c = engine::Random::Value();
        if (!piece) continue;
        if (auto* body = piece->GetComponent<engine::RigidBody>())
            body->SetVelocity(glm::vec3(a, b, c) * velMultiplier);
    }
}
