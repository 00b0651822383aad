/*
 * Checks how AdsManager loads, shows and replaces its interstitial ad and mutes the game around
 * it, mostly through exact log lines. Start loads a one-object scene and runs the frames in which
 * the manager starts and its load is answered. The first tests use the local provider installed by
 * FlowWorld, where the unit name picks the outcome. The later ones install a FakeAdProvider that
 * answers from its own threads, so they join those threads before the frame that handles the
 * answers.
 */
#include <cstdlib>
#include <thread>

#include "Mis Scripts/FlowWorld.h"
#include "ads/AdsManager.h"
#include "engine/ads/FakeAdProvider.h"
#include "engine/audio/SoundListener.h"

using namespace engine;

namespace {

struct AdsManagerTest : FlowWorld {
    // A volume that is neither 0 nor 1 tells a true restore from a plain reset to full.
    AdsManagerTest() { SoundListener::SetVolume(0.7f); }
    AdsManager* Start(const std::string& unit) {
        // The unit is pasted into the JSON unescaped, so it can't hold quotes or backslashes.
        WriteScene("Ads", R"({ "objects": [ { "name": "Ads", "components": [
            { "type": "AdsManager", "_adUnitId": ")" +
                              unit + R"(" } ] } ] })");
        EXPECT_TRUE(scenes.LoadNow("Ads"));
        Frames(3);  // started, provider ready, load answered
        return AdsManager::Instance.Get();
    }
};

TEST_F(AdsManagerTest, ASecondManagerRemovesItselfAndTheFirstKeepsItsAd) {
    AdsManager* first = Start("test-fill");
    ASSERT_NE(first, nullptr);
    // Holding the ad keeps it alive, so the later comparison can't match a new ad at the same
    // address.
    std::shared_ptr<Interstitial> ad = first->interstitialAd;
    ASSERT_TRUE(ad);
    // Loading the same scene again brings in a second manager, while the first has to outlive the
    // change of scene.
    ASSERT_TRUE(scenes.LoadNow("Ads"));
    Frames(3);
    EXPECT_EQ(AdsManager::Instance.Get(), first);
    EXPECT_EQ(first->interstitialAd, ad);
    // Still one load after both scenes: the second manager went before asking for an ad of its
    // own.
    EXPECT_EQ(Count("[info] Loading the interstitial ad."), 1);
    int managers = 0;
    world.ForEachObject(
        [&](SceneObject& o) {
            if (o.GetComponent<AdsManager>()) ++managers;
            return true;
        },
        true);
    EXPECT_EQ(managers, 1);
}

TEST_F(AdsManagerTest, AShownAdMutesTheGameUntilItClosesThenTheNextOneLoads) {
    AdsManager* manager = Start("test-fill");
    ASSERT_TRUE(manager && manager->interstitialAd);
    EXPECT_EQ(lines,
              (std::vector<std::string>{
                  "[info] Loading the interstitial ad.",
                  "[info] Interstitial ad loaded with response : local test ad #1 from unit test-fill for "
                  "keywords [horror-game]"}));
    lines.clear();
    manager->ShowAd();
    // Checked before any frame runs: ShowAd itself mutes, without waiting for the ad to open.
    EXPECT_EQ(SoundListener::Volume(), 0);
    EXPECT_TRUE(manager->isGameAudioPaused);
    Frames(1);
    // Comparing the whole list fixes the order of the lines and rules out extra ones.
    EXPECT_EQ(lines, (std::vector<std::string>{"[info] Showing interstitial ad.",
                                               "[info] Interstitial ad full screen content opened.",
                                               "[info] Interstitial ad recorded an impression.",
                                               "[info] Interstitial ad paid 1500 USD."}));
    Press("/AdOverlay/Body");
    Frames(1);
    EXPECT_TRUE(Logged("[info] Interstitial ad was clicked."));

    // Asked again while it is on screen: nothing more to show, and the game stays muted.
    manager->ShowAd();
    // The saved volume must still be 0.7: saving again now would store the muted 0, and closing
    // the ad would then restore silence.
    EXPECT_EQ(manager->gameAudioVolume, 0.7f);
    EXPECT_EQ(SoundListener::Volume(), 0);
    EXPECT_EQ(Count("[error] Interstitial ad is not ready yet."), 1);

    lines.clear();
    Press("/AdOverlay/Close");
    Frames(1);
    EXPECT_EQ(SoundListener::Volume(), 0.7f);
    EXPECT_FALSE(manager->isGameAudioPaused);
    EXPECT_EQ(lines,
              (std::vector<std::string>{
                  "[info] Interstitial ad full screen content closed.", "[info] Loading the interstitial ad.",
                  "[info] Interstitial ad loaded with response : local test ad #2 from unit test-fill for "
                  "keywords [horror-game]"}));
    EXPECT_EQ(world.FindPath("/AdOverlay"), nullptr);
    ASSERT_TRUE(manager->interstitialAd);
    EXPECT_TRUE(manager->interstitialAd->CanShow());
}

