#include "Mis Scripts/FlowWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIGraphic.h"
#include "engine/ui/UILayer.h"
#include "engine/ui/UIRect.h"
#include "fade/FadeController.h"

using namespace engine;

namespace {

struct FadeControllerTest : FlowWorld {
    FadeControllerTest() { Frames(1); }  // a fade reads the frame's time step: let there be one
    FadeController* fade = FadeController::Instance();
    float Alpha() const { return FadeController::m_fadePanel->color.a; }
    // Frames until the running fades are over; how many it took.
    int FramesUntilFinished(int limit = 10000) {
        int n = 0;
        while (!fade->IsFinish() && n < limit) {
            Frames(1);
            ++n;
        }
        return n;
    }
};

TEST_F(FadeControllerTest, TheOverlayBuildsItselfOnceAndOutlivesSceneLoads) {
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(FadeController::Instance(), fade);
    SceneObject* root = world.FindPath("/FadeControllerObject");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->OwnerScene(), &world.KeptScene());
    EXPECT_EQ(fade->Owner().Name(), "FadeControllerObject");
    SceneObject* canvas = world.FindPath("/FadeControllerObject/FadeCanvas");
    SceneObject* panel = world.FindPath("/FadeControllerObject/FadeCanvas/FadePanel");
    ASSERT_NE(canvas, nullptr);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(FadeController::m_canvasComp.Get(), canvas->GetComponent<UILayer>());
    EXPECT_EQ(FadeController::m_canvasGroup.Get(), canvas->GetComponent<CanvasGroup>());
    EXPECT_FALSE(FadeController::m_canvasGroup->blocksTouches);
    EXPECT_EQ(FadeController::m_fadePanel.Get(), panel->GetComponent<UIImage>());
    auto* rect = panel->GetComponent<UIRect>();
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->anchorMin, glm::vec2(0, 0));
    EXPECT_EQ(rect->anchorMax, glm::vec2(1, 1));
    EXPECT_EQ(rect->sizeDelta, glm::vec2(0, 0));
    EXPECT_EQ(Alpha(), 0);  // asking for it covers nothing until a fade runs

    WriteScene("Empty", R"({ "objects": [] })");
    fade->FadeOut(1);
    Frames(10);
    float midway = Alpha();
    ASSERT_TRUE(scenes.LoadNow("Empty"));
    EXPECT_EQ(FadeController::Instance(), fade);
    Frames(10);
    EXPECT_GT(Alpha(), midway);  // the fade runs on through the load

    world.DestroyNow(root);
    FadeController* rebuilt = FadeController::Instance();
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_NE(world.FindPath("/FadeControllerObject/FadeCanvas/FadePanel"), nullptr);
}

TEST_F(FadeControllerTest, FadesRunTheirLengthInGameTimeAndEndOnTheirColour) {
    fade->FadeOut(0.5f, glm::vec4(0.2f, 0.3f, 0.4f, 1));
    EXPECT_FALSE(fade->IsFinish());
    EXPECT_NEAR(Alpha(), kFrame / 0.5f, 1e-4);  // the first step runs inside the call
    int frames = FramesUntilFinished();
    EXPECT_NEAR(frames, 30, 2);
    EXPECT_EQ(FadeController::m_fadePanel->color, glm::vec4(0.2f, 0.3f, 0.4f, 1));

    fade->FadeIn(1);
    EXPECT_NEAR(Alpha(), 1 - kFrame, 1e-4);
    Frames(30);
    EXPECT_NEAR(Alpha(), 0.5f - kFrame, 0.02f);
    frames = 30 + FramesUntilFinished();
    EXPECT_NEAR(frames, 60, 2);
    EXPECT_EQ(Alpha(), 0);
    EXPECT_EQ(FadeController::m_fadePanel->color.r, 0.2f);  // a form without a colour keeps the last one
}

TEST_F(FadeControllerTest, AFadeStandsStillWhileTheTimeScaleIsZero) {
    fade->FadeOut(1);
    Frames(20);
    float reached = Alpha();
    Time::SetTimeScale(0);
    Frames(300);
    EXPECT_EQ(Alpha(), reached);
    EXPECT_FALSE(fade->IsFinish());
    Time::SetTimeScale(1);
    EXPECT_NEAR(FramesUntilFinished(), 40, 2);
}

TEST_F(FadeControllerTest, AFadeOfNoLengthEndsAtOnceOnItsEndValue) {
    for (bool in : {false, true}) {
        SCOPED_TRACE(in ? "in" : "out");
        int calls = 0;
        if (in)
            fade->FadeIn(0, [&] { ++calls; });
        else
            fade->FadeOut(0, [&] { ++calls; });
        EXPECT_EQ(Alpha(), in ? 0.0f : 1.0f);
        EXPECT_LE(FramesUntilFinished(), 1);
        EXPECT_EQ(calls, 1);
    }
}

TEST_F(FadeControllerTest, OneCallbackIsStoredAndTheFadeThatEndsFirstTakesIt) {
    std::vector<std::string> calls;
    // A fade without a callback leaves the stored one; the shorter fade ends first and calls it.
    fade->FadeOut(1, [&] { calls.push_back("long"); });
    fade->FadeIn(0.25f);
    RunFor(0.5f);
    EXPECT_EQ(calls, std::vector<std::string>{"long"});
    RunFor(1);
    EXPECT_EQ(calls, std::vector<std::string>{"long"});  // the long fade ended without one

    // A second callback replaces the first before either fade ends.
    calls.clear();
    fade->FadeOut(1, [&] { calls.push_back("first"); });
    fade->FadeOut(0.5f, [&] { calls.push_back("second"); });
    RunFor(1.5f);
    EXPECT_EQ(calls, std::vector<std::string>{"second"});

    // A callback that starts a fade with its own callback keeps that one for the new fade.
    calls.clear();
    fade->FadeOut(0.1f, [&] {
        calls.push_back("out");
        fade->FadeIn(0.1f, [&] { calls.push_back("in"); });
    });
    RunFor(0.5f);
    EXPECT_EQ(calls, (std::vector<std::string>{"out", "in"}));
}

TEST_F(FadeControllerTest, TheOverlayNeverTakesATouch) {
    SceneObject* layer = world.CreateObject("Menu");
    layer->AddComponent<UILayer>()->sortingOrder = 0;
    SceneObject* button = world.CreateObject("Button", layer);
    button->AddComponent<UIRect>()->Stretch();
    button->AddComponent<UIImage>();
    int clicks = 0;
    button->AddComponent<Button>()->AddClickHandler([&] { ++clicks; });
    fade->SetSortingOrder(1);
    fade->FadeOut(0.1f);
    RunFor(0.5f);
    ASSERT_EQ(Alpha(), 1);  // fully black over the button
    events.PointerDown(0, {640, 360});
    events.PointerUp(0, {640, 360});
    Frames(1);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
