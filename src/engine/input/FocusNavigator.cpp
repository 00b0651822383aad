/*
 * Moves a focus among the usable buttons, toggles and sliders under its object. Each frame OnFrame
 * reads the keys, then the stick, offers a sideways push to a focused slider and otherwise calls
 * Move, then handles Press and Back. The highlight is placed last, so it shows where the focus
 * ended up in this frame. The flag keysInUse_ ties these together: key and stick use sets it, a
 * finger on the screen clears it, and the highlight shows only while it is set.
 */
#include "engine/input/FocusNavigator.h"

#include <cmath>
#include <limits>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIRect.h"

namespace engine {
namespace {
// A stick pushed past this counts as a press, repeated while it is held.
constexpr float kStickPress = 0.5f;
constexpr float kStickRepeatSeconds = 0.25f;
// Off to the side counts this much more than straight ahead when choosing the next control.
constexpr float kSidewaysWeight = 2;

bool AnyDown(std::initializer_list<const char*> keys) {
    for (const char* key : keys)
        if (Input::GetKeyDown(key)) return true;
    return false;
}

const UIRect* RectOf(const Component* control) {
    return control ? control->Owner().GetComponent<UIRect>() : nullptr;
}

void RunAll(const std::vector<OperationCall>& calls) {
    for (auto& call : calls) call.Invoke();
}
}  // namespace

ENGINE_REGISTER_COMPONENT(FocusNavigator)

void FocusNavigator::Describe(Describer<FocusNavigator>& d) {
    d.Field("highlight", &FocusNavigator::highlight)
        .Field("highlightMargin", &FocusNavigator::highlightMargin)
        .Field("sliderStep", &FocusNavigator::sliderStep)
        .Field("onBack", &FocusNavigator::onBack)
        .Field("onFocusMoved", &FocusNavigator::onFocusMoved)
        .Field("keysInUse", &FocusNavigator::keysInUse_)
        .Operation("Press", &FocusNavigator::Press)
        .Operation("Back", &FocusNavigator::Back);
}

void FocusNavigator::OnStarted() {
    if (highlight) highlight->Owner().SetActive(false);
}

// Null gives false, so callers can pass the focused control unchecked. A control that passes has a
// UIRect, which is why Move and PlaceHighlight use RectOf without a null test.
bool FocusNavigator::IsUsable(const Component* control) const {
    auto* target = dynamic_cast<const PointerTarget*>(control);
    return target && target->AcceptsPointer() && control->Owner().ActiveInHierarchy() && RectOf(control);
}

// Looked up only when a key asks for it, never frame by frame.
std::vector<Component*> FocusNavigator::Controls() const {
    std::vector<Component*> found;
    for (Component* c : Owner().GetComponentsInChildren<Component>())
        if ((dynamic_cast<Button*>(c) || dynamic_cast<Toggle*>(c) || dynamic_cast<Slider*>(c)) && IsUsable(c))
            found.push_back(c);
    return found;
}

void FocusNavigator::Focus(Component* control) {
    // Focusing the same control again is not a move, so the onFocusMoved calls run only on a
    // change. Losing the focus runs none.
    if (control == focused_.Get()) return;
    focused_ = control;
    if (control) RunAll(onFocusMoved);
}

void FocusNavigator::Move(glm::vec2 direction) {
    keysInUse_ = true;
    std::vector<Component*> controls = Controls();
    if (controls.empty()) return Focus(nullptr);
    if (!IsUsable(focused_.Get())) {
        // From nothing: the control nearest the top left, as a page is read.
        Component* first = controls.front();
        for (Component* c : controls) {
            glm::vec2 p = RectOf(c)->Rect().Center(), best = RectOf(first)->Rect().Center();
            // Y grows upwards, so the greater y is the higher control. Centers at most 1 pixel
            // apart in height count as one row, where the smaller x wins: (100, 500) is chosen
            // over (300, 500.5).
            if (p.y > best.y + 1 || (std::abs(p.y - best.y) <= 1 && p.x < best.x)) first = c;
        }
        return Focus(first);
    }
    // Those within 45 degrees of the way asked come first; failing them, anything that way.
    glm::vec2 from = RectOf(focused_.Get())->Rect().Center();
    // The direction turned by a quarter, so that the product with it measures how far a control
    // lies off to the side. Both products are distances only if the direction has length 1.
    glm::vec2 side{-direction.y, direction.x};
    Component* best = nullptr;
    bool bestInCone = false;
    float bestScore = std::numeric_limits<float>::max();
    for (Component* c : controls) {
        if (c == focused_.Get()) continue;
        glm::vec2 offset = RectOf(c)->Rect().Center() - from;
        float ahead = offset.x * direction.x + offset.y * direction.y;
        float sideways = std::abs(offset.x * side.x + offset.y * side.y);
        // Leaves out what lies behind, level with or within a pixel of the focused control.
        if (ahead <= 1) continue;
        bool inCone = sideways <= ahead;
        float score = ahead + kSidewaysWeight * sideways;
        // Being in the cone outweighs the score. Going right, an offset of (100, 30) scores 100 +
        // 2 * 30 = 160 and wins over (40, 50), which scores only 140 but lies more to the side
        // than ahead. On equal scores the earlier control stays.
        if ((inCone && !bestInCone) || (inCone == bestInCone && score < bestScore)) {
            best = c;
            bestScore = score;
            bestInCone = inCone;
        }
    }
    // With nothing that way the focus stays where it is.
    if (best) Focus(best);
}

// False tells OnFrame that no slider took the push, so it moves the focus instead.
bool FocusNavigator::NudgeSlider(float direction) {
    auto* slider = dynamic_cast<Slider*>(focused_.Get());
    if (!slider || !IsUsable(slider)) return false;
    float step = (slider->maxValue - slider->minValue) * sliderStep;
    // A range of 0 to 3 with a step of 0.1 gives 0.3, which rounds to 0; raising it to 1 lets each
    // press move the slider.
    if (slider->wholeNumbers) step = std::max(1.0f, std::round(step));
    slider->SetValue(slider->value + direction * step);
    return true;
}

void FocusNavigator::Press() {
    keysInUse_ = true;
    Component* control = focused_.Get();
    // With no usable control focused, the press only picks the first one and does not click it.
    // The direction plays no part in that choice.
    if (!IsUsable(control)) return Move({0, -1});
    if (auto* button = dynamic_cast<Button*>(control))
        button->Click();
    else if (auto* toggle = dynamic_cast<Toggle*>(control))
        toggle->SetIsOn(!toggle->isOn);
}

void FocusNavigator::Back() {
    RunAll(onBack);
}

glm::vec2 FocusNavigator::StickDirection() {
    // The pad reports y downwards while Move takes it upwards, hence the minus.
    glm::vec2 stick{Input::GetAxis("gamepad leftx"), -Input::GetAxis("gamepad lefty")};
    bool pushed = std::max(std::abs(stick.x), std::abs(stick.y)) > kStickPress;
    if (!pushed) {
        // Cleared on release, so the next push counts at once instead of waiting out the old
        // pause.
        stickRepeat_ = 0;
        return {0, 0};
    }
    // Unscaled time keeps the repeat going while the time scale is 0, as in a paused game.
    stickRepeat_ -= Time::UnscaledDeltaTime();
    if (stickRepeat_ > 0) return {0, 0};
    stickRepeat_ = kStickRepeatSeconds;
    // Only the stronger axis counts, so (0.8, -0.6) becomes (1, 0). A tie goes up or down.
    return std::abs(stick.x) > std::abs(stick.y) ? glm::vec2(std::copysign(1.0f, stick.x), 0)
                                                 : glm::vec2(0, std::copysign(1.0f, stick.y));
}

void FocusNavigator::OnFrame() {
    // Comes before the keys are read, so a direction key pressed in the same frame sets the flag
    // again.
    if (Input::FingerCount() > 0) keysInUse_ = false;
    glm::vec2 direction{0, 0};
    if (AnyDown({"up", "gamepad dpup"})) direction = {0, 1};
    if (AnyDown({"down", "gamepad dpdown"})) direction = {0, -1};
    if (AnyDown({"left", "gamepad dpleft"})) direction = {-1, 0};
    if (AnyDown({"right", "gamepad dpright"})) direction = {1, 0};
    // The stick is asked only when no direction key went down, and its repeat time stands still in
    // a frame where one did.
    if (direction == glm::vec2(0, 0)) direction = StickDirection();
    if (direction.x != 0 && NudgeSlider(direction.x)) {
        keysInUse_ = true;
    } else if (direction != glm::vec2(0, 0)) {
        Move(direction);
    }
    // A panel that opened under the keys gets its first control focused, so the frame stays in view.
    if (keysInUse_ && direction == glm::vec2(0, 0) && !IsUsable(focused_.Get())) Move({0, 0});
    if (AnyDown({"return", "keypad enter", "space", "gamepad a"})) Press();
    if (AnyDown({"escape", "gamepad b"})) Back();
    PlaceHighlight();
}

void FocusNavigator::PlaceHighlight() {
    if (!highlight) return;
    const UIRect* target = keysInUse_ && IsUsable(focused_.Get()) ? RectOf(focused_.Get()) : nullptr;
    highlight->Owner().SetActive(target != nullptr);
    if (!target) return;
    // The frame hangs from the bottom-left corner of the screen, in layout units.
    ScreenRect r = target->Rect();
    float scale = highlight->LayerScale();
    highlight->anchorMin = highlight->anchorMax = highlight->pivot = {0, 0};
    // Dividing by the layer scale turns pixels into layout units. With a scale of 2 and a margin
    // of 6, a control from x 200 to 280 gets a frame starting at 100 - 6 = 94.
    highlight->anchoredPosition = r.min / scale - glm::vec2(highlightMargin);
    // The anchors coincide, so sizeDelta is the whole size: the 80 pixels of that control become
    // 40 + 12 = 52 units.
    highlight->sizeDelta = r.Size() / scale + glm::vec2(2 * highlightMargin);
}

}  // namespace engine
