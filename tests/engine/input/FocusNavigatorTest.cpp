/*
 * Drives a small screen of controls with keys, gamepad buttons and a touch, and checks where the
 * focus goes and what gets pressed. Input is fed to the InputSystem and takes effect when the
 * world runs a frame. The tests then read the navigator's focus, its highlight and the list of
 * clicked buttons. The fixture's positions decide which control is nearest in each direction, so
 * moving one can change the expected paths.
 */
#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/FocusNavigator.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIGraphic.h"
#include "engine/ui/UILayer.h"
#include "engine/ui/UIRect.h"

using namespace engine;

namespace {

// A screen of controls: two buttons side by side, a toggle under the left one, a slider under that,
// a back button, and the focus frame.
struct FocusNavigatorTest : ::testing::Test {
    FocusNavigatorTest() {
        // Time and Screen are static state, so they are set before any control is built.
        Time::Reset();
        Screen::SetSize(1280, 720);
        SceneObject* layer = world.CreateObject("Layer");
        layer->AddComponent<UILayer>();
        navigator = layer->AddComponent<FocusNavigator>();
        left = Make<Button>(layer, "Left", {-200, 200});
        right = Make<Button>(layer, "Right", {200, 200});
        toggle = Make<Toggle>(layer, "Toggle", {-200, 0});
        slider = Make<Slider>(layer, "Slider", {-180, -200});
        slider->maxValue = 10;
        back = Make<Button>(layer, "Back", {0, -300});
        SceneObject* frame = world.CreateObject("Frame", layer);
        navigator->highlight = frame->AddComponent<UIRect>();
        // Going back runs the Click operation of the Back button, so it shows up in clicked like a
        // press of that button.
        OperationCall call;
        call.target = back;
        call.operation = "Click";
        call.fixedArgs = true;
        navigator->onBack.push_back(call);
        // The button is captured by value, because the loop variable is gone by the time a click
        // comes.
        for (Button* b : {left, right, back})
            b->AddClickHandler([this, b] { clicked.push_back(b->Owner().Name()); });
        Frame();
    }
    template <class T>
    T* Make(SceneObject* layer, const char* name, glm::vec2 at) {
        SceneObject* o = world.CreateObject(name, layer);
        auto* rect = o->AddComponent<UIRect>();
        rect->anchoredPosition = at;
        rect->sizeDelta = {200, 80};
        o->AddComponent<UIImage>();
        return o->AddComponent<T>();
    }
    void Frame() { world.Frame(1.0f / 60); }
    // Runs one frame with the key down and one with it released. Without the second, repeating a
    // key would not count as a new press.
    void Key(const char* name) {
        input.KeyDown(name);
        Frame();
        input.KeyUp(name);
        Frame();
    }
    const std::string& FocusedName() const {
        // Static, because the function returns a reference that must outlive the call.
        static const std::string none = "(none)";
        return navigator->Focused() ? navigator->Focused()->Owner().Name() : none;
    }

    // Declared before the two systems that take it by reference: members are built in this order
    // and destroyed in reverse.
    World world;
    InputSystem input{world};
    EventSystem events{world};
    FocusNavigator* navigator;
    Button *left, *right, *back;
    Toggle* toggle;
    Slider* slider;
    std::vector<std::string> clicked;
};

TEST_F(FocusNavigatorTest, ArrowsAndTheDpadMoveTheFocusToTheNearestControlThatWay) {
    EXPECT_EQ(navigator->Focused(), nullptr);
    EXPECT_FALSE(navigator->highlight->Owner().ActiveSelf());  // no frame until keys are used
    Key("down");
    EXPECT_EQ(FocusedName(), "Left");  // from nothing: the top left
    EXPECT_TRUE(navigator->highlight->Owner().ActiveSelf());
    // The frame reaches beyond the control it surrounds, past its smallest x and its largest y.
    ScreenRect framed = navigator->highlight->Rect(), target = left->GetComponent<UIRect>()->Rect();
    EXPECT_LT(framed.min.x, target.min.x);
    EXPECT_GT(framed.max.y, target.max.y);
    // The steps run on from Left, each starting where the one before ended. The second "right"
    // finds nothing further that way and leaves the focus on Right.
    struct Step {
        const char* key;
        const char* focused;
    } steps[] = {{"right", "Right"}, {"right", "Right"}, {"gamepad dpleft", "Left"},
                 {"down", "Toggle"}, {"down", "Slider"}, {"gamepad dpup", "Toggle"},
                 {"up", "Left"}};
    for (const Step& s : steps) {
        Key(s.key);
        EXPECT_EQ(FocusedName(), s.focused) << s.key;
    }
}

TEST_F(FocusNavigatorTest, EnterOrAPressesTheFocusedControlAndEscapeOrBGoesBack) {
    Key("down");
    Key("return");
    Key("right");
    Key("gamepad a");
    Key("escape");
    Key("gamepad b");
    EXPECT_EQ(clicked, (std::vector<std::string>{"Left", "Right", "Back", "Back"}));
    Key("left");
    Key("down");
    // Only the change is checked, so the test does not depend on how a toggle starts.
    bool wasOn = toggle->isOn;
    Key("space");
    EXPECT_NE(toggle->isOn, wasOn);
}

TEST_F(FocusNavigatorTest, LeftAndRightMoveAFocusedSliderByAStepOfItsRange) {
    navigator->Focus(slider);
    Key("right");
    Key("right");
    // Two presses give 2 and one back gives 1, so a step is 1, a tenth of the slider's maximum of
    // 10. The focus stays on the slider meanwhile.
    EXPECT_FLOAT_EQ(slider->value, 2);
    Key("left");
    EXPECT_FLOAT_EQ(slider->value, 1);
    EXPECT_EQ(FocusedName(), "Slider");
}

TEST_F(FocusNavigatorTest, AControlThatCannotBePressedIsPassedOverAndATouchHidesTheFrame) {
    right->interactable = false;
    Key("down");
    Key("right");
    // Where the focus lands instead is left open.
    EXPECT_NE(FocusedName(), "Right");
    navigator->Focus(left);
    // With Left inactive and Right not interactable, Toggle is the top left control that can still
    // take the focus, whichever arrow is pressed.
    left->Owner().SetActive(false);
    Key("up");
    EXPECT_EQ(FocusedName(), "Toggle");  // the focus was lost: it starts again at the top left
    input.FingerDown(0, {10, 10});
    Frame();
    EXPECT_FALSE(navigator->highlight->Owner().ActiveSelf());
}

}  // namespace
