#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

// The game state that outlives scene changes: the difficulty chosen in the menu and the player's
// points, which are written to stored settings after every change. The first store created is the
// one the game uses; a later one (the menu loaded again) removes itself before reading anything.
class GameManager : public engine::Component {
    ENGINE_COMPONENT(GameManager)
  public:
    static inline engine::Ref<GameManager> Instance;
    static constexpr const char* kPointsKey = "PlayerPoints";

    std::string selectedDifficulty;
    // The level last played, where the game-over scene's retry goes back to.
    std::string lastLevel;
    int playerPoints = 0;
    int pointsForWinEasy = 10;
    int pointsForWinMedium = 20;
    int pointsForWinHard = 30;

    void SetSelectedDifficulty(std::string difficulty);
    const std::string& GetSelectedDifficulty() const { return selectedDifficulty; }
    int GetPlayerPoints() const { return playerPoints; }
    void SetPlayerPoints(int points);
    void AddPointsForWin();
    void ResetPoints();
    void SavePlayerPoints();
    // Writes the points into stored settings without saving them, for a caller that saves them
    // together with its own values in one write.
    void StorePlayerPoints();
    void LoadPlayerPoints();

    void OnCreated() override;
    static void Describe(engine::Describer<GameManager>& d);
};
