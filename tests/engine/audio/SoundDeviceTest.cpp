#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/audio/NullSoundDevice.h"
#include "engine/audio/openal/OpenALLoopback.h"
#include "engine/audio/openal/OpenALSoundDevice.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

constexpr int kRate = 44100;
constexpr double kQuiet = 5;  // RMS of a silent mix: OpenAL dithers its 16-bit output by a sample or so

std::shared_ptr<const SoundClip> Tone(float seconds, float hertz = 440) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(12000 * std::sin(2 * std::numbers::pi * hertz * i / kRate));
    return SoundClip::FromSamples("tone", kRate, std::move(samples));
}

// Lines logged while it lives.
class LogRecorder {
  public:
    LogRecorder()
        : sink_(Log::AddSink([this](LogLevel level, std::string_view text) {
              lines.push_back({level, std::string(text)});
          })) {}
    ~LogRecorder() { Log::RemoveSink(sink_); }
    int Count(LogLevel level) const {
        return static_cast<int>(
            std::count_if(lines.begin(), lines.end(), [&](auto& line) { return line.first == level; }));
    }
    std::vector<std::pair<LogLevel, std::string>> lines;

  private:
    int sink_;
};

// A device that plays, and a way to let time pass on it: the silent device counts the seconds it is
// given, the OpenAL device plays them, mixed into memory.
struct DeviceUnderTest {
    std::unique_ptr<OpenALLoopback> loopback;
    std::unique_ptr<SoundDevice> device;

    void Advance(float seconds) {
        if (loopback) loopback->Render(static_cast<int>(seconds * kRate));
        device->Update(seconds);
    }
};

DeviceUnderTest Make(bool openAL) {
    DeviceUnderTest made;
    if (openAL) {
        made.loopback = std::make_unique<OpenALLoopback>(kRate);
        made.device = OpenALSoundDevice::Create(made.loopback->Opener());
    } else {
        made.device = std::make_unique<NullSoundDevice>();
    }
    return made;
}

}  // namespace

// What the game sees of a sound, the same whether it is heard or not.
class SoundDeviceTiming : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        made = Make(GetParam());
        device = made.device.get();
        voice = device->CreateVoice();
        device->SetClip(voice, Tone(0.5f));
    }
    DeviceUnderTest made;
    SoundDevice* device = nullptr;
    SoundVoice voice;
};

INSTANTIATE_TEST_SUITE_P(Devices, SoundDeviceTiming, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "OpenAL" : "Silent"; });

TEST_P(SoundDeviceTiming, AClipPlaysForItsLengthDividedByItsPitch) {
    EXPECT_FALSE(device->IsPlaying(voice));
    device->Play(voice);
    EXPECT_TRUE(device->IsPlaying(voice));
    made.Advance(0.45f);
    EXPECT_TRUE(device->IsPlaying(voice));
    made.Advance(0.1f);
    EXPECT_FALSE(device->IsPlaying(voice));

    device->SetPitch(voice, 2);
    device->Play(voice);
    made.Advance(0.2f);
    EXPECT_TRUE(device->IsPlaying(voice));
    made.Advance(0.1f);
    EXPECT_FALSE(device->IsPlaying(voice));

    // Halfway through, a change to half speed leaves the other half twice as long.
    device->SetPitch(voice, 1);
    device->Play(voice);
    made.Advance(0.25f);
    device->SetPitch(voice, 0.5f);
    made.Advance(0.45f);
    EXPECT_TRUE(device->IsPlaying(voice));
    made.Advance(0.1f);
    EXPECT_FALSE(device->IsPlaying(voice));
}

TEST_P(SoundDeviceTiming, LoopingStopAndAClipChangeEndTheSound) {
    device->SetLoop(voice, true);
    device->Play(voice);
    made.Advance(1.6f);
    EXPECT_TRUE(device->IsPlaying(voice));
    device->SetLoop(voice, false);  // plays the round it is in to its end
    made.Advance(0.05f);
    EXPECT_TRUE(device->IsPlaying(voice));
    made.Advance(0.5f);
    EXPECT_FALSE(device->IsPlaying(voice));

    device->Play(voice);
    device->Stop(voice);
    EXPECT_FALSE(device->IsPlaying(voice));

    device->Play(voice);
    device->SetClip(voice, Tone(0.5f));
    EXPECT_FALSE(device->IsPlaying(voice));
    device->SetClip(voice, nullptr);
    device->Play(voice);
    EXPECT_FALSE(device->IsPlaying(voice));
}

