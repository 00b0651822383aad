// The physics world on Bullet: colliders, character bodies and the step. Rigid bodies are in
// PhysicsWorldBodies.cpp, casts and searches in PhysicsWorldQueries.cpp.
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
// For a mesh, the triangles go to the caller through the second argument. The shape only points at
// them, so they must live as long as it does; the slot holds both.
std::unique_ptr<btCollisionShape> MakeShape(const ColliderDesc& desc, std::unique_ptr<btTriangleMesh>& mesh) {
    switch (desc.shape) {
        case ColliderShape::Box:
            return std::make_unique<btBoxShape>(ToBullet(desc.halfExtents));
        case ColliderShape::Sphere:
            return std::make_unique<btSphereShape>(desc.radius);
        case ColliderShape::Capsule:
            // Bullet wants the length between the two cap centres, while the description gives the
            // full height: radius 0.5 and height 2 make 1. A height below twice the radius makes
            // 0, which is a sphere.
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
    // Runs before a slot is taken, so a refused description leaves nothing to undo. The first
    // fault found is the one reported.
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
            // MakeShape reads the vertices by these indices without checking them again.
            for (uint32_t index : desc.meshIndices)
                if (index >= desc.meshVertices.size())
                    return Format("mesh index {0} has no vertex", static_cast<int>(index));
            return {};
    }
    return "unknown shape";
}
}  // namespace

PhysicsWorld::PhysicsWorld() : m_backend(std::make_unique<PhysicsBackend>()) {}

PhysicsWorld::~PhysicsWorld() = default;

ColliderId PhysicsWorld::CreateCollider(const ColliderDesc& desc) {
    // A refused description is logged and gives back a default id. The slot's kind is not set
    // below, so a new collider starts out static.
    if (std::string fault = Fault(desc); !fault.empty()) {
        Log::Error("Physics: collider not made: " + fault);
        return {};
    }
    ColliderId id = m_backend->Allocate();
    // Taken after Allocate, which may have moved the slots.
    ColliderSlot& slot = m_backend->slots[id.index];
    slot.key = desc.key;
    slot.layer = desc.layer;
    slot.trigger = desc.isTrigger;
    slot.enabled = desc.enabled;
    slot.center = desc.center;
    slot.shape = MakeShape(desc, slot.mesh);
    slot.object = std::make_unique<btCollisionObject>();
    slot.object->setCollisionShape(slot.shape.get());
    // Has to be set before AddToWorld: the pair filter finds the slot through it and turns down
    // pairs of an object it cannot place.
    slot.object->setUserIndex(static_cast<int>(id.index));
    // Reads the slot's centre, so that has to be filled in by now.
    slot.object->setWorldTransform(m_backend->ShapeTransform(slot, desc.position, desc.rotation));
    slot.object->setInterpolationWorldTransform(slot.object->getWorldTransform());
    ApplyCollisionFlags(slot);
    m_backend->AddToWorld(slot);
    return id;
}

void PhysicsWorld::RemoveCollider(ColliderId id) {
    ColliderSlot* slot = m_backend->FindFor(id, "RemoveCollider");
    if (!slot) return;
    // The motor keeps working on this slot, so the two must go together.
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
    ColliderSlot* slot = m_backend->FindFor(id, "SetColliderPose");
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
    // Normalised before the comparison below, so a rotation that differs only in length counts as
    // the same pose.
    btTransform transform = m_backend->ShapeTransform(*slot, position, glm::normalize(rotation));
    // An unchanged pose costs nothing: sleepers stay asleep and the revision stands still, even if
    // the owner sets it every frame.
    if (transform == object->getWorldTransform()) return;
    btVector3 oldMin, oldMax;
    // Measured before the transform is replaced, since the place it leaves has to be woken as
    // well.
    object->getCollisionShape()->getAabb(object->getWorldTransform(), oldMin, oldMax);
    object->setWorldTransform(transform);
    ++m_backend->revision;
    // A kinematic body keeps its last transform for Bullet to work out how fast it moved.
    if (slot->kind != BodyKind::Kinematic) object->setInterpolationWorldTransform(transform);
    // A dynamic body that slept would otherwise hang where it was put.
    if (slot->kind == BodyKind::Dynamic) object->activate(true);
    // A collider that is out keeps the new pose, and AddToWorld works out its bounds from it
    // later.
    if (!slot->InWorld()) return;
    // The step does not refresh the bounds of static colliders, so without this, casts and pairs
    // would still find one at its old place.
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
        Log::Warning(Format("Physics: ColliderPose names no collider ({0})", ColliderName(id)));
        return {};
    }
    const btTransform& transform = slot->object->getWorldTransform();
    Pose pose;
    pose.rotation = ToGlm(transform.getRotation());
    // Undoes ShapeTransform: an unrotated shape at (0, 3, 0) with centre (0, 1, 0) belongs to a
    // collider at (0, 2, 0).
    pose.position = ToGlm(transform.getOrigin()) - pose.rotation * slot->center;
    return pose;
}

