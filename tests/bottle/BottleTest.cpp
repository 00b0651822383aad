// The bursting bottle with the shipped templates: the countdown from being switched on, the shards'
// speeds and the broken bottle's lifetime.
#include <gtest/gtest.h>

#include "Mis Scripts/items/ObjectivesLevel.h"
#include "bottle/BrokenBottle.h"
#include "engine/physics/RigidBody.h"

using BottleTest = ObjectivesLevel;

TEST_F(BottleTest, ABottleBurstsTwoSecondsAfterItIsSwitchedOnAndItsShardsGoAMinuteLater) {
    engine::SceneObject* bottle = Spawn("bottle", {5, 0, 5});
    // 1.9 s is just short of the two seconds and 1.9 + 0.15 = 2.05 s just past them, so the burst
    // has to fall between the two checks.
    RunFor(1.9f);
    EXPECT_FALSE(world.FindPath("/BrokenBottle"));
    RunFor(0.15f);
    engine::Ref<engine::SceneObject> broken(world.FindPath("/BrokenBottle"));
    ASSERT_TRUE(broken);
    EXPECT_FALSE(bottle->ActiveSelf());
    EXPECT_EQ(broken->Position(), glm::vec3(5, 0, 5));
    // The broken bottle is at most 0.15 s old here, so it is under 59.95 s old after this run and
    // over 60 s after the next.
    RunFor(59.8f);
    EXPECT_TRUE(broken);
    RunFor(0.3f);
    EXPECT_FALSE(broken);
}

TEST_F(BottleTest, ShardsFlyOffNeverTowardNegativeAxesAndNoFasterThanTheMultiplier) {
    engine::SceneObject* broken = Spawn("bottle_broken", {5, 1, 5});
    auto* shards = broken->GetComponent<BrokenBottle>();
    // Without pieces the loop below would check nothing and still pass.
    ASSERT_GT(shards->pieces.size(), 3u);
    shards->RandomVelocities();
    for (auto& piece : shards->pieces) {
        glm::vec3 v = piece->GetComponent<engine::RigidBody>()->Velocity();
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(v[axis], 0);
            EXPECT_LE(v[axis], 2);
        }
    }
}

TEST_F(BottleTest, SwitchedOffBeforeItsTimeItDoesNotBurstAndSwitchedOnItCountsAfresh) {
    engine::SceneObject* bottle = Spawn("bottle", {5, 0, 5});
    RunFor(1.5f);
    bottle->SetActive(false);
    RunFor(1);
    EXPECT_FALSE(world.FindPath("/BrokenBottle"));
    bottle->SetActive(true);
    // Had the countdown kept its first 1.5 s, the bottle would have burst 0.5 s into this run.
    RunFor(1.9f);
    EXPECT_FALSE(world.FindPath("/BrokenBottle"));
    RunFor(0.15f);
    EXPECT_TRUE(world.FindPath("/BrokenBottle"));
}
