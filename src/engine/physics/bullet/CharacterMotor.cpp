#include "engine/physics/CharacterMotor.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/physics/bullet/PhysicsBackend.h"

namespace engine {

namespace {

constexpr float kMinMove = 1e-5f;
// Slides per pass: enough to follow a wall into a corner and along the crease.
constexpr int kMaxSlides = 4;
constexpr int kMaxPushes = 4;
// A touch whose normal is this close to horizontal is on the sides; above it is below the body, under
// it is above the body.
constexpr float kSideNormalY = 0.1f;
// A sweep hit only blocks when the move heads into it at least this much; grazing contacts along a
// wall or floor that the body slides on are not in the way.
constexpr float kClosingDot = 1e-3f;
// Other bodies within skin width and this much count as touched.
constexpr float kTouchDistance = 0.01f;

glm::vec3 Horizontal(const glm::vec3& v) {
    return {v.x, 0.0f, v.z};
}

}  // namespace

struct SweepHit {
    float distance = 0;
    glm::vec3 normal{0.0f};
    glm::vec3 point{0.0f};
};

namespace {

// Whether a broadphase candidate is a solid other than the capsule itself: what every search of the
// capsule's own looks for.
bool IsOtherSolid(const PhysicsBackend& backend, const btCollisionObject* self, btBroadphaseProxy* proxy) {
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const ColliderSlot* slot = backend.SlotOf(object);
    return object != self && slot && slot->Solid();
}

// The nearest solid that a capsule sweep runs into, itself and triggers left out.
struct CapsuleSweep : NearestSweep {
    CapsuleSweep(const PhysicsBackend& backend, const btCollisionObject* self, const btVector3& direction)
        : NearestSweep(direction, kClosingDot, true), backend(backend), self(self) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return IsOtherSolid(backend, self, proxy);
    }

    const PhysicsBackend& backend;
    const btCollisionObject* self;
};

// The deepest overlap of the capsule with a solid, and the way out of it.
struct PenetrationSearch : btCollisionWorld::ContactResultCallback {
    PenetrationSearch(const PhysicsBackend& backend, const btCollisionObject* self)
        : backend(backend), self(self) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const ColliderSlot* slot =
            backend.SlotOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return slot && slot->Solid();
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (point.getDistance() < deepest) {
            deepest = point.getDistance();
            // The normal points from the second object towards the first.
            out = a->getCollisionObject() == self ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
        }
        return 0;
    }

    const PhysicsBackend& backend;
    const btCollisionObject* self;
    float deepest = 0;
    btVector3 out{0, 0, 0};
};

// The solid straight under a point, for the ground beneath an edge the capsule rests on.
struct GroundRay : btCollisionWorld::ClosestRayResultCallback {
    GroundRay(const PhysicsBackend& backend, const btCollisionObject* self, const btVector3& from,
              const btVector3& to)
        : ClosestRayResultCallback(from, to), backend(backend), self(self) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return IsOtherSolid(backend, self, proxy);
    }

    const PhysicsBackend& backend;
    const btCollisionObject* self;
};

// Volumes the capsule is in and bodies it touches, for the world's events.
struct TouchSearch : btCollisionWorld::ContactResultCallback {
    TouchSearch(PhysicsBackend& backend, const btCollisionObject* self, ColliderId selfId, uint64_t selfKey)
        : backend(backend), self(self), selfId(selfId), selfKey(selfKey) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const ColliderSlot* slot = backend.SlotOf(object);
        if (!slot || !(slot->trigger || (slot->IsBody() && slot->Solid()))) return false;
        // Standing inside a volume is settled by a plain distance test; Bullet would measure how deep.
        const btCollisionShape* shape = object->getCollisionShape();
        if (!slot->trigger || !shape->isConvex()) return true;
        float gap = ConvexGap(*static_cast<const btConvexShape*>(self->getCollisionShape()),
                              self->getWorldTransform(), *static_cast<const btConvexShape*>(shape),
                              object->getWorldTransform());
        if (gap <= 0) backend.tracker.AddVolumeOverlap(backend.IdOf(*slot), slot->key, selfId, selfKey);
        return false;
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        bool selfFirst = a->getCollisionObject() == self;
        const ColliderSlot* other = backend.SlotOf((selfFirst ? b : a)->getCollisionObject());
        if (!other) return 0;
        ColliderId otherId = backend.IdOf(*other);
        if (other->trigger) {
            if (point.getDistance() <= 0)
                backend.tracker.AddVolumeOverlap(otherId, other->key, selfId, selfKey);
            return 0;
        }
        btVector3 towardsSelf = selfFirst ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
        glm::vec3 where = ToGlm((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
        backend.tracker.AddContact(selfId, selfKey, otherId, other->key, where, ToGlm(towardsSelf),
                                   point.getDistance(), true);
        return 0;
    }

    PhysicsBackend& backend;
    const btCollisionObject* self;
    ColliderId selfId;
    uint64_t selfKey;
};

}  // namespace

