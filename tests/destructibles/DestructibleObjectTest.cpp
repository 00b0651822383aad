// Breakable boxes with the shipped crate: hidden debris made at start, the break, the despawn rules
// and the radial burst.
#include <gtest/gtest.h>

#include "Mis Scripts/items/ObjectivesLevel.h"
#include "destructibles/Despawn.h"
#include "destructibles/DestructibleObject.h"
#include "destructibles/Explosion.h"
#include "destructibles/Spawner.h"
#include "engine/physics/RigidBody.h"

class DestructibleObjectTest : public ObjectivesLevel {
  protected:
    // Runs one frame after spawning, because the box makes its hidden debris when it starts. A
    // test that changes what the start reads, such as debrisAmount or debrisTemplates, has to
    // spawn the crate itself and set the fields before the first frame.
    DestructibleObject* Crate(glm::vec3 where = {10, 0.56f, 10}) {
        auto* box = Spawn("crate", where)->GetComponent<DestructibleObject>();
        Frames(1);
        return box;
    }
    static int Pieces(const engine::SceneObject& debris) { return static_cast<int>(debris.ChildCount()); }
};

TEST_F(DestructibleObjectTest, DespawnRemovesTheLastShareOfThePieces) {
    // The share is rounded down: 50% of 7 pieces is 3.5, so 3 go and 4 stay, and 50% of a single
    // piece removes none.
    struct Case {
        int pieces, percentage, left;
    } cases[] = {{7, 50, 4}, {1, 50, 1}, {7, 100, 0}, {6, 0, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pieces) + " pieces at " + std::to_string(c.percentage) + "%");
        auto* root = world.CreateObject("Debris");
        for (int i = 0; i < c.pieces; ++i) world.CreateObject("Piece" + std::to_string(i), root);
        auto* despawn = root->AddComponent<Despawn>();
        despawn->despawnPercentage = c.percentage;
        despawn->DespawnDebris();
        Frames(1);
        ASSERT_EQ(Pieces(*root), c.left);
        // With nothing left there is no child to ask for. Piece0 still being first shows that the
        // pieces are taken from the end of the list.
        if (c.left) {
            EXPECT_EQ(root->Child(0)->Name(), "Piece0");
        }
        world.DestroyNow(root);
    }
}

TEST_F(DestructibleObjectTest, ABoxAtRestDropsItsHiddenDebrisInPlaceAndTheTimedDespawnWaitsTenSeconds) {
    DestructibleObject* box = Crate();
    // Taken before the break, since the box is gone a frame later and its debris field with it.
    // The Ref also tells at the end whether the root still exists.
    engine::Ref<engine::SceneObject> debris = box->debris;
    ASSERT_TRUE(debris);
    EXPECT_FALSE(debris->ActiveSelf());
    box->despawnTime = 3;  // the debris waits its own time, not the box's
    box->Break();
    EXPECT_TRUE(debris->ActiveSelf());
    // Read before any frame runs, so gravity has not yet added to the speeds.
    for (std::size_t i = 0; i < debris->ChildCount(); ++i)
        EXPECT_EQ(debris->Child(i)->GetComponent<engine::RigidBody>()->Velocity(), glm::vec3(0));
    glm::vec3 start = debris->Child(0)->Position();
    Frames(1);
    EXPECT_FALSE(world.FindPath("/Crate"));
    RunFor(1);
    glm::vec3 fallen = debris->Child(0)->Position();
    EXPECT_LT(fallen.y, start.y);
    EXPECT_NEAR(fallen.x, start.x, 0.05f);
    int pieces = Pieces(*debris);
    EXPECT_GT(pieces, 0);
    // One frame, 1 s and 8.8 s come to a little over 9.8 s, still inside the ten. The 0.3 s that
    // follow pass the limit.
    RunFor(8.8f);
    EXPECT_EQ(Pieces(*debris), pieces);
    RunFor(0.3f);
    EXPECT_EQ(Pieces(*debris), 0);
    EXPECT_TRUE(debris);  // the root stays
}

TEST_F(DestructibleObjectTest, AMovingBoxThrowsItsPiecesAlongItsMotionAndUpToHalfItsSpeedMore) {
    DestructibleObject* box = Crate();
    // The box is given a free body without gravity, so that its motion at the break is exactly the
    // 4 along x set here.
    box->rigidbody->SetKinematic(false);
    box->rigidbody->SetUseGravity(false);
    box->rigidbody->SetVelocity({4, 0, 0});
    engine::Ref<engine::SceneObject> debris = box->debris;
    box->Break();
    for (std::size_t i = 0; i < debris->ChildCount(); ++i) {
        glm::vec3 v = debris->Child(i)->GetComponent<engine::RigidBody>()->Velocity();
        // Each piece keeps the box's velocity and gains between 0 and 4 / 2 = 2 on an axis: x lies
        // in 4 to 6 and y in 0 to 2. The 1e-3 allows for rounding.
        EXPECT_GE(v.x, 4 - 1e-3f);
        EXPECT_LE(v.x, 6 + 1e-3f);
        EXPECT_GE(v.y, -1e-3f);
        EXPECT_LE(v.y, 2 + 1e-3f);
        EXPECT_GE(v.z, -1e-3f);
    }
}

