#pragma once
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class Collider;

struct PhysicsHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0;
    Ref<Collider> collider;
};

// Casts and searches of the running game's physics, answering with the colliders they found.
class Physics {
  public:
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, PhysicsHit* hit = nullptr,
                        float maxDistance = kUnlimitedDistance,
                        std::uint32_t layerMask = kDefaultRaycastLayers,
                        QueryTriggers triggers = QueryTriggers::UseGlobal);
    // Whether Raycast would hit anything: cheaper, as it stops at the first collider it meets.
    static bool RayBlocked(const glm::vec3& origin, const glm::vec3& direction,
                           float maxDistance = kUnlimitedDistance,
                           std::uint32_t layerMask = kDefaultRaycastLayers,
                           QueryTriggers triggers = QueryTriggers::UseGlobal);
    static std::vector<PhysicsHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                              float maxDistance = kUnlimitedDistance,
                                              std::uint32_t layerMask = kDefaultRaycastLayers,
                                              QueryTriggers triggers = QueryTriggers::UseGlobal);
    static bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                           PhysicsHit* hit = nullptr, float maxDistance = kUnlimitedDistance,
                           std::uint32_t layerMask = kDefaultRaycastLayers,
                           QueryTriggers triggers = QueryTriggers::UseGlobal);
    static std::vector<Collider*> OverlapSphere(const glm::vec3& centre, float radius,
                                                std::uint32_t layerMask = kAllLayers,
                                                QueryTriggers triggers = QueryTriggers::UseGlobal);
    // Whether trigger volumes count as hits when a cast does not say.
    static void SetQueriesHitTriggers(bool hit);
    static bool QueriesHitTriggers();
    // The physics world's revision (see PhysicsWorld::Revision); 0 without a running physics.
    static std::uint64_t Revision();
};

}  // namespace engine
