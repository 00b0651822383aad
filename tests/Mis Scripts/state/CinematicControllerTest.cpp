// The ending after a win: the loudspeakers fall, the particles play, and the song holds the return
// to the menu, which always asks for a 0.5 s fade and an ad.
#include <gtest/gtest.h>

#include "Mis Scripts/items/ObjectivesLevel.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleEmitter.h"
#include "recordplayer/RecordPlayer.h"
#include "state/CinematicController.h"
#include "state/SwitchOffWhenEnabled.h"

// Each test prepares the ending while its object is still inactive and then switches it on, which
// starts the sequence. Waits are counted from that moment.
class CinematicControllerTest : public ObjectivesLevel {
  protected:
    // Without parts the speakers and the particle system stay unassigned, which is the case the
    // warnings are for. The caller must set the object active afterwards; nothing runs before
    // that.
    CinematicController* Ending(bool withParts) {
        auto* ending = world.FindPath("/Ending");
        auto* cinematic = ending->AddComponent<CinematicController>();
        if (withParts) {
            cinematic->speaker1 = Spawn("speaker", {8, 3, 8});
            cinematic->speaker2 = Spawn("speaker", {9, 3, 8});
            // A child of the ending, so it becomes active together with it.
            auto* sparks = world.CreateObject("Sparks", ending);
            cinematic->particleSystem = sparks->AddComponent<engine::ParticleEmitter>();
            cinematic->particleSystem->loop = false;
        }
        return cinematic;
    }
    // The transition controller takes a request in the frame it is made, keeping what it was asked for.
    bool Requested() const { return transition->m_scene == "Menu"; }
};

TEST_F(CinematicControllerTest, WithoutASongTheMenuIsAskedForExactlyAfterTheMinimumTime) {
    CinematicController* cinematic = Ending(true);
    world.FindPath("/Ending")->SetActive(true);
    // The checks close in on each step: the speakers are let go by 2.05 s while the particles
    // still wait, the particles play by 3.05 s, and the menu is asked for between 4.95 s and 5.05
    // s.
    RunFor(2.05f);
    EXPECT_FALSE(cinematic->speaker1->GetComponent<engine::RigidBody>()->isKinematic);
    EXPECT_FALSE(cinematic->speaker2->GetComponent<engine::RigidBody>()->isKinematic);
    EXPECT_FALSE(cinematic->particleSystem->IsPlaying());
    RunFor(1);
    EXPECT_TRUE(cinematic->particleSystem->IsPlaying());
    RunFor(1.9f);
    EXPECT_FALSE(Requested());
    RunFor(0.1f);
    EXPECT_TRUE(Requested());
    EXPECT_EQ(transition->m_scene, "Menu");
    EXPECT_EQ(transition->customFadeOutDuration, 0.5f);
    EXPECT_TRUE(transition->showAd);
}

TEST_F(CinematicControllerTest, ASongStillPlayingHoldsTheReturnUntilItStops) {
    // Placed well away from the player's rays and started by hand, so the song plays without a
    // win.
    auto* record = Spawn("record_player", {10, 0, 10})->GetComponent<RecordPlayer>();
    record->recordPlayerActive = true;
    Frames(2);
    ASSERT_TRUE(record->IsPlaying());
    float song = record->recordAudioClip->Length();
    // The song must outlast the five-second minimum, or the test could not tell which of the two
    // holds the return back.
    ASSERT_GT(song, 6);
    Ending(true);
    world.FindPath("/Ending")->SetActive(true);
    // The song is still playing at this point. The next 0.4 s ends 0.1 s past its full length.
    RunFor(song - 0.3f);
    EXPECT_FALSE(Requested());
    RunFor(0.4f);
    EXPECT_TRUE(Requested());
}

TEST_F(CinematicControllerTest, MissingPartsAreWarnedAboutAndTheEndingGoesOn) {
    Ending(false);
    world.FindPath("/Ending")->SetActive(true);
    // Missing parts do not shorten the sequence: the request still comes after the same five
    // seconds.
    RunFor(5.1f);
    EXPECT_TRUE(Logged("[warning] Speaker1 has no Rigidbody or is not assigned."));
    EXPECT_TRUE(Logged("[warning] Speaker2 has no Rigidbody or is not assigned."));
    EXPECT_TRUE(Logged("[warning] Particle system is not assigned."));
    EXPECT_TRUE(Requested());
}

TEST_F(CinematicControllerTest, SwitchedOffAndOnItStartsAllOverAgain) {
    Ending(false);
    auto* ending = world.FindPath("/Ending");
    ending->SetActive(true);
    RunFor(4);
    ending->SetActive(false);
    ending->SetActive(true);
    // Eight seconds have passed in all, but only four since the second start. Had the first run
    // gone on, the menu would have been asked for after one of these; 1.1 s more completes the new
    // five.
    RunFor(4);
    EXPECT_FALSE(Requested());
    RunFor(1.1f);
    EXPECT_TRUE(Requested());
    // One warning from each run, as both got past the two-second step.
    EXPECT_EQ(Count("[warning] Speaker1 has no Rigidbody or is not assigned."), 2);
}

TEST_F(CinematicControllerTest, TheEndingTakesTheHudAwayEachTimeItIsSwitchedOn) {
    auto* ending = world.FindPath("/Ending");
    auto* hiding = ending->AddComponent<SwitchOffWhenEnabled>();
    hiding->objects.emplace_back(world.FindPath("/HUD"));
    ending->SetActive(true);
    // No frame is run between the switch and this check, so the hiding has to happen during
    // SetActive itself.
    EXPECT_FALSE(world.FindPath("/HUD")->ActiveSelf());
    ending->SetActive(false);
    // Brought back by hand, so the last check passes only if the second switch hides it again.
    world.FindPath("/HUD")->SetActive(true);
    ending->SetActive(true);
    EXPECT_FALSE(world.FindPath("/HUD")->ActiveSelf());
}
