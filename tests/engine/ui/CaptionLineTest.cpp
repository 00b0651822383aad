/*
 * Plays a captioned emitter and checks what a CaptionLine shows on its text and box. The fixture
 * builds the line, the box and the emitter in one World, and each test then plays a sound and
 * reads the line straight after the call, or after stepping frames when time or the captions
 * switch should take effect. The captions switch and the clock are global, so the constructor sets
 * both and the destructor turns captions off again.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullSoundDevice.h"
#include "engine/audio/SoundCaptions.h"
#include "engine/audio/SoundEmitter.h"
#include "engine/core/Assets.h"
#include "engine/core/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/CaptionLine.h"
#include "engine/ui/UIGraphic.h"

using namespace engine;

namespace {

struct CaptionLineTest : ::testing::Test {
    CaptionLineTest() {
        Time::Reset();
        SoundCaptions::SetEnabled(true);
        SceneObject* box = world.CreateObject("Box");
        SceneObject* line = world.CreateObject("Line");
        text = line->AddComponent<UIText>();
        caption = line->AddComponent<CaptionLine>();
        caption->box = box;
        emitter = world.CreateObject("Door")->AddComponent<SoundEmitter>();
        emitter->clip = SoundClip::FromSamples("creak", 1000, std::vector<std::int16_t>(500, 0));
        emitter->caption = "[a door creaks]";
        // One frame lets the new components start before a test plays anything; the first test
        // relies on the text and box being hidden by then.
        Frames(1);
    }
    ~CaptionLineTest() override { SoundCaptions::SetEnabled(false); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(1.0f / 60);
    }

    // The world comes before the audio system, which is built from it and so is also destroyed
    // before it.
    World world;
    AudioSystem audio{world, std::make_unique<NullSoundDevice>()};
    UIText* text;
    CaptionLine* caption;
    SoundEmitter* emitter;
};

TEST_F(CaptionLineTest, ACueWithACaptionShowsItForAFewSecondsWhileCaptionsAreOn) {
    EXPECT_FALSE(text->Enabled());
    EXPECT_FALSE(caption->box->ActiveSelf());
    emitter->Play();
    EXPECT_EQ(text->text, "[a door creaks]");
    EXPECT_TRUE(text->Enabled());
    EXPECT_TRUE(caption->box->ActiveSelf());
    // 170 frames of 1/60 s are about 2.83 s, still within the three seconds; the 20 more below
    // make about 3.17 s.
    Frames(170);
    EXPECT_TRUE(text->Enabled());
    Frames(20);  // past three seconds
    EXPECT_FALSE(text->Enabled());
    EXPECT_FALSE(caption->box->ActiveSelf());

    emitter->PlayOneShot(emitter->clip);
    EXPECT_TRUE(text->Enabled());
    SoundCaptions::SetEnabled(false);  // switched off: what shows goes at once, and nothing new comes
    Frames(1);
    EXPECT_FALSE(text->Enabled());
    emitter->Play();
    EXPECT_FALSE(text->Enabled());
}

TEST_F(CaptionLineTest, WithoutItsOwnCaptionAnEmitterShowsTheCaptionOfTheClipsRecipe) {
    Assets::SetRoot(TOCADISCOS_SOURCE_ASSETS);
    std::string error;
    auto door = Assets::Get<SoundClip>("door_open", error);
    ASSERT_TRUE(door) << error;
    EXPECT_EQ(door->Caption(), "[a door creaks open]");
    emitter->caption.clear();
    emitter->PlayOneShot(door);
    EXPECT_EQ(caption->Shown(), "[a door creaks open]");
    emitter->caption = "[the cellar door]";  // its own replaces the clip's
    emitter->PlayOneShot(door);
    EXPECT_EQ(caption->Shown(), "[the cellar door]");
}

// Neither the emitter nor its silent clip, made from samples in the fixture, has a caption here,
// so there is nothing to fall back on.
TEST_F(CaptionLineTest, AnEmitterWithoutACaptionShowsNothing) {
    emitter->caption.clear();
    emitter->Play();
    EXPECT_FALSE(text->Enabled());
    EXPECT_TRUE(caption->Shown().empty());
}

}  // namespace
