#pragma once
#include <compare>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <limits>
#include <vector>

// Plain data that goes in and out of the physics world: descriptions, handles, hits and events.
namespace engine {

constexpr int kPhysicsLayerCount = 32;
constexpr int kIgnoreRaycastLayer = 2;
constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
// What casts hit unless told otherwise: every layer but "ignore ray cast".
constexpr uint32_t kDefaultRaycastLayers = kAllLayers & ~(1u << kIgnoreRaycastLayer);
// A cast with no length limit; it reaches as far as kLongestCast.
constexpr float kUnlimitedDistance = std::numeric_limits<float>::infinity();
constexpr float kLongestCast = 10000.0f;

// A collider (a character body's capsule included) as the world knows it. The generation tells a
// removed collider from a later one that reuses its slot; a default id names nothing.
struct ColliderId {
    uint32_t index = 0;
    uint32_t generation = 0;

    bool IsSet() const { return generation != 0; }
    auto operator<=>(const ColliderId&) const = default;
};

enum class ColliderShape : uint8_t { Box, Sphere, Capsule, Mesh };

struct ColliderDesc {
    ColliderShape shape = ColliderShape::Box;
    glm::vec3 halfExtents{0.5f};  // box
    float radius = 0.5f;          // sphere and capsule
    float height = 2.0f;          // capsule, end caps included, along Y; never less than 2 * radius
    // Triangle mesh for level geometry: three indices per triangle. A mesh cannot carry a rigid body.
    std::vector<glm::vec3> meshVertices;
    std::vector<uint32_t> meshIndices;

    glm::vec3 center{0.0f};  // offset of the shape from the pose, in the pose's axes
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    uint64_t key = 0;  // the caller's own id for the scene object or component; events and hits carry it
    int layer = 0;     // 0..31
    bool isTrigger = false;
    bool enabled = true;
};

struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

struct RigidBodyDesc {
    float mass = 1.0f;
    bool kinematic = false;  // held where the caller puts it; pushes others, is pushed by nothing
    bool useGravity = true;
    bool detectCollisions = true;  // off: no contacts, no volumes, nothing blocked; casts still see it
    // A small piece thrown about by a break: it meets the level, volumes and every other body but
    // never another piece, which spares the step the many contacts of a heap of pieces.
    bool debris = false;
};

// How AddForce treats its vector: a force or acceleration acts over the next step, an impulse or
// velocity change acts at once.
enum class ForceMode : uint8_t { Force, Acceleration, Impulse, VelocityChange };

// Whether a cast or overlap search counts trigger volumes: as the world's setting says, or always, or never.
enum class QueryTriggers : uint8_t { UseGlobal, Hit, Ignore };

struct QueryFilter {
    uint32_t layerMask = kDefaultRaycastLayers;
    QueryTriggers triggers = QueryTriggers::UseGlobal;
};

struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0;  // along the cast, from its origin (for a sphere cast, how far the centre went)
    uint64_t key = 0;
    ColliderId collider;
};

// Volume events name the trigger volume first. Contacts name the collider with the lower id first;
// their point is the deepest contact point and their normal points from `second` towards `first`.
enum class PhysicsEventType : uint8_t { VolumeLeft, VolumeEntered, ContactLeft, ContactStay };

struct PhysicsEvent {
    PhysicsEventType type = PhysicsEventType::VolumeEntered;
    ColliderId first, second;
    uint64_t firstKey = 0, secondKey = 0;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
};

// Where a character body's move touched something: under its feet, on its sides, over its head.
struct CollisionFlags {
    bool below = false;
    bool sides = false;
    bool above = false;

    bool Any() const { return below || sides || above; }
};

// An axis-aligned box in world space.
struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};  // half sizes

    glm::vec3 Min() const { return center - extents; }
    glm::vec3 Max() const { return center + extents; }
};

struct CharacterMotorDesc {
    glm::vec3 position{0.0f};  // the owner's position; the capsule sits at position + center
    float height = 2.0f;
    float radius = 0.5f;
    glm::vec3 center{0.0f};
    float slopeLimit = 45.0f;  // degrees; steeper ground is a wall to walk into and a slide to stand on
    float stepOffset = 0.3f;   // highest step walked onto without a jump
    float skinWidth = 0.02f;   // gap kept to what the capsule touches
    uint64_t key = 0;
    int layer = 0;
};

}  // namespace engine