TEST_P(SoundDeviceTiming, PauseAllHoldsEverySoundWhereItIs) {
    device->Play(voice);
    made.Advance(0.25f);
    device->PauseAll();
    made.Advance(2);
    EXPECT_TRUE(device->IsPlaying(voice));  // held, with a quarter of a second still to play
    auto other = device->CreateVoice();
    device->SetClip(other, Tone(0.1f));
    device->Play(other);  // started while paused: held at its start
    made.Advance(1);
    EXPECT_TRUE(device->IsPlaying(other));

    device->ResumeAll();
    made.Advance(0.2f);
    EXPECT_TRUE(device->IsPlaying(voice));
    EXPECT_FALSE(device->IsPlaying(other));
    made.Advance(0.1f);
    EXPECT_FALSE(device->IsPlaying(voice));
}

TEST_P(SoundDeviceTiming, OneShotsDoNotCountAsPlayingAndListenerVolumeIsKept) {
    device->PlayOneShot(voice, Tone(1), 0.5f);
    EXPECT_FALSE(device->IsPlaying(voice));
    made.Advance(1.1f);

    EXPECT_FLOAT_EQ(device->ListenerVolume(), 1);
    device->SetListenerVolume(0.25f);
    EXPECT_FLOAT_EQ(device->ListenerVolume(), 0.25f);
    device->SetListenerVolume(-1);
    EXPECT_FLOAT_EQ(device->ListenerVolume(), 0);
}

TEST_P(SoundDeviceTiming, ADestroyedVoiceIsReportedAndLeavesItsSlotsNextOwnerAlone) {
    LogRecorder log;
    device->Play(voice);
    device->DestroyVoice(voice);
    auto next = device->CreateVoice();  // takes the freed slot
    device->SetClip(next, Tone(0.5f));
    device->Play(next);

    EXPECT_FALSE(device->IsPlaying(voice));
    device->Stop(voice);
    device->SetVolume(voice, 0);
    device->DestroyVoice(voice);
    device->SetClip(SoundVoice{}, Tone(0.5f));
    EXPECT_EQ(log.Count(LogLevel::Error), 5);
    EXPECT_TRUE(device->IsPlaying(next));
}

// The OpenAL device heard: its real mix, rendered into memory.
class OpenALMix : public ::testing::Test {
  protected:
    void SetUp() override {
        made = Make(true);
        ASSERT_NE(dynamic_cast<OpenALSoundDevice*>(made.device.get()), nullptr);
        device = made.device.get();
        device->SetListener({0, 0, 0}, {0, 0, -1}, {0, 1, 0});
        voice = device->CreateVoice();
        device->SetClip(voice, Tone(2));
    }

    struct Level {
        double left = 0, right = 0;
        double Both() const { return std::hypot(left, right); }
    };
    // RMS of each side over the next stretch of the mix.
    Level Listen(float seconds = 0.2f) {
        auto mix = made.loopback->Render(static_cast<int>(seconds * kRate));
        Level level;
        for (std::size_t i = 0; i + 1 < mix.size(); i += 2) {
            level.left += double(mix[i]) * mix[i];
            level.right += double(mix[i + 1]) * mix[i + 1];
        }
        double frames = std::max<double>(1, mix.size() / 2);
        level.left = std::sqrt(level.left / frames);
        level.right = std::sqrt(level.right / frames);
        return level;
    }
    Level PlayedAt(const glm::vec3& position, bool positional = true) {
        device->Stop(voice);
        device->SetPositional(voice, positional);
        device->SetPosition(voice, position);
        device->Play(voice);
        Listen(0.05f);  // past the start, where panning and gain settle
        return Listen();
    }

    DeviceUnderTest made;
    SoundDevice* device = nullptr;
    SoundVoice voice;
};