TEST_F(AdsManagerTest, WithNoAdLoadedShowingReportsItAndLeavesTheVolume) {
    AdsManager* manager = world.CreateObject("Ads")->AddComponent<AdsManager>();
    manager->_adUnitId = "test-fill";
    Frames(1);  // started, the load not answered yet
    ASSERT_FALSE(manager->interstitialAd);
    // Set after the start, so the check below sees this value kept and not the fixture's 0.7.
    SoundListener::SetVolume(0.6f);
    manager->ShowAd();
    EXPECT_EQ(SoundListener::Volume(), 0.6f);
    EXPECT_FALSE(manager->isGameAudioPaused);
    EXPECT_TRUE(Logged("[error] Interstitial ad is not ready yet."));
}

TEST_F(AdsManagerTest, AFailedFirstLoadMeansNoAdForTheRestOfTheRun) {
    AdsManager* manager = Start("test-no-fill");
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(
        Logged("[error] interstitial ad failed to load an ad with error : no fill: the test ad unit "
               "\"test-no-fill\" "
               "never serves an ad"));
    // Three tries half a second apart leave room for a reload, and the counts below show that none
    // happens.
    for (int i = 0; i < 3; ++i) {
        manager->ShowAd();
        Frames(30);
        EXPECT_EQ(SoundListener::Volume(), 0.7f);
    }
    EXPECT_EQ(Count("[error] Interstitial ad is not ready yet."), 3);
    EXPECT_EQ(Count("[info] Loading the interstitial ad."), 1);
    EXPECT_FALSE(Logged("[info] Showing interstitial ad."));
}

TEST_F(AdsManagerTest, AnAdThatFailsToOpenRestoresTheSoundAndLoadsAnother) {
    AdsManager* manager = Start("test-fail-open");
    ASSERT_TRUE(manager && manager->interstitialAd);
    manager->ShowAd();
    EXPECT_EQ(SoundListener::Volume(), 0);
    Frames(2);
    EXPECT_TRUE(
        Logged("[error] Interstitial ad failed to open full screen content with error : the test ad unit "
               "fails to open "
               "its ads on purpose"));
    EXPECT_EQ(SoundListener::Volume(), 0.7f);
    // One load from the start and one after the failure.
    EXPECT_EQ(Count("[info] Loading the interstitial ad."), 2);
    EXPECT_TRUE(manager->interstitialAd);
}

struct AdsManagerWithAService : AdsManagerTest {
    AdsManagerWithAService() {
        auto owned = std::make_unique<FakeAdProvider>();
        service = owned.get();
        AdProvider::Install(std::move(owned));
        AdProvider::SetDefaultUnit("unit-from-the-command");
    }
    ~AdsManagerWithAService() override {
        AdProvider::SetDefaultUnit("");
        // Lets the service's threads finish before the fixture's world goes away.
        service->Join();
    }
    AdsManager* StartLoaded() {
        AdsManager* manager = Start("");
        // Each answer comes from a thread of the service; waiting for them makes the frames that hand
        // them over known.
        for (int i = 0; i < 3; ++i) {
            service->Join();
            Frames(1);
        }
        return manager;
    }
    FakeAdProvider* service;
};

TEST_F(AdsManagerWithAService, AnEmptyEditorIdTakesTheConfiguredUnitWithTheSampleKeyword) {
    AdsManager* manager = StartLoaded();
    ASSERT_TRUE(manager);
    EXPECT_EQ(manager->_adUnitId, "");
    EXPECT_EQ(service->units, std::vector<std::string>{"unit-from-the-command"});
    EXPECT_EQ(service->keywords, std::vector<std::vector<std::string>>{{"horror-game"}});
    EXPECT_TRUE(Logged("[info] Interstitial ad loaded with response : "));
}

TEST_F(AdsManagerWithAService, EventsFromTheServicesThreadsAreHandledAtTheNextFrame) {
    AdsManager* manager = StartLoaded();
    ASSERT_TRUE(manager && manager->interstitialAd);
    std::shared_ptr<FakeInterstitial> ad = service->served.back();
    manager->ShowAd();
    EXPECT_EQ(ad->shows, 1);
    std::thread([ad] {
        // Above the 32-bit limit of 2147483647, so the amount must stay 64 bits wide all the way
        // to the log.
        ad->ReportPaid(5000000000LL, "EUR");
        ad->ReportFullScreenContentClosed();
    }).join();
    // The thread has been joined, so both events are already reported; they wait for the next
    // frame.
    EXPECT_FALSE(Logged("[info] Interstitial ad paid 5000000000 EUR."));
    EXPECT_EQ(SoundListener::Volume(), 0);
    Frames(1);
    EXPECT_TRUE(Logged("[info] Interstitial ad paid 5000000000 EUR."));
    EXPECT_EQ(SoundListener::Volume(), 0.7f);
    EXPECT_TRUE(ad->released);  // the next load let go of the closed ad
}

TEST_F(AdsManagerWithAService, ALoadWithNeitherAdNorErrorIsReportedWithAnEmptyDescription) {
    // Has to be set before StartLoaded, whose frames send the load request.
    service->answerNothing = true;
    StartLoaded();
    // Logged compares whole lines, so this passes only when no text follows the colon and its
    // space.
    EXPECT_TRUE(Logged("[error] interstitial ad failed to load an ad with error : "));
}

}  // namespace
