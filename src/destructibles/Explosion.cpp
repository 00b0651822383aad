/*
 * Runs a timed burst as a routine: the wait comes first, then two sphere queries of the same
 * radius, one that breaks boxes and one that pushes bodies. Position and radius are read when the
 * burst happens, not when the routine starts, so an object that moves during the delay bursts
 * where it then stands.
 */
#include "destructibles/Explosion.h"

#include "destructibles/DestructibleObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"

ENGINE_REGISTER_COMPONENT(Explosion)

void Explosion::Describe(engine::Describer<Explosion>& d) {
    d.Field("radius", &Explosion::radius)
        .Field("power", &Explosion::power)
        .Field("delay", &Explosion::delay)
        .Operation("Explode", &Explosion::Explode);
}

engine::Routine Explosion::Explode() {
    co_await engine::Seconds(delay);
    Burst();
}

void Explosion::Burst() {
    glm::vec3 centre = Owner().Position();
    for (engine::Collider* c : engine::Physics::OverlapSphere(centre, radius))
        if (auto* box = c->Owner().GetComponent<DestructibleObject>()) box->Break();
    // Searched again: the boxes' debris now stands where they were and is pushed with the rest.
    for (engine::Collider* c : engine::Physics::OverlapSphere(centre, radius))
        if (auto* body = c->Owner().GetComponent<engine::RigidBody>())
            body->AddExplosionForce(power, Owner().Position(), radius, 1);
}
