/*
 * Runs the physics components inside a real World and checks what comes back through object
 * positions, component callbacks and the static Physics casts. The fixture holds a World with a
 * PhysicsSystem bound to it, builds objects through Box and advances them with Steps, one world
 * frame per fixed step. Poses set on scene objects are looked for by casts after a further step,
 * so the tests step between a move and a cast. CharacterBody is the exception: its Move changes
 * the object's position at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/physics/CharacterBody.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

// Logs each volume callback as text in the order it arrives, so one vector comparison checks kind,
// partner, order and count together. An empty Ref is written as "(gone)" instead of being
// followed.
class VolumeWatcher : public Component {
    ENGINE_COMPONENT(VolumeWatcher)
  public:
    std::vector<std::string> seen;
    void OnVolumeEntered(const Ref<Collider>& other) override {
        seen.push_back("entered " + (other ? other->Owner().Name() : std::string("(gone)")));
    }
    void OnVolumeLeft(const Ref<Collider>& other) override {
        seen.push_back("left " + (other ? other->Owner().Name() : std::string("(gone)")));
    }
};
ENGINE_REGISTER_COMPONENT(VolumeWatcher)

struct PhysicsScene : ::testing::Test {
    // Time is static and outlives a test, while gtest makes a new fixture with its own World for
    // each one.
    void SetUp() override { Time::Reset(); }
    World world;
    // Declared after world, so it is built on a live World and destroyed before it.
    PhysicsSystem physics{world};
    SceneObject* Box(const char* name, glm::vec3 at, glm::vec3 size, bool trigger = false) {
        SceneObject* o = world.CreateObject(name);
        o->SetPosition(at);
        auto* box = o->AddComponent<BoxCollider>();
        // Full edge lengths, not halves: the floor of height 1 centred at y -0.5 has its top at y
        // 0.
        box->size = size;
        box->isTrigger = trigger;
        box->Rebuild();  // it came to life with the default size
        return o;
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Frame(Time::kFixedStep);
    }
};

TEST_F(PhysicsScene, VolumeEventsReachBothObjectsAndAFallingBodyMovesItsObject) {
    Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    SceneObject* volume = Box("Volume", {0, 2, 0}, {2, 1, 2}, true);
    auto* watcher = volume->AddComponent<VolumeWatcher>();
    SceneObject* ball = world.CreateObject("Ball");
    ball->SetPosition({0, 4, 0});
    auto* sphere = ball->AddComponent<SphereCollider>();
    sphere->radius = 0.25f;
    sphere->Rebuild();
    ball->AddComponent<RigidBody>();
    auto* ballWatcher = ball->AddComponent<VolumeWatcher>();
    // The volume spans y 1.5 to 2.5 and the ball of radius 0.25 starts at 4, so it touches the
    // volume, clears it and then comes to rest with its centre at 0.25.
    Steps(100);
    EXPECT_NEAR(ball->Position().y, 0.25f, 0.05f);  // fell through the volume and rests on the floor
    EXPECT_EQ(watcher->seen, (std::vector<std::string>{"entered Ball", "left Ball"}));
    EXPECT_EQ(ballWatcher->seen, (std::vector<std::string>{"entered Volume", "left Volume"}));
}

TEST_F(PhysicsScene, CastsNameTheColliderAndItsObject) {
    SceneObject* wall = Box("Wall", {0, 1, 5}, {4, 2, 0.2f});
    Steps(1);
    PhysicsHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, &hit, 10));
    EXPECT_EQ(&hit.collider->Owner(), wall);
    // The near face is half the wall's depth before its centre: 5 - 0.1 = 4.9.
    EXPECT_NEAR(hit.distance, 4.9f, 1e-3);
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, &hit, 10, ~(1u << 0)));  // the wall is on layer 0
    wall->SetPosition({0, 1, 8});  // moved objects are found where they are after the next step
    Steps(1);
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, &hit, 10));
    EXPECT_NEAR(hit.distance, 7.9f, 1e-3);
}

// Still colliders are visited only when told of a move, so every way a pose changes must reach them.
TEST_F(PhysicsScene, StillCollidersFollowMovesOfTheirObjectsAndOfObjectsAbove) {
    SceneObject* frame = world.CreateObject("Frame");
    SceneObject* wall = Box("Wall", {0, 1, 5}, {4, 2, 0.2f});
    wall->SetParent(frame);
    // Steps first so that a pose set just before the call reaches physics. A failed ASSERT leaves
    // the lambda, not the test around it.
    auto wallAt = [&](float distance) {
        Steps(1);
        PhysicsHit hit;
        ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, &hit, 20));
        EXPECT_EQ(&hit.collider->Owner(), wall);
        EXPECT_NEAR(hit.distance, distance, 1e-3);
    };
    wallAt(4.9f);
    frame->SetPosition({0, 0, 2});  // the parent moves: the wall with it
    wallAt(6.9f);
    frame->SetPosition({0, 0, 3});  // twice between steps, nothing reading the pose in between
    frame->SetPosition({0, 0, 4});
    // The last position counts: 5 + 4 - 0.1 = 8.9, where 7.9 would mean the second move was lost.
    wallAt(8.9f);
    auto* box = wall->GetComponent<BoxCollider>();
    box->SetEnabled(false);
    // A world position, though the parent stands at z 4: the face is then expected at 6 - 0.1 =
    // 5.9, not 9.9.
    wall->SetPosition({0, 1, 6});  // moved while switched off, then a trigger flip makes it anew
    box->SetEnabled(true);
    wallAt(5.9f);
    box->isTrigger = true;
    box->Rebuild();
    box->isTrigger = false;
    box->Rebuild();
    wall->SetPosition({0, 1, 7});
    wallAt(6.9f);
}

TEST_F(PhysicsScene, CharacterBodyWalksSixUnitsInASecondAndKeepsWhereItIsPut) {
    Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
    SceneObject* player = world.CreateObject("Player");
    player->SetPosition({0, 1.01f, 0});
    auto* body = player->AddComponent<CharacterBody>();
    Steps(1);
    for (int i = 0; i < 50; ++i) {
        // Each step walks 0.12 along z, 50 of them making 6, and presses down by 0.008 to keep the
        // body on the floor.
        body->Move(glm::vec3(0, -20 * 0.02f * 0.02f, 6 * 0.02f));
        world.Frame(Time::kFixedStep);
    }
    EXPECT_NEAR(player->Position().z, 6.0f, 0.1f);
    EXPECT_TRUE(body->IsGrounded());
    player->SetPosition({5, 1.01f, 5});
    // No frame runs between SetPosition and this Move, so the move itself must start from the new
    // place. Starting from the old one would leave z near 6 instead of 5.
    body->Move(glm::vec3(0, -0.01f, 0));
    EXPECT_NEAR(player->Position().x, 5.0f, 1e-3);
    EXPECT_NEAR(player->Position().z, 5.0f, 1e-3);
}

}  // namespace
