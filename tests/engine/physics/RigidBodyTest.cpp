/*
 * Checks how bodies move under PhysicsWorld::Step: gravity, forces, explosions, sleep and the
 * switches that change a body's behaviour. Each test creates colliders, gives them bodies, steps
 * the world and compares velocities or poses with values worked out by hand. Forces are handed
 * over between steps and show in the velocity after the next one. Waking, by contrast, is expected
 * at once, before any step runs.
 */
#include <gtest/gtest.h>

#include "engine/physics/PhysicsTestScene.h"

using namespace physics_test;

namespace {

TEST(RigidBody, EachStepIsExactlyOneStepOfItsLength) {
    PhysicsWorld world;
    ColliderId ball = Ball(world, {0, 10, 0}, 1);
    world.Step(kStep);
    // One step adds 9.81 * 0.02 = 0.1962 downwards. The tight tolerance also rules out damping on
    // a body made with the default settings.
    EXPECT_NEAR(world.Velocity(ball).y, -9.81f * kStep, 1e-5f);
    for (int i = 0; i < 9; ++i) world.Step(kStep);
    EXPECT_NEAR(world.Velocity(ball).y, -9.81f * kStep * 10, 1e-4f);
    world.Step(0.1f);  // a long step is still one step
    EXPECT_NEAR(world.Velocity(ball).y, -9.81f * (kStep * 10 + 0.1f), 1e-4f);

    // The same steps give the same result every time.
    PhysicsWorld again;
    ColliderId twin = Ball(again, {0, 10, 0}, 1);
    for (int i = 0; i < 10; ++i) again.Step(kStep);
    again.Step(0.1f);
    // Compared exactly, not nearly: equal worlds given equal steps must agree to the last bit.
    EXPECT_EQ(world.ColliderPose(ball).position, again.ColliderPose(twin).position);
}

// More bodies touching at once than Bullet's pools were made for: the contacts past them come from the
// heap, and every body still lands.
TEST(RigidBody, MoreContactsThanThePoolsHoldStillLand) {
    PhysicsWorld world;
    Floor(world);
    std::vector<ColliderId> balls;
    for (int x = 0; x < 30; ++x)
        for (int z = 0; z < 30; ++z)
            balls.push_back(Ball(world, {x * 1.5f - 22, 0.6f, z * 1.5f - 22}, 1 + x * 30 + z));
    for (int i = 0; i < 60; ++i) world.Step(kStep);
    for (ColliderId ball : balls) ASSERT_NEAR(world.ColliderPose(ball).position.y, 0.5f, 0.02f);
}

TEST(RigidBody, GravityKinematicAndCollisionSwitches) {
    PhysicsWorld world;
    Floor(world);
    ColliderId floating = Ball(world, {0, 5, 0}, 1, {.useGravity = false});
    ColliderId held = Ball(world, {3, 5, 0}, 2, {.kinematic = true});
    ColliderId ghost = Ball(world, {6, 0.5f, 0}, 3, {.detectCollisions = false});
    world.SetVelocity(held, {1, 0, 0});  // its owner moves it, not velocities
    for (int i = 0; i < 50; ++i) world.Step(kStep);
    EXPECT_NEAR(world.ColliderPose(floating).position.y, 5.0f, 1e-5f);
    // An exact comparison, since the velocity given to a kinematic body must not move it at all.
    EXPECT_EQ(world.ColliderPose(held).position, glm::vec3(3, 5, 0));
    EXPECT_LT(world.ColliderPose(ghost).position.y, -1.0f);  // fell through the floor

    // Both bodies start falling from rest at y 5 and drop about 1.2 in half a second, to just
    // under 4.
    world.SetKinematic(held, false);
    world.SetUseGravity(floating, true);
    for (int i = 0; i < 25; ++i) world.Step(kStep);
    EXPECT_LT(world.ColliderPose(held).position.y, 4.0f);
    EXPECT_LT(world.ColliderPose(floating).position.y, 4.0f);
    for (int i = 0; i < 100; ++i) world.Step(kStep);
    EXPECT_NEAR(world.ColliderPose(held).position.y, 0.5f, 0.02f);  // landed on the floor
}

TEST(RigidBody, ForcesActOverAStepImpulsesAtOnce) {
    PhysicsWorld world;
    // With mass 2 and a push of 10, a force gives 10 * 0.02 / 2 = 0.1, an acceleration 0.2, an
    // impulse 5 and a velocity change the full 10. The first and third divide by mass, and the
    // first two scale with the step.
    struct Case {
        ForceMode mode;
        float want;  // velocity along x after one step, mass 2
    } cases[] = {
        {ForceMode::Force, 10 * kStep / 2},
        {ForceMode::Acceleration, 10 * kStep},
        {ForceMode::Impulse, 10.0f / 2},
        {ForceMode::VelocityChange, 10},
    };
    for (const Case& c : cases) {
        ColliderId ball = Ball(world, {0, 0, 0}, 1, {.mass = 2, .useGravity = false});
        world.AddForce(ball, {10, 0, 0}, c.mode);
        world.Step(kStep);
        EXPECT_NEAR(world.Velocity(ball).x, c.want, 1e-4f) << static_cast<int>(c.mode);
        world.Step(kStep);  // a force lasts one step
        EXPECT_NEAR(world.Velocity(ball).x, c.want, 1e-4f) << static_cast<int>(c.mode);
        // The next case puts its ball in the same place, where two would push each other apart.
        world.RemoveCollider(ball);
    }
}

TEST(RigidBody, ExplosionPushesAwayAndUpFallingOffWithDistance) {
    PhysicsWorld world;
    Floor(world);
    ColliderId near = Ball(world, {1.5f, 0.5f, 0}, 1);
    ColliderId far = Ball(world, {-3, 0.5f, 0}, 2);
    ColliderId outside = Ball(world, {0, 0.5f, 6}, 3);
    glm::vec3 centre(0, 0.5f, 0);
    // The balls are 1.5, 3 and 6 from the centre. The radius is 5, so the third gets nothing, and
    // the last argument adds the upward lift.
    for (ColliderId ball : {near, far, outside}) world.AddExplosionForce(ball, 500, centre, 5, 1);
    world.Step(kStep);
    glm::vec3 vNear = world.Velocity(near), vFar = world.Velocity(far);
    EXPECT_GT(vNear.x, 0.5f);
    EXPECT_LT(vFar.x, -0.5f);
    EXPECT_GT(vNear.y, 0.5f);  // lifted by the upward modifier though level with the centre
    EXPECT_GT(vFar.y, 0.2f);
    EXPECT_GT(glm::length(vNear), glm::length(vFar) * 1.5f);
    EXPECT_LT(glm::length(world.Velocity(outside)), 1e-3f);

    // Without the modifier a body level with the centre is pushed straight out.
    ColliderId level = Ball(world, {10, 0.5f, 10}, 4, {.useGravity = false});
    // The radius of 0 does not mean no reach: the ball 2 units away is still pushed.
    world.AddExplosionForce(level, 100, {8, 0.5f, 10}, 0);
    world.Step(kStep);
    EXPECT_GT(world.Velocity(level).x, 0.5f);
    EXPECT_NEAR(world.Velocity(level).y, 0.0f, 1e-4f);
}

TEST(RigidBody, SleepersWakeWhenWhatHeldThemGoes) {
    PhysicsWorld world;
    Floor(world);
    ColliderId shelf = Box(world, {0, 1, 0}, {1, 0.1f, 1}, 5);
    ColliderId crate = Box(world, {0, 1.6f, 0}, {0.5f, 0.5f, 0.5f}, 6);
    world.AddRigidBody(crate, {});
    // Stops as soon as the crate sleeps. The limit of 200 steps is 4 seconds, so a crate that
    // never settles fails the check below instead of looping forever.
    for (int i = 0; i < 200 && !world.IsSleeping(crate); ++i) world.Step(kStep);
    ASSERT_TRUE(world.IsSleeping(crate));
    float resting = world.ColliderPose(crate).position.y;

    // The crate rested on the shelf's top at y 1.1. Removal itself must wake it, as a body left
    // asleep would hang in the air.
    world.RemoveCollider(shelf);
    EXPECT_FALSE(world.IsSleeping(crate));
    for (int i = 0; i < 100; ++i) world.Step(kStep);
    EXPECT_LT(world.ColliderPose(crate).position.y, resting - 0.5f);

    // A push wakes a sleeper too.
    for (int i = 0; i < 300 && !world.IsSleeping(crate); ++i) world.Step(kStep);
    ASSERT_TRUE(world.IsSleeping(crate));
    world.AddForce(crate, {0, 0, 1}, ForceMode::VelocityChange);
    EXPECT_FALSE(world.IsSleeping(crate));
}

TEST(RigidBody, PoseKeepsTheCentreOffset) {
    PhysicsWorld world;
    ColliderDesc desc;
    desc.center = {0, 1, 0};
    desc.position = {2, 0, 0};
    desc.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
    // Turning by 90 degrees about z takes the offset (0, 1, 0) to (-1, 0, 0), and added to x 2
    // this puts the unit cube over x 0.5 to 1.5. The ray at x 2 therefore misses.
    ColliderId id = world.CreateCollider(desc);
    // The shape sits one unit along the rotated up axis: at (1, 0, 0).
    EXPECT_EQ(world.Raycast({1, 5, 0}, {0, -1, 0})->collider, id);
    EXPECT_FALSE(world.Raycast({2, 5, 0}, {0, -1, 0}));
    // The pose handed back is the one given, without the offset. Returning the shape's middle
    // would give x 1 and make the object drift each time its pose was read and set again.
    Pose pose = world.ColliderPose(id);
    EXPECT_NEAR(pose.position.x, 2.0f, 1e-5f);
    EXPECT_NEAR(glm::dot(pose.rotation, desc.rotation), 1.0f, 1e-5f);
}

}  // namespace