TEST_F(OpenALMix, APlayedClipIsInTheMixUntilStopped) {
    EXPECT_LT(Listen().Both(), kQuiet);
    device->Play(voice);
    EXPECT_GT(Listen().Both(), 1000);
    device->Stop(voice);
    Listen(0.02f);
    EXPECT_LT(Listen().Both(), kQuiet);
}

TEST_F(OpenALMix, APositionalSoundSitsOnTheSideItWasPlayedFrom) {
    Level left = PlayedAt({-3, 0, 0}), right = PlayedAt({3, 0, 0});
    EXPECT_GT(left.left, 2 * left.right);
    EXPECT_GT(right.right, 2 * right.left);

    // Turned around, the listener has the same sound on the other ear.
    device->SetListener({0, 0, 0}, {0, 0, 1}, {0, 1, 0});
    Level turned = PlayedAt({-3, 0, 0});
    EXPECT_GT(turned.right, 2 * turned.left);

    // A flat sound is the same on both sides and at full level, wherever it is said to be.
    Level flat = PlayedAt({-25, 0, 0}, false);
    EXPECT_NEAR(flat.left, flat.right, 0.05 * flat.left);
    EXPECT_GT(flat.Both(), left.Both());
}

TEST_F(OpenALMix, DistanceMakesASoundQuieterDownToTheFarthestDistance) {
    double near = PlayedAt({0, 0, -3}).Both(), far = PlayedAt({0, 0, -12}).Both();
    EXPECT_NEAR(near / far, 4, 0.6);  // inversely with distance
    double farthest = PlayedAt({0, 0, -30}).Both(), beyond = PlayedAt({0, 0, -60}).Both();
    EXPECT_GT(farthest, 0);
    EXPECT_NEAR(beyond / farthest, 1, 0.05);  // no quieter past 30 m
    double close = PlayedAt({0, 0, -0.5f}).Both(), reference = PlayedAt({0, 0, -1.5f}).Both();
    EXPECT_NEAR(close / reference, 1, 0.05);  // full level within the reference distance
}

TEST_F(OpenALMix, OneShotsPlayOverTheClipWithTheirOwnVolumeAndStopWithTheVoice) {
    double alone = PlayedAt({0, 0, -1}).Both();
    device->PlayOneShot(voice, Tone(2, 660), 1);
    double both = Listen().Both();
    EXPECT_NEAR(both / alone, std::sqrt(2.0), 0.15);  // two tones of one level

    device->Stop(voice);
    Listen(0.02f);
    EXPECT_LT(Listen().Both(), kQuiet);

    device->SetClip(voice, nullptr);
    device->PlayOneShot(voice, Tone(2, 660), 0.5f);
    Listen(0.05f);
    EXPECT_NEAR(Listen().Both() / alone, 0.5, 0.05);
    device->SetVolume(voice, 0.5f);  // the voice's volume reaches its one-shots too
    Listen(0.05f);
    EXPECT_NEAR(Listen().Both() / alone, 0.25, 0.04);
}

TEST_F(OpenALMix, ListenerVolumeAndPauseSilenceTheMix) {
    device->Play(voice);
    double full = Listen().Both();
    device->SetListenerVolume(0);
    Listen(0.05f);
    EXPECT_LT(Listen().Both(), kQuiet);
    device->SetListenerVolume(1);
    Listen(0.05f);
    EXPECT_NEAR(Listen().Both() / full, 1, 0.05);

    device->PauseAll();
    Listen(0.02f);
    EXPECT_LT(Listen().Both(), kQuiet);
    device->ResumeAll();
    EXPECT_GT(Listen().Both(), 0.9 * full);
}

TEST(OpenALSoundDevice, WithNoOutputItWarnsOnceAndPlaysSilently) {
    LogRecorder log;
    auto device = OpenALSoundDevice::Create([] { return OpenALSoundDevice::Output{}; });
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    auto voice = device->CreateVoice();
    device->SetClip(voice, Tone(1));
    device->Play(voice);
    device->Update(0.9f);
    EXPECT_TRUE(device->IsPlaying(voice));
    device->Update(0.2f);
    EXPECT_FALSE(device->IsPlaying(voice));
    EXPECT_EQ(log.lines.size(), 1u);
}
