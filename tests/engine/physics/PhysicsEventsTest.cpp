/*
 * Checks the events that PhysicsWorld::Step returns: volumes entered and left, contacts that stay
 * and contacts that end. The tests place colliders, step the world, change something and compare
 * the next events with the pairs expected. Step hands back the events of one step, so StepFor
 * joins several steps where a test looks at a longer stretch. Changes such as a removal or a
 * switch show up in the events of the step that follows them. In the pairs checked here, the
 * collider made first is the event's first.
 */
#include <gtest/gtest.h>

#include "engine/physics/PhysicsTestScene.h"

using namespace physics_test;

namespace {

// A ball that floats along x at a steady speed, for passing through volumes.
ColliderId Drifter(PhysicsWorld& world, glm::vec3 position, uint64_t key, float speed) {
    ColliderId ball = Ball(world, position, key, {.mass = 1, .useGravity = false});
    // Set after Ball has added the rigid body the velocity belongs to. A speed of 0 gives a ball
    // that hangs where it was put.
    world.SetVelocity(ball, {speed, 0, 0});
    return ball;
}

// Appends in step order, so counting one type in the result also tells in how many steps a single
// pair reported it.
std::vector<PhysicsEvent> StepFor(PhysicsWorld& world, int steps) {
    std::vector<PhysicsEvent> all;
    for (int i = 0; i < steps; ++i)
        for (const PhysicsEvent& event : world.Step(kStep)) all.push_back(event);
    return all;
}

TEST(PhysicsEvents, VolumeEnteredOncePerEntryAndLeftOncePerExit) {
    PhysicsWorld world;
    ColliderId volume = Trigger(world, {0, 0, 0}, {1, 1, 1}, 10);
    // The volume covers x -1 to 1 and the ball has radius 0.5, so they overlap while its centre is
    // between -1.5 and 1.5. At 5 units a second it covers 0.1 a step, from -3 to about 3.
    ColliderId ball = Drifter(world, {-3, 0, 0}, 20, 5);

    std::vector<PhysicsEvent> through = StepFor(world, 60);  // 6 units: in and out again
    ASSERT_EQ(through.size(), 2u);
    EXPECT_EQ(through[0].type, PhysicsEventType::VolumeEntered);
    EXPECT_EQ(through[0].first, volume);
    EXPECT_EQ(through[0].second, ball);
    EXPECT_EQ(through[0].firstKey, 10u);
    EXPECT_EQ(through[0].secondKey, 20u);
    EXPECT_EQ(through[1].type, PhysicsEventType::VolumeLeft);
    EXPECT_GT(world.ColliderPose(ball).position.x, 1.5f);  // the volume never held it back

    // From about 3 back to -3. The pair was left before, so this counts as a new entry, not a
    // repeat of the old one.
    world.SetVelocity(ball, {-5, 0, 0});  // and back through once more
    std::vector<PhysicsEvent> back = StepFor(world, 60);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].type, PhysicsEventType::VolumeEntered);
    EXPECT_EQ(back[1].type, PhysicsEventType::VolumeLeft);
}

TEST(PhysicsEvents, KinematicBodyMovedByItsOwnerEntersAVolume) {
    PhysicsWorld world;
    Trigger(world, {0, 0, 0}, {1, 1, 1}, 10);
    ColliderId door = Box(world, {-3, 0, 0}, {0.25f, 0.25f, 0.25f}, 30);
    // Still boxes report nothing with a volume, as the last test here shows. The kinematic body
    // makes the door count as a mover although no force drives it.
    world.AddRigidBody(door, {.kinematic = true});
    std::vector<PhysicsEvent> events;
    for (int i = 0; i <= 30; ++i) {
        // Moves from -3 to 3 in strides of 0.2. The door overlaps while its x is within 1.25 of
        // the centre, from -1.2 at i = 9 to 1.2 at i = 21, so the stride is far too short to jump
        // over the volume.
        world.SetColliderPose(door, {-3 + i * 0.2f, 0, 0}, glm::quat(1, 0, 0, 0));
        for (const PhysicsEvent& event : world.Step(kStep)) events.push_back(event);
    }
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, PhysicsEventType::VolumeEntered);
    EXPECT_EQ(events[0].secondKey, 30u);
    EXPECT_EQ(events[1].type, PhysicsEventType::VolumeLeft);
}

