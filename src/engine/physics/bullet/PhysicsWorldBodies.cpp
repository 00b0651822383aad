// The physics world on Bullet: rigid bodies, their motion, forces and sleep.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/physics/bullet/PhysicsBackend.h"

namespace engine {

// Replaces the collider's static collision object with a btRigidBody at the same pose, sharing the
// slot's shape. Every refusal comes before RemoveFromWorld, so a call that returns false leaves
// the collider as it was.
bool PhysicsWorld::AddRigidBody(ColliderId id, const RigidBodyDesc& desc) {
    ColliderSlot* slot = m_backend->FindFor(id, "AddRigidBody");
    if (!slot) return false;
    if (slot->kind != BodyKind::Static) {
        Log::Error(Format("Physics: collider {0} already moves as a body", ColliderName(id)));
        return false;
    }
    if (slot->mesh) {
        Log::Error(Format("Physics: mesh collider {0} cannot carry a rigid body", ColliderName(id)));
        return false;
    }
    if (!IsPositive(desc.mass)) {
        Log::Error(Format("Physics: rigid body mass {0} must be positive", desc.mass));
        return false;
    }
    // The old object has to leave the world before the assignment to slot->object releases it,
    // since Bullet's world holds plain pointers to its objects.
    m_backend->RemoveFromWorld(*slot);
    btRigidBody::btRigidBodyConstructionInfo info(desc.mass, nullptr, slot->shape.get());
    // With no motion state passed, the body takes its starting pose from here, so the pose must be
    // read while the old object still exists.
    info.m_startWorldTransform = slot->object->getWorldTransform();
    info.m_angularDamping = 0.05f;
    auto body = std::make_unique<btRigidBody>(info);
    // The index lives on the Bullet object and not in the slot, so each replacement object has to
    // be given it again; RemoveRigidBody does the same.
    body->setUserIndex(static_cast<int>(id.index));
    slot->object = std::move(body);
    slot->kind = desc.kinematic ? BodyKind::Kinematic : BodyKind::Dynamic;
    slot->mass = desc.mass;
    slot->useGravity = desc.useGravity;
    slot->detectCollisions = desc.detectCollisions;
    slot->debris = desc.debris;
    // Reenter is handed nothing but the slot, so kind, mass and flags must be stored by now.
    m_backend->Reenter(*slot);
    return true;
}

// The reverse of AddRigidBody: a plain collision object takes over the shape, index and pose. The
// body pointer stays usable after RemoveFromWorld, but only until slot->object is assigned, so its
// pose is copied before that.
void PhysicsWorld::RemoveRigidBody(ColliderId id) {
    ColliderSlot* slot = m_backend->BodyFor(id, "RemoveRigidBody");
    if (!slot) return;
    btRigidBody* body = slot->Body();
    m_backend->RemoveFromWorld(*slot);
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(slot->shape.get());
    object->setUserIndex(static_cast<int>(id.index));
    object->setWorldTransform(body->getWorldTransform());
    // setWorldTransform leaves the interpolation pose alone, so both are set to keep them in
    // agreement.
    object->setInterpolationWorldTransform(body->getWorldTransform());
    slot->object = std::move(object);
    slot->kind = BodyKind::Static;
    // Collision and debris flags return to plain values for the static collider. Mass and
    // useGravity keep their old ones, which Mass and UsesGravity hide behind IsBody until
    // AddRigidBody overwrites them.
    slot->detectCollisions = true;
    slot->debris = false;
    m_backend->Reenter(*slot);
}

bool PhysicsWorld::HasRigidBody(ColliderId id) const {
    const ColliderSlot* slot = m_backend->Find(id);
    return slot && slot->IsBody();
}

void PhysicsWorld::SetVelocity(ColliderId id, const glm::vec3& velocity) {
    ColliderSlot* slot = m_backend->BodyFor(id, "SetVelocity");
    if (!slot) return;
    btRigidBody* body = slot->Body();
    if (slot->kind == BodyKind::Kinematic || !IsFinite(velocity)) return;  // its owner moves it
    body->setLinearVelocity(ToBullet(velocity));
    // Bullet does not wake a sleeping body when its velocity is set; without this the new velocity
    // would have no effect until something else woke it.
    body->activate();
}

// Like the other getters here, this looks up with Find and gives a zero or false answer when there
// is no slot or no body.
glm::vec3 PhysicsWorld::Velocity(ColliderId id) const {
    const ColliderSlot* slot = m_backend->Find(id);
    return slot && slot->IsBody() ? ToGlm(slot->Body()->getLinearVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::SetAngularVelocity(ColliderId id, const glm::vec3& radiansPerSecond) {
    ColliderSlot* slot = m_backend->BodyFor(id, "SetAngularVelocity");
    if (!slot) return;
    btRigidBody* body = slot->Body();
    if (slot->kind == BodyKind::Kinematic || !IsFinite(radiansPerSecond)) return;
    body->setAngularVelocity(ToBullet(radiansPerSecond));
    body->activate();
}

glm::vec3 PhysicsWorld::AngularVelocity(ColliderId id) const {
    const ColliderSlot* slot = m_backend->Find(id);
    return slot && slot->IsBody() ? ToGlm(slot->Body()->getAngularVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::SetMass(ColliderId id, float mass) {
    ColliderSlot* slot = m_backend->BodyFor(id, "SetMass");
    if (!slot) return;
    if (!IsPositive(mass)) {
        Log::Warning(Format("Physics: rigid body mass {0} must be positive", mass));
        return;
    }
    // A kinematic body just stores the new mass; it re-enters with it when SetKinematic makes it
    // dynamic.
    slot->mass = mass;
    if (slot->kind == BodyKind::Dynamic) m_backend->Reenter(*slot);
}

float PhysicsWorld::Mass(ColliderId id) const {
    const ColliderSlot* slot = m_backend->Find(id);
    return slot && slot->IsBody() ? slot->mass : 0.0f;
}

void PhysicsWorld::SetKinematic(ColliderId id, bool kinematic) {
    ColliderSlot* slot = m_backend->BodyFor(id, "SetKinematic");
    if (!slot) return;
    BodyKind kind = kinematic ? BodyKind::Kinematic : BodyKind::Dynamic;
    // Asking for the current kind ends here, sparing the body a needless trip out of and back into
    // the world.
    if (slot->kind == kind) return;
    slot->kind = kind;
    m_backend->Reenter(*slot);
}

bool PhysicsWorld::IsKinematic(ColliderId id) const {
    const ColliderSlot* slot = m_backend->Find(id);
    return slot && slot->kind == BodyKind::Kinematic;
}

void PhysicsWorld::SetDetectCollisions(ColliderId id, bool detect) {
    ColliderSlot* slot = m_backend->BodyFor(id, "SetDetectCollisions");
    if (!slot) return;
    if (slot->detectCollisions == detect) return;
    slot->detectCollisions = detect;
    m_backend->Reenter(*slot);
}

bool PhysicsWorld::DetectsCollisions(ColliderId id) const {
    const ColliderSlot* slot = m_backend->Find(id);
    // No body is required, so a static collider answers with its own flag, which is true after
    // RemoveRigidBody.
    return slot && slot->detectCollisions;
}

void PhysicsWorld::SetUseGravity(ColliderId id, bool useGravity) {
    ColliderSlot* slot = m_backend->BodyFor(id, "SetUseGravity");
    if (!slot) return;
    if (slot->useGravity == useGravity) return;
    slot->useGravity = useGravity;
    m_backend->Reenter(*slot);
}

bool PhysicsWorld::UsesGravity(ColliderId id) const {
    const ColliderSlot* slot = m_backend->Find(id);
    return slot && slot->IsBody() && slot->useGravity;
}

// Pushes through the centre of mass, so no spin results. With a value of 10 on a mass of 2, Force
// accelerates by 5 and Acceleration by 10 over the step, while Impulse adds 5 to the velocity at
// once and VelocityChange adds 10.
void PhysicsWorld::AddForce(ColliderId id, const glm::vec3& force, ForceMode mode) {
    ColliderSlot* slot = m_backend->BodyFor(id, "AddForce");
    if (!slot) return;
    btRigidBody* body = slot->Body();
    if (slot->kind != BodyKind::Dynamic || !IsFinite(force)) return;
    btVector3 f = ToBullet(force);
    switch (mode) {
        case ForceMode::Force:
            body->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Bullet divides by mass when it integrates the force, so multiplying here cancels it
            // out.
            body->applyCentralForce(f * slot->mass);
            break;
        case ForceMode::Impulse:
            body->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            body->setLinearVelocity(body->getLinearVelocity() + f);
            break;
    }
    body->activate();
}

void PhysicsWorld::AddExplosionForce(ColliderId id, float force, const glm::vec3& centre, float radius,
                                     float upwardsModifier, ForceMode mode) {
    ColliderSlot* slot = m_backend->BodyFor(id, "AddExplosionForce");
    if (!slot) return;
    btRigidBody* body = slot->Body();
    if (slot->kind != BodyKind::Dynamic) return;
    btVector3 aabbMin, aabbMax;
    body->getAabb(aabbMin, aabbMax);
    // Falloff is measured to the nearest point of the body's bounds, not to its centre; a blast
    // inside the bounds has distance 0 and acts at full force.
    glm::vec3 nearest = glm::clamp(centre, ToGlm(aabbMin), ToGlm(aabbMax));
    float distance = glm::length(nearest - centre);
    if (radius > 0 && distance > radius) return;
    // Strength falls linearly to nothing at the radius: force 100, radius 10 and distance 4 give
    // 60. A radius of zero or less means no falloff and no limit.
    float strength = radius > 0 ? force * (1.0f - distance / radius) : force;
    // Lowering the centre tilts the push upwards without changing its strength, which is already
    // settled. For a body 3 to the side at equal height, a modifier of 4 gives the direction (0.6,
    // 0.8, 0).
    glm::vec3 apparentCentre = centre - glm::vec3(0, upwardsModifier, 0);
    glm::vec3 away = ToGlm(body->getCenterOfMassPosition()) - apparentCentre;
    float length = glm::length(away);
    // A body centred on the apparent centre has no direction of its own and is pushed straight up,
    // avoiding a division by zero.
    glm::vec3 direction = length > 1e-6f ? away / length : glm::vec3(0, 1, 0);
    AddForce(id, direction * strength, mode);
}

bool PhysicsWorld::IsSleeping(ColliderId id) const {
    const ColliderSlot* slot = m_backend->Find(id);
    return slot && slot->kind == BodyKind::Dynamic && !slot->object->isActive();
}

void PhysicsWorld::WakeUp(ColliderId id) {
    ColliderSlot* slot = m_backend->BodyFor(id, "WakeUp");
    if (!slot) return;
    btRigidBody* body = slot->Body();
    // Activating also restarts Bullet's idle timer, so the body must be still for the full period
    // again before it sleeps.
    if (slot->kind == BodyKind::Dynamic) body->activate(true);
}
}  // namespace engine
