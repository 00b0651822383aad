/*
 * Plays the local ad provider through a whole ad's life: a load answered one frame later, the
 * overlay, its buttons and the events they cause. Load() turns the callback into a returned
 * Answer, and Listen() writes an ad's events into heard as text, so that a test compares both
 * their content and their order. Events too arrive with a frame, which is why the tests run one
 * between an action and its check.
 */
#include "Mis Scripts/FlowWorld.h"
#include "engine/ads/LocalAdProvider.h"
#include "engine/ads/LocalInterstitial.h"
#include "engine/ui/UIGraphic.h"
#include "engine/ui/UILayer.h"

using namespace engine;

namespace {

struct LocalAdProviderTest : FlowWorld {
    LocalAdProvider provider;
    std::vector<std::string> heard;

    // The arrived flag tells an answer that has come from one still on its way, which the ad and
    // error fields alone could not do.
    struct Answer {
        std::shared_ptr<Interstitial> ad;
        std::optional<AdError> error;
        bool arrived = false;
    };
    Answer Load(const std::string& unit) {
        Answer answer;
        provider.LoadInterstitial(unit, AdRequest().AddKeyword("horror-game"),
                                  [&answer](std::shared_ptr<Interstitial> ad, std::optional<AdError> error) {
                                      answer = {std::move(ad), std::move(error), true};
                                  });
        EXPECT_FALSE(answer.arrived);  // never inside the call: at the start of the next frame
        Frames(1);
        EXPECT_TRUE(answer.arrived);
        return answer;
    }
    void Listen(Interstitial& ad) {
        InterstitialEvents e;
        e.paid = [this](std::int64_t v, const std::string& c) {
            heard.push_back("paid " + std::to_string(v) + " " + c);
        };
        e.impressionRecorded = [this] { heard.push_back("impression"); };
        e.clicked = [this] { heard.push_back("clicked"); };
        e.fullScreenContentOpened = [this] { heard.push_back("opened"); };
        e.fullScreenContentClosed = [this] { heard.push_back("closed"); };
        e.fullScreenContentFailedToOpen = [this](const AdError& error) {
            heard.push_back("failed: " + error.description);
        };
        ad.SetEvents(std::move(e));
    }
};

TEST_F(LocalAdProviderTest, EachTestUnitAnswersItsWayAndAnyOtherIdFailsNamingThem) {
    Answer fill = Load("test-fill");
    ASSERT_TRUE(fill.ad);
    EXPECT_FALSE(fill.error);
    EXPECT_TRUE(fill.ad->CanShow());
    // The number counts the ads served, and this is the fixture's first.
    EXPECT_EQ(fill.ad->ResponseInfo(), "local test ad #1 from unit test-fill for keywords [horror-game]");

    Answer failOpen = Load("test-fail-open");
    ASSERT_TRUE(failOpen.ad);
    // This ad looks showable until it is shown; only Show() brings out its failure.
    EXPECT_TRUE(failOpen.ad->CanShow());

    struct Case {
        const char* unit;
        const char* description;
    } failures[] = {
        {"test-no-fill", "no fill: the test ad unit \"test-no-fill\" never serves an ad"},
        {"my-unit",
         "unknown ad unit \"my-unit\": this build has no advertising service; its local provider "
         "serves only test-fill, test-no-fill and test-fail-open"},
        {"",
         "no ad unit id is set; set one on the AdsManager in the scene, or start the game with --ad-unit ID "
         "or with TOCADISCOS_AD_UNIT=ID in its environment"},
    };
    for (auto& c : failures) {
        SCOPED_TRACE(c.unit);
        Answer answer = Load(c.unit);
        EXPECT_FALSE(answer.ad);
        ASSERT_TRUE(answer.error);
        EXPECT_EQ(answer.error->description, c.description);
    }
}

TEST_F(LocalAdProviderTest, AShownAdCoversEverythingReportsItsEventsAndClosesWithItsButton) {
    SceneObject* game = world.CreateObject("Game");
    // A game layer at a high order, which the overlay has to beat to be last in UILayer::Sorted().
    game->AddComponent<UILayer>()->sortingOrder = 100;
    std::shared_ptr<Interstitial> ad = Load("test-fill").ad;
    Listen(*ad);
    ad->Show();
    // Show() uses the ad up at once, although its events come only with the next frame.
    EXPECT_FALSE(ad->CanShow());  // once only
    EXPECT_TRUE(heard.empty());
    Frames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"opened", "impression", "paid 1500 USD"}));

    SceneObject* overlay = world.FindPath("/AdOverlay");
    ASSERT_NE(overlay, nullptr);
    // The kept scene outlives scene loads, so a load cannot take the ad off the screen.
    EXPECT_EQ(overlay->OwnerScene(), &world.KeptScene());
    EXPECT_EQ(UILayer::Sorted().back(), overlay->GetComponent<UILayer>());
    EXPECT_EQ(world.FindPath("/AdOverlay/Title")->GetComponent<UIText>()->text, "Anuncio");
    // The point is covered by the ad's body, so a press there reaches the ad and not the game
    // behind it.
    UIGraphic* hit = events.HitTest({640, 360});
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(&hit->Owner(), world.FindPath("/AdOverlay/Body"));

    heard.clear();
    Press("/AdOverlay/Body");
    Frames(1);
    EXPECT_EQ(heard, std::vector<std::string>{"clicked"});
    Press("/AdOverlay/Close");
    Frames(1);
    // Closing adds its event after the click, which shows that the click alone left the ad open.
    EXPECT_EQ(heard, (std::vector<std::string>{"clicked", "closed"}));
    EXPECT_EQ(world.FindPath("/AdOverlay"), nullptr);

    // Showing a used ad again is reported through its failed event, a frame later, and not by the
    // call itself.
    ad->Show();
    Frames(1);
    EXPECT_EQ(heard.back(), "failed: the ad has been shown already");
}

TEST_F(LocalAdProviderTest, TheOverlayStaysOnScreenThroughASceneLoad) {
    WriteScene("Other", R"({ "objects": [] })");
    std::shared_ptr<Interstitial> ad = Load("test-fill").ad;
    ad->Show();
    // The scene changes while the ad is up, and its close button must still be there for the
    // player to get out of it.
    ASSERT_TRUE(scenes.LoadNow("Other"));
    EXPECT_NE(world.FindPath("/AdOverlay/Close"), nullptr);
}

TEST_F(LocalAdProviderTest, TheFailOpenUnitFailsWhenShownAndADestroyedAdReportsNothingMore) {
    std::shared_ptr<Interstitial> failing = Load("test-fail-open").ad;
    Listen(*failing);
    failing->Show();
    Frames(1);
    EXPECT_EQ(heard, std::vector<std::string>{"failed: the test ad unit fails to open its ads on purpose"});
    EXPECT_EQ(world.FindPath("/AdOverlay"), nullptr);

    heard.clear();
    std::shared_ptr<Interstitial> ad = Load("test-fill").ad;
    Listen(*ad);
    ad->Show();
    ad->Destroy();  // its opened, impression and paid events are still queued
    Frames(1);
    EXPECT_TRUE(heard.empty());
    // Destroying the ad takes its overlay away as well as its queued events.
    EXPECT_EQ(world.FindPath("/AdOverlay"), nullptr);
}

}  // namespace
