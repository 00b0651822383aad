/*
 * Checks how the game-over scene finds its way back to the menu: the script waits for its sound
 * emitter to finish, then asks the fade controller for the scene. The fixture supplies the
 * controller and a bare object, and each test adds the emitter before the script, so that the
 * script finds it on its first frame.
 */
#include "Mis Scripts/FlowWorld.h"
#include "death/GameOverScript.h"
#include "engine/audio/SoundEmitter.h"
#include "fade/FadeControllerDEMO2.h"

using namespace engine;

namespace {

struct GameOverScriptTest : FlowWorld {
    FadeControllerDEMO2* transition = world.CreateObject("Fade")->AddComponent<FadeControllerDEMO2>();
    SceneObject* gameOver = world.CreateObject("GameOver");
    // The request for the menu, once made, stays in the controller's scene name.
    bool MenuRequested() const { return transition->m_scene == "Menu"; }
};

TEST_F(GameOverScriptTest, WithoutAClipTheWayBackToTheMenuStartsWhenTheScriptStarts) {
    gameOver->AddComponent<SoundEmitter>();
    gameOver->AddComponent<GameOverScript>();
    Frames(1);
    EXPECT_TRUE(MenuRequested());
    EXPECT_TRUE(transition->fadeOutRequested);
    EXPECT_EQ(transition->customFadeOutDuration, 2);
    EXPECT_TRUE(transition->showAd);
}

TEST_F(GameOverScriptTest, TheWayBackStartsOnTheFirstFrameTheSoundIsFoundOver) {
    auto* emitter = gameOver->AddComponent<SoundEmitter>();
    // 500 samples at 1000 per second last 0.5 s, the time the frame count is compared with at the
    // end.
    emitter->clip = SoundClip::FromSamples("short", 1000, std::vector<std::int16_t>(500, 0));
    gameOver->AddComponent<GameOverScript>();
    Frames(1);
    ASSERT_TRUE(emitter->IsPlaying());
    Time::SetTimeScale(0);  // the sound runs in real time: a paused game still leaves the scene
    // Starts at one for the frame already run; the limit of 200 keeps a sound that never ends from
    // hanging the test.
    int frames = 1;
    while (emitter->IsPlaying() && frames < 200) {
        EXPECT_FALSE(MenuRequested()) << "frame " << frames;
        Frames(1);
        ++frames;
    }
    EXPECT_FALSE(emitter->IsPlaying());
    EXPECT_TRUE(MenuRequested());
    EXPECT_NEAR(frames * kFrame, 0.5f, 2 * kFrame);
}

TEST_F(GameOverScriptTest, WithoutASoundEmitterItSaysSoAndStays) {
    gameOver->AddComponent<GameOverScript>();
    RunFor(5);
    // Comparing the whole log shows that five seconds of frames bring this line once and no other.
    EXPECT_EQ(lines, std::vector<std::string>{"[error] No AudioSource found on GameOverScript."});
    EXPECT_FALSE(MenuRequested());
}

TEST_F(GameOverScriptTest, WithoutATransitionControllerItSaysSoOnceTheSoundEnds) {
    // The transition pointer dangles from here on, so this test reads the log and does not call
    // MenuRequested.
    world.DestroyNow(&transition->Owner());
    gameOver->AddComponent<SoundEmitter>();
    gameOver->AddComponent<GameOverScript>();
    RunFor(1);
    EXPECT_EQ(lines,
              std::vector<std::string>{
                  "[error] GameOverScript: the scene has no FadeControllerDEMO2; the game stays in the "
                  "game-over scene."});
}

}  // namespace
