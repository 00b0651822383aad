// The two rays the player casts ahead: boxes and the crowbar, doors and keys, and the win at the
// record player, with the shipped templates.
#include <gtest/gtest.h>

#include "Mis Scripts/items/ObjectivesLevel.h"
#include "destructibles/DestructibleObject.h"
#include "items/Door.h"
#include "recordplayer/RecordPlayer.h"
#include "state/GameManager.h"

using PlayerItemHandlerTest = ObjectivesLevel;

namespace {
// Where a template's near face stands `distance` ahead of the player's centre at the origin, facing +Z.
constexpr float kCrateHalf = 0.56f, kRecordPlayerHalf = 0.4f;
}  // namespace

TEST_F(PlayerItemHandlerTest, ABoxWithoutACrowbarAsksForOneAtMostOnceACooldown) {
    // Moves the game clock past the two-second cooldown, so the message can appear as soon as the
    // crate is faced.
    RunFor(2.1f);
    // The centre lies at z = 0.9 + 0.56 = 1.46, which puts the near face 0.9 ahead. A height of
    // 0.56 rests the crate on the floor, whose top is at 0.
    Spawn("crate", {0, kCrateHalf, 0.9f + kCrateHalf});
    Frames(2);
    EXPECT_EQ(Message(), "You need a crowbar to break the box");
    float first = handler->lastMessageTime;
    // 1.9 s is still inside the cooldown, so the stored time must not move. The further 0.2 s
    // brings it to 2.1 s, just past the end.
    RunFor(1.9f);
    EXPECT_EQ(handler->lastMessageTime, first);
    RunFor(0.2f);
    EXPECT_GT(handler->lastMessageTime, first + 2);
}

TEST_F(PlayerItemHandlerTest, EachCrowbarBreaksOneBoxInTheFirstFrameItIsFaced) {
    // Two crowbars for two crates: after the first crate one is left and hasFierro stays true, and
    // after the second it turns false. There is no wait beforehand, because breaking a crate is
    // not held back by the message cooldown.
    handler->CollectFierro();
    handler->CollectFierro();
    engine::Ref<engine::SceneObject> first(Spawn("crate", {0, kCrateHalf, 0.9f + kCrateHalf}));
    Frames(2);
    EXPECT_FALSE(first);
    EXPECT_EQ(Count("[info] Intentando romper la caja"), 1);
    EXPECT_TRUE(handler->hasFierro);
    EXPECT_EQ(Counter("Crowbars"), "1");
    engine::Ref<engine::SceneObject> second(Spawn("crate", {0, kCrateHalf, 0.9f + kCrateHalf}));
    Frames(2);
    EXPECT_FALSE(second);
    EXPECT_FALSE(handler->hasFierro);
    EXPECT_EQ(handler->fierrosCollected, 0);
    EXPECT_EQ(Counter("Crowbars"), "0");
}

TEST_F(PlayerItemHandlerTest, TheCrowbarAndMissingCdMessagesShareOneCooldown) {
    RunFor(2.1f);
    engine::SceneObject* crate = Spawn("crate", {0, kCrateHalf, 0.9f + kCrateHalf});
    Frames(2);
    EXPECT_EQ(Message(), "You need a crowbar to break the box");
    // The crate has to go at once, or it would stand in the ray's way to the record player placed
    // at the same distance.
    world.DestroyNow(crate);
    Spawn("record_player", {0, 0, 0.9f + kRecordPlayerHalf});
    // About 1.5 s after the crowbar message the shared cooldown still runs, so neither the new
    // message nor its log line may appear. The next 0.6 s takes it to about 2.1 s, and both do.
    RunFor(1.5f);
    EXPECT_EQ(Message(), "You need a crowbar to break the box");
    EXPECT_FALSE(Logged("[info] No tienes los suficientes CDs"));
    RunFor(0.6f);
    EXPECT_EQ(Message(), "You don't have the complete CD to play it on the music player");
    EXPECT_EQ(Count("[info] No tienes los suficientes CDs"), 1);
}

TEST_F(PlayerItemHandlerTest, TheDoorRayIsOneUnitAndTheBoxRayTwo) {
    // Each kind is tried on both sides of its limit: a door at 0.9 and 1.5 around one unit, a
    // crate at 1.5 and 2.1 around two. The distance of 1.5 reaches a crate but not a door.
    struct Case {
        const char* what;
        float distance;
        bool reached;
    } cases[] = {{"door", 0.9f, true}, {"door", 1.5f, false}, {"crate", 1.5f, true}, {"crate", 2.1f, false}};
    // Only one crate should break, yet two crowbars are given. The one left over shows that the
    // crate at 2.1 survives because of its distance and not for want of a crowbar.
    handler->CollectFierro();
    handler->CollectFierro();
    RunFor(2.1f);  // the door cooldown counts from the start of the game clock
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(c.distance));
        // The quarter turn and the shift of 0.6 to the side bring the door's leaf across the
        // player's line of sight at the wanted distance.
        engine::SceneObject* thing = c.what == std::string("door")
                                         ? Spawn("door", {-0.6f, 0, c.distance}, {0, 90, 0})
                                         : Spawn("crate", {0, kCrateHalf, c.distance + kCrateHalf});
        engine::Ref<engine::SceneObject> alive(thing);
        Frames(3);
        if (c.what == std::string("door"))
            EXPECT_EQ(thing->GetComponentInChildren<Door>()->IsOpen(), c.reached);
        else
            EXPECT_EQ(!alive, c.reached);
        // Whatever is left would block the next case's ray. A broken crate has already gone, so
        // the reference is checked before the object is used.
        if (alive) world.DestroyNow(thing);
        RunFor(2.1f);
    }
}

