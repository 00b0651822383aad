/*
 * Carries the difficulty, the last level and the points from one scene to the next. The points
 * also have a lasting copy in stored settings, read when the live instance is created and written
 * by each method here that changes them. The difficulty and last level are not stored, so they
 * last only as long as this object.
 */
#include "state/GameManager.h"

#include <algorithm>
#include <climits>

#include "engine/core/Log.h"
#include "engine/core/StoredSettings.h"
#include "engine/core/Text.h"
#include "engine/scene/World.h"

using engine::Log;

ENGINE_REGISTER_COMPONENT(GameManager)

void GameManager::Describe(engine::Describer<GameManager>& d) {
    d.Field("selectedDifficulty", &GameManager::selectedDifficulty)
        .Field("lastLevel", &GameManager::lastLevel)
        .Field("playerPoints", &GameManager::playerPoints)
        .Field("pointsForWinEasy", &GameManager::pointsForWinEasy)
        .Field("pointsForWinMedium", &GameManager::pointsForWinMedium)
        .Field("pointsForWinHard", &GameManager::pointsForWinHard)
        .Operation("SetSelectedDifficulty", &GameManager::SetSelectedDifficulty)
        .Operation("GetSelectedDifficulty", &GameManager::GetSelectedDifficulty)
        .Operation("GetPlayerPoints", &GameManager::GetPlayerPoints)
        .Operation("SetPlayerPoints", &GameManager::SetPlayerPoints)
        .Operation("AddPointsForWin", &GameManager::AddPointsForWin)
        .Operation("ResetPoints", &GameManager::ResetPoints)
        .Operation("SavePlayerPoints", &GameManager::SavePlayerPoints)
        .Operation("LoadPlayerPoints", &GameManager::LoadPlayerPoints);
}

void GameManager::OnCreated() {
    if (Instance && Instance.Get() != this) {
        // Gone before anything else on it starts, so nobody finds this copy instead of the live one.
        engine::TheWorld().DestroyNow(&Owner());
        return;
    }
    Instance = this;
    // Without this the object would go away with its scene, taking the chosen difficulty with it.
    engine::TheWorld().KeepAcrossLoads(&Owner());
    LoadPlayerPoints();
}

void GameManager::SetSelectedDifficulty(std::string difficulty) {
    // The name is not checked here; AddPointsForWin and GameController compare it exactly with
    // "Facil", "Normal" and "Dificil".
    selectedDifficulty = std::move(difficulty);
}

void GameManager::SetPlayerPoints(int points) {
    playerPoints = points;
    SavePlayerPoints();
}

void GameManager::AddPointsForWin() {
    // An unknown difficulty leaves this at 0, so the total stays as it was but is still logged and
    // saved.
    int amount = 0;
    if (selectedDifficulty == "Facil")
        amount = pointsForWinEasy;
    else if (selectedDifficulty == "Normal")
        amount = pointsForWinMedium;
    else if (selectedDifficulty == "Dificil")
        amount = pointsForWinHard;
    else
        Log::Warning("Dificultad no válida: " + selectedDifficulty);
    // Points have no bound of their own, but a sum past the int range sticks at its end rather than wrap.
    long long total = static_cast<long long>(playerPoints) + amount;
    // The sum is made in the wider type before clamping: 2147483640 plus 30 gives 2147483670,
    // which is held at 2147483647.
    playerPoints = static_cast<int>(std::clamp<long long>(total, INT_MIN, INT_MAX));
    Log::Info(engine::Format("Puntos añadidos: {0}. Puntos totales: {1}", amount, playerPoints));
    SavePlayerPoints();
}

void GameManager::ResetPoints() {
    playerPoints = 0;
    SavePlayerPoints();
}

void GameManager::SavePlayerPoints() {
    // The value must be in the settings before the flush, or the flush would write the previous
    // points.
    StorePlayerPoints();
    engine::StoredSettings::Flush();
}

void GameManager::StorePlayerPoints() {
    engine::StoredSettings::SetInt(kPointsKey, playerPoints);
}

void GameManager::LoadPlayerPoints() {
    // Points held in memory are replaced, and 0 is the fallback when nothing has been stored.
    playerPoints = engine::StoredSettings::GetInt(kPointsKey, 0);
}
