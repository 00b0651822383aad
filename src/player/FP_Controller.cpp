#include "player/FP_Controller.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneObject.h"
#include "player/FP_CameraLook.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(FP_Controller)

namespace {
constexpr glm::vec3 kUp{0, 1, 0};
}

void FP_Controller::Describe(Describer<FP_Controller>& d) {
    d.Field("canControl", &FP_Controller::canControl)
        .Field("gravity", &FP_Controller::gravity)
        .Field("walkSpeed", &FP_Controller::walkSpeed)
        .Field("runSpeed", &FP_Controller::runSpeed)
        .Field("jumpForce", &FP_Controller::jumpForce)
        .Field("crouchSpeed", &FP_Controller::crouchSpeed)
        .Field("crouchHeight", &FP_Controller::crouchHeight)
        .Field("airControl", &FP_Controller::airControl)
        .Field("canCrouch", &FP_Controller::canCrouch)
        .Field("canJump", &FP_Controller::canJump)
        .Field("canRun", &FP_Controller::canRun)
        .Field("controller", &FP_Controller::controller)
        .Field("moveDirection", &FP_Controller::moveDirection)
        .Field("playerInput", &FP_Controller::playerInput)
        .Field("cameraLook", &FP_Controller::cameraLook)
        .Field("grounded", &FP_Controller::grounded)
        .Field("isCrouching", &FP_Controller::isCrouching)
        .Field("sliding", &FP_Controller::sliding)
        .Field("jump", &FP_Controller::jump)
        .Field("run", &FP_Controller::run)
        .Field("antiBunnyHopFactor", &FP_Controller::antiBunnyHopFactor)
        .Field("jumpTimer", &FP_Controller::jumpTimer)
        .Field("minCrouchHeight", &FP_Controller::minCrouchHeight)
        .Field("defaultHeight", &FP_Controller::defaultHeight)
        .Field("rayDistance", &FP_Controller::rayDistance)
        .Field("slideLimit", &FP_Controller::slideLimit)
        .Field("speed", &FP_Controller::speed)
        .Operation("IsGrounded", &FP_Controller::IsGrounded)
        .Operation("IsCrouching", &FP_Controller::IsCrouching)
        .Operation("IsRunning", &FP_Controller::IsRunning);
}

void FP_Controller::OnCreated() {
    controller = GetComponent<CharacterBody>();
    playerInput = GetComponent<FP_Input>();
    cameraLook = GetComponent<FP_CameraLook>();
}

void FP_Controller::OnStarted() {
    if (!controller) {
        Log::Error("FP_Controller on " + Owner().Path() + " has no CharacterBody to move; it stays still.");
        return;
    }
    if (!playerInput)
        Log::Warning("FP_Controller on " + Owner().Path() + " has no FP_Input: the player cannot move.");
    defaultHeight = controller->height;
    // A capsule can be no shorter than its diameter.
    minCrouchHeight = std::max(crouchHeight, 2 * controller->radius);
    speed = walkSpeed;
    rayDistance = controller->height / 2 + controller->radius;
    slideLimit = controller->slopeLimit - 0.1f;
    jumpTimer = antiBunnyHopFactor;
}

void FP_Controller::OnFrame() {
    if (!canControl || !controller) return;
    isCrouching = playerInput && playerInput->Crouch() && canCrouch;
    run = playerInput && playerInput->Run() && canRun && !isCrouching;
    jump = playerInput && playerInput->Jump() && canJump;
    // While the camera turns the body toward a monster, the turn may tilt it; it is levelled after.
    if (!cameraLook || !cameraLook->isTurning) LevelBody();
    ShapeCapsule();
}

void FP_Controller::LevelBody() {
    SceneObject& body = Owner();
    glm::quat level = QuatFromEuler({0, body.EulerAngles().y, 0});
    float t = std::clamp(10 * Time::DeltaTime(), 0.0f, 1.0f);
    body.SetRotation(glm::slerp(body.Rotation(), level, t));
}

