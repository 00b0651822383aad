/*
 * Steps a World by hand with an AudioSystem on a silent device, so that what emitters do can be
 * checked without sound output. Play, Stop and the volume setters act on the device, and
 * World::Frame moves time on in steps of 0.01 seconds. The last test swaps in a device that
 * records the volume it is told.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullSoundDevice.h"
#include "engine/audio/SoundEmitter.h"
#include "engine/audio/SoundListener.h"
#include "engine/core/Time.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

// Members are built in the order written, so the world exists before the audio system that refers
// to it and outlives it on the way out.
struct Emitting : ::testing::Test {
    void SetUp() override { Time::Reset(); }
    World world;
    AudioSystem audio{world, std::make_unique<NullSoundDevice>()};
    SoundEmitter* emitter = world.CreateObject("Speaker")->AddComponent<SoundEmitter>();
    void Seconds(float s) {
        // The added half rounds to the nearest frame, so a product just under 45 still gives 45
        // frames.
        for (int i = 0; i < static_cast<int>(s * 100 + 0.5f); ++i) world.Frame(0.01f);
    }
};

TEST_F(Emitting, APlayedClipCountsAsPlayingForItsLengthInUnscaledTime) {
    // 500 samples at 1000 a second last 0.5 seconds: still playing at 0.45, over by 0.55. Zeros
    // will do, as only time counts here.
    emitter->clip = SoundClip::FromSamples("half", 1000, std::vector<std::int16_t>(500, 0));
    Time::SetTimeScale(0);  // a paused game still hears its sounds end
    emitter->Play();
    EXPECT_TRUE(emitter->IsPlaying());
    Seconds(0.45f);
    EXPECT_TRUE(emitter->IsPlaying());
    Seconds(0.1f);
    EXPECT_FALSE(emitter->IsPlaying());
    emitter->pitch = 2;  // twice as fast: half as long
    emitter->Play();
    Seconds(0.3f);
    EXPECT_FALSE(emitter->IsPlaying());
}

TEST_F(Emitting, NoClipNeverPlaysAndSwitchingOffStops) {
    emitter->Play();
    EXPECT_FALSE(emitter->IsPlaying());
    emitter->clip = SoundClip::FromSamples("long", 1000, std::vector<std::int16_t>(5000, 0));
    emitter->Play();
    // No frame runs before the check, so IsPlaying has to turn false without waiting for one.
    emitter->Owner().SetActive(false);
    EXPECT_FALSE(emitter->IsPlaying());
    emitter->Owner().SetActive(true);
    emitter->Play();
    emitter->Stop();
    EXPECT_FALSE(emitter->IsPlaying());
}

TEST_F(Emitting, ListenerVolumeIsGlobal) {
    SoundListener::SetVolume(0.25f);
    EXPECT_FLOAT_EQ(SoundListener::Volume(), 0.25f);
    EXPECT_FLOAT_EQ(audio.Device().ListenerVolume(), 0.25f);
}

}  // namespace

#include "engine/audio/SoundChannels.h"

namespace {

// The volume each voice was last given, as the device heard it.
struct VolumeRecordingDevice : NullSoundDevice {
    float last = -1;
    void SetVolume(SoundVoice voice, float volume) override {
        last = volume;
        NullSoundDevice::SetVolume(voice, volume);
    }
};

TEST(SoundChannels, AnEmitterIsHeardAtItsVolumeTimesItsChannelsAndAChangeReachesItNextFrame) {
    World world;
    auto device = std::make_unique<VolumeRecordingDevice>();
    // Taken before the move, which leaves the unique_ptr empty.
    VolumeRecordingDevice* heard = device.get();
    AudioSystem audio{world, std::move(device)};
    SoundEmitter* emitter = world.CreateObject("Speaker")->AddComponent<SoundEmitter>();
    emitter->clip = SoundClip::FromSamples("tone", 1000, std::vector<std::int16_t>(500, 0));
    emitter->volume = 0.5f;
    SoundChannels::SetEffects(0.4f);
    SoundChannels::SetMusic(0.8f);
    emitter->Play();
    // 0.5 times the effects channel's 0.4; once the emitter is marked as music it is 0.5 times
    // 0.8.
    EXPECT_FLOAT_EQ(heard->last, 0.2f);
    emitter->music = true;
    world.Frame(0.01f);
    EXPECT_FLOAT_EQ(heard->last, 0.4f);
    SoundChannels::SetMusic(2);  // held within 0..1
    world.Frame(0.01f);
    EXPECT_FLOAT_EQ(heard->last, 0.5f);
    // The channels are shared by the whole process, so their volumes must not leak into later
    // tests.
    SoundChannels::Reset();
}

}  // namespace
