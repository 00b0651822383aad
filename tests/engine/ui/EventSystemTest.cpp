/*
 * Drives an EventSystem with made-up presses and checks which element takes them, when a press
 * becomes a click, and how rectangles map to the screen. Layer and Panel build full-screen
 * elements, Tap presses and releases at one point, and the counters handed to Panel record the
 * clicks. The last test wires a button to its own Click operation to check that a click cannot run
 * endlessly.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIGraphic.h"
#include "engine/ui/UILayer.h"
#include "engine/ui/UIRect.h"

using namespace engine;

namespace {

struct UIFixture : ::testing::Test {
    World world;
    EventSystem events{world};

    SceneObject* Layer(const char* name, int order) {
        SceneObject* o = world.CreateObject(name);
        o->AddComponent<UILayer>()->sortingOrder = order;
        return o;
    }
    // A full-screen image, with a button when asked.
    SceneObject* Panel(SceneObject* layer, const char* name, bool button, int* clicks = nullptr) {
        SceneObject* o = world.CreateObject(name, layer);
        o->AddComponent<UIRect>()->Stretch();
        o->AddComponent<UIImage>();
        // The handler writes through clicks, so a caller that asks for a button must pass a
        // counter, and one that lives as long as the taps do.
        if (button) o->AddComponent<Button>()->AddClickHandler([clicks] { ++*clicks; });
        return o;
    }
    void Tap(glm::vec2 p) {
        events.PointerDown(0, p);
        events.PointerUp(0, p);
        // A frame follows the release, so the event system has had its turn before the test reads
        // the counters.
        world.Frame(0.01f);
    }
};

TEST_F(UIFixture, PressLandsOnTheTopmostLayerUnlessItsGroupLetsTouchesThrough) {
    int below = 0, above = 0;
    Panel(Layer("Low", 0), "Button", true, &below);
    SceneObject* overlay = Panel(Layer("High", 5), "Overlay", true, &above);
    Tap({640, 360});
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 0);
    overlay->AddComponent<CanvasGroup>()->blocksTouches = false;  // as the fade overlay is
    Tap({640, 360});
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 1);
}

TEST_F(UIFixture, NonInteractableGroupOrButtonSwallowsThePressWithoutClicking) {
    int below = 0, above = 0;
    Panel(Layer("Low", 0), "Button", true, &below);
    SceneObject* top = Panel(Layer("High", 1), "Top", true, &above);
    // The upper button still takes the press while it is not interactable, so the tap reaches
    // neither counter; the CanvasGroup below must behave the same way with the button itself
    // switched back on.
    top->GetComponent<Button>()->interactable = false;
    Tap({10, 10});
    top->GetComponent<Button>()->interactable = true;
    top->AddComponent<CanvasGroup>()->interactable = false;
    Tap({10, 10});
    EXPECT_EQ(above + below, 0);
}

TEST_F(UIFixture, ReleaseAwayFromTheElementIsNoClick) {
    int clicks = 0;
    SceneObject* layer = Layer("L", 0);
    SceneObject* small = Panel(layer, "Small", true, &clicks);
    auto* rect = small->GetComponent<UIRect>();
    rect->anchorMin = rect->anchorMax = {0, 0};
    rect->pivot = {0, 0};
    rect->sizeDelta = {100, 50};
    // With anchors and pivot at the corner, the element covers x from 20 to 120 and y from 20 to
    // 70, so (25, 25) hits it and (125, 25) misses by 5.
    rect->anchoredPosition = {20, 20};
    EXPECT_EQ(events.HitTest({25, 25}), small->GetComponent<UIImage>());
    EXPECT_EQ(events.HitTest({125, 25}), nullptr);
    events.PointerDown(1, {30, 30});
    events.PointerUp(1, {300, 300});
    world.Frame(0.01f);
    EXPECT_EQ(clicks, 0);
    Tap({30, 30});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UIFixture, RectanglesAnchorPivotAndScaleWithTheScreenHeight) {
    SceneObject* layer = Layer("L", 0);
    layer->GetComponent<UILayer>()->referenceResolution = {640, 360};  // layout units are 2 pixels here
    SceneObject* o = world.CreateObject("Corner", layer);
    auto* rect = o->AddComponent<UIRect>();
    rect->anchorMin = rect->anchorMax = {1, 1};
    rect->pivot = {1, 1};
    rect->sizeDelta = {50, 25};
    rect->anchoredPosition = {-10, -10};
    ScreenRect r = rect->Rect();
    // The 1280 by 720 screen is twice the reference size. The pivot sits 10 units, or 20 pixels,
    // in from the far corner, at (1260, 700), and 50 by 25 units take 100 by 50 pixels back from
    // there.
    EXPECT_EQ(r.max, glm::vec2(1260, 700));
    EXPECT_EQ(r.min, glm::vec2(1160, 650));
    EXPECT_EQ(rect->ScreenToLocal({1260, 700}), glm::vec2(0, 0));
    // Local points are in layout units from the pivot: 100 pixels to the left is -50.
    EXPECT_EQ(rect->ScreenToLocal({1160, 700}), glm::vec2(-50, 0));
}

}  // namespace

namespace {
TEST_F(UIFixture, AButtonWiredToClickItselfIsRefusedNotEndless) {
    int clicks = 0;
    SceneObject* o = Panel(Layer("L", 0), "Loop", true, &clicks);
    auto* button = o->GetComponent<Button>();
    engine::OperationCall self;
    self.target = button;
    self.operation = "Click";
    self.fixedArgs = true;
    button->onClick.push_back(self);
    Tap({640, 360});
    // The nested Click is refused, so the handler counts once for the tap and not again for the
    // wired call.
    EXPECT_EQ(clicks, 1);
    Tap({640, 360});
    EXPECT_EQ(clicks, 2);  // the guard is let go after each click
}
}  // namespace
