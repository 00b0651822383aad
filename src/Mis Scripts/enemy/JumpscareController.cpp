/*
 * Hides the scare object at start and, when something tagged Player enters the volume, shows it,
 * plays the sound and sets off the optional animation and timed hiding. OnStarted has to run
 * before the first entry, since it fetches the emitter and animator that ActivateJumpscare uses.
 */
#include "enemy/JumpscareController.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "menu/PlayerPreferences.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(JumpscareController)

void JumpscareController::Describe(Describer<JumpscareController>& d) {
    d.Field("jumpscareObject", &JumpscareController::jumpscareObject)
        .Field("jumpscareSound", &JumpscareController::jumpscareSound)
        .Field("soundVolume", &JumpscareController::soundVolume)
        .Field("tiempoDesaparece", &JumpscareController::tiempoDesaparece)
        .Field("useAnimation", &JumpscareController::useAnimation)
        .Field("animationTriggerName", &JumpscareController::animationTriggerName)
        .Field("activateObject", &JumpscareController::activateObject)
        .Field("desactivarObjetoLuego", &JumpscareController::desactivarObjetoLuego)
        .Field("audioSource", &JumpscareController::audioSource)
        .Field("animator", &JumpscareController::animator);
}

void JumpscareController::OnStarted() {
    // The smaller value wins, so a scare already set quieter than the gentle volume keeps its own
    // level.
    if (PlayerPreferences::ReducedScare())
        soundVolume = std::min(soundVolume, PlayerPreferences::kGentleScreamVolume);
    audioSource = GetComponent<SoundEmitter>();
    if (audioSource)
        audioSource->clip = jumpscareSound;
    else
        Log::Error("JumpscareController on " + Owner().Path() + " has no SoundEmitter; the scare is silent.");
    if (!jumpscareObject) {
        Log::Warning("Jumpscare object is not assigned.");
        return;
    }
    jumpscareObject->SetActive(false);
    animator = jumpscareObject->GetComponent<AnimationController>();
}

void JumpscareController::OnVolumeEntered(const Ref<Collider>& other) {
    if (other && other->Owner().Tag() == "Player") ActivateJumpscare();
}

void JumpscareController::ActivateJumpscare() {
    // Without an object the whole scare is dropped, sound included, and the volume stays on.
    if (!jumpscareObject) return;
    if (activateObject) jumpscareObject->SetActive(true);
    if (audioSource) audioSource->PlayOneShot(jumpscareSound, soundVolume);
    if (useAnimation && animator && !animationTriggerName.empty()) animator->SetTrigger(animationTriggerName);
    if (desactivarObjetoLuego) StartRoutine(DesactivaObjetoScreamer());
    // Switching off the volume is what makes the scare fire once; the owner stays active while the
    // routine waits.
    if (auto* volume = GetComponent<Collider>()) volume->SetEnabled(false);
}

Routine JumpscareController::DesactivaObjetoScreamer() {
    Log::Info(" Llame a desactivar el Objetoto Jumpsacre");
    co_await Seconds(tiempoDesaparece);
    // The object may have been destroyed during the wait, so it is tested again.
    if (jumpscareObject) jumpscareObject->SetActive(false);
}