CharacterMotor::CharacterMotor(PhysicsBackend& backend, ColliderId collider, const CharacterMotorDesc& desc)
    : m_backend(backend),
      m_collider(collider),
      m_position(desc.position),
      m_height(desc.height),
      m_radius(desc.radius),
      m_center(desc.center) {
    SetSlopeLimit(desc.slopeLimit);
    SetStepOffset(desc.stepOffset);
    SetSkinWidth(desc.skinWidth);
    RebuildShape();
}

CollisionFlags CharacterMotor::Move(const glm::vec3& displacement, float dt) {
    ColliderSlot* slot = m_backend.Find(m_collider);
    if (!slot || !slot->InWorld()) {
        Log::Warning("Physics: a switched-off character body was asked to move");
        return {};
    }
    if (!std::isfinite(displacement.x) || !std::isfinite(displacement.y) || !std::isfinite(displacement.z)) {
        Log::Warning(Format("Physics: character body move {0} is not a number", displacement));
        return {};
    }
    glm::vec3 start = m_position;
    glm::vec3 free = m_position;
    PushOutOfSolids(free);

    // Stepping up is for walking on the ground; in the air the body only slides.
    bool stepUp = m_flags.below && m_stepOffset > 0 && glm::length(Horizontal(displacement)) > kMinMove;
    glm::vec3 position = free;
    bool stepFailed = false;
    CollisionFlags flags = MoveWithStep(position, displacement, stepUp, stepFailed);
    if (stepFailed) {
        position = free;
        flags = MoveWithStep(position, displacement, false, stepFailed);
    }
    m_position = position;
    m_flags = flags;
    m_velocity = dt > 0 ? (m_position - start) / dt : glm::vec3(0.0f);
    PlaceCollider();
    return flags;
}

CollisionFlags CharacterMotor::MoveWithStep(glm::vec3& position, const glm::vec3& displacement, bool stepUp,
                                            bool& stepFailed) {
    CollisionFlags flags;
    glm::vec3 start = position;
    float rise = std::max(displacement.y, 0.0f);
    float fall = std::max(-displacement.y, 0.0f);
    float step = stepUp ? m_stepOffset : 0.0f;
    if (rise + step > 0) {
        PassResult up = Slide(position, {0.0f, rise + step, 0.0f}, Pass::Up, flags);
        float risen = position.y - start.y;
        // Only a blocked rise is a touch above; a ceiling that just leaves no room for the step is not.
        if (up.hit && risen < rise) flags.above = true;
        step = std::max(0.0f, risen - rise);
    }
    glm::vec3 horizontal = Horizontal(displacement);
    if (glm::length(horizontal) > kMinMove) Slide(position, horizontal, Pass::Side, flags);
    PassResult down;
    if (fall + step > 0) down = Slide(position, {0.0f, -(fall + step), 0.0f}, Pass::Down, flags);
    // A step fails when it lifted the body onto ground too steep to stand on, or onto an edge higher
    // than a step; the move is then walked again without it.
    float feet = start.y + m_center.y - HalfHeight();
    stepFailed = stepUp && (down.walkableLanding ? down.landing.y > feet + rise + m_stepOffset
                                                 : position.y > start.y + kMinMove);
    return flags;
}

