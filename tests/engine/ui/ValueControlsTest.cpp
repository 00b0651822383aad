/*
 * Tests how Slider and Toggle hold, change and announce their values. Control places either one at
 * a known spot on a layer, and tests change it by code or by pointer events. Changes are announced
 * to calls wired by operation name and to handlers added in code; both write to the listener's one
 * list, so comparing that list checks the order as well as the values.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIGraphic.h"
#include "engine/ui/UILayer.h"

using namespace engine;

namespace {

// What the calls wired in a scene file reach.
class ValueListener : public Component {
    ENGINE_COMPONENT(ValueListener)
  public:
    std::vector<std::string> heard;
    void TakeNumber(float v) { heard.push_back("number " + ToText(v)); }
    void TakeFlag(bool v) { heard.push_back("flag " + ToText(v)); }
    // OperationCall finds these methods by name, so the strings must match those passed to
    // WiredTo.
    static void Describe(Describer<ValueListener>& d) {
        d.Operation("TakeNumber", &ValueListener::TakeNumber).Operation("TakeFlag", &ValueListener::TakeFlag);
    }
};
ENGINE_REGISTER_COMPONENT(ValueListener)

struct ValueControls : ::testing::Test {
    ValueControls() { Time::Reset(); }
    World world;
    EventSystem events{world};
    SceneObject* layer = [this] {
        SceneObject* o = world.CreateObject("Layer");
        o->AddComponent<UILayer>();
        return o;
    }();
    ValueListener* listener = world.CreateObject("Listener")->AddComponent<ValueListener>();

    // A control 400 pixels wide from x = 100, y 100 to 140, with an image that takes touches.
    template <class C>
    C* Control(const char* name) {
        SceneObject* o = world.CreateObject(name, layer);
        auto* rect = o->AddComponent<UIRect>();
        rect->anchorMin = rect->anchorMax = rect->pivot = {0, 0};
        rect->anchoredPosition = {100, 100};
        rect->sizeDelta = {400, 40};
        o->AddComponent<UIImage>();
        return o->AddComponent<C>();
    }
    // No fixed arguments are set, so the wired method receives the control's new value.
    OperationCall WiredTo(const char* operation) {
        OperationCall call;
        call.target = listener;
        call.operation = operation;
        return call;
    }
    void Tap(glm::vec2 p) {
        events.PointerDown(0, p);
        events.PointerUp(0, p);
        world.Frame(1 / 60.f);
    }
};

TEST_F(ValueControls, SliderHoldsItsValueInRangeAndRoundsWholeNumbers) {
    auto* slider = Control<Slider>("Slider");
    slider->SetRange(0.8f, 5);
    struct Case {
        float set;
        bool whole;
        float expected;
    } cases[] = {{3, false, 3},   {-2, false, 0.8f}, {9, false, 5},
                 {2.6f, true, 3}, {2.4f, true, 2},   {0.1f, true, 0.8f}};
    for (auto& c : cases) {
        slider->wholeNumbers = c.whole;
        // Rounding comes before the range limits: with whole numbers, 0.1 rounds to 0 and is then
        // raised to the minimum, so the slider rests on 0.8 and not on 1.
        slider->SetValue(c.set);
        EXPECT_FLOAT_EQ(slider->value, c.expected) << c.set << (c.whole ? " whole" : "");
    }
    slider->SetValue(4);
    // Narrowing the range pulls the present value in with it, from 4 down to 2.
    slider->SetRange(0, 2);
    EXPECT_FLOAT_EQ(slider->value, 2);
}

TEST_F(ValueControls, SliderFollowsTheFingerAlongItAndTellsWiredCallsThenHandlers) {
    auto* slider = Control<Slider>("Slider");
    SceneObject* handle = world.CreateObject("Handle", &slider->Owner());
    slider->handleRect = handle->AddComponent<UIRect>();
    slider->minValue = 0;
    slider->maxValue = 10;
    slider->onValueChanged.push_back(WiredTo("TakeNumber"));
    slider->AddValueChangedHandler([&](float v) { listener->heard.push_back("handler " + ToText(v)); });

    // The slider runs from x = 100 to 500, so x = 200 is (200 - 100) / 400 = 0.25 of the range 0
    // to 10, which gives 2.5.
    events.PointerDown(0, {200, 120});  // a quarter of the way along
    world.Frame(1 / 60.f);
    EXPECT_FLOAT_EQ(slider->value, 2.5f);
    EXPECT_FLOAT_EQ(slider->handleRect->anchorMin.x, 0.25f);
    EXPECT_FLOAT_EQ(slider->handleRect->anchorMax.x, 0.25f);
    // The pointer has also left the slider's height of 100 to 140, yet the slider goes on
    // following the drag it began and stops at its maximum.
    events.PointerMove(0, {900, 300});  // beyond the end
    events.PointerUp(0, {900, 300});
    world.Frame(1 / 60.f);
    EXPECT_FLOAT_EQ(slider->value, 10);
    slider->SetValue(10);  // no change: nobody hears of it
    EXPECT_EQ(listener->heard,
              (std::vector<std::string>{"number 2.5", "handler 2.5", "number 10", "handler 10"}));

    slider->interactable = false;
    // The left end would mean 0 if the slider took the tap, so a value still at 10 shows that it
    // did not.
    Tap({100, 120});
    EXPECT_FLOAT_EQ(slider->value, 10);

    slider->SetValueWithoutNotify(12);  // shown held and in its place, told to nobody
    EXPECT_FLOAT_EQ(slider->value, 10);
    slider->SetValueWithoutNotify(5);
    EXPECT_FLOAT_EQ(slider->handleRect->anchorMin.x, 0.5f);
    // Still the four entries from the two changes made by the pointer, a wired call and a handler
    // for each.
    EXPECT_EQ(listener->heard.size(), 4u);
}

TEST_F(ValueControls, SliderValueFromTheSceneIsHeldAtStartWithoutAnnouncing) {
    auto* slider = Control<Slider>("Slider");
    slider->value = 7;  // as a scene file might leave it, beyond the range 0 to 1
    slider->onValueChanged.push_back(WiredTo("TakeNumber"));
    // The value was written straight to the field, past SetValue, so it is only brought into range
    // when the slider starts on this frame.
    world.Frame(1 / 60.f);
    EXPECT_FLOAT_EQ(slider->value, 1);
    EXPECT_TRUE(listener->heard.empty());
}

TEST_F(ValueControls, ToggleFlipsOnClickAndTellsTheNewValue) {
    auto* toggle = Control<Toggle>("Toggle");
    SceneObject* mark = world.CreateObject("Check", &toggle->Owner());
    mark->AddComponent<UIRect>();
    toggle->checkmark = mark->AddComponent<UIImage>();
    toggle->onValueChanged.push_back(WiredTo("TakeFlag"));
    toggle->AddValueChangedHandler([&](bool on) { listener->heard.push_back("handler " + ToText(on)); });
    world.Frame(1 / 60.f);
    // The toggle was never set, so it starts on, and its first frame brings the checkmark into
    // line.
    EXPECT_TRUE(toggle->checkmark->Enabled());

    Tap({150, 120});
    EXPECT_FALSE(toggle->isOn);
    EXPECT_FALSE(toggle->checkmark->Enabled());
    Tap({150, 120});
    EXPECT_TRUE(toggle->isOn);
    // Setting the value it already has adds nothing to the list compared below.
    toggle->SetIsOn(true);  // no change
    EXPECT_EQ(listener->heard,
              (std::vector<std::string>{"flag False", "handler False", "flag True", "handler True"}));

    toggle->interactable = false;
    Tap({150, 120});
    EXPECT_TRUE(toggle->isOn);
}

}  // namespace
