/*
 * Fetches the chosen difficulty from GameManager when the level starts and turns it into one set
 * of timings whenever a getter is called. Since nothing is cached, a change to the difficulty or
 * to a timing field shows in the next query. Apart from that, ActivaEscenaFin swaps the player's
 * object for the ending's after a short delay; PlayerItemHandler starts it on a win, and
 * StartConteoEscenaFin offers the same as a plain call.
 */
#include "state/GameController.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "state/GameManager.h"

using engine::Log;

ENGINE_REGISTER_COMPONENT(GameController)

void GameController::Describe(engine::Describer<GameController>& d) {
    d.Field("difficulty", &GameController::difficulty)
        .Field("easyTimeToKillPlayer", &GameController::easyTimeToKillPlayer)
        .Field("normalTimeToKillPlayer", &GameController::normalTimeToKillPlayer)
        .Field("hardTimeToKillPlayer", &GameController::hardTimeToKillPlayer)
        .Field("easyMinTimeToDisappear", &GameController::easyMinTimeToDisappear)
        .Field("easyMaxTimeToDisappear", &GameController::easyMaxTimeToDisappear)
        .Field("normalMinTimeToDisappear", &GameController::normalMinTimeToDisappear)
        .Field("normalMaxTimeToDisappear", &GameController::normalMaxTimeToDisappear)
        .Field("hardMinTimeToDisappear", &GameController::hardMinTimeToDisappear)
        .Field("hardMaxTimeToDisappear", &GameController::hardMaxTimeToDisappear)
        .Field("easyReactionTime", &GameController::easyReactionTime)
        .Field("normalReactionTime", &GameController::normalReactionTime)
        .Field("hardReactionTime", &GameController::hardReactionTime)
        .Field("escenaFin", &GameController::escenaFin)
        .Field("elPlayer", &GameController::elPlayer)
        .Operation("GetTimeToKillPlayer", &GameController::GetTimeToKillPlayer)
        .Operation("GetTimeToDisappear", &GameController::GetTimeToDisappear)
        .Operation("GetReactionTime", &GameController::GetReactionTime)
        .Operation("ApplyDifficultySettings", &GameController::ApplyDifficultySettings)
        .Operation("ActivaEscenaFin", &GameController::ActivaEscenaFin)
        .Operation("StartConteoEscenaFin", &GameController::StartConteoEscenaFin);
}

void GameController::OnStarted() {
    if (GameManager::Instance) {
        difficulty = GameManager::Instance->GetSelectedDifficulty();
        // With no current scene manager, lastLevel keeps its former value.
        if (auto* scenes = engine::SceneManager::Current())
            GameManager::Instance->lastLevel = scenes->ActiveSceneName();
    } else
        // A level started on its own, without the menu's kept objects: it plays with its own setting.
        Log::Error("GameManager instance is not available; the level keeps its difficulty \"" + difficulty +
                   "\".");
    // This has to follow the fetch above, because it reports the difficulty the level will play
    // with. It changes no timing.
    ApplyDifficultySettings();
}

GameController::Timings GameController::Current() const {
    // Names are matched exactly, so "facil" in lower case would get the normal set. The values are
    // placed by position in the order of Timings; all four are floats, so a swapped pair would
    // still compile.
    if (difficulty == "Facil")
        return {easyTimeToKillPlayer, easyMinTimeToDisappear, easyMaxTimeToDisappear, easyReactionTime};
    if (difficulty == "Dificil")
        return {hardTimeToKillPlayer, hardMinTimeToDisappear, hardMaxTimeToDisappear, hardReactionTime};
    return {normalTimeToKillPlayer, normalMinTimeToDisappear, normalMaxTimeToDisappear, normalReactionTime};
}

float GameController::GetTimeToKillPlayer() const {
    return Current().timeToKill;
}

float GameController::GetTimeToDisappear() const {
    Timings t = Current();
    // Each call draws a new value, between 3 and 5 with the normal defaults, so a caller that
    // needs one fixed duration must keep the result.
    return engine::Random::Range(t.minToDisappear, t.maxToDisappear);
}

float GameController::GetReactionTime() const {
    return Current().reaction;
}

void GameController::ApplyDifficultySettings() const {
    // Current does not tell "Normal" from an unknown name, but this chain does, so a misspelt
    // difficulty leaves a warning in the log while the level runs on normal timings.
    if (difficulty == "Facil")
        Log::Info("Dificultad fácil configurada.");
    else if (difficulty == "Normal")
        Log::Info("Dificultad normal configurada.");
    else if (difficulty == "Dificil")
        Log::Info("Dificultad difícil configurada.");
    else
        Log::Warning("Dificultad no válida: " + difficulty);
}

engine::Routine GameController::ActivaEscenaFin() {
    co_await engine::Seconds(3);
    // The two objects are checked separately, so one left unassigned does not keep the other from
    // being switched.
    if (elPlayer)
        elPlayer->SetActive(false);
    else
        Log::Error("GameController: elPlayer is not assigned; the player stays in the level.");
    if (escenaFin)
        escenaFin->SetActive(true);
    else
        Log::Error("GameController: escenaFin is not assigned; the ending does not start.");
}

void GameController::StartConteoEscenaFin() {
    // Each call starts a countdown of its own.
    StartRoutine(ActivaEscenaFin());
}
