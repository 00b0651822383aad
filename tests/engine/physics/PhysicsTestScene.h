#pragma once
#include <algorithm>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/physics/CharacterMotor.h"
#include "engine/physics/PhysicsWorld.h"

// Small building blocks for the physics tests: boxes, a floor, ramps and a walker that drives a
// character body the way the player's controller does.
namespace physics_test {

using namespace engine;

constexpr float kStep = 0.02f;

inline ColliderId Box(PhysicsWorld& world, glm::vec3 position, glm::vec3 halfExtents, uint64_t key = 0,
                      glm::quat rotation = glm::quat(1, 0, 0, 0)) {
    ColliderDesc desc;
    desc.halfExtents = halfExtents;
    desc.position = position;
    desc.rotation = rotation;
    desc.key = key;
    return world.CreateCollider(desc);
}

inline ColliderId Trigger(PhysicsWorld& world, glm::vec3 position, glm::vec3 halfExtents, uint64_t key) {
    ColliderDesc desc;
    desc.halfExtents = halfExtents;
    desc.position = position;
    desc.key = key;
    desc.isTrigger = true;
    return world.CreateCollider(desc);
}

// A floor whose top is at y = 0.
inline ColliderId Floor(PhysicsWorld& world, uint64_t key = 1000) {
    return Box(world, {0, -0.5f, 0}, {50, 0.5f, 50}, key);
}

inline ColliderId Ball(PhysicsWorld& world, glm::vec3 position, uint64_t key, RigidBodyDesc body = {}) {
    ColliderDesc desc;
    desc.shape = ColliderShape::Sphere;
    desc.radius = 0.5f;
    desc.position = position;
    desc.key = key;
    ColliderId id = world.CreateCollider(desc);
    world.AddRigidBody(id, body);
    return id;
}

// A slab whose top face starts at (startX, 0) and rises towards +x at the given angle.
inline ColliderId Ramp(PhysicsWorld& world, float startX, float degrees) {
    glm::quat tilt = glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1));
    glm::vec3 centre = glm::vec3(startX, 0, 0) + tilt * glm::vec3(6, 0, 0) - tilt * glm::vec3(0, 0.5f, 0);
    return Box(world, centre, {6, 0.5f, 3}, 0, tilt);
}

inline CharacterMotor* Standing(PhysicsWorld& world, glm::vec3 position = {0, 1, 0}) {
    CharacterMotorDesc desc;
    desc.position = position;
    desc.key = 7;
    return world.Motor(world.CreateCharacterMotor(desc));
}

// What a walk did: where it ended and how often each flag was raised.
struct Walk {
    glm::vec3 end{0.0f};
    float highest = -1e9f;
    int steps = 0, below = 0, sides = 0, above = 0;
    std::vector<PhysicsEvent> events;
};

// Walks at a horizontal velocity for some seconds with the player's gravity: a grounded body is
// pressed down by gravity * dt each step, an airborne one accelerates. The world steps after each move.
inline Walk WalkFor(PhysicsWorld& world, CharacterMotor& body, glm::vec3 velocity, float seconds,
                    float dt = kStep, float gravity = 20.0f) {
    Walk walk;
    float fall = 0;
    int steps = static_cast<int>(seconds / dt + 0.5f);
    for (int i = 0; i < steps; ++i) {
        fall = body.IsGrounded() ? -gravity * dt : fall - gravity * dt;
        CollisionFlags flags = body.Move(glm::vec3(velocity.x, fall, velocity.z) * dt, dt);
        for (const PhysicsEvent& event : world.Step(dt)) walk.events.push_back(event);
        ++walk.steps;
        walk.below += flags.below;
        walk.sides += flags.sides;
        walk.above += flags.above;
        walk.highest = std::max(walk.highest, body.Position().y);
    }
    walk.end = body.Position();
    return walk;
}

inline int Count(const std::vector<PhysicsEvent>& events, PhysicsEventType type) {
    int count = 0;
    for (const PhysicsEvent& event : events) count += event.type == type;
    return count;
}

}  // namespace physics_test
