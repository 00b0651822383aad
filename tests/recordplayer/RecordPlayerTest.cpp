// The record player's turntable: idle, starting, playing and winding down, with the shipped model.
#include <gtest/gtest.h>

#include "Mis Scripts/items/ObjectivesLevel.h"
#include "recordplayer/RecordPlayer.h"

using RecordPlayerTest = ObjectivesLevel;

// The arm covers 30 degrees in one second, and the record already sounds while the arm is still
// moving.
TEST_F(RecordPlayerTest, TheArmSwingsOnInOneSecondWhileTheDiscSpeedsUpAndTheRecordPlays) {
    engine::SceneObject* model = Spawn("record_player", {10, 0, 10});
    auto* record = model->GetComponent<RecordPlayer>();
    Frames(2);
    EXPECT_EQ(record->mode, RecordPlayer::kIdle);
    EXPECT_FALSE(record->IsPlaying());
    record->recordPlayerActive = true;
    RunFor(0.5f);
    EXPECT_EQ(record->mode, RecordPlayer::kStarting);
    // Half a second at 30 degrees a second. The slack of 0.6 degrees equals 0.02 seconds of
    // travel.
    EXPECT_NEAR(record->armAngle, 15, 0.6f);
    EXPECT_TRUE(record->IsPlaying());
    RunFor(0.6f);
    EXPECT_EQ(record->mode, RecordPlayer::kPlaying);
    // Exact, because at 1.1 seconds the swing is over and the arm must stop at its end value
    // without overshooting.
    EXPECT_EQ(record->armAngle, 30);
    EXPECT_NEAR(record->discSpeed, 80, 1.5f);
    float speed = record->discSpeed, angle = record->discAngle;
    RunFor(1);
    EXPECT_EQ(record->discSpeed, speed);
    // The speed is in degrees per second, so one second adds about 80; two degrees of slack are
    // 0.025 seconds of turning.
    EXPECT_NEAR(record->discAngle, angle + speed, 2);
    EXPECT_NEAR(model->FindChild("arm")->LocalEulerAngles().y, 30, 1e-3f);
}

TEST_F(RecordPlayerTest, SwitchedOffItWindsDownToRestAndStopsTheRecord) {
    auto* record = Spawn("record_player", {10, 0, 10})->GetComponent<RecordPlayer>();
    record->recordPlayerActive = true;
    RunFor(1.5f);
    record->recordPlayerActive = false;
    // Short enough to catch the player between playing and idle.
    RunFor(0.1f);
    EXPECT_EQ(record->mode, RecordPlayer::kStopping);
    RunFor(1.2f);
    EXPECT_EQ(record->mode, RecordPlayer::kIdle);
    // Arm and disc must land exactly on zero, not just close to it.
    EXPECT_EQ(record->armAngle, 0);
    EXPECT_EQ(record->discSpeed, 0);
    EXPECT_FALSE(record->IsPlaying());
}

TEST_F(RecordPlayerTest, ARecordPlayerWithoutItsPartsStillPlaysAndNamesWhatIsMissing) {
    auto* bare = world.CreateObject("Bare");
    auto* record = bare->AddComponent<RecordPlayer>();
    record->recordPlayerActive = true;
    RunFor(1.2f);
    // The arm angle is kept in the component, so it reaches 30 with no arm to turn.
    EXPECT_EQ(record->armAngle, 30);
    EXPECT_TRUE(Logged("[error] RecordPlayer /Bare has no child \"teller\"."));
    EXPECT_TRUE(Logged("[error] RecordPlayer /Bare has no child \"arm\"."));
}
