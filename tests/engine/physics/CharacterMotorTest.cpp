/*
 * Walks a capsule-shaped body through small levels built in code and checks where it ends, which
 * sides touched something and which physics events came back. Plain walks are rows of a table run
 * by one parameterized test; behaviour that needs several walks, single moves or changes to the
 * body has a test of its own. Loops that drive the body by hand call Move first and then the
 * world's Step, which returns the events. Expected positions follow from the capsule's radius, its
 * skin width and the faces of the boxes, with small margins.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "engine/physics/PhysicsTestScene.h"

using namespace physics_test;

namespace {

// One walk through a piece of level: what is built, how the body walks, and what must hold after.
struct WalkCase {
    // Becomes part of the test's name in GoogleTest, so it must be unique and hold only letters,
    // digits or underscores.
    std::string name;
    // Runs after the floor is laid and before the body is made, so it adds only what differs from
    // flat ground.
    std::function<void(PhysicsWorld&)> build;
    glm::vec3 velocity;
    // Together with the velocity this gives the unhindered distance: 6 units per second for 1.5
    // seconds is 9 units.
    float seconds;
    std::function<void(const Walk&)> expect;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// WalkCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const WalkCase& c, std::ostream* out) {
    *out << c.name;
}

class CharacterWalks : public testing::TestWithParam<WalkCase> {};

// The body is made last, into a finished level. The null check has to be an ASSERT, because the
// next line dereferences the body.
TEST_P(CharacterWalks, MovesAsTheLevelAllows) {
    const WalkCase& c = GetParam();
    PhysicsWorld world;
    Floor(world);
    c.build(world);
    CharacterMotor* body = Standing(world);
    ASSERT_NE(body, nullptr);
    c.expect(WalkFor(world, *body, c.velocity, c.seconds));
}

// The capsule: radius 0.5, height 2, standing at y = 1 on a floor at y = 0; slope limit 45 degrees,
// step offset 0.3, skin width 0.02.
INSTANTIATE_TEST_SUITE_P(Level, CharacterWalks,
                         testing::Values(WalkCase{"WallSlidesAndStops",
                                                  [](PhysicsWorld& w) {
                                                      // Boxes are given by centre and half extents: 3 -
                                                      // 0.5 puts the near face at x = 2.5, and the radius
                                                      // of 0.5 keeps the body's centre at or below 2.0.
                                                      Box(w, {3, 1, 0}, {0.5f, 2, 20});
                                                  },
                                                  {6, 0, 6},
                                                  1.0f,
                                                  [](const Walk& walk) {
                                                      EXPECT_LE(walk.end.x,
                                                                2.0f);  // the wall's face is at 2.5
                                                      // The gap to the wall may be the skin width of 0.02
                                                      // and a little more, but the body must not stop well
                                                      // short.
                                                      EXPECT_GT(walk.end.x, 1.95f);
                                                      EXPECT_NEAR(walk.end.z, 6.0f,
                                                                  0.01f);  // the part along the wall is kept
                                                      // The wall is reached after about a third of the
                                                      // second, and contact must then go on being reported
                                                      // rather than flicker.
                                                      EXPECT_GT(walk.sides, 25);
                                                      EXPECT_EQ(walk.below, walk.steps);
                                                  }},
                                         WalkCase{"CornerStops",
                                                  [](PhysicsWorld& w) {
                                                      Box(w, {3, 1, 0}, {0.5f, 2, 20});
                                                      Box(w, {0, 1, 3}, {20, 2, 0.5f});
                                                  },
                                                  {6, 0, 5},
                                                  1.0f,
                                                  [](const Walk& walk) {
                                                      EXPECT_LE(walk.end.x, 2.0f);
                                                      EXPECT_LE(walk.end.z, 2.0f);
                                                      // Neither coordinate may exceed 2.0, so a sum above
                                                      // 3.9 proves that both are over 1.9: the body went
                                                      // right into the corner instead of sticking to one
                                                      // wall.
                                                      EXPECT_GT(walk.end.x + walk.end.z, 3.9f);
                                                  }},
                                         WalkCase{"GentleRampClimbs",
                                                  [](PhysicsWorld& w) { Ramp(w, 2, 30); },
                                                  {6, 0, 0},
                                                  1.5f,
                                                  [](const Walk& walk) {
                                                      // 6 * 1.5 = 9: climbing keeps the full horizontal
                                                      // speed, and the rise comes on top of it.
                                                      EXPECT_NEAR(walk.end.x, 9.0f, 0.05f);
                                                      // On the ramp the feet are at (x - 2) tan 30, the
                                                      // capsule held a little higher by its round end.
                                                      EXPECT_GT(walk.end.y, 1.0f + 7.0f * 0.57f);
                                                      // The round end touches the slope beside its lowest
                                                      // point, which lifts the centre by 0.5 / cos 30 -
                                                      // 0.5, about 0.08. The margin of 0.2 leaves room for
                                                      // that and the skin width.
                                                      EXPECT_LT(walk.end.y, 1.0f + 7.0f * 0.57f + 0.2f);
                                                      EXPECT_EQ(walk.below, walk.steps);
                                                  }},
                                         WalkCase{"SteepRampBlocks",
                                                  [](PhysicsWorld& w) { Ramp(w, 2, 60); },
                                                  {6, 0, 0},
                                                  2.0f,
                                                  [](const Walk& walk) {
                                                      // The highest point of the walk is checked, not the
                                                      // end, so a body that climbed a little and slid back
                                                      // would fail too.
                                                      EXPECT_LT(walk.highest, 1.05f);
                                                      EXPECT_LT(walk.end.x, 2.0f);
                                                  }},
                                         WalkCase{"RampJustOverTheLimitBlocks",
                                                  [](PhysicsWorld& w) { Ramp(w, 2, 47); },
                                                  {11, 0, 0},
                                                  2.0f,
                                                  [](const Walk& walk) { EXPECT_LT(walk.highest, 1.05f); }},
                                         WalkCase{"LowStepClimbs",
                                                  [](PhysicsWorld& w) {
                                                      // The step's top is at 0.2, under the step offset of
                                                      // 0.3, and its edge is at x = 7 - 5 = 2.
                                                      Box(w, {7, 0.1f, 0}, {5, 0.1f, 5});
                                                  },
                                                  {6, 0, 0},
                                                  1.0f,
                                                  [](const Walk& walk) {
                                                      // The full 6 units are covered, so stepping up may
                                                      // not cost any forward distance.
                                                      EXPECT_NEAR(walk.end.x, 6.0f, 0.01f);
                                                      EXPECT_NEAR(walk.end.y, 1.2f, 0.03f);
                                                      EXPECT_EQ(walk.below, walk.steps);
                                                  }},
                                         WalkCase{"HighStepBlocks",
                                                  [](PhysicsWorld& w) {
                                                      // The top is at 0.5, over the step offset, and just
                                                      // where the capsule's lower round end reaches its
                                                      // full radius. The edge at x = 2 therefore stops the
                                                      // centre at about 1.5.
                                                      Box(w, {7, 0.25f, 0}, {5, 0.25f, 5});
                                                  },
                                                  {6, 0, 0},
                                                  1.0f,
                                                  [](const Walk& walk) {
                                                      EXPECT_LT(walk.end.x, 1.55f);
                                                      EXPECT_LT(walk.highest, 1.05f);
                                                      EXPECT_GT(walk.sides, 20);
                                                  }},
                                         WalkCase{"StepJustOverTheOffsetBlocks",
                                                  [](PhysicsWorld& w) {
                                                      // The top is at 0.34, only 0.04 over the step
                                                      // offset, and the run is faster, so that speed
                                                      // cannot carry the body up either.
                                                      Box(w, {7, 0.17f, 0}, {5, 0.17f, 5});
                                                  },
                                                  {11, 0, 0},
                                                  1.0f,
                                                  [](const Walk& walk) { EXPECT_LT(walk.highest, 1.05f); }},
                                         WalkCase{"ThinWallStopsARun",
                                                  [](PhysicsWorld& w) {
                                                      // The wall is 0.05 thick, with its near face at 5 -
                                                      // 0.025 = 4.975.
                                                      Box(w, {5, 1, 0}, {0.025f, 2, 20});
                                                  },
                                                  {11, 0, 0},
                                                  2.0f,
                                                  [](const Walk& walk) {
                                                      EXPECT_LT(walk.end.x, 4.975f - 0.5f);
                                                      EXPECT_GT(walk.end.x, 4.975f - 0.5f - 0.03f);
                                                  }},
                                         WalkCase{"FlatGroundSixUnitsPerSecond",
                                                  [](PhysicsWorld&) {},
                                                  {6, 0, 0},
                                                  1.0f,
                                                  [](const Walk& walk) {
                                                      EXPECT_NEAR(walk.end.x, 6.0f, 0.01f);
                                                      EXPECT_NEAR(walk.end.y, 1.0f, 0.03f);
                                                      EXPECT_EQ(walk.below, walk.steps);
                                                      // Ground contact must count as below alone; a floor
                                                      // reported as a side would make plain walking look
                                                      // blocked.
                                                      EXPECT_EQ(walk.sides + walk.above, 0);
                                                  }}),

                         [](const testing::TestParamInfo<WalkCase>& info) { return info.param.name; });

// At 11 units per second a frame of 0.1 seconds moves the body 1.1, more than its own width of 1
// and far more than the wall's thickness of 0.05. Testing only the end of each move could miss the
// wall, so the path between has to be checked.
TEST(CharacterMotor, RunAtAThinWallWithLongFramesDoesNotPassIt) {
    for (float dt : {0.02f, 0.05f, 0.1f}) {
        PhysicsWorld world;
        Floor(world);
        Box(world, {5, 1, 0}, {0.025f, 2, 20});
        CharacterMotor* body = Standing(world);
        Walk walk = WalkFor(world, *body, {11, 0, 0}, 2.0f, dt);
        EXPECT_LT(walk.end.x, 4.975f - 0.5f) << "dt " << dt;
    }
}

TEST(CharacterMotor, RestingOnFlatGroundIsGroundedEveryStepWithoutDrift) {
    // Standing exactly on the floor, and standing a little above it inside the skin width.
    for (float startY : {1.0f, 1.015f}) {
        PhysicsWorld world;
        Floor(world);
        CharacterMotor* body = Standing(world, {0, startY, 0});
        // Many steps are taken so that a tiny error in each would add up and show against the
        // tight limits below.
        for (int i = 0; i < 200; ++i) {
            // The controller presses a grounded body down by gravity * dt * dt.
            CollisionFlags flags = body->Move({0, -20 * kStep * kStep, 0}, kStep);
            world.Step(kStep);
            ASSERT_TRUE(flags.below) << "step " << i << " from " << startY;
            ASSERT_FALSE(flags.sides || flags.above);
        }
        // The height is compared with the start, not with 1: a body hovering inside the skin width
        // counts as grounded and is not pulled down to the floor.
        EXPECT_NEAR(body->Position().y, startY, 1e-5f);
        EXPECT_NEAR(body->Position().x, 0.0f, 1e-6f);
        // Velocity reports the movement that really happened, so the blocked downward press must
        // not show up in it.
        EXPECT_NEAR(glm::length(body->Velocity()), 0.0f, 1e-4f);
    }
}

TEST(CharacterMotor, RestsOnAGentleSlopeAndSlidesDownASteepOne) {
    // One slope on each side of the 45 degree limit.
    for (float degrees : {30.0f, 60.0f}) {
        PhysicsWorld world;
        Floor(world);
        Ramp(world, 0, degrees);
        // Dropped just above the slope at x = 3.
        float surface = 3 * std::tan(glm::radians(degrees));
        // On a slope the centre rests 0.5 + 0.5 / cos(degrees) above the surface: about 1.08 at 30
        // degrees and 1.5 at 60. An offset of 1.5 therefore starts the body clear of the gentle
        // slope and just touching the steep one.
        CharacterMotor* body = Standing(world, {3, surface + 1.5f, 0});
        WalkFor(world, *body, {0, 0, 0}, 0.5f);  // lands
        glm::vec3 landed = body->Position();
        // Measured from the landing place, so the drop itself does not count as sliding.
        Walk walk = WalkFor(world, *body, {0, 0, 0}, 2.0f);
        // Sliding down the steep slope still counts as touching ground, so below is expected at
        // both angles.
        EXPECT_EQ(walk.below, walk.steps) << degrees;
        if (degrees < 45) {
            EXPECT_NEAR(walk.end.x, landed.x, 1e-4f);
            EXPECT_NEAR(walk.end.y, landed.y, 1e-4f);
        } else {
            EXPECT_LT(walk.end.x, landed.x - 0.1f);  // downhill is towards -x
            EXPECT_LT(walk.end.y, landed.y - 0.1f);
        }
    }
}

TEST(CharacterMotor, LowCeilingFlagsAboveAndStopsTheRise) {
    PhysicsWorld world;
    Floor(world);
    Box(world, {0, 2.8f, 0}, {5, 0.5f, 5});  // underside at 2.3, 0.3 over the head
    CharacterMotor* body = Standing(world);
    // Asks for a rise of 0.5 where there is headroom for 0.3 only.
    CollisionFlags flags = body->Move({0, 0.5f, 0}, kStep);
    EXPECT_TRUE(flags.above);
    EXPECT_FALSE(flags.below);
    // The head stops a skin width short of the ceiling: 1 + 0.3 - 0.02 = 1.28.
    EXPECT_NEAR(body->Position().y, 1.0f + 0.3f - body->SkinWidth(), 0.005f);
    // The velocity comes from the 0.28 really risen, not from the 0.5 asked for.
    EXPECT_NEAR(body->Velocity().y, (0.3f - body->SkinWidth()) / kStep, 0.3f);
}

TEST(CharacterMotor, CrouchedCapsulePassesUnderWhatBlocksItStanding) {
    PhysicsWorld world;
    Floor(world);
    Box(world, {5, 2.0f, 0}, {1, 0.5f, 5});  // an overhang whose underside is at 1.5
    CharacterMotor* body = Standing(world);
    Walk standing = WalkFor(world, *body, {6, 0, 0}, 1.0f);
    EXPECT_LT(standing.end.x, 4.0f);
    // The overhang's lower edge is at the height where the capsule's upper round end begins, so
    // the hit may be reported as a side or as above.
    EXPECT_GT(standing.sides + standing.above, 0);

    // Crouching as the controller does: half the height, the centre lowered so the feet stay put.
    body->SetHeight(1.0f);
    // With height 1 around -0.5 the capsule reaches from 1 below the position up to the position
    // itself, which is what the two bounds checks confirm.
    body->SetCenter({0, -0.5f, 0});
    Bounds bounds = body->WorldBounds();
    EXPECT_NEAR(bounds.Min().y, standing.end.y - 1.0f, 1e-5f);
    EXPECT_NEAR(bounds.Max().y, standing.end.y, 1e-5f);
    Walk crouched = WalkFor(world, *body, {6, 0, 0}, 1.0f);
    // This walk starts where the standing one was stopped, short of x = 4, and must come out
    // beyond the overhang's far side at 6.
    EXPECT_GT(crouched.end.x, 7.0f);
    EXPECT_EQ(crouched.below, crouched.steps);

    // Back to full height under the overhang: the next move pushes the capsule out of it.
    body->SetPosition({5, 1, 0});
    body->SetHeight(2.0f);
    body->SetCenter({0, 0, 0});
    // The move is tiny and points down, so getting free of the overhang has to come from the motor
    // resolving the overlap, not from the movement asked for.
    body->Move({0, -0.01f, 0}, kStep);
    // The probe is slightly thinner than the capsule, so a surface that the body merely touches
    // does not count as an overlap.
    EXPECT_FALSE(world.SphereCast(body->WorldBounds().center, 0.49f, {0, 1, 0}, 0.01f).has_value());
}

TEST(CharacterMotor, TriggersSeeTheBodyButNeverPushIt) {
    PhysicsWorld world;
    Floor(world);
    Trigger(world, {4, 1, 0}, {1, 1, 1}, 55);
    CharacterMotor* body = Standing(world);
    Walk walk = WalkFor(world, *body, {6, 0, 0}, 1.5f);
    // The trigger fills x from 3 to 5, right across the way, yet the full 6 * 1.5 = 9 units are
    // walked.
    EXPECT_NEAR(walk.end.x, 9.0f, 0.01f);
    EXPECT_EQ(walk.sides, 0);
    // Exactly one entry and one exit: the steps spent inside the volume add no events.
    ASSERT_EQ(walk.events.size(), 2u);
    EXPECT_EQ(walk.events[0].type, PhysicsEventType::VolumeEntered);
    // 55 is the trigger's key and 7 the body's; the trigger, made earlier, comes first in the
    // pair.
    EXPECT_EQ(walk.events[0].firstKey, 55u);
    EXPECT_EQ(walk.events[0].secondKey, 7u);
    EXPECT_EQ(walk.events[0].second, body->Collider());
    EXPECT_EQ(walk.events[1].type, PhysicsEventType::VolumeLeft);
}

TEST(CharacterMotor, TouchingABodyIsAContactUntilItWalksAway) {
    PhysicsWorld world;
    Floor(world);
    // A crate held in place, as a breakable box is until the player leaves it.
    ColliderId crate = Box(world, {2, 0.5f, 0}, {0.5f, 0.5f, 0.5f}, 88);
    ASSERT_TRUE(world.AddRigidBody(crate, {.mass = 5, .kinematic = true}));
    CharacterMotor* body = Standing(world);

    Walk push = WalkFor(world, *body, {6, 0, 0}, 0.5f);
    // The crate's face at 1.5 stops the centre near x = 1 after about a sixth of a second, leaving
    // the rest of the walk in contact.
    int stays = Count(push.events, PhysicsEventType::ContactStay);
    EXPECT_GT(stays, 5);
    ASSERT_FALSE(push.events.empty());
    const PhysicsEvent& last = push.events.back();
    EXPECT_EQ(last.type, PhysicsEventType::ContactStay);
    EXPECT_EQ(last.firstKey, 88u);  // the crate was made first
    EXPECT_EQ(last.secondKey, 7u);
    EXPECT_GT(last.normal.x, 0.9f);  // from the body towards the crate

    // Standing still against it keeps the contact; walking off ends it once.
    Walk still = WalkFor(world, *body, {0, 0, 0}, 0.2f);
    // One event per step, even though the body no longer presses towards the crate.
    EXPECT_EQ(Count(still.events, PhysicsEventType::ContactStay), still.steps);
    Walk away = WalkFor(world, *body, {-6, 0, 0}, 0.5f);
    EXPECT_EQ(Count(away.events, PhysicsEventType::ContactLeft), 1);
    EXPECT_EQ(away.events.back().type, PhysicsEventType::ContactLeft);
}

TEST(CharacterMotor, IsPushedOutOfWhatMovedIntoIt) {
    PhysicsWorld world;
    Floor(world);
    CharacterMotor* body = Standing(world);
    // A door swung into the capsule's side, 0.2 deep.
    ColliderId door = Box(world, {0.8f, 1, 0}, {0.5f, 1, 1});
    // The move has no sideways part, so the shift to x = -0.2 checked below is entirely the push
    // out of the door.
    CollisionFlags flags = body->Move({0, -0.008f, 0}, kStep);
    EXPECT_TRUE(flags.below);
    EXPECT_NEAR(body->Position().x, -0.2f, 0.01f);
    // The way out is sideways; the body must not be lifted or sunk by it.
    EXPECT_NEAR(body->Position().y, 1.0f, 1e-3f);
    auto toDoor = world.Raycast(body->Position(), {1, 0, 0});
    ASSERT_TRUE(toDoor);
    EXPECT_EQ(toDoor->collider, door);
    // A distance of at least the radius means the door's face no longer cuts into the capsule.
    EXPECT_GE(toDoor->distance, body->Radius() - 1e-3f);
}

TEST(CharacterMotor, FallingBodiesLandOnItAndAreReported) {
    PhysicsWorld world;
    Floor(world);
    CharacterMotor* body = Standing(world);
    // Starts straight above the head, which is at y = 2, so that it can come to rest there instead
    // of rolling off.
    ColliderId ball = Ball(world, {0, 3, 0}, 66);
    std::vector<PhysicsEvent> events;
    for (int i = 0; i < 50; ++i) {
        body->Move({0, -0.008f, 0}, kStep);
        for (const PhysicsEvent& event : world.Step(kStep)) events.push_back(event);
    }
    EXPECT_GT(world.ColliderPose(ball).position.y, 2.4f);  // on the head, not through it
    // Fewer than the 50 steps are asked for, since the first ones pass while the ball is still
    // falling.
    EXPECT_GT(Count(events, PhysicsEventType::ContactStay), 20);
    // Compared exactly: neither the downward presses nor the ball's weight may shift the body at
    // all.
    EXPECT_EQ(body->Position(), glm::vec3(0, 1, 0));  // and the body is not pushed down by it
}

TEST(CharacterMotor, SwitchedOffBodyDoesNotMoveAndCastsMissIt) {
    PhysicsWorld world;
    Floor(world);
    CharacterMotor* body = Standing(world);
    EXPECT_EQ(world.Raycast({0, 5, 0}, {0, -1, 0})->key, 7u);
    world.SetColliderEnabled(body->Collider(), false);
    // With the body switched off the same ray goes on to the floor, whose key is 1000.
    EXPECT_EQ(world.Raycast({0, 5, 0}, {0, -1, 0})->key, 1000u);
    // A switched-off body refuses the move outright: no flags are set and, as the next check
    // shows, the position stays.
    EXPECT_FALSE(body->Move({1, 0, 0}, kStep).Any());
    EXPECT_EQ(body->Position(), glm::vec3(0, 1, 0));
    world.SetColliderEnabled(body->Collider(), true);
    // Switched on again, it moves at once from where it was left.
    EXPECT_TRUE(body->Move({1, -0.01f, 0}, kStep).below);
    EXPECT_NEAR(body->Position().x, 1.0f, 1e-5f);
}

// A character body is named by an id with a generation: once removed, its id names nothing, even when
// a later body takes its slot; a bad description makes no body and no id.
TEST(CharacterMotor, IsHandedOutByAnIdWithAGeneration) {
    PhysicsWorld world;
    Floor(world);
    CharacterMotorDesc desc;
    desc.position = {0, 1, 0};
    ColliderId first = world.CreateCharacterMotor(desc);
    ASSERT_TRUE(first.IsSet());
    ASSERT_NE(world.Motor(first), nullptr);
    // The motor and its collider share one id, so either can be looked up with it.
    EXPECT_EQ(world.Motor(first)->Collider(), first);
    world.RemoveCharacterMotor(first);
    EXPECT_EQ(world.Motor(first), nullptr);
    EXPECT_FALSE(world.Contains(first));

    ColliderId second = world.CreateCharacterMotor(desc);
    EXPECT_EQ(second.index, first.index);  // the slot is reused ...
    EXPECT_NE(second, first);              // ... under a new generation
    EXPECT_EQ(world.Motor(first), nullptr);
    world.RemoveCharacterMotor(first);  // logged, and the later body stays
    ASSERT_NE(world.Motor(second), nullptr);
    EXPECT_FALSE(world.Motor(second)->Move({0.5f, -0.01f, 0}, kStep).sides);
    // This lays a second floor just to get the id of a collider that is no character body.
    EXPECT_EQ(world.Motor(Floor(world)), nullptr);  // a plain collider has no motor

    // A negative radius stands for a bad description; the caller learns of the failure from an id
    // that is not set.
    desc.radius = -1;
    EXPECT_FALSE(world.CreateCharacterMotor(desc).IsSet());
}

}  // namespace
