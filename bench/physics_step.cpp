// What one physics step of the player costs in a level of 500 static boxes: the character move with
// its ground probe and the upward sphere cast that asks for room to stand; then the world step itself
// and 1,000 ray casts, short and long. Prints microseconds.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Random.h"
#include "engine/physics/CharacterMotor.h"
#include "engine/physics/PhysicsWorld.h"

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

constexpr float kStep = 0.02f;
constexpr float kGravity = 20.0f;

double Microseconds(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

// A 60 x 60 floor with 500 boxes on it: crates, pillars and wall pieces, some turned, none near the
// middle where the player walks its circle.
void BuildLevel(PhysicsWorld& world) {
    ColliderDesc floor;
    floor.halfExtents = {30, 0.5f, 30};
    floor.position = {0, -0.5f, 0};
    world.CreateCollider(floor);
    Random::Seed(12345);
    for (int i = 1; i < 500; ++i) {
        ColliderDesc box;
        box.key = static_cast<uint64_t>(i);
        box.halfExtents = {Random::Range(0.2f, 2.0f), Random::Range(0.2f, 1.5f), Random::Range(0.2f, 2.0f)};
        float angle = Random::Range(0.0f, 6.28f);
        float distance = Random::Range(9.0f, 29.0f);
        box.position = {std::cos(angle) * distance, box.halfExtents.y, std::sin(angle) * distance};
        box.rotation = glm::angleAxis(Random::Range(0.0f, 3.14f), glm::vec3(0, 1, 0));
        box.layer = i % 3 == 0 ? 9 : 0;
        world.CreateCollider(box);
    }
}

}  // namespace

int main() {
    PhysicsWorld world;
    BuildLevel(world);
    CharacterMotorDesc desc;
    desc.position = {6, 1, 0};
    desc.layer = 8;
    CharacterMotor* player = world.Motor(world.CreateCharacterMotor(desc));

    // The player runs a circle of radius 6 at 11 units/s; each step it probes the ground the way the
    // controller does, moves, and checks for room to stand.
    constexpr int kSteps = 20000;
    float verticalSpeed = 0;
    Clock::duration playerTime{}, worldTime{};
    int grounded = 0;
    for (int i = 0; i < kSteps; ++i) {
        float angle = i * kStep * 11.0f / 6.0f;
        glm::vec3 velocity(-std::sin(angle) * 11.0f, 0, std::cos(angle) * 11.0f);
        Clock::time_point start = Clock::now();
        float probe = player->Height() * 0.5f + player->Radius();
        auto ground = world.Raycast(player->Position(), {0, -1, 0}, probe);
        if (!ground) ground = world.Raycast(player->WorldBounds().center, {0, -1, 0});
        verticalSpeed = player->IsGrounded() ? -kGravity * kStep : verticalSpeed - kGravity * kStep;
        CollisionFlags flags = player->Move((velocity + glm::vec3(0, verticalSpeed, 0)) * kStep, kStep);
        Bounds bounds = player->WorldBounds();
        auto ceiling =
            world.SphereCast(bounds.center, player->Radius(), {0, 1, 0}, player->Height() * 0.5f + 0.5f);
        playerTime += Clock::now() - start;
        grounded += flags.below && ground && !ceiling;

        start = Clock::now();
        world.Step(kStep);
        worldTime += Clock::now() - start;
    }

    // 1,000 rays of each kind: 2-unit interaction probes from points among the boxes, and 40-unit
    // sight lines from the middle across the whole field.
    auto castRays = [&](bool probes, int& hits) {
        Random::Seed(777);
        hits = 0;
        Clock::duration spent{};
        for (int i = 0; i < 1000; ++i) {
            float angle = Random::Range(0.0f, 6.28f), distance = Random::Range(9.0f, 29.0f);
            glm::vec3 origin = probes ? glm::vec3(std::cos(angle) * distance, 1, std::sin(angle) * distance)
                                      : glm::vec3(0, 1, 0);
            float heading = Random::Range(0.0f, 6.28f);
            glm::vec3 direction(std::cos(heading), -0.05f, std::sin(heading));
            Clock::time_point begin = Clock::now();
            if (world.Raycast(origin, direction, probes ? 2.0f : 40.0f)) ++hits;
            spent += Clock::now() - begin;
        }
        return Microseconds(spent);
    };
    int probeHits, sightHits;
    double probeTime = castRays(true, probeHits);
    double sightTime = castRays(false, sightHits);

    std::printf("physics_step: 500 static boxes, %d steps\n", kSteps);
    std::printf("  player step (ground probe, move, room-to-stand cast): %.2f us\n",
                Microseconds(playerTime) / kSteps);
    std::printf("  world step with events:                               %.2f us\n",
                Microseconds(worldTime) / kSteps);
    std::printf("  1,000 ray casts of 2 units:                           %.1f us (%d hits)\n", probeTime,
                probeHits);
    std::printf("  1,000 ray casts of 40 units across the boxes:         %.1f us (%d hits)\n", sightTime,
                sightHits);
    std::printf("  steps grounded with ground below and room above:      %d of %d\n", grounded, kSteps);
    return 0;
}
