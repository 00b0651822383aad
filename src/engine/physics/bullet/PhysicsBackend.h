#pragma once
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Finite.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicsTypes.h"

// The Bullet side of the physics world, shared by PhysicsWorld and CharacterMotor. Only this folder
// includes this header.
namespace engine {

class CharacterMotor;

enum class BodyKind : uint8_t { Static, Dynamic, Kinematic, Character };

struct ColliderSlot {
    uint32_t generation = 0;
    bool live = false;
    uint64_t key = 0;
    int layer = 0;
    bool trigger = false;
    bool enabled = true;
    bool detectCollisions = true;
    bool useGravity = true;
    bool debris = false;
    BodyKind kind = BodyKind::Static;
    float mass = 0;
    glm::vec3 center{0.0f};
    std::unique_ptr<btTriangleMesh> mesh;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // a btRigidBody for dynamic and kinematic bodies
    CharacterMotor* character = nullptr;        // a character body's motor, owned by the backend

    bool IsBody() const { return kind == BodyKind::Dynamic || kind == BodyKind::Kinematic; }
    btRigidBody* Body() const { return IsBody() ? static_cast<btRigidBody*>(object.get()) : nullptr; }
    bool InWorld() const { return object && object->getBroadphaseHandle(); }
    // Takes part in contacts with solids and blocks movement.
    bool Solid() const { return !trigger && detectCollisions; }
};

// A collider whose bounds a ray crosses, and the fraction of the ray at which it enters them.
struct RayCandidate {
    float entry = 0;
    btCollisionObject* object = nullptr;
};

// Decides which pairs Bullet tracks: only those that can move, push or report something.
class PairFilter : public btOverlapFilterCallback {
  public:
    explicit PairFilter(const std::vector<ColliderSlot>& slots) : m_slots(slots) {}
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;

  private:
    const std::vector<ColliderSlot>& m_slots;
};

// The gap between two convex shapes, negative where they overlap. A deep overlap (one shape's core
// inside the other's) is not measured, which is what makes a full overlap test costly: it answers
// minus the two margins, a bound on its depth.
float ConvexGap(const btConvexShape& a, const btTransform& ta, const btConvexShape& b, const btTransform& tb);

// A cast's hit normal in world space, however Bullet handed it over.
inline btVector3 WorldNormal(const btCollisionObject* object, const btVector3& normal, bool inWorldSpace) {
    return inWorldSpace ? normal : object->getWorldTransform().getBasis() * normal;
}

// The nearest thing a convex sweep runs into. A contact the sweep only grazes or moves away from is
// not in its way; one it starts in counts only when asked for (a moving body must respect what it
// already touches, a query leaves it out).
struct NearestSweep : btCollisionWorld::ConvexResultCallback {
    NearestSweep(const btVector3& direction, float minClosing, bool countStart)
        : direction(direction), minClosing(minClosing), countStart(countStart) {}

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        btVector3 n = WorldNormal(result.m_hitCollisionObject, result.m_hitNormalLocal, normalInWorldSpace);
        if (n.dot(direction) > -minClosing || (!countStart && result.m_hitFraction <= 0))
            return m_closestHitFraction;
        object = result.m_hitCollisionObject;
        fraction = result.m_hitFraction;
        normal = n.normalized();
        point = result.m_hitPointLocal;  // Bullet gives it in world space
        m_closestHitFraction = result.m_hitFraction;
        return result.m_hitFraction;
    }

    btVector3 direction;
    float minClosing;
    bool countStart;
    const btCollisionObject* object = nullptr;
    float fraction = 1;
    btVector3 normal{0, 0, 0}, point{0, 0, 0};
};

inline bool IsPositive(float value) {
    return std::isfinite(value) && value > 0;
}
inline bool IsLayer(int layer) {
    return layer >= 0 && layer < kPhysicsLayerCount;
}
// "index:generation", as messages name a collider.
std::string ColliderName(ColliderId id);
// Static, kinematic and contact-free as the slot says.
void ApplyCollisionFlags(ColliderSlot& slot);

inline btVector3 ToBullet(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
inline glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBullet(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline glm::quat ToGlm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}

struct PhysicsBackend {
    PhysicsBackend();
    ~PhysicsBackend();

    ColliderSlot* Find(ColliderId id);
    const ColliderSlot* Find(ColliderId id) const;
    // The slot behind a Bullet object, or nullptr for one the world did not make.
    const ColliderSlot* SlotOf(const btCollisionObject* object) const;
    ColliderId IdOf(const ColliderSlot& slot) const;
    // A live collider for a call (for BodyFor, one with a rigid body), or nullptr with the call logged.
    ColliderSlot* FindFor(ColliderId id, const char* call);
    ColliderSlot* BodyFor(ColliderId id, const char* call);
    ColliderId Allocate();
    void Release(ColliderId id);

    // A collider leaves the world and comes back whenever what decides its pairs changes, so that
    // Bullet forgets its pairs and asks the filter again.
    void AddToWorld(ColliderSlot& slot);
    void RemoveFromWorld(ColliderSlot& slot);
    void Unlink(btCollisionObject& object);  // out of the world without waking what it touched
    // Out of the world and back after a change to what decides its pairs or its motion, its body's
    // mass, gravity and sleeping put in line with the slot on the way.
    void Reenter(ColliderSlot& slot);
    // Wakes sleeping bodies whose bounds meet the box: what rested on a removed or moved collider.
    void WakeBodiesIn(const btVector3& aabbMin, const btVector3& aabbMax);

    btTransform ShapeTransform(const ColliderSlot& slot, const glm::vec3& position,
                               const glm::quat& rotation) const;

    // Bullet's pools of contact manifolds and pair algorithms, sized for the pairs a level holds at
    // once; past them Bullet takes more from the heap, so a busy moment still has all it needs.
    static btDefaultCollisionConstructionInfo PoolSizes();
    btDefaultCollisionConfiguration configuration{PoolSizes()};
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<ColliderSlot> slots;
    std::vector<uint32_t> freeSlots;
    PairFilter pairFilter{slots};
    std::vector<std::unique_ptr<CharacterMotor>> characters;  // in the order they were made
    ContactTracker tracker;
    std::vector<RayCandidate> rayCandidates;  // kept between casts so that a cast does not allocate
    std::vector<const btDbvtNode*> rayNodes;  // the same for the walk of a blocking test
    uint64_t revision = 0;                    // see PhysicsWorld::Revision
    bool queriesHitTriggers = true;
};

}  // namespace engine
