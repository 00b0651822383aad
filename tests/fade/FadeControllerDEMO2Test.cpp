/*
 * Follows FadeControllerDEMO2 through whole scene changes: the fade-in on entry, a request to
 * leave, the fade-out, the load and the next fade-in. The constructor writes small scenes, three
 * plain ones and one with an AdsManager, and the tests enter one and step frames. The controller
 * sits in each scene, while the panel and layer that it fades belong to the shared FadeController,
 * so colour and order can be read across a load. Sorting order tells the phases apart: -1 while
 * fading in beneath the scene, 1 while fading out over it.
 */
#include "Mis Scripts/FlowWorld.h"
#include "ads/AdsManager.h"
#include "engine/ui/UIGraphic.h"
#include "engine/ui/UILayer.h"
#include "fade/FadeController.h"
#include "fade/FadeControllerDEMO2.h"

using namespace engine;

namespace {

struct FadeControllerDEMO2Test : FlowWorld {
    FadeControllerDEMO2Test() {
        for (const char* name : {"A", "B", "C"})
            WriteScene(name, R"({ "objects": [ { "name": "Fade", "components": [
                { "type": "FadeControllerDEMO2", "fadeInDuration": 1, "fadeOutDuration": 0.5 } ] } ] })");
        WriteScene("WithAds", R"({ "objects": [
            { "name": "Ads", "components": [ { "type": "AdsManager", "_adUnitId": "test-fill" } ] },
            { "name": "Fade", "components": [ { "type": "FadeControllerDEMO2", "fadeInDuration": 0.2 } ] } ] })");
    }
    void Enter(const std::string& name) {
        ASSERT_TRUE(scenes.LoadNow(name));
        // The frame lets the scene's controller start its fade-in, so tests find the fade already
        // under way.
        Frames(1);
    }
    FadeControllerDEMO2* Controller() const { return world.FindFirst<FadeControllerDEMO2>(); }
    // These helpers read FadeController's static members, so they need the overlay to exist; call
    // them after Enter.
    int Order() const { return FadeController::m_canvasComp->sortingOrder; }
    float Alpha() const { return FadeController::m_fadePanel->color.a; }
    bool Finished() const { return FadeController::Instance()->IsFinish(); }
    const std::string& Scene() const { return scenes.ActiveSceneName(); }
    // Frames until the scene changes; how many it took.
    int FramesUntilSceneIsNot(const std::string& name, int limit = 2000) {
        int n = 0;
        // The limit ends the loop if the scene never changes, so that a failed transition fails
        // the checks that follow and does not hang the run.
        while (Scene() == name && n < limit) {
            Frames(1);
            ++n;
        }
        return n;
    }
};

TEST_F(FadeControllerDEMO2Test, EverySceneFadesInFromBlackBeneathItsOwnLayers) {
    Enter("A");
    EXPECT_EQ(Order(), -1);
    EXPECT_GT(Alpha(), 0.95f);
    EXPECT_EQ(FadeController::m_fadePanel->color, glm::vec4(0, 0, 0, Alpha()));
    EXPECT_EQ(Controller()->m_fadeController.Get(), FadeController::Instance());
    // Of the one-second fade, 0.9 s has run besides the entry frame, leaving under a tenth of the
    // black; 0.2 s more takes it past the end.
    RunFor(0.9f);
    EXPECT_FALSE(Finished());
    EXPECT_LT(Alpha(), 0.15f);
    RunFor(0.2f);
    EXPECT_TRUE(Finished());
    EXPECT_EQ(Alpha(), 0);
}