void PhysicsWorld::SetColliderEnabled(ColliderId id, bool enabled) {
    ColliderSlot* slot = m_backend->FindFor(id, "SetColliderEnabled");
    if (!slot) return;
    if (slot->enabled == enabled) return;
    if (!enabled) m_backend->RemoveFromWorld(*slot);
    // Set before AddToWorld, which turns away a disabled slot.
    slot->enabled = enabled;
    if (enabled) m_backend->AddToWorld(*slot);
}

bool PhysicsWorld::IsColliderEnabled(ColliderId id) const {
    const ColliderSlot* slot = m_backend->Find(id);
    return slot && slot->enabled;
}

void PhysicsWorld::SetColliderLayer(ColliderId id, int layer) {
    ColliderSlot* slot = m_backend->FindFor(id, "SetColliderLayer");
    if (!slot) return;
    if (!IsLayer(layer)) {
        Log::Warning(Format("Physics: layer {0} is outside 0..31; collider {1} keeps layer {2}", layer,
                            ColliderName(id), slot->layer));
        return;
    }
    // The pair filter does not look at layers, so the collider can stay in the world; only the
    // revision tells that something changed.
    slot->layer = layer;
    ++m_backend->revision;
}

int PhysicsWorld::ColliderLayer(ColliderId id) const {
    const ColliderSlot* slot = m_backend->Find(id);
    // An unknown id answers 0, which is also a valid layer; Contains tells the two apart.
    return slot ? slot->layer : 0;
}

void PhysicsWorld::SetColliderTrigger(ColliderId id, bool isTrigger) {
    ColliderSlot* slot = m_backend->FindFor(id, "SetColliderTrigger");
    if (!slot) return;
    if (slot->kind == BodyKind::Character) {
        Log::Error("Physics: a character body cannot be a trigger volume");
        return;
    }
    if (slot->trigger == isTrigger) return;
    // Changed before Reenter, so that the filter and the collision flags see the new value when
    // the collider comes back.
    slot->trigger = isTrigger;
    m_backend->Reenter(*slot);
}

bool PhysicsWorld::IsTrigger(ColliderId id) const {
    const ColliderSlot* slot = m_backend->Find(id);
    return slot && slot->trigger;
}

uint64_t PhysicsWorld::ColliderKey(ColliderId id) const {
    const ColliderSlot* slot = m_backend->Find(id);
    // 0 stands for an unknown id, but is also the key of a collider that was given none.
    return slot ? slot->key : 0;
}
ColliderId PhysicsWorld::CreateCharacterMotor(const CharacterMotorDesc& desc) {
    if (!IsPositive(desc.radius) || !IsPositive(desc.height) || !IsFinite(desc.position) ||
        !IsFinite(desc.center) || !IsLayer(desc.layer)) {
        Log::Error(Format("Physics: character body not made: radius {0}, height {1}, layer {2}", desc.radius,
                          desc.height, desc.layer));
        return {};
    }
    ColliderId id = m_backend->Allocate();
    ColliderSlot& slot = m_backend->slots[id.index];
    slot.key = desc.key;
    slot.layer = desc.layer;
    slot.kind = BodyKind::Character;
    // It has no shape yet, so it is not added to the world here.
    slot.object = std::make_unique<btCollisionObject>();
    slot.object->setUserIndex(static_cast<int>(id.index));
    ApplyCollisionFlags(slot);
    // Moved by its owner between steps, never by the solver.
    slot.object->forceActivationState(DISABLE_DEACTIVATION);
    auto body = std::make_unique<CharacterMotor>(*m_backend, id, desc);  // enters the world with its shape
    // Looked up by index again, so this holds even if the slots moved while the motor was being
    // built. The slot only points at the motor; the characters list owns it.
    m_backend->slots[id.index].character = body.get();
    m_backend->characters.push_back(std::move(body));
    return id;
}

