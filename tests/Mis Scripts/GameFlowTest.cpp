#include <cstdlib>

#include "Mis Scripts/FlowWorld.h"
#include "ads/AdsManager.h"
#include "engine/audio/SoundEmitter.h"
#include "engine/audio/SoundListener.h"
#include "engine/ui/UIGraphic.h"
#include "fade/FadeController.h"
#include "fade/FadeControllerDEMO2.h"
#include "state/GameManager.h"

using namespace engine;

namespace {

// The shipped menu and game-over scenes, played as a player would.
struct GameFlowTest : FlowWorld {
    GameFlowTest() {
        Assets::SetRoot(TOCADISCOS_SOURCE_ASSETS);
        engine::AdProvider::SetDefaultUnit("test-fill");
    }
    ~GameFlowTest() override { engine::AdProvider::SetDefaultUnit(""); }
    float Alpha() const { return FadeController::m_fadePanel->color.a; }
    bool RunUntilScene(const std::string& name, float limit) {
        for (int i = 0; i < static_cast<int>(limit / kFrame) && scenes.ActiveSceneName() != name; ++i)
            Frames(1);
        return scenes.ActiveSceneName() == name;
    }
};

TEST_F(GameFlowTest, TheShippedScenesLoadCleanly) {
    for (const char* name : {"Menu", "GameOver"})
        EXPECT_EQ(SceneManager::Check(name), std::vector<std::string>{}) << name;
}

TEST_F(GameFlowTest, MenuToGameOverAndBackWithAnAd) {
    ASSERT_TRUE(scenes.LoadNow("Menu"));
    RunFor(1.2f);
    EXPECT_EQ(Alpha(), 0);  // faded in
    ASSERT_TRUE(AdsManager::Instance && AdsManager::Instance->interstitialAd);
    SoundListener::SetVolume(0.8f);

    world.FindFirst<FadeControllerDEMO2>()->FadeAndLoadScene("GameOver");
    RunFor(1);
    EXPECT_GT(Alpha(), 0.2f);  // fading out over the menu, in the menu's 3 seconds
    EXPECT_EQ(scenes.ActiveSceneName(), "Menu");
    ASSERT_TRUE(RunUntilScene("GameOver", 3));
    EXPECT_FALSE(Logged("[info] Showing interstitial ad."));  // not on the way in

    Frames(1);
    auto* sound = world.FindPath("/GameOver")->GetComponent<SoundEmitter>();
    ASSERT_TRUE(sound->clip);
    EXPECT_TRUE(sound->IsPlaying());
    RunFor(1.1f);
    EXPECT_EQ(Alpha(), 0);  // the game-over scene has faded in while its sound plays
    while (sound->IsPlaying()) Frames(1);
    Frames(2);
    EXPECT_EQ(Count("[info] Showing interstitial ad."), 1);
    EXPECT_EQ(SoundListener::Volume(), 0);
    ASSERT_TRUE(RunUntilScene("Menu", 2.5f));

    // Back in the menu, under the ad: the same store and ad manager, and the ad closes by its button.
    EXPECT_EQ(world.FindFirst<GameManager>(), GameManager::Instance.Get());
    Frames(2);
    ASSERT_NE(world.FindPath("/AdOverlay/Close"), nullptr);
    Press("/AdOverlay/Close");
    Frames(1);
    EXPECT_EQ(SoundListener::Volume(), 0.8f);
    EXPECT_TRUE(Logged("[info] Interstitial ad full screen content closed."));
    RunFor(1.2f);
    EXPECT_EQ(Alpha(), 0);
    EXPECT_EQ(LinesStarting("[error]"), std::vector<std::string>{});
    EXPECT_EQ(LinesStarting("[warning]"), std::vector<std::string>{});
}

}  // namespace
