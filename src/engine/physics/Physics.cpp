/*
 * Passes static casts and searches on to the running physics world and turns the keys in its
 * answers into colliders. Each call looks up the current PhysicsSystem afresh, and without one the
 * casts and searches report nothing found. The layer mask and trigger choice travel together as
 * the query's filter.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {
namespace {
PhysicsHit ToHit(const RaycastHit& h, PhysicsSystem& system) {
    // The world knows colliders only by key; if Find has none for it, the hit keeps its point and
    // normal with an empty collider.
    return {h.point, h.normal, h.distance, Ref<Collider>(system.Find(h.key))};
}
}  // namespace

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, PhysicsHit* hit, float maxDistance,
                      std::uint32_t layerMask, QueryTriggers triggers) {
    PhysicsSystem* system = PhysicsSystem::Current();
    if (!system) return false;
    auto found = system->Physics().Raycast(origin, direction, maxDistance, {layerMask, triggers});
    // On a miss the caller's hit is left untouched, so it is worth reading only after a true
    // result.
    if (found && hit) *hit = ToHit(*found, *system);
    return found.has_value();
}

bool Physics::RayBlocked(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                         std::uint32_t layerMask, QueryTriggers triggers) {
    PhysicsSystem* system = PhysicsSystem::Current();
    return system && system->Physics().RayBlocked(origin, direction, maxDistance, {layerMask, triggers});
}

std::vector<PhysicsHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                            float maxDistance, std::uint32_t layerMask,
                                            QueryTriggers triggers) {
    std::vector<PhysicsHit> hits;
    PhysicsSystem* system = PhysicsSystem::Current();
    if (!system) return hits;
    for (auto& h : system->Physics().RaycastAll(origin, direction, maxDistance, {layerMask, triggers}))
        hits.push_back(ToHit(h, *system));
    return hits;
}

bool Physics::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, PhysicsHit* hit,
                         float maxDistance, std::uint32_t layerMask, QueryTriggers triggers) {
    PhysicsSystem* system = PhysicsSystem::Current();
    if (!system) return false;
    auto found = system->Physics().SphereCast(origin, radius, direction, maxDistance, {layerMask, triggers});
    if (found && hit) *hit = ToHit(*found, *system);
    return found.has_value();
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& centre, float radius, std::uint32_t layerMask,
                                              QueryTriggers triggers) {
    std::vector<Collider*> found;
    PhysicsSystem* system = PhysicsSystem::Current();
    if (!system) return found;
    for (std::uint64_t key : system->Physics().OverlapSphere(centre, radius, {layerMask, triggers}))
        if (Collider* c = system->Find(key)) found.push_back(c);
    return found;
}

void Physics::SetQueriesHitTriggers(bool hit) {
    // Without a running physics the setting is dropped, not saved for a later one.
    if (PhysicsSystem* system = PhysicsSystem::Current()) system->Physics().SetQueriesHitTriggers(hit);
}

bool Physics::QueriesHitTriggers() {
    PhysicsSystem* system = PhysicsSystem::Current();
    // Answers true when no physics is running.
    return !system || system->Physics().QueriesHitTriggers();
}

std::uint64_t Physics::Revision() {
    PhysicsSystem* system = PhysicsSystem::Current();
    return system ? system->Physics().Revision() : 0;
}

}  // namespace engine