void PhysicsWorld::RemoveCharacterMotor(ColliderId id) {
    // Fetched before Release, which clears the slot's pointer to it.
    CharacterMotor* body = Motor(id);
    if (!body) {
        Log::Warning(Format("Physics: RemoveCharacterMotor names no character body ({0})", ColliderName(id)));
        return;
    }
    // The collider leaves the world while its motor still exists; only then is the motor
    // destroyed. Erasing keeps the order of the others, and with it the order in which Step asks
    // them for touches.
    m_backend->Release(id);
    std::erase_if(m_backend->characters, [&](const auto& c) { return c.get() == body; });
}

uint64_t PhysicsWorld::Revision() const {
    // Goes up with each step taken, each pose that really changes and each layer set, so an equal
    // value means none of these happened in between.
    return m_backend->revision;
}

CharacterMotor* PhysicsWorld::Motor(ColliderId id) const {
    const ColliderSlot* slot = m_backend->Find(id);
    // Null both for an unknown id and for a collider that is no character body.
    return slot ? slot->character : nullptr;
}

const std::vector<PhysicsEvent>& PhysicsWorld::Step(float dt) {
    static const std::vector<PhysicsEvent> kNoEvents;
    // Zero, negative and non-finite times are refused before the tracker is touched, so contacts
    // neither begin nor end. The empty list is static because a reference to it is returned.
    if (!IsPositive(dt)) {
        Log::Warning(Format("Physics: a step of {0} seconds is not taken", dt));
        return kNoEvents;
    }
    // No sub-steps: one step of exactly dt.
    m_backend->world.stepSimulation(dt, 0, dt);
    ++m_backend->revision;

    ContactTracker& tracker = m_backend->tracker;
    // Everything touching in this step is added between BeginStep and FinishStep.
    tracker.BeginStep();
    btCollisionDispatcher& dispatcher = m_backend->dispatcher;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        // A pair whose bounds meet can have a manifold without any points.
        if (manifold->getNumContacts() == 0) continue;
        const ColliderSlot* a = m_backend->SlotOf(manifold->getBody0());
        const ColliderSlot* b = m_backend->SlotOf(manifold->getBody1());
        // Character bodies report their own touches below, so counting them here too would give
        // them twice.
        if (!a || !b || a->kind == BodyKind::Character || b->kind == BodyKind::Character) continue;
        // One point stands for the whole pair, the one with the smallest distance: of 0.004, -0.02
        // and 0.001 it is the second.
        int deepest = 0;
        for (int p = 1; p < manifold->getNumContacts(); ++p)
            if (manifold->getContactPoint(p).getDistance() < manifold->getContactPoint(deepest).getDistance())
                deepest = p;
        const btManifoldPoint& point = manifold->getContactPoint(deepest);
        ColliderId idA = m_backend->IdOf(*a), idB = m_backend->IdOf(*b);
        if (a->trigger || b->trigger) {
            // A volume needs real overlap, so a gap of 0.004 is nothing here, though two solids
            // that close count as touching.
            if (point.getDistance() > 0) continue;
            // The volume goes first in the call, whichever side Bullet put it on. The pair filter
            // drops pairs of two triggers, so one side is the visitor.
            if (a->trigger)
                tracker.AddVolumeOverlap(idA, a->key, idB, b->key);
            else
                tracker.AddVolumeOverlap(idB, b->key, idA, a->key);
        } else if (point.getDistance() <= kContactDistance) {
            // Static colliders are kept asleep, so a crate sleeping on the floor gives false,
            // while a kinematic body never sleeps and gives true.
            bool awake = manifold->getBody0()->isActive() || manifold->getBody1()->isActive();
            glm::vec3 where = ToGlm((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
            // The normal points from B towards A, so the ids must stay in the manifold's order.
            tracker.AddContact(idA, a->key, idB, b->key, where, ToGlm(point.m_normalWorldOnB),
                               point.getDistance(), awake);
        }
    }
    // Comes before FinishStep so that these touches belong to the same step, and runs in the order
    // the bodies were made.
    for (const auto& character : m_backend->characters) character->ReportTouches();
    return tracker.FinishStep();
}
}  // namespace engine
