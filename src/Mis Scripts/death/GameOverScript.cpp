/*
 * Plays a sound, polls it once a frame in a routine, then asks the fade controller to load the
 * menu. OnStarted looks up both parts and starts the routine only when there is an emitter.
 */
#include "death/GameOverScript.h"

#include "engine/audio/SoundEmitter.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "fade/FadeControllerDEMO2.h"

using engine::Log;

ENGINE_REGISTER_COMPONENT(GameOverScript)

void GameOverScript::Describe(engine::Describer<GameOverScript>& d) {
    d.Field("fadeController", &GameOverScript::fadeController)
        .Field("gameOverAudio", &GameOverScript::gameOverAudio)
        .Operation("CambiaEscena", &GameOverScript::CambiaEscena);
}

void GameOverScript::OnStarted() {
    fadeController = engine::TheWorld().FindFirst<FadeControllerDEMO2>();
    gameOverAudio = GetComponent<engine::SoundEmitter>();
    if (!gameOverAudio) {
        Log::Error("No AudioSource found on GameOverScript.");
        return;
    }
    // Playing comes first: a routine that found the sound not yet started would take it for
    // finished and go straight to the fade.
    gameOverAudio->Play();
    StartRoutine(CambiaEscena());
}

engine::Routine GameOverScript::CambiaEscena() {
    while (gameOverAudio && gameOverAudio->IsPlaying()) co_await engine::NextFrame();
    if (!fadeController) {
        Log::Error(
            "GameOverScript: the scene has no FadeControllerDEMO2; the game stays in the game-over scene.");
        co_return;
    }
    fadeController->FadeAndLoadScene("Menu", 2, true);
}
