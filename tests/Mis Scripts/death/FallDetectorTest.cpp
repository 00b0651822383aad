/*
 * Moves the player into a trigger box below the floor and checks the log line, the death flag on
 * the look component and the request for the game-over scene. The fixture lands the player first,
 * so each test starts from a player standing outside the volume.
 */
#include "death/FallDetector.h"
#include "engine/physics/RigidBody.h"
#include "player/PlayerLevel.h"

using namespace engine;

namespace {

constexpr const char* kFallLine = "[info] El jugador ha caído y está muerto.";

struct FallVolume : PlayerLevel {
    FallVolume() {
        Land();
        volume = Box("FallVolume", {0, -20, 0}, {10, 4, 10}, glm::vec3(0), true);
        volume->AddComponent<FallDetector>();
    }
    void DropPlayerIn() {
        player->SetPosition({0, -20, 0});
        Steps(2);
    }
    SceneObject* volume = nullptr;
};

TEST_F(FallVolume, ThePlayerFallingInIsDeadAndTheFallTakesTheGameOver) {
    DropPlayerIn();
    EXPECT_TRUE(look->estoyMuerto);
    EXPECT_EQ(Count(kFallLine), 1);
    Steps(30);
    EXPECT_TRUE(GameOverRequested());
    EXPECT_EQ(Count(kFallLine), 1);  // staying inside is one entry
}

TEST_F(FallVolume, EveryEntryCounts) {
    for (int entry = 1; entry <= 3; ++entry) {
        DropPlayerIn();
        EXPECT_EQ(Count(kFallLine), entry);
        motion->SetEnabled(true);
        // Back above the floor, the player has left the volume, so the next drop is a new entry
        // and the count rises from 1 to 2 to 3.
        player->SetPosition({0, 1.05f, 0});
        Steps(2);
    }
}

TEST_F(FallVolume, OtherBodiesFallingInAreIgnored) {
    SceneObject* ball = world.CreateObject("Ball");
    ball->SetPosition({2, -17, 2});
    ball->AddComponent<SphereCollider>();
    ball->AddComponent<RigidBody>();
    Steps(60);
    EXPECT_FALSE(Logged(kFallLine));
    EXPECT_FALSE(look->estoyMuerto);
}

}  // namespace
