#pragma once
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/UIGraphic.h"

// The render scale on a settings screen, a stepper from 50 % to 100 % in tens with automatic beyond
// 100 %: buttons call Lower and Higher, the choice acts and is stored at once, and `scaleText` shows it
// ("Automatic" or "80 %"). Opening the screen shows the scale in force and writes nothing.
class RenderScaleChoice : public engine::Component {
    ENGINE_COMPONENT(RenderScaleChoice)
  public:
    static constexpr int kStep = 10;
    static constexpr const char* kAutomaticKey = "menu.settings.picturePage.renderScaleRow.automatic";
    static constexpr const char* kPercentKey = "menu.settings.picturePage.renderScaleRow.percent";

    engine::Ref<engine::UIText> scaleText;
    int percent = 100;  // as shown: the scale in force, 0 for automatic

    // A step down (automatic goes to 100 %) or up (100 % goes to automatic); nothing past either end.
    void Lower();
    void Higher();
    // Any percentage, held within range as the engine holds it.
    void Choose(int chosen);

    void OnEnabled() override;
    static void Describe(engine::Describer<RenderScaleChoice>& d);

  private:
    void Show();
};