CharacterMotor::PassResult CharacterMotor::Slide(glm::vec3& position, const glm::vec3& displacement,
                                                 Pass pass, CollisionFlags& flags) {
    PassResult result;
    glm::vec3 remaining = displacement;
    glm::vec3 lastNormal(0.0f);
    for (int slide = 0; slide < kMaxSlides; ++slide) {
        float length = glm::length(remaining);
        if (length < kMinMove) break;
        glm::vec3 direction = remaining / length;
        SweepHit hit;
        // Sweep a skin width further and stop a skin width short, so the gap holds whatever the angle.
        if (!Sweep(position, direction, length + m_skinWidth, hit)) {
            position += remaining;
            break;
        }
        result.hit = true;
        float travel = std::clamp(hit.distance - m_skinWidth, 0.0f, length);
        position += direction * travel;
        if (pass == Pass::Up) break;
        if (hit.normal.y > kSideNormalY)
            flags.below = true;
        else if (hit.normal.y < -kSideNormalY)
            flags.above = true;
        else
            flags.sides = true;
        if (pass == Pass::Down && StandsOnWalkableGround(hit)) {
            result.walkableLanding = true;
            result.landing = hit.point;
            break;
        }
        glm::vec3 normal = hit.normal;
        // Walking into ground too steep to stand on meets it as a wall: no climbing it by sliding.
        if (pass == Pass::Side && normal.y > 0 && !IsWalkable(normal) &&
            glm::length(Horizontal(normal)) > 1e-4f)
            normal = glm::normalize(Horizontal(normal));
        glm::vec3 left = direction * (length - travel);
        remaining = left - normal * glm::dot(left, normal);
        if (slide > 0 && glm::dot(remaining, lastNormal) < 0) {
            // Sliding off this plane runs back into the last one: follow the crease between them.
            glm::vec3 crease = glm::cross(lastNormal, normal);
            float creaseLength = glm::length(crease);
            remaining = creaseLength > 1e-4f ? crease / creaseLength * glm::dot(left, crease / creaseLength)
                                             : glm::vec3(0.0f);
        }
        lastNormal = normal;
    }
    return result;
}

bool CharacterMotor::Sweep(const glm::vec3& position, const glm::vec3& direction, float length,
                           SweepHit& hit) {
    const ColliderSlot& slot = *m_backend.Find(m_collider);
    btVector3 from = ToBullet(position + m_center);
    btVector3 to = from + ToBullet(direction) * length;
    CapsuleSweep sweep(m_backend, slot.object.get(), ToBullet(direction));
    m_backend.world.convexSweepTest(static_cast<const btConvexShape*>(slot.shape.get()),
                                    btTransform(btQuaternion::getIdentity(), from),
                                    btTransform(btQuaternion::getIdentity(), to), sweep);
    if (!sweep.object) return false;
    hit.distance = sweep.fraction * length;
    hit.normal = ToGlm(sweep.normal);
    hit.point = ToGlm(sweep.point);
    return true;
}

void CharacterMotor::PushOutOfSolids(glm::vec3& position) {
    btCollisionObject* object = m_backend.Find(m_collider)->object.get();
    ++m_backend.revision;
    for (int push = 0; push < kMaxPushes; ++push) {
        object->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(position + m_center)));
        PenetrationSearch search(m_backend, object);
        m_backend.world.contactTest(object, search);
        if (search.deepest > -kMinMove) break;
        position += ToGlm(search.out) * -search.deepest;
    }
}

float CharacterMotor::HalfHeight() const {
    return std::max(m_height, 2 * m_radius) * 0.5f;
}

bool CharacterMotor::IsWalkable(const glm::vec3& normal) const {
    return normal.y >= m_minWalkableNormalY;
}

