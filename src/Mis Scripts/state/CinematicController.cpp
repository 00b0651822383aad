/*
 * Being enabled starts three independent routines whose delays all count from that moment. With
 * the default values the speakers are released at 2 seconds, the particles start at 3, and the
 * return to the menu becomes possible at 5. A missing speaker or particle system costs a warning,
 * while a missing fade controller stops the return with an error.
 */
#include "state/CinematicController.h"

#include "engine/core/Log.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/World.h"
#include "fade/FadeControllerDEMO2.h"
#include "recordplayer/RecordPlayer.h"

using engine::Log;

ENGINE_REGISTER_COMPONENT(CinematicController)

void CinematicController::Describe(engine::Describer<CinematicController>& d) {
    d.Field("particleSystem", &CinematicController::particleSystem)
        .Field("particleDelay", &CinematicController::particleDelay)
        .Field("speaker1", &CinematicController::speaker1)
        .Field("speaker2", &CinematicController::speaker2)
        .Field("fallDelay", &CinematicController::fallDelay)
        .Field("llamaEscena", &CinematicController::llamaEscena)
        .Field("fadeController", &CinematicController::fadeController)
        .Field("recordPlayer", &CinematicController::recordPlayer);
}

void CinematicController::OnEnabled() {
    auto& world = engine::TheWorld();
    // Both lookups replace whatever the fields held, and they come before the routines because
    // ReturnToMenu relies on them.
    fadeController = world.FindFirst<FadeControllerDEMO2>();
    recordPlayer = world.FindFirst<RecordPlayer>();
    StartRoutine(PlayParticles());
    StartRoutine(DropSpeakers());
    StartRoutine(ReturnToMenu());
}

engine::Routine CinematicController::PlayParticles() {
    co_await engine::Seconds(particleDelay);
    if (particleSystem)
        particleSystem->Play();
    else
        Log::Warning("Particle system is not assigned.");
}

void CinematicController::Release(const engine::Ref<engine::SceneObject>& speaker, const char* name) {
    engine::RigidBody* body = speaker ? speaker->GetComponent<engine::RigidBody>() : nullptr;
    // A kinematic body is not moved by gravity, so clearing the flag is what lets the speaker
    // fall.
    if (body)
        body->SetKinematic(false);
    else
        Log::Warning(std::string(name) + " has no Rigidbody or is not assigned.");
}

engine::Routine CinematicController::DropSpeakers() {
    co_await engine::Seconds(fallDelay);
    Release(speaker1, "Speaker1");
    Release(speaker2, "Speaker2");
}

engine::Routine CinematicController::ReturnToMenu() {
    // This is a minimum wait. With 5 seconds and a song that ends at 12, the fade starts at about
    // 12; with no record playing it starts at 5.
    co_await engine::Seconds(llamaEscena);
    // The song holds the return for as long as it plays.
    while (recordPlayer && recordPlayer->IsPlaying()) co_await engine::NextFrame();
    if (fadeController)
        fadeController->FadeAndLoadScene("Menu", 0.5f, true);
    else
        Log::Error(
            "CinematicController: there is no FadeControllerDEMO2 in the scene; the ending cannot "
            "return to the menu.");
}
