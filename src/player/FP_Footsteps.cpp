/*
 * Adds up the horizontal distance between physics steps and plays a clip each time it reaches a
 * stride. OnStarted looks up the body, the controller and the emitter; OnPhysics measures and
 * decides; PlayStep picks the clip. The controller only tells running from walking, so without it
 * the walking stride is used.
 */
#include "player/FP_Footsteps.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/SceneObject.h"
#include "player/FP_Controller.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(FP_Footsteps)

namespace {
// Farther than this in one physics step is not walking: the body was put somewhere by a script.
constexpr float kLongestStepMove = 1.0f;
// Floor for the two stride fields: a stride of zero would play a step on every grounded physics
// step, even standing still.
constexpr float kShortestStride = 0.1f;
}  // namespace

void FP_Footsteps::Describe(Describer<FP_Footsteps>& d) {
    d.Field("footstepClips", &FP_Footsteps::footstepClips)
        .Field("strideLength", &FP_Footsteps::strideLength)
        .Field("runStrideLength", &FP_Footsteps::runStrideLength)
        .Field("volume", &FP_Footsteps::volume)
        .Field("body", &FP_Footsteps::body)
        .Field("playerController", &FP_Footsteps::playerController)
        .Field("audioSource", &FP_Footsteps::audioSource)
        .Field("lastPosition", &FP_Footsteps::lastPosition)
        .Field("distanceWalked", &FP_Footsteps::distanceWalked);
}

void FP_Footsteps::OnEnabled() {
    // Ground covered while switched off is not walked.
    lastPosition = Owner().Position();
}

void FP_Footsteps::OnStarted() {
    body = GetComponent<CharacterBody>();
    playerController = GetComponent<FP_Controller>();
    audioSource = GetComponent<SoundEmitter>();
    if (!body || !audioSource)
        Log::Warning("FP_Footsteps on " + Owner().Path() +
                     " needs a CharacterBody and a SoundEmitter on its object; it stays silent.");
    if (footstepClips.empty()) Log::Warning("FP_Footsteps on " + Owner().Path() + " has no footstep clips.");
}

void FP_Footsteps::OnPhysics() {
    glm::vec3 position = Owner().Position();
    glm::vec3 moved = position - lastPosition;
    // Updated before the early return below, so distance covered in the air or by a jump in
    // position is dropped, not charged to the next step.
    lastPosition = position;
    float distance = glm::length(glm::vec3(moved.x, 0, moved.z));
    if (!body || !body->IsGrounded() || distance > kLongestStepMove) return;
    distanceWalked += distance;
    bool running = playerController && playerController->IsRunning();
    // Chosen anew each time: with 2.0 units gathered while running, slowing to a walk passes the
    // 1.6 stride and sounds a step at once.
    float stride = std::max(running ? runStrideLength : strideLength, kShortestStride);
    if (distanceWalked < stride) return;
    // The remainder carries over to keep the spacing even: 1.5 walked plus 0.12 makes 1.62, which
    // plays a step and leaves 0.02.
    distanceWalked -= stride;
    PlayStep();
}

void FP_Footsteps::PlayStep() {
    // A random pick needs at least one clip, so the empty list has to be ruled out first.
    if (!audioSource || footstepClips.empty()) return;
    int pick = Random::Range(0, static_cast<int>(footstepClips.size()));
    audioSource->PlayOneShot(footstepClips[pick], volume);
}
