#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {
class AnimationController;
class Button;
class SoundEmitter;
class UIText;
}  // namespace engine
class FadeControllerDEMO2;

// The main menu: its panels, the points line, which level buttons can be pressed, the unlocking of
// levels 2 and 3 with points, and the start of a level once a difficulty is chosen. An unlock spends
// the points and marks the level in one save, so no crash can take the points without the level.
class UIMenuManager : public engine::Component {
    ENGINE_COMPONENT(UIMenuManager)
  public:
    engine::Ref<engine::AnimationController> CameraObject;
    engine::Ref<engine::SceneObject> mainMenu, firstMenu, playMenu, difficultyMenu, creditsMenu, helpMenu;
    engine::Ref<engine::SceneObject> mainCanvas;
    engine::Ref<engine::SceneObject> PanelGeneral;
    // The pages of the settings panel, one shown at a time, and the question asked before quitting.
    std::vector<engine::Ref<engine::SceneObject>> settingsPages;
    engine::Ref<engine::SceneObject> quitConfirmMenu;
    engine::Ref<engine::SoundEmitter> hoverSound, sliderSound, swooshSound;
    engine::Ref<engine::Button> sceneButton1, sceneButton2, sceneButton3;
    engine::Ref<engine::Button> easyButton, normalButton, hardButton;
    engine::Ref<engine::UIText> playerPointsText;
    engine::Ref<engine::SceneObject> textoPuntosEscena2, textoPuntosEscena3;
    int pointsToUnlockScenes = 100;
    std::string selectedScene;
    bool isDifficultyMenuActive = false;
    engine::Ref<FadeControllerDEMO2> fadeControllerDemo2;
    bool isScene2Unlocked = false;
    bool isScene3Unlocked = false;

    void SelectScene(std::string sceneName);
    void TryUnlockScene(std::string sceneName);
    void SelectDifficulty(std::string difficulty);
    void PlayCampaign();
    void PlayCampaignMobile();
    void ReturnMenu();
    void DisablePlayCampaign();
    void CreditsMenu();
    void HelpMenu();
    void AreYouSure();
    void AreYouSureMobile();
    void GeneralPanel();
    void GamePanel();
    void DisablePanels();
    void SettingsPage(int page);
    // Escape or B: the difficulty choice goes back to the level choice, any other panel to the main
    // menu, and the main menu asks whether to quit; asked, it takes the question back.
    void Back();
    void ConfirmQuit();
    void Position1();
    void Position2();
    void PlayHover();
    void PlaySFXHover();
    void PlaySwoosh();
    void QuitGame();

    void OnStarted() override;
    static void Describe(engine::Describer<UIMenuManager>& d);

  private:
    void LoadUnlockedScenes();
    void UpdateSceneButtons();
    void UpdatePlayerPointsUI();
    void LoadScene(const std::string& sceneName);
    engine::Routine LoadAsynchronously(std::string sceneName);
    int PlayerPoints() const;
    void Unlock(const char* key, int pointsLeft);
    void SetCameraPosition(float position);
};
