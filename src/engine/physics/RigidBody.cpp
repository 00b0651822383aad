/*
 * Ties a scene object's collider to a rigid body in the current physics world, which holds the
 * velocities and sleep state. Attaching builds the body from the component's fields and records
 * that it happened. From then on, calls look up the collider's present id and pass straight to the
 * world. Without a system, a live collider or an attachment, setters and pushes reach no body and
 * getters answer zero or false.
 */
#include "engine/physics/RigidBody.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/SceneObject.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(RigidBody)

void RigidBody::Describe(Describer<RigidBody>& d) {
    d.Field("mass", &RigidBody::mass)
        .Field("useGravity", &RigidBody::useGravity)
        .Field("isKinematic", &RigidBody::isKinematic)
        .Field("detectCollisions", &RigidBody::detectCollisions)
        .Field("isDebris", &RigidBody::isDebris)
        .Operation("WakeUp", &RigidBody::WakeUp);
}

namespace {
PhysicsWorld* Physics() {
    PhysicsSystem* system = PhysicsSystem::Current();
    return system ? &system->Physics() : nullptr;
}
}  // namespace

// attached_ serves only as a flag here: its stored id may be stale, so the id returned is the
// collider's own, unset if there is no collider.
ColliderId RigidBody::Body() const {
    // The collider may have been switched off and on since: the body follows its current id.
    Collider* collider = Owner().GetComponent<Collider>();
    return collider && attached_.IsSet() ? collider->Id() : ColliderId{};
}

void RigidBody::Attach(Collider& collider) {
    PhysicsWorld* physics = Physics();
    if (!physics || !collider.Id().IsSet()) return;
    // A collider that already has a body keeps it unchanged; only the links below are renewed.
    if (!physics->HasRigidBody(collider.Id())) {
        // The order is that of RigidBodyDesc, kinematic before gravity, unlike this class's
        // fields; swapped bools would still compile.
        RigidBodyDesc desc{mass, isKinematic, useGravity, detectCollisions, isDebris};
        // On refusal, as for a mesh collider, attached_ stays as it was.
        if (!physics->AddRigidBody(collider.Id(), desc)) return;
    }
    attached_ = collider.Id();
    collider.SetMovingBody(this);
}

void RigidBody::OnEnabled() {
    // If the collider has no id yet, Attach has to come later, from its side.
    if (Collider* collider = Owner().GetComponent<Collider>(); collider && collider->Id().IsSet())
        Attach(*collider);
}

void RigidBody::OnDisabled() {
    // Must run before attached_ is cleared, since Body() answers unset after that and the body
    // would stay in the world.
    if (PhysicsWorld* physics = Physics(); physics && Body().IsSet()) physics->RemoveRigidBody(Body());
    if (Collider* collider = Owner().GetComponent<Collider>()) collider->SetMovingBody(nullptr);
    attached_ = {};
}

glm::vec3 RigidBody::Velocity() const {
    PhysicsWorld* physics = Physics();
    return physics && Body().IsSet() ? physics->Velocity(Body()) : glm::vec3(0);
}
void RigidBody::SetVelocity(const glm::vec3& v) {
    if (PhysicsWorld* physics = Physics(); physics && Body().IsSet()) physics->SetVelocity(Body(), v);
}
glm::vec3 RigidBody::AngularVelocity() const {
    PhysicsWorld* physics = Physics();
    return physics && Body().IsSet() ? physics->AngularVelocity(Body()) : glm::vec3(0);
}
void RigidBody::SetAngularVelocity(const glm::vec3& v) {
    if (PhysicsWorld* physics = Physics(); physics && Body().IsSet()) physics->SetAngularVelocity(Body(), v);
}
void RigidBody::SetKinematic(bool kinematic) {
    // Stored even with no body, so the next one Attach makes starts with it.
    isKinematic = kinematic;
    if (PhysicsWorld* physics = Physics(); physics && Body().IsSet())
        physics->SetKinematic(Body(), kinematic);
}
void RigidBody::SetUseGravity(bool use) {
    useGravity = use;
    if (PhysicsWorld* physics = Physics(); physics && Body().IsSet()) physics->SetUseGravity(Body(), use);
}
void RigidBody::SetDetectCollisions(bool detect) {
    detectCollisions = detect;
    if (PhysicsWorld* physics = Physics(); physics && Body().IsSet())
        physics->SetDetectCollisions(Body(), detect);
}
void RigidBody::AddForce(const glm::vec3& force, ForceMode mode) {
    // Without a body the force is dropped, not kept for later.
    if (PhysicsWorld* physics = Physics(); physics && Body().IsSet()) physics->AddForce(Body(), force, mode);
}
void RigidBody::AddExplosionForce(float force, const glm::vec3& centre, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (PhysicsWorld* physics = Physics(); physics && Body().IsSet())
        physics->AddExplosionForce(Body(), force, centre, radius, upwardsModifier, mode);
}
bool RigidBody::IsSleeping() const {
    PhysicsWorld* physics = Physics();
    return physics && Body().IsSet() && physics->IsSleeping(Body());
}
void RigidBody::WakeUp() {
    if (PhysicsWorld* physics = Physics(); physics && Body().IsSet()) physics->WakeUp(Body());
}

}  // namespace engine