TEST(PhysicsEvents, ContactStaysEveryStepAndLeavesOnceWhenItEnds) {
    PhysicsWorld world;
    ColliderId floor = Floor(world);
    ColliderId crate = Box(world, {0, 0.5f, 0}, {0.5f, 0.5f, 0.5f}, 40);
    world.AddRigidBody(crate, {});
    std::vector<PhysicsEvent> resting = StepFor(world, 25);
    // One event per pair and step, however many points of the crate's flat face touch the floor.
    // The crate starts exactly on the floor, so the first step counts too.
    EXPECT_EQ(Count(resting, PhysicsEventType::ContactStay), 25);
    ASSERT_FALSE(resting.empty());
    const PhysicsEvent& stay = resting.back();
    EXPECT_EQ(stay.first, floor);  // made first
    EXPECT_EQ(stay.second, crate);
    EXPECT_NEAR(stay.normal.y, -1.0f, 1e-3f);  // from the crate towards the floor
    EXPECT_NEAR(stay.point.y, 0.0f, 0.02f);

    // Without gravity the crate hangs at y 3 after the jump, so the end of the contact is the one
    // thing left to report in five steps.
    world.SetUseGravity(crate, false);
    world.SetColliderPose(crate, {0, 3, 0}, glm::quat(1, 0, 0, 0));
    std::vector<PhysicsEvent> lifted = StepFor(world, 5);
    ASSERT_EQ(lifted.size(), 1u);
    EXPECT_EQ(lifted[0].type, PhysicsEventType::ContactLeft);
    EXPECT_EQ(lifted[0].secondKey, 40u);
}

TEST(PhysicsEvents, SleepingContactIsQuietButNotLeft) {
    PhysicsWorld world;
    Floor(world);
    ColliderId crate = Box(world, {0, 0.5f, 0}, {0.5f, 0.5f, 0.5f}, 40);
    world.AddRigidBody(crate, {});
    std::vector<PhysicsEvent> settling = StepFor(world, 200);  // bodies at rest sleep after 2 seconds
    ASSERT_TRUE(world.IsSleeping(crate));
    // Falling asleep must not look like the end of the contact, although the stay events stop.
    EXPECT_EQ(Count(settling, PhysicsEventType::ContactLeft), 0);
    EXPECT_TRUE(StepFor(world, 10).empty());
    // The pair was kept while asleep, so waking resumes the stay events from the next step, one
    // for each of the three.
    world.WakeUp(crate);
    EXPECT_EQ(Count(StepFor(world, 3), PhysicsEventType::ContactStay), 3);
}

TEST(PhysicsEvents, EventsOfAStepComeLeftFirstThenEnteredEachInIdOrder) {
    auto run = [] {
        PhysicsWorld world;
        // Volume A covers x -2 to 2 and B covers 8 to 12. A ball of radius 0.5 at x 5 is clear of
        // both, and the balls are set 2 apart in z so that no contact between them adds events.
        ColliderId volumeA = Trigger(world, {0, 0, 0}, {2, 2, 2}, 1);
        ColliderId volumeB = Trigger(world, {10, 0, 0}, {2, 2, 2}, 2);
        // Made in an order unlike their places: ids, not positions or Bullet's pair order, decide.
        ColliderId inB = Drifter(world, {10, 0, -1}, 3, 0);
        ColliderId inA = Drifter(world, {0, 0, -1}, 4, 0);
        ColliderId alsoInA = Drifter(world, {0, 0, 1}, 5, 0);
        std::vector<PhysicsEvent> first = world.Step(kStep);
        // All three moves fall between two steps, so the second step has to report lefts and
        // entries together.
        world.SetColliderPose(inA, {10, 0, 1}, glm::quat(1, 0, 0, 0));     // from A to B
        world.SetColliderPose(inB, {0, 0, -1}, glm::quat(1, 0, 0, 0));     // from B to A
        world.SetColliderPose(alsoInA, {5, 0, 0}, glm::quat(1, 0, 0, 0));  // out of both
        std::vector<PhysicsEvent> second = world.Step(kStep);
        struct Seen {
            PhysicsEventType type;
            ColliderId first, second;
        };
        std::vector<Seen> seen;
        for (const auto& e : first) seen.push_back({e.type, e.first, e.second});
        for (const auto& e : second) seen.push_back({e.type, e.first, e.second});
        using T = PhysicsEventType;
        // Within one type the order goes by the first id, then by the second. In the first step
        // A's two balls come before B's, although inB was made before them. In the second step all
        // three lefts come before the two entries.
        std::vector<Seen> want = {
            {T::VolumeEntered, volumeA, inA},  {T::VolumeEntered, volumeA, alsoInA},
            {T::VolumeEntered, volumeB, inB},  {T::VolumeLeft, volumeA, inA},
            {T::VolumeLeft, volumeA, alsoInA}, {T::VolumeLeft, volumeB, inB},
            {T::VolumeEntered, volumeA, inB},  {T::VolumeEntered, volumeB, inA},
        };
        EXPECT_EQ(seen.size(), want.size());
        // The size check above does not stop the test, so the loop keeps to the length both lists
        // have.
        for (size_t i = 0; i < std::min(seen.size(), want.size()); ++i) {
            EXPECT_EQ(seen[i].type, want[i].type) << i;
            EXPECT_EQ(seen[i].first, want[i].first) << i;
            EXPECT_EQ(seen[i].second, want[i].second) << i;
        }
    };
    run();
    run();  // a second world gives the same ids and the same events
}

