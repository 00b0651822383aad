// Picking up CDs, crowbars and keys by walking into them, with the shipped pickup templates.
#include <gtest/gtest.h>

#include "Mis Scripts/items/ObjectivesLevel.h"
#include "engine/audio/SoundClip.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "items/ItemCD.h"
#include "items/ItemKey.h"

using PickupTest = ObjectivesLevel;

namespace {
// True as soon as one enabled renderer is found on the pickup or below it, so a pickup without
// mesh renderers counts as not visible.
bool Visible(const engine::SceneObject& pickup) {
    for (auto* r : pickup.GetComponentsInChildren<engine::MeshRenderer>())
        if (r->Enabled()) return true;
    return false;
}
}  // namespace

TEST_F(PickupTest, ACdIsCountedOnceVanishesAndGoesWhenItsSoundHasPlayed) {
    engine::SceneObject* cd = Spawn("cd", {0, 1, 3});
    Frames(1);
    engine::Ref<engine::SceneObject> alive(cd);
    auto* pickup = cd->GetComponent<ItemCD>();
    // The length is read while the CD still exists. The two waits below end 0.1 s before it and
    // 0.05 s after it, which brackets the moment the object goes.
    float sound = pickup->collectSound->Length();
    PlacePlayer({0, 1, 3});
    // A second entry (out and back in) is ignored.
    PlacePlayer({0, 1, -3});
    PlacePlayer({0, 1, 3});
    EXPECT_EQ(handler->cdsCollected, 1);
    EXPECT_EQ(Count("[info] CD recolectado. Total: 1"), 1);
    EXPECT_EQ(Counter("CDs"), "1 / 5");
    EXPECT_EQ(Message(), "");  // a CD says nothing
    EXPECT_FALSE(Visible(*cd));
    // The 0.1 s margin also has to cover the frames run by the two later placements, since the
    // sound began with the first one.
    RunFor(sound - 0.1f);
    EXPECT_TRUE(alive);
    RunFor(0.15f);
    EXPECT_FALSE(alive);
}

TEST_F(PickupTest, TheCdTargetShowsItsMessageOnceAtTheTarget) {
    // Three CDs against a target of two: the second reaches the target, and the third shows that
    // being past it raises the count without logging the win line again.
    items->cdsToWin = 2;
    for (float z : {3.0f, 6.0f, 9.0f}) {
        Spawn("cd", {0, 1, z});
        Frames(1);
        PlacePlayer({0, 1, z});
        if (z == 3.0f) {
            EXPECT_EQ(Message(), "");
        }
    }
    EXPECT_EQ(handler->cdsCollected, 3);
    EXPECT_TRUE(items->allCDsCollected);
    EXPECT_EQ(Count("[info] You have collected enough CDs to win!"), 1);
}

TEST_F(PickupTest, WithNoCdsToWinTheFirstCdAlreadyWins) {
    // With a target of zero the first count of 1 already meets it, so the message is expected
    // after a single pickup.
    items->cdsToWin = 0;
    Spawn("cd", {0, 1, 3});
    Frames(1);
    PlacePlayer({0, 1, 3});
    EXPECT_EQ(Message(), "You have collected all the CDs, put them in the music player!");
}

TEST_F(PickupTest, CrowbarAndKeySayWhatWasPickedUp) {
    Spawn("crowbar", {0, 1, 3});
    Spawn("key", {0, 1, 6});
    Frames(1);
    PlacePlayer({0, 1, 3});
    EXPECT_TRUE(handler->hasFierro);
    EXPECT_EQ(Counter("Crowbars"), "1");
    EXPECT_EQ(Message(), "You have picked up a crowbar");
    // No wait between the two pickups: the key's message replaces the crowbar's at once.
    PlacePlayer({0, 1, 6});
    EXPECT_EQ(Message(), "You have picked up a key");
    EXPECT_EQ(Counter("Keys"), "1");
    EXPECT_TRUE(handler->HasKey());
    // One key writes two lines with different wording, and both are expected.
    EXPECT_TRUE(Logged("[info] Llave recolectada. Total: 1"));
    EXPECT_TRUE(Logged("[info] Llave recogida. Total: 1"));
}

TEST_F(PickupTest, APlayerTaggedColliderWithoutAHandlerUsesThePickupUpWithoutCountingIt) {
    engine::SceneObject* key = Spawn("key", {5, 1, 0});
    Frames(1);
    engine::SceneObject* stranger = world.CreateObject("Stranger");
    stranger->SetTag("Player");
    stranger->SetPosition({5, 1, 0});
    stranger->AddComponent<engine::SphereCollider>()->radius = 0.3f;
    // A kinematic body is not pulled down by gravity, so the stranger stays at the key's position
    // while the physics steps run.
    stranger->AddComponent<engine::RigidBody>()->SetKinematic(true);
    Frames(2);
    EXPECT_TRUE(key->GetComponent<ItemKey>()->isCollected);
    EXPECT_TRUE(Visible(*key));
    // The real player now stands on the same key. It is already marked as collected, so it adds
    // nothing even though it can still be seen.
    PlacePlayer({5, 1, 0});
    EXPECT_EQ(handler->llavesCollected, 0);
}

TEST_F(PickupTest, KeysInHandAreSpentAndNoneLeftIsSaid) {
    // Taking a key when there are none leaves the count at 0 instead of going to -1.
    items->RemoveKey();
    EXPECT_TRUE(Logged("[info] No tienes llaves para usar."));
    EXPECT_EQ(items->GetKeysCount(), 0);
    handler->CollectLlave();
    handler->UseKey();
    EXPECT_TRUE(Logged("[info] Llave usada. Total restante: 0"));
    // Using a key lowers the number in hand to 0, but the handler's own figure stays at 1: it
    // counts keys picked up, not keys left.
    EXPECT_EQ(handler->llavesCollected, 1);
}

TEST_F(PickupTest, WithoutTheHudOrItemsManagerTheCountsGoOnAndSaySo) {
    world.Destroy(world.FindPath("/HUD"));
    world.Destroy(world.FindPath("/Items"));
    Frames(1);
    handler->CollectLlave();
    handler->CollectCD();
    EXPECT_EQ(handler->cdsCollected, 1);
    // One error for each of the two collect calls, and the handler's own count still rises.
    EXPECT_EQ(Count("[error] ItemsManager instance is not available."), 2);
    EXPECT_GE(Count("[error] UIManager instance is not available."), 2);
}

TEST_F(PickupTest, APickupWithoutItsSoundGoesAtTheEndOfTheFrame) {
    engine::SceneObject* cd = Spawn("cd", {0, 1, 3});
    // Cleared before the pickup, so there is no clip length to wait for and the CD is gone within
    // the two frames of the placement.
    cd->GetComponent<ItemCD>()->collectSound = nullptr;
    Frames(1);
    engine::Ref<engine::SceneObject> alive(cd);
    PlacePlayer({0, 1, 3});
    EXPECT_EQ(handler->cdsCollected, 1);
    EXPECT_FALSE(alive);
}
