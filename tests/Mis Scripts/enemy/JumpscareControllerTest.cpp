/*
 * Walks the player into a trigger volume and checks what the scare shows, plays and logs. The
 * fixture wires the figure and the sound to the controller but runs no step afterwards, so a test
 * can still change the options before calling Start. Enter and Leave then move the player and step
 * the world, so that the change of overlap is noticed.
 */
#include "enemy/JumpscareController.h"

#include "engine/anim/AnimationController.h"
#include "engine/audio/SoundClip.h"
#include "engine/physics/RigidBody.h"
#include "player/PlayerLevel.h"

using namespace engine;

namespace {

constexpr const char* kHideLine = "[info]  Llame a desactivar el Objetoto Jumpsacre";

// A scare volume ahead of the player, with a figure to show and a sting to play.
struct Jumpscare : PlayerLevel {
    Jumpscare() {
        Land();
        // Built apart, so that its controller knows its trigger when it comes to life.
        auto built = std::make_unique<SceneObject>("Figure");
        built->AddComponent<AnimationController>()->triggers = {"JumpscareActivate"};
        figure = world.Attach(std::move(built));
        volume = Box("Volume", {0, 1, 6}, {3, 3, 3}, glm::vec3(0), true);
        volume->AddComponent<SoundEmitter>();
        scare = volume->AddComponent<JumpscareController>();
        scare->jumpscareObject = figure;
        scare->jumpscareSound = SoundClip::FromSamples("sting", 8000, std::vector<std::int16_t>(800, 1000));
    }
    void Start() { Steps(1); }
    void Enter() {
        player->SetPosition({0, 1.05f, 6});
        Steps(2);
    }
    void Leave() {
        player->SetPosition({0, 1.05f, 0});
        Steps(2);
    }
    SceneObject* figure = nullptr;
    SceneObject* volume = nullptr;
    JumpscareController* scare = nullptr;
};

TEST_F(Jumpscare, FiresOnTheFirstEntryOnly) {
    scare->useAnimation = true;
    Start();
    EXPECT_FALSE(figure->ActiveSelf());
    Enter();
    EXPECT_TRUE(figure->ActiveSelf());
    EXPECT_EQ(oneShots, std::vector<std::string>{"sting"});
    EXPECT_TRUE(figure->GetComponent<AnimationController>()->IsTriggerSet("JumpscareActivate"));
    // Switched off by hand, so that a second firing would be seen as the figure coming back.
    figure->SetActive(false);
    Leave();
    Enter();
    EXPECT_FALSE(figure->ActiveSelf());
    EXPECT_EQ(oneShots.size(), 1u);
}

TEST_F(Jumpscare, AnythingButThePlayerIsIgnored) {
    Start();
    SceneObject* ball = world.CreateObject("Ball");
    ball->SetPosition({0, 1, 6});
    ball->AddComponent<SphereCollider>();
    ball->AddComponent<RigidBody>();
    // The ball begins inside the volume, so these steps are enough for its entry to be noticed.
    Steps(3);
    EXPECT_FALSE(figure->ActiveSelf());
    EXPECT_TRUE(oneShots.empty());
}

TEST_F(Jumpscare, HiddenAgainOnTheNextFrameAfterANoughtDelay) {
    scare->desactivarObjetoLuego = true;
    Start();
    player->SetPosition({0, 1.05f, 6});
    while (!figure->ActiveSelf()) Steps(1);
    // Stepping singly stops at the very step that shows the figure. The hide line is already
    // logged there, while the figure itself goes one step later.
    EXPECT_EQ(Count(kHideLine), 1);
    Steps(1);
    EXPECT_FALSE(figure->ActiveSelf());
}

TEST_F(Jumpscare, WithoutShowingTheObjectTheSoundStillPlays) {
    scare->activateObject = false;
    Start();
    Enter();
    // The figure was hidden at the start and stays so; the option holds back the object, not the
    // sound.
    EXPECT_FALSE(figure->ActiveSelf());
    EXPECT_EQ(oneShots.size(), 1u);
}

TEST_F(Jumpscare, WithoutAnObjectItWarnsAndNeverFires) {
    // Cleared before Start, because the warning is expected from the controller's first step.
    scare->jumpscareObject.Reset();
    Start();
    EXPECT_EQ(Count("[warning] Jumpscare object is not assigned."), 1);
    Enter();
    // The entry is ignored as a whole: without an object the sound does not play either.
    EXPECT_TRUE(oneShots.empty());
}

}  // namespace