TEST(PhysicsEvents, RemovedOrSwitchedOffColliderLeavesItsPairs) {
    PhysicsWorld world;
    ColliderId volume = Trigger(world, {0, 0, 0}, {1, 1, 1}, 10);
    ColliderId ball = Drifter(world, {0, 0, 0}, 20, 0);
    ASSERT_EQ(Count(world.Step(kStep), PhysicsEventType::VolumeEntered), 1);

    world.SetColliderEnabled(volume, false);
    // Switching off takes effect on the pair at the next step, which reports the exit as if the
    // ball had moved out. Switching on again gives a fresh entry though nothing moved.
    std::vector<PhysicsEvent> off = world.Step(kStep);
    ASSERT_EQ(off.size(), 1u);
    EXPECT_EQ(off[0].type, PhysicsEventType::VolumeLeft);
    world.SetColliderEnabled(volume, true);
    EXPECT_EQ(Count(world.Step(kStep), PhysicsEventType::VolumeEntered), 1);

    world.RemoveCollider(ball);
    std::vector<PhysicsEvent> gone = world.Step(kStep);
    ASSERT_EQ(gone.size(), 1u);
    EXPECT_EQ(gone[0].type, PhysicsEventType::VolumeLeft);
    EXPECT_EQ(gone[0].second, ball);  // the id of a collider that is no more
    // The collider no longer exists when the step runs, so the event carries the key it had and
    // listeners can still tell who left.
    EXPECT_EQ(gone[0].secondKey, 20u);
    EXPECT_FALSE(world.Contains(ball));
    EXPECT_TRUE(world.Step(kStep).empty());

    // A new collider in the freed slot is a new pair, not the old one coming back.
    ColliderId again = Drifter(world, {0, 0, 0}, 21, 0);
    // The slot index is used again, yet the ids differ, so an old id cannot be taken for the new
    // collider.
    EXPECT_EQ(again.index, ball.index);
    EXPECT_NE(again, ball);
    std::vector<PhysicsEvent> fresh = world.Step(kStep);
    ASSERT_EQ(fresh.size(), 1u);
    EXPECT_EQ(fresh[0].type, PhysicsEventType::VolumeEntered);
    EXPECT_EQ(fresh[0].secondKey, 21u);
}

TEST(PhysicsEvents, ColliderMadeATriggerStartsReportingVolumes) {
    PhysicsWorld world;
    Floor(world);
    ColliderId pad = Box(world, {0, 0.5f, 0}, {1, 0.5f, 1}, 10);
    // The pad's top is at y 1, so a ball of radius 0.5 starts out resting on it at 1.5.
    ColliderId ball = Ball(world, {0, 1.5f, 0}, 20);
    std::vector<PhysicsEvent> solid = StepFor(world, 10);
    EXPECT_EQ(Count(solid, PhysicsEventType::VolumeEntered), 0);
    EXPECT_GT(Count(solid, PhysicsEventType::ContactStay), 0);

    world.SetColliderTrigger(pad, true);
    // Falling 1 unit takes about 0.45 seconds and 30 steps give 0.6. The ball lands at y 0.5,
    // still inside the pad's height of 0 to 1, so the single entry is not followed by a second
    // one.
    std::vector<PhysicsEvent> asVolume = StepFor(world, 30);
    ASSERT_GE(asVolume.size(), 2u);
    EXPECT_EQ(asVolume[0].type, PhysicsEventType::VolumeEntered);
    EXPECT_EQ(asVolume[0].first, pad);
    EXPECT_EQ(asVolume[0].second, ball);
    EXPECT_EQ(asVolume[1].type, PhysicsEventType::ContactLeft);  // the ball stood on the pad
    EXPECT_EQ(Count(asVolume, PhysicsEventType::VolumeEntered), 1);
    EXPECT_NEAR(world.ColliderPose(ball).position.y, 0.5f, 0.02f);  // fell through it onto the floor
}

TEST(PhysicsEvents, NothingMovingMeansNothingReported) {
    // None of these colliders has a rigid body. Overlap alone makes no event when both sides of a
    // pair are still.
    PhysicsWorld world;
    Floor(world);
    Trigger(world, {0, 0, 0}, {1, 1, 1}, 10);  // overlaps the floor
    Box(world, {0.5f, 0.5f, 0}, {1, 1, 1});    // and a static box
    EXPECT_TRUE(StepFor(world, 5).empty());
}

}  // namespace