TEST_F(DestructibleObjectTest, TheDistanceDespawnWaitsFiveSecondsThenReactsWithinHalfASecond) {
    DestructibleObject* box = Crate({3, 0.56f, 3});
    box->despawnType = DespawnType::DistanceFromPlayer;
    box->player = player;
    box->distanceFromPlayer = 10;
    engine::Ref<engine::SceneObject> debris = box->debris;
    box->Break();
    // About 52 units from the debris, far beyond the 10 allowed, so from here on only the
    // five-second wait keeps the pieces.
    PlacePlayer({40, 1, 40});
    RunFor(4.9f);
    EXPECT_GT(Pieces(*debris), 0);
    // 4.9 + 0.6 = 5.5 s: the five seconds of waiting plus the half second allowed for noticing the
    // distance.
    RunFor(0.6f);
    EXPECT_EQ(Pieces(*debris), 0);
}

TEST_F(DestructibleObjectTest, ARandomAmountIsDrawnWhenTheBoxStarts) {
    // Crate() would run the first frame, and the draw would be over before debrisAmount is set to
    // Random.
    auto* box = Spawn("crate", {10, 0.56f, 10})->GetComponent<DestructibleObject>();
    box->debrisAmount = DebrisAmount::Random;
    Frames(1);
    // The name is kept from before the break and compared after it, to show that breaking does not
    // draw again.
    std::string chosen = box->debris->Name();
    EXPECT_TRUE(chosen.starts_with("CrateDebris")) << chosen;
    engine::Ref<engine::SceneObject> debris = box->debris;
    box->Break();
    EXPECT_EQ(debris->Name(), chosen);
}

TEST_F(DestructibleObjectTest, ABoxWithoutItsDebrisTemplateStaysWholeAndSaysSo) {
    auto* box = Spawn("crate", {10, 0.56f, 10})->GetComponent<DestructibleObject>();
    box->debrisAmount = DebrisAmount::High;
    // Only template 0 is left, while High asks for number 2, as the logged error says. Break()
    // then has no debris to show and must leave the crate standing.
    box->debrisTemplates.resize(1);
    Frames(1);
    box->Break();
    Frames(1);
    EXPECT_TRUE(world.FindPath("/Crate"));
    EXPECT_TRUE(Logged("[error] DestructibleObject /Crate has no debris template 2."));
}

TEST_F(DestructibleObjectTest, TheBurstBreaksTheBoxesInItsRadiusAfterItsDelayAndPushesTheBodies) {
    Crate({10, 0.56f, 10});
    Crate({11.5f, 0.56f, 10});
    // 9.5 units from the burst, outside its radius of 3. The other two crates are about 0.7 and
    // 1.1 away and the ball about 1.6, all inside.
    engine::Ref<engine::SceneObject> far(Spawn("crate", {20, 0.56f, 10}));
    auto* ball = world.CreateObject("Ball");
    ball->SetPosition({10, 0.5f, 12});
    ball->AddComponent<engine::SphereCollider>()->radius = 0.25f;
    auto* body = ball->AddComponent<engine::RigidBody>();
    auto* burst = world.CreateObject("Burst");
    burst->SetPosition({10.5f, 0.5f, 10.5f});
    auto* explosion = burst->AddComponent<Explosion>();
    explosion->radius = 3;
    explosion->power = 200;
    explosion->delay = 1;
    Frames(1);
    explosion->StartRoutine(explosion->Explode());
    // 0.9 s is before the delay of 1 s ends, and 1.1 s after it.
    RunFor(0.9f);
    EXPECT_TRUE(world.FindPath("/Crate"));
    RunFor(0.2f);
    int whole = 0;
    world.ForEachObject([&](engine::SceneObject& o) {
        // Adds one for each object still named Crate. Returning true keeps the walk going, and
        // only the far crate should be counted.
        whole += o.Name() == "Crate";
        return true;
    });
    EXPECT_EQ(whole, 1);
    EXPECT_TRUE(far);
    EXPECT_GT(glm::length(body->Velocity()), 0.5f);
}

TEST_F(DestructibleObjectTest, TheProducerDropsACopyHighUpEverySecond) {
    auto* producer = world.CreateObject("Producer")->AddComponent<Spawner>();
    std::string error;
    producer->spawned = engine::Assets::Get<engine::Template>("bottle_broken", error);
    // Copies fall at 0, 1 and 2 s, which makes three by 2.05 s.
    RunFor(2.05f);
    int copies = 0;
    world.ForEachObject([&](engine::SceneObject& o) {
        // Only root objects count, so a child of the same name could not raise the number.
        if (o.Name() == "BrokenBottle" && !o.Parent()) {
            ++copies;
            EXPECT_NEAR(o.Position().x, 0, 1e-4f);
        }
        return true;
    });
    EXPECT_EQ(copies, 3);
}

TEST_F(DestructibleObjectTest, ABoxReachedTwiceInTheFrameItBreaksBreaksOnce) {
    DestructibleObject* box = Crate();
    box->debrisAmount = DebrisAmount::Medium;
    box->despawnPercentage = 50;
    engine::Ref<engine::SceneObject> debris = box->debris;
    box->Break();
    // No frame runs between the two calls, so the box still exists for the second one. If that one
    // started another despawn, half of the remaining 3 pieces, rounded down to 1, would go too and
    // leave 2.
    box->Break();
    RunFor(10.1f);
    EXPECT_EQ(Pieces(*debris), 3);  // 6 pieces, half of them once
}
