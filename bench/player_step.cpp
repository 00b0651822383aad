// What one physics tick of the player's motion costs in a level of 500 static boxes: FP_Controller's
// ground probe, its room-to-stand cast and the character move, as the game runs them, with the
// player walking a circle at running speed among the boxes. Prints microseconds per tick, averaged.
#include <chrono>
#include <cmath>
#include <cstdio>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterBody.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/World.h"
#include "engine/ui/UIRect.h"
#include "player/FP_Controller.h"
#include "player/FP_Input.h"
#include "player/FP_Joystick.h"

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kSteps = 20000;
constexpr float kCircleRadius = 6;
constexpr float kSpeed = 11;

SceneObject* StaticBox(World& world, glm::vec3 centre, glm::vec3 size, float yawDegrees) {
    SceneObject* box = world.CreateObject("Box");
    box->SetPosition(centre);
    box->SetEulerAngles({0, yawDegrees, 0});
    box->SetLocalScale(size);
    box->AddComponent<BoxCollider>();
    return box;
}

// A 60 x 60 floor with 499 more boxes on it, crates, pillars and wall pieces, some turned, none within
// 9 units of the middle where the player walks.
void BuildLevel(World& world) {
    StaticBox(world, {0, -0.5f, 0}, {60, 1, 60}, 0);
    Random::Seed(12345);
    for (int i = 1; i < 500; ++i) {
        glm::vec3 size(Random::Range(0.4f, 4.0f), Random::Range(0.4f, 3.0f), Random::Range(0.4f, 4.0f));
        float angle = Random::Range(0.0f, 6.28f), distance = Random::Range(9.0f, 29.0f);
        StaticBox(world, {std::cos(angle) * distance, size.y / 2, std::sin(angle) * distance}, size,
                  Random::Range(0.0f, 180.0f));
    }
}

}  // namespace

int main() {
    Time::Reset();
    World world;
    PhysicsSystem physics(world);
    BuildLevel(world);

    // The stick's knob is set by hand each step; its own object stays switched off so that nothing
    // else moves it.
    SceneObject* stickObject = world.CreateObject("Stick");
    stickObject->SetActive(false);
    auto* knob = stickObject->AddComponent<UIRect>();
    auto* stick = stickObject->AddComponent<FP_Joystick>();
    stick->stick = knob;

    auto detached = std::make_unique<SceneObject>("Player");
    detached->SetPosition({kCircleRadius, 1.05f, 0});
    detached->SetLayer(8);
    detached->AddComponent<CharacterBody>();
    auto* input = detached->AddComponent<FP_Input>();
    input->mobileInputs.moveJoystick = stick;
    auto* motion = detached->AddComponent<FP_Controller>();
    motion->walkSpeed = kSpeed;
    SceneObject* player = world.Attach(std::move(detached));
    world.Frame(Time::kFixedStep);  // everything starts and the player lands

    Clock::duration motionTime{}, worldTime{};
    int grounded = 0;
    for (int i = 0; i < kSteps; ++i) {
        float angle = i * Time::kFixedStep * kSpeed / kCircleRadius;
        knob->anchoredPosition = glm::vec2(-std::sin(angle), std::cos(angle)) * stick->dragRadius;

        Time::BeginFrame(Time::kFixedStep);
        Time::SetInPhysicsStep(true);
        Clock::time_point start = Clock::now();
        motion->OnPhysics();
        motionTime += Clock::now() - start;
        grounded += motion->IsGrounded();
        start = Clock::now();
        physics.PhysicsStep(Time::kFixedStep);
        worldTime += Clock::now() - start;
        Time::SetInPhysicsStep(false);
    }

    glm::vec3 end = player->Position();
    std::printf("player_step: FP_Controller physics tick among 500 static boxes, %d steps\n", kSteps);
    std::printf("  motion tick (ground probe, room-to-stand cast, character move): %.2f us\n",
                std::chrono::duration<double, std::micro>(motionTime).count() / kSteps);
    std::printf("  world step with events, for comparison:                        %.2f us\n",
                std::chrono::duration<double, std::micro>(worldTime).count() / kSteps);
    std::printf("  steps grounded: %d of %d; ends %.2f from the middle at height %.2f\n", grounded, kSteps,
                std::hypot(end.x, end.z), end.y);
    return 0;
}
