/*
 * Drives an enemy through flags that OnFrame and timed routines advance together. Each frame it
 * turns toward the player, then runs FirstTurn once and Watch from then on, which tests sight and
 * starts a countdown to kill or to vanish. A countdown reads isInView again when it ends, so the
 * latest sight check decides, not the one that started it. HeMatadoPlayer, reached by countdown or
 * by touch, ends the states and begins the walk to puntoMueve. A vanished enemy goes back to its
 * pool, and OnEnabled readies it for another life.
 */
#include "enemy/Enemy.h"

#include <glm/geometric.hpp>

#include "enemy/EnemyPooler.h"
#include "enemy/ScreamController.h"
#include "enemy/SightLines.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/scene/ObjectsByLayer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "player/Rotations.h"
#include "state/GameController.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(Enemy)

void Enemy::Describe(Describer<Enemy>& d) {
    d.Field("puntoMira", &Enemy::puntoMira)
        .Field("rayOrigin", &Enemy::rayOrigin)
        .Field("moveSpeed", &Enemy::moveSpeed)
        .Field("rayDistance", &Enemy::rayDistance)
        .Field("targetLayer", &Enemy::targetLayer)
        .Field("obstacleLayer", &Enemy::obstacleLayer)
        .Field("playerLayer", &Enemy::playerLayer)
        .Field("timeToKillPlayer", &Enemy::timeToKillPlayer)
        .Field("timeToDisappear", &Enemy::timeToDisappear)
        .Field("reactionTime", &Enemy::reactionTime)
        .Field("isPlayerDead", &Enemy::isPlayerDead)
        .Field("efectosMuerte", &Enemy::efectosMuerte)
        .Field("efectosAviso", &Enemy::efectosAviso)
        .Field("primerGiro", &Enemy::primerGiro)
        .Field("playAnim", &Enemy::playAnim)
        .Field("waitingForReaction", &Enemy::waitingForReaction)
        .Field("turnedOnce", &Enemy::turnedOnce)
        .Field("isInView", &Enemy::isInView)
        .Field("startRoutine", &Enemy::startRoutine)
        .Field("destroyRoutineStarted", &Enemy::destroyRoutineStarted)
        .Field("playerDetectedInCollider", &Enemy::playerDetectedInCollider)
        .Field("playerCameraLook", &Enemy::playerCameraLook)
        .Field("anim", &Enemy::anim)
        .Field("sonidoDead", &Enemy::sonidoDead)
        .Field("au", &Enemy::au)
        .Field("playerCamera", &Enemy::playerCamera)
        .Field("playerTransform", &Enemy::playerTransform)
        .Field("puntoMueve", &Enemy::puntoMueve)
        .Field("enemyMaterial", &Enemy::enemyMaterial)
        .Operation("HeMatadoPlayer", &Enemy::HeMatadoPlayer)
        .Operation("PlayAudioDead", &Enemy::PlayAudioDead)
        .Operation("CheckForLayerInView", &Enemy::CheckForLayerInView);
}

void Enemy::OnStarted() {
    StartUp();
}

// A pooled enemy that vanished lives its states once more, as a new copy would: its state is cleared
// now and its start-up runs at its first frame, when a new copy's would.
void Enemy::OnEnabled() {
    // Only a return from the pool needs the reset; at any other enabling the states stay as they
    // are.
    if (!backInPool_) return;
    backInPool_ = false;
    isPlayerDead = efectosMuerte = efectosAviso = primerGiro = playAnim = false;
    waitingForReaction = turnedOnce = isInView = startRoutine = destroyRoutineStarted = false;
    playerDetectedInCollider = false;
    startUpPending_ = true;
}

// Runs for a new copy and again for each reused one, so the player and the timings are looked up
// afresh. Without a GameController the times already in the fields stand.
void Enemy::StartUp() {
    World& world = TheWorld();
    playerCameraLook = world.FindFirst<FP_CameraLook>();
    SceneObject* player = world.FindWithTag("Player");
    // A kill in an earlier life leaves the glow on, so each life begins by switching it off.
    if (enemyMaterial) enemyMaterial->DisableKeyword(MeshRenderer::kEmissionKeyword);
    auto* profile = world.FindFirst<GameController>();
    au = GetComponent<SoundEmitter>();
    if (profile) {
        timeToKillPlayer = profile->GetTimeToKillPlayer();
        timeToDisappear = profile->GetTimeToDisappear();
        reactionTime = profile->GetReactionTime();
    }
    if (player) {
        playerCamera = player->GetComponentInChildren<Camera>();
        playerTransform = player;
        puntoMueve = player->FindChild("PuntoMueve");
    }
    ReportMissingParts();
}