void FP_Controller::ShapeCapsule() {
    float t = std::clamp(15 * Time::DeltaTime(), 0.0f, 1.0f);
    CharacterBody& body = *controller;
    if (isCrouching) {
        // The centre goes down by as much as the capsule shrinks at its top: the feet stay put.
        glm::vec3 crouched(body.center.x, -(defaultHeight - minCrouchHeight) / 2, body.center.z);
        body.center = glm::mix(body.center, crouched, t);
        body.height = glm::mix(body.height, minCrouchHeight, t);
    } else if (HasRoomToStand()) {
        body.center = glm::mix(body.center, glm::vec3(0), t);
        body.height = glm::mix(body.height, defaultHeight, t);
    }
}

bool FP_Controller::HasRoomToStand() const {
    const CharacterBody& body = *controller;
    return !Physics::SphereCast(body.WorldBounds().center, body.radius, kUp, nullptr, body.height / 2 + 0.5f,
                                kDefaultRaycastLayers);
}

bool FP_Controller::MaySlide() const {
    glm::vec3 velocity = controller->Velocity();
    return glm::length(glm::vec3(velocity.x, 0, velocity.z)) < walkSpeed / 2;
}

void FP_Controller::OnPhysics() {
    if (!canControl || !controller) return;
    float dt = Time::DeltaTime();
    if (grounded)
        GroundStep(dt);
    else
        AirStep(dt);
}

void FP_Controller::GroundStep(float dt) {
    sliding = false;
    CharacterBody& body = *controller;
    PhysicsHit hit;
    bool onGround = Physics::Raycast(Owner().Position(), -kUp, &hit, rayDistance) ||
                    Physics::Raycast(body.WorldBounds().center, -kUp, &hit);
    if (onGround) {
        float slope = glm::degrees(std::acos(std::clamp(glm::dot(hit.normal, kUp), -1.0f, 1.0f)));
        if (slope > slideLimit && MaySlide()) sliding = true;
    }

    if (isCrouching || !HasRoomToStand())
        speed = crouchSpeed;
    else if (run && canRun)
        speed = runSpeed;
    else
        speed = walkSpeed;

    bool jumped = false;
    if (sliding) {
        moveDirection -= 2 * glm::dot(moveDirection, hit.normal) * hit.normal;
        moveDirection.y -= gravity * dt;
    } else {
        moveDirection = Owner().TransformDirection(MoveInput()) * speed;
        if (jump && canJump && jumpTimer >= antiBunnyHopFactor) {
            moveDirection.y = jumpForce;
            jumpTimer = 0;
            jumped = true;
        } else {
            moveDirection.y -= gravity * dt;
        }
    }
    // The jump counter runs while on the ground, so a held jump button waits out the steps it asks for.
    if (!jumped && jumpTimer < antiBunnyHopFactor) ++jumpTimer;
    grounded = body.Move(moveDirection * dt).below;
}

// In the air the body keeps the speed it left the ground with. With air control the stick steers it
// and it sinks by gravity x dt each step; without, it falls as a thrown thing does: its horizontal
// speed kept and its fall quickening by gravity x dt every step, so a pit takes the moment it looks.
void FP_Controller::AirStep(float dt) {
    glm::vec3 move;
    if (airControl) {
        glm::vec3 d = Owner().TransformDirection(MoveInput());
        move = {d.x * speed * dt, (d.y * speed - gravity * dt) * dt, d.z * speed * dt};
    } else {
        moveDirection.y -= gravity * dt;
        move = moveDirection * dt;
    }
    grounded = controller->Move(move).below;
    // A landing starts the count of grounded steps that the next jump waits for.
    if (grounded) jumpTimer = 0;
}

glm::vec3 FP_Controller::MoveInput() const {
    return playerInput ? playerInput->MoveInput() : glm::vec3(0);
}
