#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "engine/physics/PhysicsTypes.h"

namespace engine {

class CharacterMotor;
struct PhysicsBackend;

// The physics of one running game: colliders, trigger volumes, rigid bodies, character bodies and the
// casts that search them. It knows nothing of scene objects; callers name their own objects by the
// key of each collider and get it back in hits and events.
//
// A call with an id that names no live collider, or with a request the world cannot meet, is logged
// and does nothing (getters then answer zero or false).
class PhysicsWorld {
  public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Colliders. A new collider is static: it stays where it is put until its pose is set again.
    ColliderId CreateCollider(const ColliderDesc& desc);  // an unset id when the description is bad
    void RemoveCollider(ColliderId id);
    bool Contains(ColliderId id) const;
    // Set when the owner moved; moving a collider wakes the bodies resting on it.
    void SetColliderPose(ColliderId id, const glm::vec3& position, const glm::quat& rotation);
    Pose ColliderPose(ColliderId id) const;  // for a rigid body, where the last step left it
    void SetColliderEnabled(ColliderId id, bool enabled);
    bool IsColliderEnabled(ColliderId id) const;
    void SetColliderLayer(ColliderId id, int layer);
    int ColliderLayer(ColliderId id) const;
    void SetColliderTrigger(ColliderId id, bool isTrigger);
    bool IsTrigger(ColliderId id) const;
    uint64_t ColliderKey(ColliderId id) const;

    // Rigid bodies: a collider given a body is moved by the steps (or, when kinematic, by its owner).
    bool AddRigidBody(ColliderId id, const RigidBodyDesc& desc);
    void RemoveRigidBody(ColliderId id);  // the collider stays, static where the body was
    bool HasRigidBody(ColliderId id) const;
    void SetVelocity(ColliderId id, const glm::vec3& velocity);
    glm::vec3 Velocity(ColliderId id) const;
    void SetAngularVelocity(ColliderId id, const glm::vec3& radiansPerSecond);
    glm::vec3 AngularVelocity(ColliderId id) const;
    void SetMass(ColliderId id, float mass);
    float Mass(ColliderId id) const;
    void SetKinematic(ColliderId id, bool kinematic);
    bool IsKinematic(ColliderId id) const;
    void SetDetectCollisions(ColliderId id, bool detect);
    bool DetectsCollisions(ColliderId id) const;
    void SetUseGravity(ColliderId id, bool useGravity);
    bool UsesGravity(ColliderId id) const;
    void AddForce(ColliderId id, const glm::vec3& force, ForceMode mode = ForceMode::Force);
    // Pushes the body away from the centre with a strength falling off linearly to nothing at the
    // radius (a radius of 0 reaches everywhere at full strength), measured to the nearest point of its
    // bounds. The upward modifier moves the apparent centre that far down, so the push also lifts.
    void AddExplosionForce(ColliderId id, float force, const glm::vec3& centre, float radius,
                           float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);
    bool IsSleeping(ColliderId id) const;
    void WakeUp(ColliderId id);

    // Character bodies belong to the world and are named by their capsule's collider id, whose
    // generation tells a removed body from a later one in its slot. Motor answers null for an id that
    // names no live character body; what it answers is for use at once, the id is what is kept.
    ColliderId CreateCharacterMotor(const CharacterMotorDesc& desc);  // unset when the description is bad
    void RemoveCharacterMotor(ColliderId id);
    CharacterMotor* Motor(ColliderId id) const;

    // Advances the simulation by exactly one step of dt (never split into smaller steps), then answers
    // what touched and what parted, in the order ContactTracker gives; the list lasts until the next
    // step. Only pairs with something that moves report: a trigger volume with any non-static collider
    // (a character body included), a contact of solids where one is a falling body, or a character
    // body touching a rigid body (within its skin width). A removed or switched-off collider reports
    // "left" for each of its pairs on the next step, under its old id and key.
    const std::vector<PhysicsEvent>& Step(float dt);

    // Casts and searches. Direction need not be unit length. Colliders that hold the origin (for a
    // sphere cast: that the sphere overlaps at the start) are not hits.
    std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                      float maxDistance = kUnlimitedDistance,
                                      const QueryFilter& filter = {}) const;
    // Whether Raycast would find anything, answered without the search for the nearest: the walk ends
    // at the first collider hit, and what has stood still for a few steps (the level's walls) is
    // tried before what moves.
    bool RayBlocked(const glm::vec3& origin, const glm::vec3& direction,
                    float maxDistance = kUnlimitedDistance, const QueryFilter& filter = {}) const;
    // Every collider on the ray, nearest first, each once.
    std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                       float maxDistance = kUnlimitedDistance,
                                       const QueryFilter& filter = {}) const;
    std::optional<RaycastHit> SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                         float maxDistance = kUnlimitedDistance,
                                         const QueryFilter& filter = {}) const;
    // The keys of the colliders that the sphere touches, in the order of their ids, each once.
    std::vector<uint64_t> OverlapSphere(const glm::vec3& centre, float radius,
                                        const QueryFilter& filter = {}) const;
    // Whether casts and searches count trigger volumes when their filter does not say (at first, yes).
    void SetQueriesHitTriggers(bool hit);
    bool QueriesHitTriggers() const;
    // A count that moves whenever something a cast could meet changes: a step, a collider made,
    // moved, switched, put on another layer or removed, a character body moved, the triggers setting.
    // While it stands still the same cast gives the same answer, so answers can be kept and shared.
    uint64_t Revision() const;

  private:
    std::unique_ptr<PhysicsBackend> m_backend;
};

}  // namespace engine
