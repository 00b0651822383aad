#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/UIGraphic.h"

class FP_CameraLook;
class FP_Controller;
class FadeControllerDEMO2;

// The level's heads-up display: the crowbar, CD and key counters, the message line, and the pause
// menu with its settings panel and the way back to the menu. The first one of a level is the HUD; a
// second one removes its own object.
class UIManager : public engine::Component {
    ENGINE_COMPONENT(UIManager)
  public:
    static inline engine::Ref<UIManager> instance;

    engine::Ref<engine::UIText> cdsText, fierrosText, keysText, messageText;
    engine::Ref<engine::SceneObject> panelPausa, panelSettings;
    engine::Ref<FP_CameraLook> cameraPlayer;
    engine::Ref<FP_Controller> controllerPlayer;
    engine::Ref<FadeControllerDEMO2> fadeController;
    float displayDuration = 2.4f;

    void UpdateUITexts();
    void ShowMessageText(std::string message);
    void HideMessageText();
    void Pause();
    void Continue();
    void Open_Settings();
    void BackToMenu();
    bool IsPaused() const;

    void OnCreated() override;
    void OnStarted() override;
    static void Describe(engine::Describer<UIManager>& d);

  private:
    engine::Routine HideMessageTextAfterDelay(float delay);
    void SetPlayerControls(bool enabled);
    void HidePanels();
    void HideCounters();
};
