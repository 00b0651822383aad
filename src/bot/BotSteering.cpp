#include "bot/BotSteering.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/input/InputSystem.h"
#include "engine/scene/SceneObject.h"
#include "player/FP_CameraLook.h"

namespace {
constexpr float kTurnFrames = 6;       // a turn is closed over about this many frames
constexpr float kFastestTurn = 25;     // degrees a frame
constexpr float kSmallestPush = 0.3f;  // above the stick's dead zone
}  // namespace

float BotSteering::YawOf(const glm::vec3& direction) {
    return glm::degrees(std::atan2(direction.x, direction.z));
}

float BotSteering::Turn(float from, float to) {
    float turn = std::fmod(to - from, 360.0f);
    if (turn > 180) turn -= 360;
    if (turn <= -180) turn += 360;
    return turn;
}

void BotSteering::Drive(const engine::SceneObject& player, const FP_CameraLook& look, const glm::vec3& move,
                        float yaw) {
    engine::InputSystem* input = engine::InputSystem::Current();
    if (!input) return;
    glm::vec3 forward = player.Forward(), right = player.Right();
    glm::vec3 flat(move.x, 0, move.z);
    float push = std::min(glm::length(flat), 1.0f);
    glm::vec2 stick(0);
    if (push > 1e-3f) {
        glm::vec3 along = flat / glm::length(flat) * std::max(push, kSmallestPush);
        stick = {glm::dot(along, right), glm::dot(along, forward)};
    }
    input->SetAxis("gamepad leftx", stick.x);
    input->SetAxis("gamepad lefty", -stick.y);  // the pad reports up as negative
    // The camera turns by the mouse axis × sensitivity degrees a frame once its smoothing has caught up.
    float sensitivity = std::max(look.LookSensitivity, 0.1f);
    float turn = std::clamp(Turn(YawOf(forward), yaw) / kTurnFrames, -kFastestTurn, kFastestTurn);
    float level = std::clamp(-look.rotationY / kTurnFrames, -kFastestTurn, kFastestTurn);
    input->MouseMove({turn / sensitivity, level / sensitivity});
}

void BotSteering::Release() {
    if (engine::InputSystem* input = engine::InputSystem::Current()) {
        input->SetAxis("gamepad leftx", 0);
        input->SetAxis("gamepad lefty", 0);
    }
}
