/*
 * Keeps a table of collider slots and moves their Bullet objects in and out of the world. An id is
 * a slot index plus a generation, and each object's user index leads back to its slot, which is
 * how the pair filter judges what Bullet hands it. A collider's slot is taken with Allocate,
 * filled in, then passed to AddToWorld; Release takes it out and frees the index for reuse. Static
 * colliders join the broadphase only while the rest join the world's object list, so leaving has
 * two paths as well.
 */
#include "engine/physics/bullet/PhysicsBackend.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/physics/CharacterMotor.h"

namespace engine {

namespace {

// The user index is only a hint: the slot must also be live and own this very object, so a foreign
// object that happens to carry a valid index gives nullptr.
const ColliderSlot* SlotOfObject(const std::vector<ColliderSlot>& slots, const btCollisionObject* object) {
    int index = object ? object->getUserIndex() : -1;
    if (index < 0 || index >= static_cast<int>(slots.size())) return nullptr;
    const ColliderSlot& slot = slots[index];
    return slot.live && slot.object.get() == object ? &slot : nullptr;
}

// The smallest half size of a shape: how far a body may move in one step before it could pass
// through something thin.
float SmallestHalfSize(const btCollisionShape& shape) {
    // Bounds at the identity transform are in the shape's own axes, so half extents of (1, 0.2, 2)
    // give 0.2.
    btVector3 aabbMin, aabbMax;
    shape.getAabb(btTransform::getIdentity(), aabbMin, aabbMax);
    btVector3 size = (aabbMax - aabbMin) * 0.5f;
    return std::min({size.x(), size.y(), size.z()});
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
        // Forced, because a plain setActivationState leaves DISABLE_DEACTIVATION in place and a
        // body that was kinematic would then never sleep.
        body->forceActivationState(ACTIVE_TAG);
        body->setDeactivationTime(0);
        // Movement beyond the threshold in one step makes Bullet sweep a sphere along the path. A
        // smallest half size of 0.1 gives a threshold of 0.1 and a sphere of radius 0.08, so at 60
        // steps a second the sweep starts above 6 units a second.
        float fastest = SmallestHalfSize(*slot.shape);
        body->setCcdMotionThreshold(fastest);
        body->setCcdSweptSphereRadius(fastest * 0.8f);
    }
    if (slot.useGravity) {
        body->setFlags(body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(slot.kind == BodyKind::Dynamic ? worldGravity : btVector3(0, 0, 0));
    } else {
        // addRigidBody gives a dynamic body the world's gravity again unless this flag is set, so
        // a zero gravity alone would be lost in AddToWorld.
        body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(btVector3(0, 0, 0));
    }
    // setMassProps changes the inertia in the body's own axes; the world-space tensor the solver
    // uses has to be worked out again from it.
    body->updateInertiaTensor();
}

}  // namespace

std::string ColliderName(ColliderId id) {
    return Format("{0}:{1}", static_cast<int>(id.index), static_cast<int>(id.generation));
}

void ApplyCollisionFlags(ColliderSlot& slot) {
    // Only these three flags are rebuilt from the slot; others on the object stay as they are.
    int flags = slot.object->getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (slot.kind == BodyKind::Static) flags |= btCollisionObject::CF_STATIC_OBJECT;
    if (slot.kind == BodyKind::Kinematic || slot.kind == BodyKind::Character)
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    // Bullet still makes contact points for such an object but does not push on them, which is how
    // Step can see what is inside a trigger.
    if (!slot.Solid()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    slot.object->setCollisionFlags(flags);
}

float ConvexGap(const btConvexShape& a, const btTransform& ta, const btConvexShape& b,
                const btTransform& tb) {
    // The solver measures between the shapes' cores, without margins. Two spheres of radius 0.5
    // with centres 0.9 apart have point cores, so the result is 0.9 - 1.0 = -0.1.
    btGjkEpaSolver2::sResults results;
    btVector3 guess = tb.getOrigin() - ta.getOrigin();
    // The search needs a direction to start from, and shapes at the same place offer none.
    if (guess.fuzzyZero()) guess.setValue(1, 0, 0);
    float margins = a.getMargin() + b.getMargin();
    if (btGjkEpaSolver2::Distance(&a, ta, &b, tb, guess, results))
        return (results.witnesses[0] - results.witnesses[1]).length() - margins;
    // Overlapping cores give the bound; a search that fails for another reason counts as just
    // touching.
    return results.status == btGjkEpaSolver2::sResults::Penetrating ? -margins : 0.0f;
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    const ColliderSlot* a = SlotOfObject(m_slots, static_cast<btCollisionObject*>(proxy0->m_clientObject));
    const ColliderSlot* b = SlotOfObject(m_slots, static_cast<btCollisionObject*>(proxy1->m_clientObject));
    if (!a || !b) return false;
    if (!a->detectCollisions || !b->detectCollisions) return false;
    if (a->trigger && b->trigger) return false;
    // A character finds its own volumes and contacts after each step; Bullet only has to keep
    // falling bodies out of it.
    if (a->kind == BodyKind::Character || b->kind == BodyKind::Character)
        return (a->kind == BodyKind::Dynamic || b->kind == BodyKind::Dynamic) && !a->trigger && !b->trigger;
    // A trigger that never moves needs no pair with a static solid, but does with a dynamic or
    // kinematic one.
    if (a->trigger || b->trigger) return a->kind != BodyKind::Static || b->kind != BodyKind::Static;
    // Solids: something has to fall or be pushed for the pair to matter.
    return a->kind == BodyKind::Dynamic || b->kind == BodyKind::Dynamic;
}

btDefaultCollisionConstructionInfo PhysicsBackend::PoolSizes() {
    // The defaults of 4,096 each hold about 4 MB for the whole run, for far more pairs than a level makes.
    btDefaultCollisionConstructionInfo sizes;
    sizes.m_defaultMaxPersistentManifoldPoolSize = 512;
    sizes.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    return sizes;
}

PhysicsBackend::PhysicsBackend() {
    world.setGravity(btVector3(0, -9.81f, 0));
    // With a callback set, the pair cache no longer compares group and mask bits: this filter
    // alone decides.
    world.getPairCache()->setOverlapFilterCallback(&pairFilter);
    // Static colliders are put to sleep when added, so only what moves has its bounds refreshed.
    world.setForceUpdateAllAabbs(false);
}

PhysicsBackend::~PhysicsBackend() {
    // The motors hold a reference to this backend, so they go while its slots and world still
    // stand. The slots are destroyed before the world, which is why every object is unlinked from
    // it first.
    characters.clear();
    for (ColliderSlot& slot : slots)
        if (slot.InWorld()) Unlink(*slot.object);
}

ColliderSlot* PhysicsBackend::Find(ColliderId id) {
    if (!id.IsSet() || id.index >= slots.size()) return nullptr;
    ColliderSlot& slot = slots[id.index];
    // A reused slot has a higher generation, so an old id 3:1 finds nothing once the slot is 3:2.
    return slot.live && slot.generation == id.generation ? &slot : nullptr;
}

const ColliderSlot* PhysicsBackend::Find(ColliderId id) const {
    return const_cast<PhysicsBackend*>(this)->Find(id);
}

const ColliderSlot* PhysicsBackend::SlotOf(const btCollisionObject* object) const {
    return SlotOfObject(slots, object);
}

ColliderId PhysicsBackend::IdOf(const ColliderSlot& slot) const {
    // The index comes from the slot's address, so this must be an element of slots, not a copy.
    return {static_cast<uint32_t>(&slot - slots.data()), slot.generation};
}

ColliderSlot* PhysicsBackend::FindFor(ColliderId id, const char* call) {
    ColliderSlot* slot = Find(id);
    if (!slot) Log::Warning(Format("Physics: {0} names no collider ({1})", call, ColliderName(id)));
    return slot;
}

ColliderSlot* PhysicsBackend::BodyFor(ColliderId id, const char* call) {
    ColliderSlot* slot = FindFor(id, call);
    if (slot && !slot->IsBody()) {
        Log::Warning(Format("Physics: {0} needs a rigid body on collider {1}", call, ColliderName(id)));
        return nullptr;
    }
    return slot;
}

ColliderId PhysicsBackend::Allocate() {
    uint32_t index;
    if (!freeSlots.empty()) {
        index = freeSlots.back();
        freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        // Growing the vector may move every slot: pointers and references to slots taken before
        // Allocate must not be used after it.
        slots.emplace_back();
    }
    ColliderSlot& slot = slots[index];
    // Carried over the reset and raised here, so the first id of a slot has generation 1.
    uint32_t generation = slot.generation + 1;
    slot = ColliderSlot{};
    slot.generation = generation;
    slot.live = true;
    return {index, generation};
}

void PhysicsBackend::Release(ColliderId id) {
    ColliderSlot* slot = Find(id);
    // A second Release of the same id stops here, so an index cannot enter freeSlots twice.
    if (!slot) return;
    RemoveFromWorld(*slot);
    uint32_t generation = slot->generation;
    *slot = ColliderSlot{};
    slot->generation = generation;
    freeSlots.push_back(id.index);
}

void PhysicsBackend::AddToWorld(ColliderSlot& slot) {
    // A disabled slot stays out, so Reenter on one updates its settings and nothing more until it
    // is enabled.
    if (!slot.live || !slot.enabled || slot.InWorld()) return;
    btCollisionObject* object = slot.object.get();
    if (btRigidBody* body = slot.Body()) {
        world.addRigidBody(body);
    } else if (slot.kind == BodyKind::Static) {
        // A still collider lives in the broadphase alone: contacts, casts and overlaps find it there,
        // and the step's passes over the world's objects never meet it.
        btVector3 aabbMin, aabbMax;
        object->getCollisionShape()->getAabb(object->getWorldTransform(), aabbMin, aabbMax);
        object->setBroadphaseHandle(broadphase.createProxy(
            aabbMin, aabbMax, object->getCollisionShape()->getShapeType(), object,
            btBroadphaseProxy::StaticFilter, btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter,
            &dispatcher));
        // A new object starts active. Asleep, it lets Bullet skip its pairs with sleeping bodies,
        // and Step does not take a contact for awake on its account.
        object->forceActivationState(ISLAND_SLEEPING);
        object->setIslandTag(-1);
        object->setCompanionId(-2);
    } else {
        world.addCollisionObject(object);
    }
}

void PhysicsBackend::RemoveFromWorld(ColliderSlot& slot) {
    if (!slot.InWorld()) return;
    btCollisionObject* object = slot.object.get();
    btVector3 aabbMin, aabbMax;
    object->getCollisionShape()->getAabb(object->getWorldTransform(), aabbMin, aabbMax);
    Unlink(*object);
    // Done after unlinking, so the search no longer meets the removed object itself.
    WakeBodiesIn(aabbMin, aabbMax);
}

void PhysicsBackend::Unlink(btCollisionObject& object) {
    // The object itself tells which way it went in, so this holds even when the slot's kind has
    // changed since.
    if (object.getWorldArrayIndex() >= 0) {
        world.removeCollisionObject(&object);
        return;
    }
    btBroadphaseProxy* proxy = object.getBroadphaseHandle();  // a still collider: in the broadphase only
    // The pairs own contact data that points at this object, so they go before the proxy does.
    broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &dispatcher);
    broadphase.destroyProxy(proxy, &dispatcher);
    // InWorld reads this handle, so it must be cleared for the slot to count as out.
    object.setBroadphaseHandle(nullptr);
}

void PhysicsBackend::Reenter(ColliderSlot& slot) {
    RemoveFromWorld(slot);
    if (slot.IsBody())
        ConfigureBody(slot, world.getGravity());
    else
        ApplyCollisionFlags(slot);
    AddToWorld(slot);
}

void PhysicsBackend::WakeBodiesIn(const btVector3& aabbMin, const btVector3& aabbMax) {
    struct Waker : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* proxy) override {
            auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (!object->isStaticOrKinematicObject()) object->activate();
            return true;
        }
    } waker;
    // A body resting on top sits a contact margin away.
    const btVector3 margin(0.05f, 0.05f, 0.05f);
    broadphase.aabbTest(aabbMin - margin, aabbMax + margin, waker);
}

btTransform PhysicsBackend::ShapeTransform(const ColliderSlot& slot, const glm::vec3& position,
                                           const glm::quat& rotation) const {
    // The centre turns with the collider: position (1, 0, 0), centre (0, 1, 0) and a quarter turn
    // about z put the shape at (0, 0, 0).
    return btTransform(ToBullet(rotation), ToBullet(position + rotation * slot.center));
}

}  // namespace engine
