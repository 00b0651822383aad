#pragma once
#include <glm/vec3.hpp>

#include "engine/physics/CharacterBody.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"
#include "player/FP_Input.h"

class FP_CameraLook;

// Moves the player's body: walking, running and crouched speeds, a crouch that shrinks the capsule
// with the feet kept in place, a jump, a slide down slopes too steep to stand on, gravity, and
// steering in the air. The input comes from the on-screen controls through FP_Input.
class FP_Controller : public engine::Component {
    ENGINE_COMPONENT(FP_Controller)
  public:
    bool canControl = true;
    float gravity = 20;
    float walkSpeed = 6;  // half of it is the speed under which the body slides on steep ground
    float runSpeed = 11;
    float jumpForce = 8;  // vertical speed of the step in which a jump starts
    float crouchSpeed = 2;
    float crouchHeight = 1;
    bool airControl = true;
    bool canCrouch = true;
    bool canJump = true;
    bool canRun = true;
    engine::Ref<engine::CharacterBody> controller;

    bool IsGrounded() const { return grounded; }
    bool IsCrouching() const { return isCrouching; }
    bool IsRunning() const { return run; }

    void OnCreated() override;
    void OnStarted() override;
    void OnFrame() override;
    void OnPhysics() override;
    static void Describe(engine::Describer<FP_Controller>& d);

  private:
    void LevelBody();
    void ShapeCapsule();
    bool HasRoomToStand() const;
    bool MaySlide() const;
    void GroundStep(float dt);
    void AirStep(float dt);
    glm::vec3 MoveInput() const;

    glm::vec3 moveDirection{0};  // velocity of the last ground step
    engine::Ref<FP_Input> playerInput;
    engine::Ref<FP_CameraLook> cameraLook;
    bool grounded = false;
    bool isCrouching = false;
    bool sliding = false;
    bool jump = false;
    bool run = false;
    // Grounded physics steps since the last landing must reach this before the next jump.
    int antiBunnyHopFactor = 1;
    int jumpTimer = 0;
    float minCrouchHeight = 0;
    float defaultHeight = 0;
    float rayDistance = 0;
    float slideLimit = 0;
    float speed = 0;
};