TEST_F(FadeControllerDEMO2Test, ARequestDuringTheFadeInWaitsForItThenFadesOutOverTheSceneAndLoads) {
    Enter("A");
    RunFor(0.3f);
    Controller()->FadeAndLoadScene("C", 2, false);
    Controller()->FadeAndLoadScene("B", 0.5f, false);  // a later request replaces the first
    // 0.3 s and 0.6 s make 0.9 s, just short of the one-second fade-in, so the request must still
    // be waiting.
    RunFor(0.6f);
    EXPECT_EQ(Order(), -1);  // still fading in
    EXPECT_TRUE(Controller()->fadeOutRequested);
    while (!Finished()) Frames(1);
    // By the frame after the fade-in ends the waiting request has been taken up: its flag is
    // cleared and the overlay has moved above the scene.
    Frames(1);
    EXPECT_EQ(Order(), 1);
    EXPECT_FALSE(Controller()->fadeOutRequested);
    EXPECT_GT(Alpha(), 0);
    int frames = FramesUntilSceneIsNot("A");
    EXPECT_NEAR(frames * kFrame, 0.5f, 0.05f);
    EXPECT_EQ(Scene(), "B");
    EXPECT_EQ(Alpha(), 1);  // black through the load, until the new scene fades in
    Frames(1);
    EXPECT_EQ(Order(), -1);
    EXPECT_GT(Alpha(), 0.95f);
    RunFor(1.1f);
    EXPECT_EQ(Alpha(), 0);
}

TEST_F(FadeControllerDEMO2Test, TheOneArgumentFormUsesTheSceneLengthAndNeverShowsAnAd) {
    Enter("WithAds");
    RunFor(0.5f);  // the ad is loaded and the fade-in over
    // The ad must be ready here; otherwise its absence later would not show that the one-argument
    // form leaves it out.
    ASSERT_TRUE(AdsManager::Instance && AdsManager::Instance->interstitialAd);
    FadeControllerDEMO2* controller = Controller();
    controller->fadeOutDuration = 0.75f;
    controller->FadeAndLoadScene("A");
    EXPECT_EQ(controller->customFadeOutDuration, 0.75f);
    EXPECT_FALSE(controller->showAd);
    int frames = FramesUntilSceneIsNot("WithAds");
    EXPECT_NEAR(frames * kFrame, 0.75f, 0.05f);
    EXPECT_EQ(Scene(), "A");
    EXPECT_FALSE(Logged("[info] Showing interstitial ad."));
    // Neither message may appear, which means that showing an ad was not even tried.
    EXPECT_FALSE(Logged("[error] Interstitial ad is not ready yet."));
}

TEST_F(FadeControllerDEMO2Test, ATransitionWithAnAdShowsItOnceAsTheFadeOutBeginsAndStillLoads) {
    Enter("WithAds");
    RunFor(0.5f);
    Controller()->FadeAndLoadScene("A", 1, true);
    Frames(1);
    EXPECT_EQ(Order(), 1);
    EXPECT_EQ(Count("[info] Showing interstitial ad."), 1);
    EXPECT_NE(world.FindPath("/AdOverlay"), nullptr);
    EXPECT_NEAR(FramesUntilSceneIsNot("WithAds") * kFrame, 1.0f, 0.05f);
    EXPECT_EQ(Scene(), "A");  // the fade-out did not wait for the ad
    // The ad overlay is still there after the load, so it does not go with the scene that opened
    // it.
    EXPECT_NE(world.FindPath("/AdOverlay"), nullptr);
    RunFor(2);
    EXPECT_EQ(Count("[info] Showing interstitial ad."), 1);
}

TEST_F(FadeControllerDEMO2Test, ATransitionWithAnAdButNoAdsManagerJustChangesScene) {
    Enter("A");
    // This lets the one-second fade-in finish first, so the frames counted below belong to the
    // fade-out alone.
    RunFor(1.2f);
    Controller()->FadeAndLoadScene("B", 0.5f, true);
    EXPECT_NEAR(FramesUntilSceneIsNot("A") * kFrame, 0.5f, 0.05f);
    EXPECT_EQ(Scene(), "B");
    EXPECT_EQ(LinesStarting("[error]"), std::vector<std::string>{});
    EXPECT_FALSE(Logged("[info] Showing interstitial ad."));
}

}  // namespace
