/*
 * Plays background noises into a device that makes no sound and checks when they start, which clip
 * is used, and where they come from. The device appends a clip name to a list shared with the
 * fixture on each Play, and Listen compares the length of that list before and after a frame to
 * turn growth into a timed entry. The fixture leaves the noise maker's clips and places unset, so
 * each test fills in what it needs before listening.
 */
#include "ambient/RandomBackgroundNoise.h"

#include <map>
#include <set>

#include "Mis Scripts/FlowWorld.h"
#include "engine/audio/SoundClip.h"

using namespace engine;

namespace {

// A silent device that writes down each clip it is told to play from the start.
class PlayRecorder : public NullSoundDevice {
  public:
    explicit PlayRecorder(std::vector<std::string>& played) : played_(played) {}
    void SetClip(SoundVoice voice, std::shared_ptr<const SoundClip> clip) override {
        // Play is given only a voice, so the name is kept per voice here. It has to be read before
        // the move below, which leaves the pointer empty.
        clips_[voice.index] = clip ? clip->Name() : "";
        NullSoundDevice::SetClip(voice, std::move(clip));
    }
    void Play(SoundVoice voice) override {
        played_.push_back(clips_[voice.index]);
        NullSoundDevice::Play(voice);
    }

  private:
    std::vector<std::string>& played_;
    std::map<std::uint32_t, std::string> clips_;
};

// The noise maker with two clips (a 1 s knock and a silent creak of no length) and three places.
struct Noises : FlowWorld {
    Noises() {
        SceneObject* owner = world.CreateObject("Noises");
        owner->AddComponent<SoundEmitter>()->positional = true;
        noise = owner->AddComponent<RandomBackgroundNoise>();
        knock = SoundClip::FromSamples("knock", 8000, std::vector<std::int16_t>(8000, 500));
        for (int i = 0; i < 3; ++i) {
            SceneObject* place = world.CreateObject("Place");
            place->SetPosition({10.0f * i, 1, -5});
            places.push_back(place);
        }
    }
    // Runs the seconds and gives the time of each noise started, with where it came from.
    struct Heard {
        float at;
        std::string clip;
        glm::vec3 from;
    };
    // Steps one frame at a time and notes at most one noise per frame, stamped with the end of
    // that frame. Times count from the start of the call, not from the start of the test.
    std::vector<Heard> Listen(float seconds) {
        std::vector<Heard> heard;
        for (float t = 0; t < seconds; t += kFrame) {
            std::size_t before = played.size();
            Frames(1);
            if (played.size() != before)
                heard.push_back({t + kFrame, played.back(), noise->Owner().Position()});
        }
        return heard;
    }
    // Declared before the audio system because the recorder inside it holds a reference to this
    // list. Members are destroyed in reverse order, so the list also outlives the recorder.
    std::vector<std::string> played;
    AudioSystem recorded{world, std::make_unique<PlayRecorder>(played)};
    RandomBackgroundNoise* noise = nullptr;
    std::shared_ptr<const SoundClip> knock;
    std::vector<SceneObject*> places;
};

TEST_F(Noises, TheFirstComesAfterTenToThirtySecondsAndEachNextFiveToFifteenAfterTheLastEnded) {
    noise->backgroundNoises = {knock};
    for (auto* p : places) noise->soundOrigins.push_back(p);
    auto heard = Listen(300);
    // Even the slowest run gets there: 30 s for the first noise, then nine more at 1 s of clip and
    // 15 s of pause each, which makes 174 s of the 300.
    ASSERT_GE(heard.size(), 10u);
    EXPECT_GE(heard[0].at, 10 - kFrame);
    EXPECT_LE(heard[0].at, 30 + kFrame);
    std::set<float> xs;
    for (std::size_t i = 1; i < heard.size(); ++i) {
        float gap = heard[i].at - heard[i - 1].at - knock->Length();
        EXPECT_GE(gap, 5 - kFrame);
        EXPECT_LE(gap, 15 + kFrame);
        // The places differ in x (0, 10 and 20), so x alone tells them apart.
        xs.insert(heard[i].from.x);
    }
    EXPECT_EQ(xs.size(), 3u) << "every place is heard from";
}

TEST_F(Noises, OneClipAndOnePlaceAlwaysGiveTheSameNoiseFromTheSameSpot) {
    noise->backgroundNoises = {knock};
    noise->soundOrigins = {places[1]};
    for (auto& h : Listen(120)) {
        EXPECT_EQ(h.clip, "knock");
        EXPECT_EQ(h.from, places[1]->Position());
    }
}

TEST_F(Noises, WithoutClipsOrWithoutPlacesNothingIsHeard) {
    noise->soundOrigins = {places[0]};
    EXPECT_TRUE(Listen(60).empty());
    noise->soundOrigins.clear();
    noise->backgroundNoises = {knock};
    EXPECT_TRUE(Listen(60).empty());
    noise->soundOrigins = {places[0]};
    // The window is shorter than the 30 s a first delay may last, so a delay begun afresh here
    // could miss it.
    EXPECT_FALSE(Listen(20).empty()) << "it looks again every frame";
}

TEST_F(Noises, AClipOfNoLengthLeavesOnlyThePause) {
    noise->backgroundNoises = {SoundClip::FromSamples("nothing", 8000, {})};
    noise->soundOrigins = {places[0]};
    // Equal limits take the chance out of the pause, so with a clip of no length two starts lie 2
    // s apart.
    noise->minDelay = noise->maxDelay = 2;
    auto heard = Listen(60);
    ASSERT_GE(heard.size(), 3u);
    EXPECT_NEAR(heard[2].at - heard[1].at, 2, kFrame + 1e-4f);
}

TEST_F(Noises, AnEmptyEntryInTheListIsReportedAndPlaysAsSilence) {
    noise->backgroundNoises = {nullptr};
    noise->soundOrigins = {places[0]};
    noise->minDelay = noise->maxDelay = 1;
    // The first delay takes at most 30 s, which leaves room for several 1 s pauses; a count of one
    // shows that the report is not repeated.
    Listen(40);
    EXPECT_EQ(
        Count("[error] RandomBackgroundNoise on /Noises: backgroundNoises[0] is empty; it plays as silence."),
        1);
    EXPECT_TRUE(played.empty());
}

}  // namespace
