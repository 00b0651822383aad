/*
 * Loads sound recipes from the source asset folder through SoundClip::Load and measures the
 * samples that come out. One test holds a table of clip names against bounds on length and
 * loudness; the other compares the step from a loop's last sample to its first with the steps
 * inside it. A clip that fails to load ends its test at once, since what follows reads through the
 * pointer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/audio/SoundClip.h"

using namespace engine;

namespace {
// The folder comes from a macro that must be defined when this is compiled. Names go without their
// extension: "knock" becomes sounds/knock.json.
std::filesystem::path SoundFile(const std::string& name) {
    return std::filesystem::path(TOCADISCOS_SOURCE_ASSETS) / "sounds" / (name + ".json");
}
}  // namespace

// Every clip the game plays, with the length it is meant to have: all of them synthesize, without
// clipping and not silent.
TEST(ShippedSounds, EveryClipLoadsAndSoundsForAboutItsLength) {
    struct Case {
        const char* name;
        float shortest, longest;  // seconds
    } cases[] = {
        {"scream", 1.2f, 1.8f},
        {"footstep1", 0.08f, 0.4f},
        {"footstep2", 0.08f, 0.4f},
        {"footstep3", 0.08f, 0.4f},
        {"footstep4", 0.08f, 0.4f},
        {"pickup_cd", 0.2f, 1.5f},
        {"pickup_key", 0.2f, 1.5f},
        {"pickup_crowbar", 0.2f, 1.5f},
        {"door_open", 0.8f, 2.5f},
        {"door_locked", 0.2f, 1.2f},
        {"record_song", 25, 40},
        {"box_break", 0.3f, 1.5f},
        {"bottle_burst", 0.3f, 1.5f},
        {"creak1", 0.5f, 3},
        {"creak2", 0.5f, 3},
        {"knock", 0.4f, 2.5f},
        {"whisper", 1, 4},
        {"game_over", 3.5f, 4.5f},
        {"fall", 0.8f, 2.5f},
        {"menu_hover", 0.01f, 0.1f},
        {"menu_slider", 0.005f, 0.06f},
        {"swoosh", 0.15f, 0.8f},
        {"menu_ambience", 25, 30},
        {"room_tone", 7.9f, 8.1f},
    };
    for (const auto& c : cases) {
        std::string error;
        auto clip = SoundClip::Load(SoundFile(c.name), error);
        ASSERT_NE(clip, nullptr) << error;
        EXPECT_EQ(clip->Channels(), 1) << c.name;
        EXPECT_GE(clip->Length(), c.shortest) << c.name;
        EXPECT_LE(clip->Length(), c.longest) << c.name;
        const auto& samples = clip->Samples();
        // Rounded, not cut: a float length times the rate can land just under a whole number,
        // which would lose a sample.
        EXPECT_EQ(samples.size(), static_cast<std::size_t>(std::lround(clip->Length() * clip->SampleRate())))
            << c.name;
        int loudest = 0;
        // Widened to int first, because the magnitude of -32768 does not fit in 16 bits.
        for (auto s : samples) loudest = std::max(loudest, std::abs(int(s)));
        EXPECT_GT(loudest, 3000) << c.name;
        EXPECT_LT(loudest, 32000) << c.name;
    }
}

// The loops the menu and the levels play without end join without a click: the step across the join
// is no bigger than the steps inside the sound.
TEST(ShippedSounds, LoopsJoinWithoutAClick) {
    for (const char* name : {"menu_ambience", "room_tone"}) {
        std::string error;
        auto clip = SoundClip::Load(SoundFile(name), error);
        ASSERT_NE(clip, nullptr) << error;
        const auto& samples = clip->Samples();
        ASSERT_GT(samples.size(), 2u);
        int largestStep = 0;
        for (std::size_t i = 1; i < samples.size(); ++i)
            largestStep = std::max(largestStep, std::abs(int(samples[i]) - int(samples[i - 1])));
        // With a largest inner step of 400, the join may jump by at most 100.
        int join = std::abs(int(samples.front()) - int(samples.back()));
        EXPECT_LE(join, largestStep / 4) << name << ": the join jumps by " << join;
    }
}
