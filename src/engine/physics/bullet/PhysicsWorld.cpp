#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/physics/CharacterMotor.h"
#include "engine/physics/bullet/PhysicsBackend.h"

namespace engine {

namespace {

// Solid manifold points this close still count as touching: resting contacts hover around zero.
constexpr float kContactDistance = 0.01f;

bool IsFinite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool IsPositive(float value) {
    return std::isfinite(value) && value > 0;
}
bool IsLayer(int layer) {
    return layer >= 0 && layer < kPhysicsLayerCount;
}

std::string Name(ColliderId id) {
    return Format("{0}:{1}", static_cast<int>(id.index), static_cast<int>(id.generation));
}

// A live collider for a call, or nullptr with the call logged.
ColliderSlot* FindFor(PhysicsBackend& backend, ColliderId id, const char* call) {
    ColliderSlot* slot = backend.Find(id);
    if (!slot) Log::Warning(Format("Physics: {0} names no collider ({1})", call, Name(id)));
    return slot;
}

// A live collider with a rigid body for a call, or nullptr with the call logged.
ColliderSlot* BodyFor(PhysicsBackend& backend, ColliderId id, const char* call) {
    ColliderSlot* slot = FindFor(backend, id, call);
    if (slot && !slot->IsBody()) {
        Log::Warning(Format("Physics: {0} needs a rigid body on collider {1}", call, Name(id)));
        return nullptr;
    }
    return slot;
}

std::unique_ptr<btCollisionShape> MakeShape(const ColliderDesc& desc, std::unique_ptr<btTriangleMesh>& mesh) {
    switch (desc.shape) {
        case ColliderShape::Box:
            return std::make_unique<btBoxShape>(ToBullet(desc.halfExtents));
        case ColliderShape::Sphere:
            return std::make_unique<btSphereShape>(desc.radius);
        case ColliderShape::Capsule:
            return std::make_unique<btCapsuleShape>(desc.radius,
                                                    std::max(0.0f, desc.height - 2 * desc.radius));
        case ColliderShape::Mesh:
            mesh = std::make_unique<btTriangleMesh>();
            for (size_t i = 0; i + 2 < desc.meshIndices.size(); i += 3)
                mesh->addTriangle(ToBullet(desc.meshVertices[desc.meshIndices[i]]),
                                  ToBullet(desc.meshVertices[desc.meshIndices[i + 1]]),
                                  ToBullet(desc.meshVertices[desc.meshIndices[i + 2]]));
            return std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
    }
    return nullptr;
}

// What is wrong with a description, or an empty text when nothing is.
std::string Fault(const ColliderDesc& desc) {
    if (!IsLayer(desc.layer)) return Format("layer {0} is outside 0..31", desc.layer);
    if (!IsFinite(desc.position) || !IsFinite(desc.center)) return "position or centre is not a number";
    switch (desc.shape) {
        case ColliderShape::Box:
            if (!IsPositive(desc.halfExtents.x) || !IsPositive(desc.halfExtents.y) ||
                !IsPositive(desc.halfExtents.z))
                return Format("box half extents {0} must be positive", desc.halfExtents);
            return {};
        case ColliderShape::Sphere:
            return IsPositive(desc.radius) ? std::string()
                                           : Format("sphere radius {0} must be positive", desc.radius);
        case ColliderShape::Capsule:
            if (!IsPositive(desc.radius) || !IsPositive(desc.height))
                return Format("capsule radius {0} and height {1} must be positive", desc.radius, desc.height);
            return {};
        case ColliderShape::Mesh:
            if (desc.meshIndices.empty() || desc.meshIndices.size() % 3 != 0)
                return "a mesh needs three indices per triangle";
            for (uint32_t index : desc.meshIndices)
                if (index >= desc.meshVertices.size())
                    return Format("mesh index {0} has no vertex", static_cast<int>(index));
            return {};
    }
    return "unknown shape";
}

// The smallest half size of a shape: how far a body may move in one step before it could pass
// through something thin.
float SmallestHalfSize(const btCollisionShape& shape) {
    btVector3 aabbMin, aabbMax;
    shape.getAabb(btTransform::getIdentity(), aabbMin, aabbMax);
    btVector3 size = (aabbMax - aabbMin) * 0.5f;
    return std::min({size.x(), size.y(), size.z()});
}

void ApplyCollisionFlags(ColliderSlot& slot) {
    int flags = slot.object->getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (slot.kind == BodyKind::Static) flags |= btCollisionObject::CF_STATIC_OBJECT;
    if (slot.kind == BodyKind::Kinematic || slot.kind == BodyKind::Character)
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (!slot.Solid()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    slot.object->setCollisionFlags(flags);
}

// Puts a body's mass, gravity and sleeping in line with its slot; done while it is out of the world.
void ConfigureBody(ColliderSlot& slot, const btVector3& worldGravity) {
    btRigidBody* body = slot.Body();
    ApplyCollisionFlags(slot);
    if (slot.kind == BodyKind::Kinematic) {
        body->setMassProps(0, btVector3(0, 0, 0));
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
        // Moved by its owner, never by the solver: it must not fall asleep under it.
        body->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        btVector3 inertia(0, 0, 0);
        slot.shape->calculateLocalInertia(slot.mass, inertia);
        body->setMassProps(slot.mass, inertia);
        body->forceActivationState(ACTIVE_TAG);
        body->setDeactivationTime(0);
        float fastest = SmallestHalfSize(*slot.shape);
        body->setCcdMotionThreshold(fastest);
        body->setCcdSweptSphereRadius(fastest * 0.8f);
    }
    if (slot.useGravity) {
        body->setFlags(body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(slot.kind == BodyKind::Dynamic ? worldGravity : btVector3(0, 0, 0));
    } else {
        body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(btVector3(0, 0, 0));
    }
    body->updateInertiaTensor();
}

// Brings a collider out of the world and back after a change to what decides its pairs or its
// motion, so that Bullet forgets its pairs and asks the filter again.
void Reenter(PhysicsBackend& backend, ColliderSlot& slot) {
    backend.RemoveFromWorld(slot);
    if (slot.IsBody())
        ConfigureBody(slot, backend.world.getGravity());
    else
        ApplyCollisionFlags(slot);
    backend.AddToWorld(slot);
}

bool Accepts(const ColliderSlot& slot, uint32_t layerMask, bool hitTriggers) {
    return ((layerMask >> slot.layer) & 1u) && (hitTriggers || !slot.trigger);
}

struct RayCollector : btCollisionWorld::RayResultCallback {
    struct Found {
        ColliderId id;
        uint64_t key = 0;
        float fraction = 1;
        btVector3 normal;
    };

    // With `all`, every collider hit is gathered there; otherwise only the nearest is kept.
    RayCollector(const PhysicsBackend& backend, uint32_t layerMask, bool hitTriggers, std::vector<Found>* all)
        : backend(backend), layerMask(layerMask), hitTriggers(hitTriggers), all(all) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Wants(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }

    bool Wants(const btCollisionObject* object) const {
        const ColliderSlot* slot = backend.SlotOf(object);
        return slot && Accepts(*slot, layerMask, hitTriggers);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        btVector3 normal = WorldNormal(result.m_collisionObject, result.m_hitNormalLocal, normalInWorldSpace);
        const ColliderSlot* slot = backend.SlotOf(result.m_collisionObject);
        Found found{backend.IdOf(*slot), slot->key, result.m_hitFraction, normal};
        if (!all) {
            nearest = found;  // only hits nearer than the last one get here
            m_closestHitFraction = result.m_hitFraction;
            m_collisionObject = result.m_collisionObject;
            return result.m_hitFraction;
        }
        // A mesh answers once per triangle; each collider counts once, at its nearest.
        auto same = std::find_if(all->begin(), all->end(), [&](const Found& f) { return f.id == found.id; });
        if (same == all->end())
            all->push_back(found);
        else if (found.fraction < same->fraction)
            *same = found;
        return m_closestHitFraction;
    }

    const PhysicsBackend& backend;
    uint32_t layerMask;
    bool hitTriggers;
    std::vector<Found>* all;
    Found nearest;
};

// The colliders whose bounds a ray crosses, with the fraction of the ray at which it enters them.
struct RayCandidates : btBroadphaseRayCallback {
    RayCandidates(const btVector3& from, const btVector3& to, std::vector<RayCandidate>& found)
        : from(from), found(found) {
        btVector3 direction = (to - from).normalized();
        for (int axis = 0; axis < 3; ++axis) {
            m_rayDirectionInverse[axis] = direction[axis] == 0 ? BT_LARGE_FLOAT : 1 / direction[axis];
            m_signs[axis] = m_rayDirectionInverse[axis] < 0;
        }
        m_lambda_max = direction.dot(to - from);
        found.clear();
    }

    bool process(const btBroadphaseProxy* proxy) override {
        float entry = 0;
        for (int axis = 0; axis < 3; ++axis) {
            float near = ((m_signs[axis] ? proxy->m_aabbMax : proxy->m_aabbMin)[axis] - from[axis]) *
                         m_rayDirectionInverse[axis];
            entry = std::max(entry, near);
        }
        found.push_back({entry / m_lambda_max, static_cast<btCollisionObject*>(proxy->m_clientObject)});
        return true;
    }

    btVector3 from;
    std::vector<RayCandidate>& found;
};

// The nearest collider a sphere cast runs into, those it starts in left out.
struct SphereSweepCollector : NearestSweep {
    SphereSweepCollector(const PhysicsBackend& backend, uint32_t layerMask, bool hitTriggers,
                         const btSphereShape& sphere, const btTransform& start, const btVector3& direction)
        : NearestSweep(direction, 0, false),
          backend(backend),
          layerMask(layerMask),
          hitTriggers(hitTriggers),
          sphere(sphere),
          start(start) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const ColliderSlot* slot = backend.SlotOf(object);
        if (!slot || !Accepts(*slot, layerMask, hitTriggers)) return false;
        // Leaving out here what the sphere starts in spares Bullet measuring how deep it is.
        const btCollisionShape* shape = object->getCollisionShape();
        return !shape->isConvex() || ConvexGap(sphere, start, *static_cast<const btConvexShape*>(shape),
                                               object->getWorldTransform()) >= 0;
    }

    const PhysicsBackend& backend;
    uint32_t layerMask;
    bool hitTriggers;
    const btSphereShape& sphere;
    btTransform start;
};

struct OverlapCollector : btCollisionWorld::ContactResultCallback {
    OverlapCollector(const PhysicsBackend& backend, const btCollisionObject* probe, uint32_t layerMask,
                     bool hitTriggers)
        : backend(backend), probe(probe), layerMask(layerMask), hitTriggers(hitTriggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const ColliderSlot* slot = backend.SlotOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return slot && Accepts(*slot, layerMask, hitTriggers);
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        if (point.getDistance() > 0) return 0;
        const btCollisionObject* other =
            a->getCollisionObject() == probe ? b->getCollisionObject() : a->getCollisionObject();
        if (const ColliderSlot* slot = backend.SlotOf(other)) found.push_back(backend.IdOf(*slot));
        return 0;
    }

    const PhysicsBackend& backend;
    const btCollisionObject* probe;
    uint32_t layerMask;
    bool hitTriggers;
    std::vector<ColliderId> found;
};

}  // namespace

PhysicsWorld::PhysicsWorld() : m_backend(std::make_unique<PhysicsBackend>()) {}

PhysicsWorld::~PhysicsWorld() = default;

ColliderId PhysicsWorld::CreateCollider(const ColliderDesc& desc) {
    if (std::string fault = Fault(desc); !fault.empty()) {
        Log::Error("Physics: collider not made: " + fault);
        return {};
    }
    ColliderId id = m_backend->Allocate();
    ColliderSlot& slot = m_backend->slots[id.index];
    slot.key = desc.key;
    slot.layer = desc.layer;
    slot.trigger = desc.isTrigger;
    slot.enabled = desc.enabled;
    slot.center = desc.center;
    slot.shape = MakeShape(desc, slot.mesh);
    slot.object = std::make_unique<btCollisionObject>();
    slot.object->setCollisionShape(slot.shape.get());
    slot.object->setUserIndex(static_cast<int>(id.index));
    slot.object->setWorldTransform(m_backend->ShapeTransform(slot, desc.position, desc.rotation));
    slot.object->setInterpolationWorldTransform(slot.object->getWorldTransform());
    ApplyCollisionFlags(slot);
    m_backend->AddToWorld(slot);
    return id;
}

void PhysicsWorld::RemoveCollider(ColliderId id) {
    ColliderSlot* slot = FindFor(*m_backend, id, "RemoveCollider");
    if (!slot) return;
    if (slot->kind == BodyKind::Character) {
        Log::Error("Physics: a character body's collider goes with RemoveCharacterMotor");
        return;
    }
    m_backend->Release(id);
}

bool PhysicsWorld::Contains(ColliderId id) const {
    return m_backend->Find(id) != nullptr;
}

void PhysicsWorld::SetColliderPose(ColliderId id, const glm::vec3& position, const glm::quat& rotation) {
    ColliderSlot* slot = FindFor(*m_backend, id, "SetColliderPose");
    if (!slot) return;
    if (slot->kind == BodyKind::Character) {
        Log::Error("Physics: a character body is placed with its SetPosition");
        return;
    }
    if (!IsFinite(position) || !std::isfinite(rotation.w) || !std::isfinite(rotation.x) ||
        !std::isfinite(rotation.y) || !std::isfinite(rotation.z)) {
        Log::Warning("Physics: SetColliderPose given a pose that is not a number");
        return;
    }
    btCollisionObject* object = slot->object.get();
    btTransform transform = m_backend->ShapeTransform(*slot, position, glm::normalize(rotation));
    if (transform == object->getWorldTransform()) return;
    btVector3 oldMin, oldMax;
    object->getCollisionShape()->getAabb(object->getWorldTransform(), oldMin, oldMax);
    object->setWorldTransform(transform);
    // A kinematic body keeps its last transform for Bullet to work out how fast it moved.
    if (slot->kind != BodyKind::Kinematic) object->setInterpolationWorldTransform(transform);
    if (slot->kind == BodyKind::Dynamic) object->activate(true);
    if (!slot->InWorld()) return;
    m_backend->world.updateSingleAabb(object);
    // Sleepers where it was lose their support; those where it is now must be pushed out.
    btVector3 newMin, newMax;
    object->getCollisionShape()->getAabb(transform, newMin, newMax);
    m_backend->WakeBodiesIn(oldMin, oldMax);
    m_backend->WakeBodiesIn(newMin, newMax);
}

Pose PhysicsWorld::ColliderPose(ColliderId id) const {
    const ColliderSlot* slot = m_backend->Find(id);
    if (!slot) {
        Log::Warning(Format("Physics: ColliderPose names no collider ({0})", Name(id)));
        return {};
    }
    const btTransform& transform = slot->object->getWorldTransform();
    Pose pose;
    pose.rotation = ToGlm(transform.getRotation());
    pose.position = ToGlm(transform.getOrigin()) - pose.rotation * slot->center;
    return pose;
}

void PhysicsWorld::SetColliderEnabled(ColliderId id, bool enabled) {
    ColliderSlot* slot = FindFor(*m_backend, id, "SetColliderEnabled");
    if (!slot) return;
    if (slot->enabled == enabled) return;
    if (!enabled) m_backend->RemoveFromWorld(*slot);
    slot->enabled = enabled;
    if (enabled) m_backend->AddToWorld(*slot);
}

bool PhysicsWorld::IsColliderEnabled(ColliderId id) const {
    const ColliderSlot* slot = m_backend->Find(id);
    return slot && slot->enabled;
}

void PhysicsWorld::SetColliderLayer(ColliderId id, int layer) {
    ColliderSlot* slot = FindFor(*m_backend, id, "SetColliderLayer");
    if (!slot) return;
    if (!IsLayer(layer)) {
        Log::Warning(Format("Physics: layer {0} is outside 0..31; collider {1} keeps layer {2}", layer,
                            Name(id), slot->layer));
        return;
    }
    slot->layer = layer;
}

int PhysicsWorld::ColliderLayer(ColliderId id) const {
    const ColliderSlot* slot = m_backend->Find(id);
    return slot ? slot->layer : 0;
}

void PhysicsWorld::SetColliderTrigger(ColliderId id, bool isTrigger) {
    ColliderSlot* slot = FindFor(*m_backend, id, "SetColliderTrigger");
    if (!slot) return;
    if (slot->kind == BodyKind::Character) {
        Log::Error("Physics: a character body cannot be a trigger volume");
        return;
    }
    if (slot->trigger == isTrigger) return;
    slot->trigger = isTrigger;
    Reenter(*m_backend, *slot);
}

bool PhysicsWorld::IsTrigger(ColliderId id) const {
    const ColliderSlot* slot = m_backend->Find(id);
    return slot && slot->trigger;
}

uint64_t PhysicsWorld::ColliderKey(ColliderId id) const {
    const ColliderSlot* slot = m_backend->Find(id);
    return slot ? slot->key : 0;
}

bool PhysicsWorld::AddRigidBody(ColliderId id, const RigidBodyDesc& desc) {
    ColliderSlot* slot = FindFor(*m_backend, id, "AddRigidBody");
    if (!slot) return false;
    if (slot->kind != BodyKind::Static) {
        Log::Error(Format("Physics: collider {0} already moves as a body", Name(id)));
        return false;
    }
    if (slot->mesh) {
        Log::Error(Format("Physics: mesh collider {0} cannot carry a rigid body", Name(id)));
        return false;
    }
    if (!IsPositive(desc.mass)) {
        Log::Error(Format("Physics: rigid body mass {0} must be positive", desc.mass));
        return false;
    }
    m_backend->RemoveFromWorld(*slot);
    btRigidBody::btRigidBodyConstructionInfo info(desc.mass, nullptr, slot->shape.get());
    info.m_startWorldTransform = slot->object->getWorldTransform();
    info.m_angularDamping = 0.05f;
    auto body = std::make_unique<btRigidBody>(info);
    body->setUserIndex(static_cast<int>(id.index));
    slot->object = std::move(body);
    slot->kind = desc.kinematic ? BodyKind::Kinematic : BodyKind::Dynamic;
    slot->mass = desc.mass;
    slot->useGravity = desc.useGravity;
    slot->detectCollisions = desc.detectCollisions;
    Reenter(*m_backend, *slot);
    return true;
}

void PhysicsWorld::RemoveRigidBody(ColliderId id) {
    ColliderSlot* slot = BodyFor(*m_backend, id, "RemoveRigidBody");
    if (!slot) return;
    btRigidBody* body = slot->Body();
    m_backend->RemoveFromWorld(*slot);
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(slot->shape.get());
    object->setUserIndex(static_cast<int>(id.index));
    object->setWorldTransform(body->getWorldTransform());
    object->setInterpolationWorldTransform(body->getWorldTransform());
    slot->object = std::move(object);
    slot->kind = BodyKind::Static;
    slot->detectCollisions = true;
    Reenter(*m_backend, *slot);
}

bool PhysicsWorld::HasRigidBody(ColliderId id) const {
    const ColliderSlot* slot = m_backend->Find(id);
    return slot && slot->IsBody();
}

void PhysicsWorld::SetVelocity(ColliderId id, const glm::vec3& velocity) {
    ColliderSlot* slot = BodyFor(*m_backend, id, "SetVelocity");
    if (!slot) return;
    btRigidBody* body = slot->Body();
    if (slot->kind == BodyKind::Kinematic || !IsFinite(velocity)) return;  // its owner moves it
    body->setLinearVelocity(ToBullet(velocity));
    body->activate();
}

glm::vec3 PhysicsWorld::Velocity(ColliderId id) const {
    const ColliderSlot* slot = m_backend->Find(id);
    return slot && slot->IsBody() ? ToGlm(slot->Body()->getLinearVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::SetAngularVelocity(ColliderId id, const glm::vec3& radiansPerSecond) {
    ColliderSlot* slot = BodyFor(*m_backend, id, "SetAngularVelocity");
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
    ColliderSlot* slot = BodyFor(*m_backend, id, "SetMass");
    if (!slot) return;
    if (!IsPositive(mass)) {
        Log::Warning(Format("Physics: rigid body mass {0} must be positive", mass));
        return;
    }
    slot->mass = mass;
    if (slot->kind == BodyKind::Dynamic) Reenter(*m_backend, *slot);
}

float PhysicsWorld::Mass(ColliderId id) const {
    const ColliderSlot* slot = m_backend->Find(id);
    return slot && slot->IsBody() ? slot->mass : 0.0f;
}

void PhysicsWorld::SetKinematic(ColliderId id, bool kinematic) {
    ColliderSlot* slot = BodyFor(*m_backend, id, "SetKinematic");
    if (!slot) return;
    BodyKind kind = kinematic ? BodyKind::Kinematic : BodyKind::Dynamic;
    if (slot->kind == kind) return;
    slot->kind = kind;
    Reenter(*m_backend, *slot);
}

bool PhysicsWorld::IsKinematic(ColliderId id) const {
    const ColliderSlot* slot = m_backend->Find(id);
    return slot && slot->kind == BodyKind::Kinematic;
}

void PhysicsWorld::SetDetectCollisions(ColliderId id, bool detect) {
    ColliderSlot* slot = BodyFor(*m_backend, id, "SetDetectCollisions");
    if (!slot) return;
    if (slot->detectCollisions == detect) return;
    slot->detectCollisions = detect;
    Reenter(*m_backend, *slot);
}

bool PhysicsWorld::DetectsCollisions(ColliderId id) const {
    const ColliderSlot* slot = m_backend->Find(id);
    return slot && slot->detectCollisions;
}

void PhysicsWorld::SetUseGravity(ColliderId id, bool useGravity) {
    ColliderSlot* slot = BodyFor(*m_backend, id, "SetUseGravity");
    if (!slot) return;
    if (slot->useGravity == useGravity) return;
    slot->useGravity = useGravity;
    Reenter(*m_backend, *slot);
}

bool PhysicsWorld::UsesGravity(ColliderId id) const {
    const ColliderSlot* slot = m_backend->Find(id);
    return slot && slot->IsBody() && slot->useGravity;
}

void PhysicsWorld::AddForce(ColliderId id, const glm::vec3& force, ForceMode mode) {
    ColliderSlot* slot = BodyFor(*m_backend, id, "AddForce");
    if (!slot) return;
    btRigidBody* body = slot->Body();
    if (slot->kind != BodyKind::Dynamic || !IsFinite(force)) return;
    btVector3 f = ToBullet(force);
    switch (mode) {
        case ForceMode::Force:
            body->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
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
    ColliderSlot* slot = BodyFor(*m_backend, id, "AddExplosionForce");
    if (!slot) return;
    btRigidBody* body = slot->Body();
    if (slot->kind != BodyKind::Dynamic) return;
    btVector3 aabbMin, aabbMax;
    body->getAabb(aabbMin, aabbMax);
    glm::vec3 nearest = glm::clamp(centre, ToGlm(aabbMin), ToGlm(aabbMax));
    float distance = glm::length(nearest - centre);
    if (radius > 0 && distance > radius) return;
    float strength = radius > 0 ? force * (1.0f - distance / radius) : force;
    glm::vec3 apparentCentre = centre - glm::vec3(0, upwardsModifier, 0);
    glm::vec3 away = ToGlm(body->getCenterOfMassPosition()) - apparentCentre;
    float length = glm::length(away);
    glm::vec3 direction = length > 1e-6f ? away / length : glm::vec3(0, 1, 0);
    AddForce(id, direction * strength, mode);
}

bool PhysicsWorld::IsSleeping(ColliderId id) const {
    const ColliderSlot* slot = m_backend->Find(id);
    return slot && slot->kind == BodyKind::Dynamic && !slot->object->isActive();
}

void PhysicsWorld::WakeUp(ColliderId id) {
    ColliderSlot* slot = BodyFor(*m_backend, id, "WakeUp");
    if (!slot) return;
    btRigidBody* body = slot->Body();
    if (slot->kind == BodyKind::Dynamic) body->activate(true);
}

CharacterMotor* PhysicsWorld::CreateCharacterMotor(const CharacterMotorDesc& desc) {
    if (!IsPositive(desc.radius) || !IsPositive(desc.height) || !IsFinite(desc.position) ||
        !IsFinite(desc.center) || !IsLayer(desc.layer)) {
        Log::Error(Format("Physics: character body not made: radius {0}, height {1}, layer {2}", desc.radius,
                          desc.height, desc.layer));
        return nullptr;
    }
    ColliderId id = m_backend->Allocate();
    ColliderSlot& slot = m_backend->slots[id.index];
    slot.key = desc.key;
    slot.layer = desc.layer;
    slot.kind = BodyKind::Character;
    slot.object = std::make_unique<btCollisionObject>();
    slot.object->setUserIndex(static_cast<int>(id.index));
    ApplyCollisionFlags(slot);
    // Moved by its owner between steps, never by the solver.
    slot.object->forceActivationState(DISABLE_DEACTIVATION);
    auto body = std::make_unique<CharacterMotor>(*m_backend, id, desc);  // enters the world with its shape
    CharacterMotor* character = body.get();
    m_backend->characters.push_back(std::move(body));
    return character;
}

void PhysicsWorld::RemoveCharacterMotor(CharacterMotor* body) {
    auto& characters = m_backend->characters;
    auto it =
        std::find_if(characters.begin(), characters.end(), [&](const auto& c) { return c.get() == body; });
    if (it == characters.end()) {
        Log::Warning("Physics: RemoveCharacterMotor names no character body of this world");
        return;
    }
    m_backend->Release(body->Collider());
    characters.erase(it);
}

const std::vector<PhysicsEvent>& PhysicsWorld::Step(float dt) {
    static const std::vector<PhysicsEvent> kNoEvents;
    if (!IsPositive(dt)) {
        Log::Warning(Format("Physics: a step of {0} seconds is not taken", dt));
        return kNoEvents;
    }
    // No sub-steps: one step of exactly dt.
    m_backend->world.stepSimulation(dt, 0, dt);

    ContactTracker& tracker = m_backend->tracker;
    tracker.BeginStep();
    btCollisionDispatcher& dispatcher = m_backend->dispatcher;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        if (manifold->getNumContacts() == 0) continue;
        const ColliderSlot* a = m_backend->SlotOf(manifold->getBody0());
        const ColliderSlot* b = m_backend->SlotOf(manifold->getBody1());
        if (!a || !b || a->kind == BodyKind::Character || b->kind == BodyKind::Character) continue;
        int deepest = 0;
        for (int p = 1; p < manifold->getNumContacts(); ++p)
            if (manifold->getContactPoint(p).getDistance() < manifold->getContactPoint(deepest).getDistance())
                deepest = p;
        const btManifoldPoint& point = manifold->getContactPoint(deepest);
        ColliderId idA = m_backend->IdOf(*a), idB = m_backend->IdOf(*b);
        if (a->trigger || b->trigger) {
            if (point.getDistance() > 0) continue;
            if (a->trigger)
                tracker.AddVolumeOverlap(idA, a->key, idB, b->key);
            else
                tracker.AddVolumeOverlap(idB, b->key, idA, a->key);
        } else if (point.getDistance() <= kContactDistance) {
            bool awake = manifold->getBody0()->isActive() || manifold->getBody1()->isActive();
            glm::vec3 where = ToGlm((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
            tracker.AddContact(idA, a->key, idB, b->key, where, ToGlm(point.m_normalWorldOnB),
                               point.getDistance(), awake);
        }
    }
    for (const auto& character : m_backend->characters) character->ReportTouches();
    return tracker.FinishStep();
}

namespace {

bool HitsTriggers(const PhysicsBackend& backend, QueryTriggers triggers) {
    return triggers == QueryTriggers::UseGlobal ? backend.queriesHitTriggers : triggers == QueryTriggers::Hit;
}

// A cast's unit direction and length, or false when there is nothing to cast.
bool CastLine(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, glm::vec3& unit,
              float& length) {
    float directionLength = glm::length(direction);
    length = std::min(maxDistance, kLongestCast);
    if (!IsFinite(origin) || !std::isfinite(directionLength) || directionLength < 1e-6f || !(length > 0))
        return false;
    unit = direction / directionLength;
    return true;
}

RaycastHit ToHit(const RayCollector::Found& found, const glm::vec3& origin, const glm::vec3& unit,
                 float length) {
    RaycastHit hit;
    hit.distance = found.fraction * length;
    hit.point = origin + unit * hit.distance;
    hit.normal = glm::normalize(ToGlm(found.normal));
    hit.key = found.key;
    hit.collider = found.id;
    return hit;
}

}  // namespace

std::optional<RaycastHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                float maxDistance, const QueryFilter& filter) const {
    glm::vec3 unit;
    float length;
    if (!CastLine(origin, direction, maxDistance, unit, length)) return std::nullopt;
    btVector3 from = ToBullet(origin), to = ToBullet(origin + unit * length);
    btTransform fromTransform(btQuaternion::getIdentity(), from),
        toTransform(btQuaternion::getIdentity(), to);
    RayCollector collector(*m_backend, filter.layerMask, HitsTriggers(*m_backend, filter.triggers), nullptr);
    // Nearest bounds first, so the search ends at the first bounds behind the nearest hit so far
    // instead of testing every collider along the ray.
    std::vector<RayCandidate>& candidates = m_backend->rayCandidates;
    RayCandidates gather(from, to, candidates);
    m_backend->broadphase.rayTest(from, to, gather);
    std::sort(candidates.begin(), candidates.end(),
              [](const RayCandidate& a, const RayCandidate& b) { return a.entry < b.entry; });
    for (const RayCandidate& candidate : candidates) {
        if (candidate.entry > collector.m_closestHitFraction) break;
        btCollisionObject* object = candidate.object;
        if (!collector.Wants(object)) continue;
        btCollisionWorld::rayTestSingle(fromTransform, toTransform, object, object->getCollisionShape(),
                                        object->getWorldTransform(), collector);
    }
    if (!collector.hasHit()) return std::nullopt;
    return ToHit(collector.nearest, origin, unit, length);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                                 float maxDistance, const QueryFilter& filter) const {
    glm::vec3 unit;
    float length;
    if (!CastLine(origin, direction, maxDistance, unit, length)) return {};
    std::vector<RayCollector::Found> found;
    RayCollector collector(*m_backend, filter.layerMask, HitsTriggers(*m_backend, filter.triggers), &found);
    m_backend->world.rayTest(ToBullet(origin), ToBullet(origin + unit * length), collector);
    std::vector<RaycastHit> hits;
    hits.reserve(found.size());
    for (const RayCollector::Found& f : found) hits.push_back(ToHit(f, origin, unit, length));
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.distance != b.distance ? a.distance < b.distance : a.collider < b.collider;
    });
    return hits;
}

std::optional<RaycastHit> PhysicsWorld::SphereCast(const glm::vec3& origin, float radius,
                                                   const glm::vec3& direction, float maxDistance,
                                                   const QueryFilter& filter) const {
    glm::vec3 unit;
    float length;
    if (!IsPositive(radius) || !CastLine(origin, direction, maxDistance, unit, length)) return std::nullopt;
    btSphereShape sphere(radius);
    btTransform from(btQuaternion::getIdentity(), ToBullet(origin));
    btTransform to(btQuaternion::getIdentity(), ToBullet(origin + unit * length));
    SphereSweepCollector collector(*m_backend, filter.layerMask, HitsTriggers(*m_backend, filter.triggers),
                                   sphere, from, ToBullet(unit));
    m_backend->world.convexSweepTest(&sphere, from, to, collector);
    if (!collector.object) return std::nullopt;
    const ColliderSlot* slot = m_backend->SlotOf(collector.object);
    RaycastHit hit;
    hit.distance = collector.fraction * length;
    hit.point = ToGlm(collector.point);
    hit.normal = ToGlm(collector.normal);
    hit.key = slot->key;
    hit.collider = m_backend->IdOf(*slot);
    return hit;
}

std::vector<uint64_t> PhysicsWorld::OverlapSphere(const glm::vec3& centre, float radius,
                                                  const QueryFilter& filter) const {
    if (!IsPositive(radius) || !IsFinite(centre)) return {};
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(centre)));
    OverlapCollector collector(*m_backend, &probe, filter.layerMask,
                               HitsTriggers(*m_backend, filter.triggers));
    m_backend->world.contactTest(&probe, collector);
    std::sort(collector.found.begin(), collector.found.end());
    collector.found.erase(std::unique(collector.found.begin(), collector.found.end()), collector.found.end());
    std::vector<uint64_t> keys;
    keys.reserve(collector.found.size());
    for (ColliderId id : collector.found) keys.push_back(m_backend->Find(id)->key);
    return keys;
}

void PhysicsWorld::SetQueriesHitTriggers(bool hit) {
    m_backend->queriesHitTriggers = hit;
}

bool PhysicsWorld::QueriesHitTriggers() const {
    return m_backend->queriesHitTriggers;
}

}  // namespace engine
