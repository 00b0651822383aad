#pragma once
#include <glm/vec2.hpp>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/OperationCall.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

class UIRect;

// Keyboard and gamepad use of the buttons, toggles and sliders under its object: the arrows, the
// d-pad or the left stick move the focus to the nearest control that way, Enter, space or A presses
// it (flips a toggle), left and right move a focused slider, and Escape or B runs the `onBack` calls.
// The focused control is framed by `highlight`, which shows once keys are used and hides at a touch
// or a click. Each move of the focus runs the `onFocusMoved` calls (a sound).
class FocusNavigator : public Component {
    ENGINE_COMPONENT(FocusNavigator)
  public:
    Ref<UIRect> highlight;
    float highlightMargin = 6;  // layout units around the control
    float sliderStep = 0.1f;    // of the slider's range, per press
    std::vector<OperationCall> onBack;
    std::vector<OperationCall> onFocusMoved;

    // The control the focus is on; null when none is.
    Component* Focused() const { return focused_.Get(); }
    void Focus(Component* control);
    void Move(glm::vec2 direction);
    void Press();
    void Back();

    void OnStarted() override;
    void OnFrame() override;
    static void Describe(Describer<FocusNavigator>& d);

  private:
    bool IsUsable(const Component* control) const;
    std::vector<Component*> Controls() const;
    bool NudgeSlider(float direction);
    void PlaceHighlight();
    glm::vec2 StickDirection();

    Ref<Component> focused_;
    bool keysInUse_ = false;
    float stickRepeat_ = 0;
};

}  // namespace engine
