#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>

#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundEmitter.h"
#include "engine/render/Light.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTraits.h"
#include "engine/scene/TypeRegistry.h"
#include "fade/FadeControllerDEMO2.h"
#include "player/FP_Input.h"

class FP_Controller;
class FP_Footsteps;

// The player's view. Each frame the look input turns the body left and right and pitches the head,
// smoothed and with a pitch limit, and the head keeps near the top of the capsule as the body
// crouches. Each physics step the camera bobs with the walking speed and dips on a landing.
// The death camera: a monster in view turns the body toward it while the look is suspended; a kill
// turns it for good and asks for the game-over scene; a fall does so half a second after its sound.
class FP_CameraLook : public engine::Component {
    ENGINE_COMPONENT(FP_CameraLook)
  public:
    // The camera and how it bobs.
    struct HeadBob {
        engine::Ref<engine::SceneObject> MainCamera;
        float BobFrequency = 1.5f;  // ground covered by one bob cycle before the stride lengthens, units
        float BobHeight = 0.3f;
        float BobSwayAngle = 0.5f;  // roll of the sway, degrees
        float BobSideMovement = 0.05f;
        float heightSpeedMultiplier = 0.35f;
        float strideSpeedLengthen = 0.35f;
        float jumpLandMove = 1;   // camera drop per unit of landing spring
        float jumpLandTilt = 10;  // camera pitch per unit of landing spring, degrees
        static void Describe(engine::Describer<HeadBob>& d);
    };

    engine::Ref<engine::SceneObject> PlayerHead;
    float LookSensitivity = 2;  // replaced at start by the stored look sensitivity
    float ShootSensitivity = 1;
    float minimumY = -60;
    float maximumY = 60;
    float Smooth = 25;
    float rotationY = 0;  // current pitch, degrees
    bool isTurning = false;
    HeadBob headBob;
    bool estoyMuerto = false;               // dead for the rest of the level
    engine::Ref<engine::Light> sceneLight;  // switched on at start in the level "Escena2"
    std::shared_ptr<const engine::SoundClip> caeSonido;
    // The player's settings, taken at start: turning speed by axis, and up for down.
    glm::vec2 lookAxisScale{1, 1};
    bool invertLook = false;

    // A monster came into view: the look stops while the body turns toward it.
    void TurnTowardsEnemy(glm::vec3 enemyPosition);
    void EstoyMuerto() { estoyMuerto = true; }
    // The kill: the body turns toward the monster and the game-over scene follows.
    void TurnTowardsEnemyDead(glm::vec3 enemyPosition);
    // The fall into a kill volume.
    void GameOverPorCaida();
    void SetSensitivity(float newSensitivity) { LookSensitivity = newSensitivity; }

    void OnCreated() override;
    void OnStarted() override;
    void OnFrame() override;
    void OnPhysics() override;
    static void Describe(engine::Describer<FP_CameraLook>& d);

  private:
    engine::Routine RotateTowardsTarget();
    engine::Routine RotateTowardsTargetDead();
    engine::Routine Cae();
    engine::Routine TurnUntilFacing();
    void RequestGameOver();
    void TakePlayerPreferences();
    void Look();
    void BobHead(float dt);

    glm::vec2 lookAt{0};
    bool warnedNotFinite_ = false;
    float sensitivity = 0;
    float InputX = 0;
    float InputY = 0;
    glm::quat targetRotation{1, 0, 0, 0};
    engine::RoutineHandle turn_;  // the turn towards a monster, while it lasts
    float turnSpeed = 8;
    glm::vec3 originalLocalPos{0};
    float headBobCycle = 0;
    float headBobFade = 0;
    float springPos = 0;
    float springVelocity = 0;
    float springElastic = 1.1f;
    float springDampen = 0.8f;
    float springVelocityThreshold = 0.05f;
    float springPositionThreshold = 0.05f;
    glm::vec3 prevPosition{0};
    glm::vec3 prevVelocity{0};
    glm::vec3 velocity{0};
    glm::vec3 velocityChange{0};
    float flatVelocity = 0;
    float strideLengthen = 0;
    float bobFactor = 0;
    float bobSwayFactor = 0;
    float speedHeightFactor = 0;
    float xPos = 0;
    float yPos = 0;
    float xTilt = 0;
    float zTilt = 0;
    engine::Ref<engine::SoundEmitter> audioSource;
    engine::Ref<FP_Input> playerInput;
    engine::Ref<FP_Controller> playerController;
    engine::Ref<FP_Footsteps> pasosScript;
    engine::Ref<FadeControllerDEMO2> fadeController;
};