bool CharacterMotor::StandsOnWalkableGround(const SweepHit& hit) {
    if (IsWalkable(hit.normal)) return true;
    // Resting on an edge gives a tilted normal; what counts is the face just inside the edge.
    glm::vec3 outward = Horizontal(hit.normal);
    if (hit.normal.y <= 0 || glm::length(outward) < 1e-4f) return false;
    glm::vec3 above = hit.point - glm::normalize(outward) * 0.01f + glm::vec3(0.0f, 0.05f, 0.0f);
    btVector3 from = ToBullet(above), to = ToBullet(above - glm::vec3(0.0f, 0.1f, 0.0f));
    GroundRay ray(m_backend, m_backend.Find(m_collider)->object.get(), from, to);
    m_backend.world.rayTest(from, to, ray);
    return ray.hasHit() && IsWalkable(glm::normalize(ToGlm(ray.m_hitNormalWorld)));
}

void CharacterMotor::SetPosition(const glm::vec3& position) {
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z)) {
        Log::Warning("Physics: character body position is not a number");
        return;
    }
    m_position = position;
    m_velocity = glm::vec3(0.0f);
    m_flags = {};
    PlaceCollider();
}

Bounds CharacterMotor::WorldBounds() const {
    return {m_position + m_center, {m_radius, HalfHeight(), m_radius}};
}

void CharacterMotor::SetHeight(float height) {
    if (!std::isfinite(height) || height <= 0) {
        Log::Warning(Format("Physics: character body height {0} must be positive", height));
        return;
    }
    m_height = height;
    RebuildShape();
}

void CharacterMotor::SetRadius(float radius) {
    if (!std::isfinite(radius) || radius <= 0) {
        Log::Warning(Format("Physics: character body radius {0} must be positive", radius));
        return;
    }
    m_radius = radius;
    RebuildShape();
}

void CharacterMotor::SetCenter(const glm::vec3& center) {
    if (!std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(center.z)) {
        Log::Warning("Physics: character body centre is not a number");
        return;
    }
    m_center = center;
    m_backend.Find(m_collider)->center = center;
    PlaceCollider();
}

void CharacterMotor::SetSlopeLimit(float degrees) {
    m_slopeLimit =
        std::clamp(std::isfinite(degrees) ? degrees : CharacterMotorDesc{}.slopeLimit, 0.0f, 90.0f);
    // A hair of slack so that ground exactly at the limit still counts as walkable.
    m_minWalkableNormalY = std::cos(glm::radians(m_slopeLimit)) - 1e-4f;
}

void CharacterMotor::SetStepOffset(float stepOffset) {
    m_stepOffset = std::isfinite(stepOffset) ? std::max(0.0f, stepOffset) : 0.0f;
}

void CharacterMotor::SetSkinWidth(float skinWidth) {
    // Some gap is needed: sweeps that start touching cannot tell sliding from pushing in.
    m_skinWidth = std::isfinite(skinWidth) ? std::max(0.001f, skinWidth) : CharacterMotorDesc{}.skinWidth;
}

void CharacterMotor::RebuildShape() {
    ColliderSlot& slot = *m_backend.Find(m_collider);
    slot.center = m_center;
    // Bullet keeps pair state per shape: the capsule leaves the world while it is replaced.
    m_backend.RemoveFromWorld(slot);
    slot.shape = std::make_unique<btCapsuleShape>(m_radius, std::max(0.0f, m_height - 2 * m_radius));
    slot.object->setCollisionShape(slot.shape.get());
    PlaceCollider();
    m_backend.AddToWorld(slot);
}

void CharacterMotor::PlaceCollider() {
    ColliderSlot& slot = *m_backend.Find(m_collider);
    btTransform transform(btQuaternion::getIdentity(), ToBullet(m_position + m_center));
    slot.object->setWorldTransform(transform);
    slot.object->setInterpolationWorldTransform(transform);
    ++m_backend.revision;
    if (slot.InWorld()) m_backend.world.updateSingleAabb(slot.object.get());
}

void CharacterMotor::ReportTouches() {
    ColliderSlot& slot = *m_backend.Find(m_collider);
    if (!slot.InWorld()) return;
    TouchSearch search(m_backend, slot.object.get(), m_collider, slot.key);
    search.m_closestDistanceThreshold = m_skinWidth + kTouchDistance;
    m_backend.world.contactTest(slot.object.get(), search);
}

}  // namespace engine
