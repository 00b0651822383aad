/*
 * Puts box, sphere and capsule shapes into the physics world and keeps their poses in step with
 * their scene objects. Enabling registers a collider under a key and an id, and disabling takes
 * both back. A still collider queues itself once when its object moves, while one with a moving
 * body is visited each step. The synced fields record the last pose exchanged, so a pose that came
 * from physics is not sent back as a move.
 */
#include "engine/physics/Collider.h"

#include <glm/common.hpp>

#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(BoxCollider)
ENGINE_REGISTER_COMPONENT(SphereCollider)
ENGINE_REGISTER_COMPONENT(CapsuleCollider)

void Collider::Describe(Describer<Collider>& d) {
    d.Field("isTrigger", &Collider::isTrigger).Field("center", &Collider::center);
}
void BoxCollider::Describe(Describer<BoxCollider>& d) {
    d.Inherit<Collider>().Field("size", &BoxCollider::size);
}
void SphereCollider::Describe(Describer<SphereCollider>& d) {
    d.Inherit<Collider>().Field("radius", &SphereCollider::radius);
}
void CapsuleCollider::Describe(Describer<CapsuleCollider>& d) {
    d.Inherit<Collider>().Field("radius", &CapsuleCollider::radius).Field("height", &CapsuleCollider::height);
}

namespace {
float Largest(const glm::vec3& v) {
    return glm::max(glm::abs(v.x), glm::max(glm::abs(v.y), glm::abs(v.z)));
}
}  // namespace

void BoxCollider::Shape(ColliderDesc& desc) const {
    desc.shape = ColliderShape::Box;
    // The absolute value keeps extents positive under mirroring: size (1, 2, 1) at scale (2, 1,
    // -1) gives (1, 1, 0.5).
    desc.halfExtents = glm::abs(size * Owner().LossyScale()) * 0.5f;
}
void SphereCollider::Shape(ColliderDesc& desc) const {
    desc.shape = ColliderShape::Sphere;
    // A sphere cannot stretch, so the largest axis counts: radius 0.5 at scale (1, -4, 2) gives 2.
    desc.radius = radius * Largest(Owner().LossyScale());
}
void CapsuleCollider::Shape(ColliderDesc& desc) const {
    glm::vec3 s = glm::abs(Owner().LossyScale());
    desc.shape = ColliderShape::Capsule;
    desc.radius = radius * glm::max(s.x, s.z);
    // The height includes both caps, so it is at least twice the radius: radius 0.5 and height 2
    // at scale (3, 1, 1) give radius 1.5 and height 3.
    desc.height = glm::max(height * s.y, 2 * desc.radius);
}

void Collider::SetMovingBody(RigidBody* body) {
    movingBody_ = body;
    if (PhysicsSystem* system = PhysicsSystem::Current(); system && id_.IsSet())
        system->VisitEachStep(*this, VisitedEachStep());
}

void Collider::OnMoved() {
    // One queue entry per step is enough, since SyncMove reads the pose only when the step comes.
    if (moveQueued_ || !id_.IsSet() || VisitedEachStep()) return;
    if (PhysicsSystem* system = PhysicsSystem::Current()) {
        moveQueued_ = true;
        system->Moved(*this);
    }
}

void Collider::SyncMove() {
    moveQueued_ = false;
    SyncToPhysics();
}

RigidBody* Collider::AttachedBody() const {
    return Owner().GetComponent<RigidBody>();
}

bool Collider::Register() {
    PhysicsSystem* system = PhysicsSystem::Current();
    if (!system) return false;
    ColliderDesc desc;
    Shape(desc);
    desc.center = center * Owner().LossyScale();
    desc.position = syncedPosition_ = Owner().Position();
    desc.rotation = syncedRotation_ = Owner().Rotation();
    desc.layer = Owner().Layer();
    desc.isTrigger = isTrigger;
    desc.key = key_ = system->Add(*this);
    id_ = system->Physics().CreateCollider(desc);
    if (!id_.IsSet()) {
        system->Remove(key_);
        return false;
    }
    if (RigidBody* body = AttachedBody(); body && body->IsActiveAndEnabled()) body->Attach(*this);
    return true;
}

void Collider::Unregister() {
    PhysicsSystem* system = PhysicsSystem::Current();
    if (!system || !id_.IsSet()) return;
    system->Physics().RemoveCollider(id_);
    system->Remove(key_);
    id_ = {};
    // Remove has dropped any queued move, so the flag must fall too, or OnMoved would ignore moves
    // after the next Register.
    moveQueued_ = false;
}

void Collider::OnEnabled() {
    Register();
}

void Collider::Rebuild() {
    // While disabled there is nothing to remake; the next Register reads the changed fields
    // anyway.
    if (!IsActiveAndEnabled()) return;
    Unregister();
    Register();
}
void Collider::OnDisabled() {
    Unregister();
}

void Collider::SyncToPhysics() {
    // Only a move of the object since the last step reaches the world: still colliders cost a compare.
    if (Owner().TransformVersion() == syncedVersion_) return;
    glm::vec3 position = Owner().Position();
    syncedVersion_ = Owner().TransformVersion();
    glm::quat rotation = Owner().Rotation();
    // The version can change while the world pose ends up the same, and then the world is left
    // alone.
    if (position == syncedPosition_ && rotation == syncedRotation_) return;
    syncedPosition_ = position;
    syncedRotation_ = rotation;
    PhysicsSystem::Current()->Physics().SetColliderPose(id_, position, rotation);
}

void Collider::SyncFromPhysics() {
    RigidBody* body = movingBody_.Get();
    // A kinematic body's object leads and physics follows, so no pose is taken back.
    if (!body || !body->IsAttached() || body->isKinematic) return;
    Pose pose = PhysicsSystem::Current()->Physics().ColliderPose(id_);
    Owner().SetPosition(pose.position);
    Owner().SetRotation(pose.rotation);
    syncedPosition_ = Owner().Position();
    syncedRotation_ = Owner().Rotation();
    syncedVersion_ = Owner().TransformVersion();
}

}  // namespace engine