// An enemy set up without a part it needs goes on without it, once said where it is.
void Enemy::ReportMissingParts() const {
    std::string where = "Enemy on " + Owner().Path() + " in scene \"" +
                        (Owner().OwnerScene() ? Owner().OwnerScene()->Name() : std::string("?")) + "\": ";
    if (!puntoMira)
        Log::Error(where + "puntoMira is not set; the player is turned toward the enemy's own place.");
    if (!rayOrigin) Log::Error(where + "rayOrigin is not set; the first turn is never tried.");
    if (!enemyMaterial) Log::Error(where + "enemyMaterial is not set; its eyes never glow.");
    if (!anim) Log::Error(where + "anim is not set; its arms never open.");
    if (!playerCameraLook) Log::Error(where + "the level has no FP_CameraLook; the enemy cannot act.");
    if (!ScreamController::Instance())
        Log::Error(where + "the level has no ScreamController; the enemy makes no scream.");
}

glm::vec3 Enemy::AimPoint() const {
    return puntoMira ? puntoMira->Position() : Owner().Position();
}

void Enemy::OnFrame() {
    if (startUpPending_) {
        startUpPending_ = false;
        StartUp();
    }
    if (!playerTransform || !playerCamera) return;
    glm::vec3 toPlayer = playerTransform->Position() - Owner().Position();
    // Dropping the height keeps the enemy upright when the player stands higher or lower.
    toPlayer.y = 0;
    Owner().SetRotation(rotations::LookRotation(toPlayer));
    // The turn above goes on after the kill; the sight states do not.
    if (isPlayerDead || !playerCameraLook) return;
    if (!primerGiro)
        FirstTurn();
    else
        Watch();
}

void Enemy::FirstTurn() {
    // Set before the rays are cast, so there is one attempt whether or not it finds the player,
    // and the next frame goes to Watch.
    primerGiro = true;
    if (!rayOrigin) return;
    glm::vec3 origin = rayOrigin->Position();
    glm::vec3 direction = glm::normalize(rayOrigin->Forward());
    // RayBlocked serves as a detector here: the player's layer must be hit and the obstacle layer
    // must not. With a reach of 10 and the player at 4, a wall at 8 still cancels the turn.
    if (!Physics::RayBlocked(origin, direction, rayDistance, playerLayer.mask)) return;
    // The obstacle ray is not shortened to the player: anything on the line within reach cancels.
    if (Physics::RayBlocked(origin, direction, rayDistance, obstacleLayer.mask)) return;
    ScreamController* scream = ScreamController::Instance().Get();
    playerCameraLook->TurnTowardsEnemy(AimPoint());
    if (scream) scream->ActivaEfectosScreamer();
    StartRoutine(WaitForReaction());
    Log::Info(" estoy en el primer giro");
    if (scream) scream->DesactivaEfectosScreamer();
}

void Enemy::Watch() {
    // While WaitForReaction runs, sight is not tested and neither countdown can start, which gives
    // the player reactionTime seconds.
    if (waitingForReaction) return;
    CheckForLayerInView();
    ScreamController* scream = ScreamController::Instance().Get();
    if (isInView) {
        // Lets the steps below run once for each sighting; losing sight clears the flag again.
        if (turnedOnce) return;
        turnedOnce = true;
        if (!efectosAviso) {
            playerCameraLook->TurnTowardsEnemy(AimPoint());
            if (scream) scream->ActivaEfectosScreamer();
            efectosAviso = true;
        }
        // Looking away does not stop a kill countdown already running, so this flag keeps a new
        // sighting from starting a second one beside it.
        if (!startRoutine) {
            startRoutine = true;
            StartRoutine(KillPlayer());
        }
    } else {
        turnedOnce = false;
        // The vanishing countdown also runs on through a new sighting, so both countdowns can be
        // pending at once.
        if (!destroyRoutineStarted) {
            destroyRoutineStarted = true;
            StartRoutine(DestroyEnemy());
        }
        if (efectosAviso && scream) scream->DesactivaEfectosScreamer();
        efectosAviso = false;
    }
}