TEST_F(PlayerItemHandlerTest, ALockedDoorAsksForAKeyEveryTwoSecondsAndAKeyOpensItAtOnce) {
    RunFor(2.1f);
    engine::SceneObject* door = Spawn("locked_door", {-0.6f, 0, 0.9f}, {0, 90, 0});
    auto* lock = door->GetComponentInChildren<Door>();
    Frames(2);
    EXPECT_EQ(Message(), "You need a key to open this door.");
    // The time of the last try is compared rather than the message, since the same text shown
    // again would look no different.
    float first = handler->lastDoorInteractionTime;
    RunFor(1.9f);
    EXPECT_EQ(handler->lastDoorInteractionTime, first);
    RunFor(0.2f);
    EXPECT_GE(handler->lastDoorInteractionTime, first + 2);
    EXPECT_TRUE(lock->IsLocked());

    handler->CollectLlave();
    EXPECT_EQ(Counter("Keys"), "1");
    // Longer than the two-second cooldown, so a try at the door falls after the key was collected,
    // however much of the wait was left.
    RunFor(2.1f);
    EXPECT_TRUE(lock->IsOpen());
    EXPECT_FALSE(lock->IsLocked());
    EXPECT_EQ(Message(), "You have used a key.");
    EXPECT_EQ(Counter("Keys"), "0");
    EXPECT_EQ(Count("[info] Door unlocked."), 1);
    RunFor(1.5f);
    // The hinge turns the negative way: -100 degrees reads as 360 - 100 = 260.
    EXPECT_NEAR(door->FindChild("Hinge")->LocalEulerAngles().y, 260, 0.5f);  // swung open by 100 degrees
}

TEST_F(PlayerItemHandlerTest, ADoorWithoutALockOpensOnFirstContactAndSaysNothing) {
    RunFor(2.1f);
    engine::SceneObject* door = Spawn("door", {-0.6f, 0, 0.9f}, {0, 90, 0});
    Frames(2);
    EXPECT_TRUE(door->GetComponentInChildren<Door>()->IsOpen());
    EXPECT_EQ(Message(), "");
}

TEST_F(PlayerItemHandlerTest, TheRecordPlayerWinsOnceWithEveryCdAndAwardsThePointsOnce) {
    engine::SceneObject* store = world.CreateObject("Store");
    // The store must exist before the win, as the points go to it. On "Dificil" a win is worth 30.
    auto* game = store->AddComponent<GameManager>();
    game->SetSelectedDifficulty("Dificil");
    RunFor(2.1f);
    auto* record = Spawn("record_player", {0, 0, 0.9f + kRecordPlayerHalf})->GetComponent<RecordPlayer>();
    Frames(2);
    EXPECT_EQ(Count("[info] No tienes los suficientes CDs"), 1);
    EXPECT_FALSE(handler->hasWon);
    EXPECT_EQ(record->armAngle, 0);
    EXPECT_EQ(record->discAngle, 0);

    // Setting the count directly bypasses the pickups, so the items manager has to be told to
    // check it against its target of five.
    handler->cdsCollected = 5;
    items->CheckCDsCollected();
    // The win comes in the very next frame, although the message about missing CDs was shown just
    // before: the message cooldown does not delay it.
    Frames(1);
    EXPECT_TRUE(handler->hasWon);
    EXPECT_TRUE(record->recordPlayerActive);
    EXPECT_EQ(Message(), "Congratulations! You won the game!");
    EXPECT_EQ(game->playerPoints, 30);
    RunFor(1.1f);
    EXPECT_EQ(record->armAngle, 30);
    EXPECT_TRUE(record->IsPlaying());
    EXPECT_EQ(Count("[info] Total points: 30"), 1);
    // Together with the 1.1 s above this passes the three-second delay of the ending switch. The
    // player faced the record player meanwhile, and the points are still 30.
    RunFor(2);
    EXPECT_FALSE(player->ActiveSelf());
    EXPECT_TRUE(world.FindPath("/Ending")->ActiveSelf());
    EXPECT_EQ(game->playerPoints, 30);
}

TEST_F(PlayerItemHandlerTest, AWinWithoutTheGameStateIsSaidAndNotAwardedAgain) {
    handler->cdsCollected = 5;
    items->CheckCDsCollected();
    Spawn("record_player", {0, 0, 0.9f + kRecordPlayerHalf});
    // Ten frames in front of the record player give one error only, because the award is marked as
    // done even when there is no store to take it.
    Frames(10);
    EXPECT_TRUE(handler->pointsAwarded);
    EXPECT_EQ(Count("[error] GameManager instance is not available."), 1);
}

TEST_F(PlayerItemHandlerTest, WithoutItemsManagerOrGameControllerTheRecordPlayerSaysWhatIsMissing) {
    handler->cdsCollected = 5;
    items->CheckCDsCollected();
    // Only the game controller goes first, so the win itself can still happen and just its ending
    // is reported. The items manager is removed afterwards, to get its own error from the same
    // record player.
    world.DestroyNow(world.FindPath("/Game"));
    Spawn("record_player", {0, 0, 0.9f + kRecordPlayerHalf});
    Frames(2);
    EXPECT_TRUE(handler->hasWon);
    EXPECT_TRUE(Logged("[error] There is no GameController in the scene; the ending does not start."));
    world.DestroyNow(world.FindPath("/Items"));
    Frames(2);
    EXPECT_TRUE(Logged("[error] ItemsManager instance is not available."));
}
