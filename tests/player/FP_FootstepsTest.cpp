/*
 * Walks the player about and counts the footstep sounds, which the level's recording sound device
 * lists by clip name in oneShots. The fixture loads four named clips, lands the body and empties
 * the list, so a test hears only its own steps. Counting goes by physics steps, not real time.
 */
#include <set>

#include "player/PlayerLevel.h"

using namespace engine;

namespace {

struct Footsteps : PlayerLevel {
    Footsteps() {
        for (const char* name : {"footstep1", "footstep2", "footstep3", "footstep4"})
            footsteps->footstepClips.push_back(
                SoundClip::FromSamples(name, 1000, std::vector<std::int16_t>(100, 0)));
        Land();
        Steps(10);
        oneShots.clear();
    }
    int StepsHeardWhileWalking(float seconds) {
        oneShots.clear();
        Steps(static_cast<int>(seconds / kStep));
        return static_cast<int>(oneShots.size());
    }
};

TEST_F(Footsteps, OneStepEveryStrideQuickerWhenRunningAndSlowerCrouched) {
    HoldStick({0, kStickReach});
    Steps(5);
    // The count is distance over stride: 8 s at speed 6 is 48 units, and 48 / 1.6 is 30. Running
    // has a longer stride, yet 11 / 2.2 still gives 5 steps a second against 3.75. The margin of 1
    // allows for a stride already begun when listening starts.
    EXPECT_NEAR(StepsHeardWhileWalking(8), 8 * 6 / 1.6f, 1);  // 30
    HoldButton("/Controls/Run");
    Steps(5);
    EXPECT_NEAR(StepsHeardWhileWalking(8), 8 * 11 / 2.2f, 1);  // 40
    LetGoOfButton("/Controls/Run");
    Press("/Controls/Crouch");
    Steps(5);
    EXPECT_NEAR(StepsHeardWhileWalking(8), 8 * 2 / 1.6f, 1);  // 10
}

TEST_F(Footsteps, EachStepIsOneOfTheClipsPickedAtRandom) {
    HoldStick({0, kStickReach});
    StepsHeardWhileWalking(20);
    // 20 s at speed 6 makes 120 units, about 75 steps, enough that missing one of four evenly
    // picked clips is very unlikely.
    ASSERT_GE(oneShots.size(), 70u);
    std::set<std::string> heard(oneShots.begin(), oneShots.end());
    EXPECT_EQ(heard, (std::set<std::string>{"footstep1", "footstep2", "footstep3", "footstep4"}));
}

TEST_F(Footsteps, SilentStandingInTheAirPutSomewhereAndSwitchedOff) {
    EXPECT_EQ(StepsHeardWhileWalking(3), 0) << "standing";

    HoldStick({0, kStickReach});
    player->SetPosition({0, 3, 0});
    Steps(1);
    ASSERT_FALSE(motion->IsGrounded());
    // Sinking 0.008 a step, the body drops just 1.2 in these 150 steps and is still airborne at
    // the end.
    EXPECT_EQ(StepsHeardWhileWalking(3), 0) << "steered in the air";

    Land();
    for (int i = 0; i < 20; ++i) {
        // Each jump of 3 units is longer than a stride, so counting plain changes of position
        // would sound a step every time.
        player->SetPosition(player->Position() + glm::vec3(3, 0, 0));
        Steps(1);
    }
    LetGoOfStick();
    Steps(50);
    // Drops anything heard while the stick was held; only the jumps made with it at rest are
    // judged.
    oneShots.clear();
    for (int i = 0; i < 20; ++i) {
        player->SetPosition(player->Position() + glm::vec3(3, 0, 0));
        Steps(1);
    }
    EXPECT_TRUE(oneShots.empty()) << "put somewhere again and again";

    HoldStick({0, kStickReach});
    footsteps->SetEnabled(false);
    EXPECT_EQ(StepsHeardWhileWalking(3), 0) << "switched off";
    footsteps->SetEnabled(true);
    EXPECT_GT(StepsHeardWhileWalking(3), 0) << "on again";
}

}  // namespace
