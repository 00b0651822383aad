// The physics world on Bullet: ray and sphere casts and overlap searches.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/physics/bullet/PhysicsBackend.h"

namespace engine {

namespace {

// Tests the mask bit numbered by the slot's layer: layer 3 passes a mask of 8 but not one of 4.
// Layers must stay below 32 for the shift to be defined.
bool Accepts(const ColliderSlot& slot, uint32_t layerMask, bool hitTriggers) {
    return ((layerMask >> slot.layer) & 1u) && (hitTriggers || !slot.trigger);
}

// Receives Bullet's exact ray hits in one of two modes. Raycast and RayBlocked pass no list and
// keep the nearest hit; RaycastAll passes one and gets an entry per collider.
struct RayCollector : btCollisionWorld::RayResultCallback {
    struct Found {
        ColliderId id;
        uint64_t key = 0;
        // Position along the ray, 0 at its start and 1 at its end.
        float fraction = 1;
        btVector3 normal;
    };

    // With `all`, every collider hit is gathered there; otherwise only the nearest is kept.
    RayCollector(const PhysicsBackend& backend, uint32_t layerMask, bool hitTriggers, std::vector<Found>* all)
        : backend(backend), layerMask(layerMask), hitTriggers(hitTriggers), all(all) {}

    // Bullet's own world ray test asks this before testing a shape. Raycast and RayBlocked call
    // rayTestSingle directly, which does not ask it for the object, so they call Wants themselves.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Wants(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }

    bool Wants(const btCollisionObject* object) const {
        const ColliderSlot* slot = backend.SlotOf(object);
        // Objects without a slot are refused here, which is why addSingleResult can use the slot
        // without a null test.
        return slot && Accepts(*slot, layerMask, hitTriggers);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        btVector3 normal = WorldNormal(result.m_collisionObject, result.m_hitNormalLocal, normalInWorldSpace);
        const ColliderSlot* slot = backend.SlotOf(result.m_collisionObject);
        Found found{backend.IdOf(*slot), slot->key, result.m_hitFraction, normal};
        if (!all) {
            nearest = found;  // only hits nearer than the last one get here
            // Bullet's shape tests read this as their limit, so lowering it cuts off farther hits,
            // in this collider and in those tested next. Setting m_collisionObject is what makes
            // hasHit true.
            m_closestHitFraction = result.m_hitFraction;
            m_collisionObject = result.m_collisionObject;
            return result.m_hitFraction;
        }
        // A mesh answers once per triangle; each collider counts once, at its nearest.
        auto same = std::find_if(all->begin(), all->end(), [&](const Found& f) { return f.id == found.id; });
        // Hits at 0.7 and then 0.4 on one collider leave a single entry at 0.4, with the normal
        // belonging to that hit.
        if (same == all->end())
            all->push_back(found);
        else if (found.fraction < same->fraction)
            *same = found;
        // The limit stays at its starting value of 1 in this mode, so a near hit does not hide the
        // colliders behind it.
        return m_closestHitFraction;
    }

    const PhysicsBackend& backend;
    uint32_t layerMask;
    bool hitTriggers;
    // Owned by the caller and must outlive the collector; null selects the nearest-hit mode.
    std::vector<Found>* all;
    Found nearest;
};

// The ray's inverse direction, the signs of its axes and its length, as the bounds tests of the
// broadphase's trees take them.
struct RayWalk {
    // The two ends must differ, since a zero vector cannot be normalised.
    RayWalk(const btVector3& from, const btVector3& to) : from(from) {
        btVector3 direction = (to - from).normalized();
        for (int axis = 0; axis < 3; ++axis) {
            // An axis the ray does not move along gets a huge inverse instead of a division by
            // zero. Direction (0.6, 0, -0.8) gives inverses of about 1.67, BT_LARGE_FLOAT and
            // -1.25, with signs 0, 0 and 1.
            inverse[axis] = direction[axis] == 0 ? BT_LARGE_FLOAT : 1 / direction[axis];
            signs[axis] = inverse[axis] < 0;
        }
        // The direction is a unit vector, so this is the ray's length in world units, the same
        // scale btRayAabb2 uses for its limits.
        length = direction.dot(to - from);
    }

    // The first leaf of the tree whose bounds the ray crosses and whose collider `hits` says the ray
    // meets; nodes are tested as the broadphase's own ray walk tests them, so both meet the same leaves.
    template <typename Hits>
    bool AnyHit(const btDbvtNode* root, std::vector<const btDbvtNode*>& stack, Hits hits) const {
        // A tree with nothing in it has a null root.
        if (!root) return false;
        // The caller lends the stack so its storage is reused from walk to walk; whatever the last
        // walk left is dropped here.
        stack.clear();
        stack.push_back(root);
        while (!stack.empty()) {
            const btDbvtNode* node = stack.back();
            stack.pop_back();
            btVector3 bounds[2] = {node->volume.Mins(), node->volume.Maxs()};
            btScalar tmin = 1, lambdaMin = 0;
            // The limits 0 and length reject boxes wholly behind the start or past the end.
            // Rejecting an inner node skips its entire subtree.
            if (!btRayAabb2(from, inverse, signs, bounds, tmin, lambdaMin, length)) continue;
            if (node->isinternal()) {
                stack.push_back(node->childs[0]);
                stack.push_back(node->childs[1]);
            } else if (hits(static_cast<btCollisionObject*>(
                           static_cast<btDbvtProxy*>(node->data)->m_clientObject))) {
                // Ends at the first hit in tree order, which need not be the nearest one.
                return true;
            }
        }
        return false;
    }