// Any active object on a target layer, on screen by its pivot and in the open from the camera, counts:
// other enemies too. Only the target layers are walked, so a big level costs no more than a small one.
void Enemy::CheckForLayerInView() {
    isInView = false;
    if (!playerCamera) return;
    const glm::vec3 eye = playerCamera->Owner().Position();
    for (int layer = 0; layer < 32; ++layer) {
        if (!targetLayer.Contains(layer)) continue;
        for (SceneObject* candidate : ObjectsByLayer::On(layer)) {
            glm::vec3 place = candidate->Position();
            glm::vec3 viewport = playerCamera->WorldToViewportPoint(place);
            // Depth is tested as well as the screen edges, because a point behind the camera can
            // still project between 0 and 1: (0.5, 0.5, -3) is turned down.
            if (!(viewport.z > 0 && viewport.x >= 0 && viewport.x <= 1 && viewport.y >= 0 && viewport.y <= 1))
                continue;
            if (SightLines::Blocked(eye, place, obstacleLayer.mask)) continue;
            isInView = true;
            return;
        }
    }
}

Routine Enemy::WaitForReaction() {
    waitingForReaction = true;
    co_await Seconds(reactionTime);
    waitingForReaction = false;
    turnedOnce = false;
}

Routine Enemy::KillPlayer() {
    co_await Seconds(timeToKillPlayer);
    // Only this moment counts. With timeToKillPlayer at 3, an enemy seen at 0, lost at 1 and seen
    // again at 2.5 kills at 3. If it is out of view now, the cleared flags let the next sighting
    // begin a full countdown.
    if (isInView) {
        HeMatadoPlayer();
    } else {
        turnedOnce = false;
        startRoutine = false;
    }
}

Routine Enemy::DestroyEnemy() {
    co_await Seconds(timeToDisappear);
    // Being in view at the end keeps the enemy, and the next loss of sight starts the whole wait
    // over.
    if (isInView) {
        startRoutine = false;
        destroyRoutineStarted = false;
        turnedOnce = false;
    } else {
        // Back to its queue when a pool made it, so that a long level does not pile up copies.
        backInPool_ = EnemyPooler::instance && EnemyPooler::instance->TakeBack(&Owner());
        // With no pool to take it, the object is only switched off; backInPool_ stays false, so
        // enabling it later would not reset its states.
        if (!backInPool_) Owner().SetActive(false);
    }
}

void Enemy::OnVolumeEntered(const Ref<Collider>& other) {
    if (!other || other->Owner().Tag() != "Player") return;
    playerDetectedInCollider = true;
    // Stopping comes before the kill: a pending vanish can no longer interrupt it, while the walk
    // that HeMatadoPlayer starts is left running. In the other order the walk would be stopped
    // too.
    StopAllRoutines();
    HeMatadoPlayer();
}

void Enemy::HeMatadoPlayer() {
    // Touch and countdown can both lead here, and efectosMuerte lets the kill happen once in a
    // life.
    if (efectosMuerte || !playerCameraLook) return;
    // A player the win's ending has switched off is out of the game: a kill now would end a won level.
    if (!playerCameraLook->Owner().ActiveInHierarchy()) return;
    if (ScreamController* scream = ScreamController::Instance().Get()) scream->ActivaEfectosMuerte();
    playerCameraLook->EstoyMuerto();
    playerCameraLook->TurnTowardsEnemyDead(AimPoint());
    isPlayerDead = true;
    MoveToPuntoMueve();
    efectosMuerte = true;
}

void Enemy::MoveToPuntoMueve() {
    // The place and rotation are passed by value, so the walk heads for where puntoMueve was at
    // the kill, even if it moves afterwards.
    if (puntoMueve) StartRoutine(MoveToTarget(puntoMueve->Position(), puntoMueve->Rotation()));
}

Routine Enemy::MoveToTarget(glm::vec3 targetPosition, glm::quat targetRotation) {
    SceneObject& self = Owner();
    while (glm::distance(self.Position(), targetPosition) > 0.1f) {
        float step = moveSpeed * Time::DeltaTime();
        glm::vec3 toTarget = targetPosition - self.Position();
        float distance = glm::length(toTarget);
        // Landing on the target when a step would reach it prevents overshooting. At speed 2 and a
        // frame of 0.02 seconds the step is 0.04, and the division is safe from zero because the
        // loop runs only beyond 0.1.
        self.SetPosition(distance <= step ? targetPosition : self.Position() + toTarget / distance * step);
        self.SetRotation(rotations::Slerp(self.Rotation(), targetRotation, step));
        co_await NextFrame();
    }
    // The arms and the glow wait until the walk is over, and playAnim keeps them to once in a
    // life.
    if (!playAnim) {
        ActivateEmission();
        if (anim) anim->SetBool("AbreBrazos", true);
        playAnim = true;
    }
}

void Enemy::ActivateEmission() {
    if (enemyMaterial) enemyMaterial->EnableKeyword(MeshRenderer::kEmissionKeyword);
}

void Enemy::PlayAudioDead() {
    if (au && sonidoDead) au->PlayOneShot(sonidoDead);
}
