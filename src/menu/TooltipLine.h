#pragma once
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {
class FocusNavigator;
class UIText;
}  // namespace engine
class Tooltip;

// The line that tells what a control does, while tooltips are switched on ("ToolTips" stored as 1):
// the tooltip of the control last pressed or moved, or of the one the keys' focus is on.
class TooltipLine : public engine::Component {
    ENGINE_COMPONENT(TooltipLine)
  public:
    engine::Ref<engine::SceneObject> area;  // the controls it speaks for: every tooltip under it
    engine::Ref<engine::FocusNavigator> navigator;

    void Show(const Tooltip* tooltip);

    void OnStarted() override;
    void OnFrame() override;
    static void Describe(engine::Describer<TooltipLine>& d);

  private:
    engine::Ref<engine::UIText> text_;
    engine::Ref<engine::Component> focusSeen_;
    engine::Ref<const Tooltip> shownFor_;
};