    btVector3 from, inverse;
    unsigned int signs[3];
    btScalar length;
};

// The colliders whose bounds a ray crosses, with the fraction of the ray at which it enters them.
struct RayCandidates : btBroadphaseRayCallback {
    // Fills in the base class's ray fields, which the broadphase reads during rayTest, so the
    // object must be built before that call. It also empties the list it is lent.
    RayCandidates(const btVector3& from, const btVector3& to, std::vector<RayCandidate>& found)
        : from(from), found(found) {
        RayWalk walk(from, to);
        for (int axis = 0; axis < 3; ++axis) {
            m_rayDirectionInverse[axis] = walk.inverse[axis];
            m_signs[axis] = walk.signs[axis];
        }
        m_lambda_max = walk.length;
        found.clear();
    }

    // A ray is inside a box once it has passed the near face on all three axes, so the latest of
    // those crossings is the entry. Starting at 0 covers a ray that begins inside. For a ray of
    // length 20 along x from the origin, a box whose near face is at x = 5 gets 5 / 20 = 0.25.
    bool process(const btBroadphaseProxy* proxy) override {
        float entry = 0;
        for (int axis = 0; axis < 3; ++axis) {
            // On an axis where the ray runs backwards, the maximum face is the one it meets first.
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

    // Filters by slot, layer and trigger first, as the gap measurement costs more than those
    // tests.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const ColliderSlot* slot = backend.SlotOf(object);
        if (!slot || !Accepts(*slot, layerMask, hitTriggers)) return false;
        // Leaving out here what the sphere starts in spares Bullet measuring how deep it is.
        const btCollisionShape* shape = object->getCollisionShape();
        // Shapes that are not convex go through to the sweep, because the cast to btConvexShape
        // holds for convex ones only. A negative gap means the sphere overlaps at its start and
        // the collider is left out; a gap of exactly 0, just touching, stays in.
        return !shape->isConvex() || ConvexGap(sphere, start, *static_cast<const btConvexShape*>(shape),
                                               object->getWorldTransform()) >= 0;
    }

    const PhysicsBackend& backend;
    uint32_t layerMask;
    bool hitTriggers;
    // Held by reference, so the sphere must live as long as the collector; SphereCast keeps both
    // as locals.
    const btSphereShape& sphere;
    btTransform start;
};

// Gathers the colliders that touch a probe object. One collider can produce several contact points
// and so appear repeatedly in the list; OverlapSphere removes the repeats.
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
        // Bullet also reports points that are near but still apart, with a positive distance. Zero
        // or less means touching or overlapping.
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

// An explicit choice in the query wins; the world-wide setting counts only for UseGlobal.
bool HitsTriggers(const PhysicsBackend& backend, QueryTriggers triggers) {
    return triggers == QueryTriggers::UseGlobal ? backend.queriesHitTriggers : triggers == QueryTriggers::Hit;
}

// A cast's unit direction and length, or false when there is nothing to cast.
bool CastLine(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, glm::vec3& unit,
              float& length) {
    // The direction may have any usable length: (0, 0, 4) with a distance of 10 gives the unit (0,
    // 0, 1) and a length of 10.
    float directionLength = glm::length(direction);
    // The cap turns an infinite distance into a finite one, so the ray's end point can be
    // computed.
    length = std::min(maxDistance, kLongestCast);
    // Writing the last test as a negated comparison makes a NaN distance fail along with zero and
    // negative ones. On false, unit is left unset and must not be read.
    if (!IsFinite(origin) || !std::isfinite(directionLength) || directionLength < 1e-6f || !(length > 0))
        return false;
    unit = direction / directionLength;
    return true;
}

// Length must be the one the ray was cast with, since the fraction is relative to it: 0.25 of a
// length of 40 is a distance of 10.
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

// Works in two stages: the broadphase lists colliders by their bounds, then exact shape tests run
// in order of entry. It gives nothing when the line cannot be cast or nothing accepted is hit.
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
        // A shape cannot be hit before its bounds are entered. With a hit at 0.3, a candidate
        // entering at 0.35 ends the loop, and the sort guarantees that those after it are no
        // nearer.
        if (candidate.entry > collector.m_closestHitFraction) break;
        btCollisionObject* object = candidate.object;
        if (!collector.Wants(object)) continue;
        // Each hit lowers the collector's closest fraction through addSingleResult, which tightens
        // the test above for the next candidate.
        btCollisionWorld::rayTestSingle(fromTransform, toTransform, object, object->getCollisionShape(),
                                        object->getWorldTransform(), collector);
    }
    if (!collector.hasHit()) return std::nullopt;
    return ToHit(collector.nearest, origin, unit, length);
}

// Answers only whether something is in the way, so it stops at any accepted hit and needs no
// sorting. A line that cannot be cast counts as not blocked.
bool PhysicsWorld::RayBlocked(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                              const QueryFilter& filter) const {
    glm::vec3 unit;
    float length;
    if (!CastLine(origin, direction, maxDistance, unit, length)) return false;
    btVector3 from = ToBullet(origin), to = ToBullet(origin + unit * length);
    btTransform fromTransform(btQuaternion::getIdentity(), from),
        toTransform(btQuaternion::getIdentity(), to);
    RayCollector collector(*m_backend, filter.layerMask, HitsTriggers(*m_backend, filter.triggers), nullptr);
    auto hits = [&](btCollisionObject* object) {
        if (!collector.Wants(object)) return false;
        btCollisionWorld::rayTestSingle(fromTransform, toTransform, object, object->getCollisionShape(),
                                        object->getWorldTransform(), collector);
        // The collector is shared between calls, but the walk ends at the first true, so an
        // earlier hit cannot be mistaken for one on this object.
        return collector.hasHit();
    };
    // What has not moved for a few steps settles in the broadphase's second tree: the walls there,
    // the likeliest to block, are tried before the bodies and characters of the first.
    RayWalk walk(from, to);
    const btDbvtBroadphase& broadphase = m_backend->broadphase;
    // The second walk runs only if the first finds nothing; both can borrow the same node stack
    // because AnyHit clears it.
    return walk.AnyHit(broadphase.m_sets[1].m_root, m_backend->rayNodes, hits) ||
           walk.AnyHit(broadphase.m_sets[0].m_root, m_backend->rayNodes, hits);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                                 float maxDistance, const QueryFilter& filter) const {
    glm::vec3 unit;
    float length;
    if (!CastLine(origin, direction, maxDistance, unit, length)) return {};
    std::vector<RayCollector::Found> found;
    RayCollector collector(*m_backend, filter.layerMask, HitsTriggers(*m_backend, filter.triggers), &found);
    // Bullet's world test is used because every collider along the ray is wanted, so stopping
    // early would gain nothing.
    m_backend->world.rayTest(ToBullet(origin), ToBullet(origin + unit * length), collector);
    std::vector<RaycastHit> hits;
    hits.reserve(found.size());
    for (const RayCollector::Found& f : found) hits.push_back(ToHit(f, origin, unit, length));
    // Hits come in no promised order. Equal distances are settled by collider, so ties sort the
    // same way each time.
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
    // The radius is checked first, so unit and length are set whenever the code below is reached.
    if (!IsPositive(radius) || !CastLine(origin, direction, maxDistance, unit, length)) return std::nullopt;
    btSphereShape sphere(radius);
    btTransform from(btQuaternion::getIdentity(), ToBullet(origin));
    btTransform to(btQuaternion::getIdentity(), ToBullet(origin + unit * length));
    SphereSweepCollector collector(*m_backend, filter.layerMask, HitsTriggers(*m_backend, filter.triggers),
                                   sphere, from, ToBullet(unit));
    m_backend->world.convexSweepTest(&sphere, from, to, collector);
    if (!collector.object) return std::nullopt;
    // Needs no null test, as needsCollision lets through only objects that have a slot.
    const ColliderSlot* slot = m_backend->SlotOf(collector.object);
    RaycastHit hit;
    // This is how far the sphere's centre travels, not the distance to the contact point. A sphere
    // of radius 1 heading straight at a wall 10 away reports 9, with the point on the wall.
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
    // The probe is never added to the world, so it can live on the stack and no other query meets
    // it.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(centre)));
    OverlapCollector collector(*m_backend, &probe, filter.layerMask,
                               HitsTriggers(*m_backend, filter.triggers));
    m_backend->world.contactTest(&probe, collector);
    // unique removes only neighbouring repeats, hence the sort: colliders 3, 1, 3 become 1, 3.
    // Repeats are judged by collider and not by key, so two colliders with the same key return it
    // twice.
    std::sort(collector.found.begin(), collector.found.end());
    collector.found.erase(std::unique(collector.found.begin(), collector.found.end()), collector.found.end());
    std::vector<uint64_t> keys;
    keys.reserve(collector.found.size());
    for (ColliderId id : collector.found) keys.push_back(m_backend->Find(id)->key);
    return keys;
}

void PhysicsWorld::SetQueriesHitTriggers(bool hit) {
    // Counts real changes only, and so must compare before the new value is stored.
    if (hit != m_backend->queriesHitTriggers) ++m_backend->revision;
    m_backend->queriesHitTriggers = hit;
}

bool PhysicsWorld::QueriesHitTriggers() const {
    return m_backend->queriesHitTriggers;
}

}  // namespace engine
