#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>

#include "engine/anim/AnimationController.h"
#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundEmitter.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerSet.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"
#include "player/FP_CameraLook.h"

// The apparition. Once switched on it faces the player every frame. Its first frame tries a first
// turn: a player straight ahead, within reach and in the open, is turned to look at it, hears the
// scream and gets a reaction wait. Then it watches: seen, it raises the scream and starts the kill
// timer; unseen, it lowers the scream and starts the disappear timer. Each timer decides by the view at
// its end: a kill timer ending in view kills, a disappear timer ending out of view switches it off.
// A touch kills at once. After a kill it glides to the player's move point, its eyes glow and it
// opens its arms while the death camera takes the player away.
class Enemy : public engine::Component {
    ENGINE_COMPONENT(Enemy)
  public:
    engine::Ref<engine::SceneObject> puntoMira;  // where the player is made to look
    engine::Ref<engine::SceneObject> rayOrigin;  // origin and direction of the first-turn rays
    float moveSpeed = 10;
    float rayDistance = 10;
    engine::LayerSet targetLayer;    // objects on these layers count as the enemy for the view test
    engine::LayerSet obstacleLayer;  // colliders on these layers block sight
    engine::LayerSet playerLayer;
    bool isPlayerDead = false;
    bool efectosMuerte = false;
    bool efectosAviso = false;
    bool primerGiro = false;
    bool playAnim = false;
    engine::Ref<engine::AnimationController> anim;  // with the bool "AbreBrazos"
    std::shared_ptr<const engine::SoundClip> sonidoDead;
    engine::Ref<engine::MeshRenderer> enemyMaterial;  // its "_EMISSION" keyword is the glow of a kill

    void HeMatadoPlayer();
    void PlayAudioDead();
    // Where the player is made to look: its face.
    glm::vec3 AimPoint() const;

    void OnEnabled() override;
    void OnStarted() override;
    void OnFrame() override;
    void OnVolumeEntered(const engine::Ref<engine::Collider>& other) override;
    static void Describe(engine::Describer<Enemy>& d);

  private:
    void StartUp();
    void FirstTurn();
    void Watch();
    void CheckForLayerInView();
    engine::Routine WaitForReaction();
    engine::Routine KillPlayer();
    engine::Routine DestroyEnemy();
    void MoveToPuntoMueve();
    engine::Routine MoveToTarget(glm::vec3 targetPosition, glm::quat targetRotation);
    void ActivateEmission();
    void ReportMissingParts() const;

    float timeToKillPlayer = 0;
    float timeToDisappear = 0;
    float reactionTime = 0;
    bool waitingForReaction = false;
    bool turnedOnce = false;
    bool isInView = false;
    bool startRoutine = false;
    bool destroyRoutineStarted = false;
    bool playerDetectedInCollider = false;
    engine::Ref<FP_CameraLook> playerCameraLook;
    engine::Ref<engine::SoundEmitter> au;
    engine::Ref<engine::Camera> playerCamera;
    engine::Ref<engine::SceneObject> playerTransform;
    engine::Ref<engine::SceneObject> puntoMueve;
    // Back in its pool after vanishing: the next switch-on is a new apparition, started afresh.
    bool backInPool_ = false;
    bool startUpPending_ = false;
};
