// A level set up wrongly is reported with its file and objects, at load and by the asset check, and
// still plays without a crash.
#include <gtest/gtest.h>

#include "Mis Scripts/FlowWorld.h"
#include "engine/app/GameRun.h"
#include "engine/physics/PhysicsSystem.h"
#include "items/Door.h"
#include "items/PlayerItemHandler.h"
#include "recordplayer/RecordPlayer.h"

struct LevelSetUpRulesTest : FlowWorld {
    engine::PhysicsSystem physics{world};
    // The physics member is destroyed before the world in the base class. Emptying the scene and
    // running a frame here lets its objects go while physics still exists.
    ~LevelSetUpRulesTest() override {
        world.ReplaceActiveScene("Empty");
        world.Frame(kFrame);
    }
};

TEST_F(LevelSetUpRulesTest, EveryMissingPieceIsNamedAndTheLevelStillRuns) {
    // Each object is one component set up without something it needs. The player alone has its
    // handler, and the level lacks its three managers, so both object faults and level faults turn
    // up.
    WriteScene("Broken", R"({ "objects": [
  { "name": "Player", "tag": "Player", "components": [ { "type": "CharacterBody" }, { "type": "PlayerItemHandler" } ] },
  { "name": "CD", "position": [0, 0, 0], "components": [ { "type": "ItemCD" } ] },
  { "name": "Door", "position": [0, 0, 0.6], "components": [ { "type": "BoxCollider" }, { "type": "Door" } ] },
  { "name": "Record", "components": [ { "type": "RecordPlayer" } ] },
  { "name": "Spawner", "components": [ { "type": "ItemSpawner", "itemsToSpawn": [ { "itemCount": 2 } ] } ] },
  { "name": "Box", "components": [ { "type": "DestructibleObject", "debrisAmount": "Random" } ] },
  { "name": "Bottle", "active": false, "components": [ { "type": "Bottle" } ] }
] })");
    std::vector<std::string> expected = {
        "scenes/Broken.json: /CD: ItemCD has no collectSound: it is picked up in silence",
        "scenes/Broken.json: /CD: ItemCD has no trigger volume: it can never be picked up",
        "scenes/Broken.json: /Door: Door has no AnimationController: it opens without swinging",
        "scenes/Broken.json: /Door: Door has no SoundEmitter: it is silent",
        "scenes/Broken.json: /Record: RecordPlayer has no child \"teller\": that part stays still",
        "scenes/Broken.json: /Record: RecordPlayer has no child \"arm\": that part stays still",
        "scenes/Broken.json: /Spawner: ItemSpawner itemsToSpawn[0] has no itemTemplate: it places nothing",
        "scenes/Broken.json: /Box: DestructibleObject needs 3 debrisTemplates for its debrisAmount, has 0",
        "scenes/Broken.json: /Box: DestructibleObject has no audioClips: it breaks in silence",
        "scenes/Broken.json: /Box: DestructibleObject has no RigidBody",
        "scenes/Broken.json: /Bottle: Bottle has no brokenBottleTemplate: it vanishes without shards",
        "scenes/Broken.json: a level needs a UIManager; there is none",
        "scenes/Broken.json: a level needs an ItemsManager; there is none",
        "scenes/Broken.json: a level needs a GameController; there is none"};
    // The lists are compared whole, so the order counts: faults of objects come first, in scene
    // order, then those of the level. A surplus fault fails the test as well.
    EXPECT_EQ(scenes.Check("Broken"), expected);

    ASSERT_TRUE(scenes.LoadNow("Broken"));
    // Loading reports the same texts as the check, with the warning prefix in front.
    for (auto& fault : expected) EXPECT_TRUE(Logged("[warning] " + fault)) << fault;
    Frames(130);  // past the door cooldown: the player faces the door
    // From here on the incomplete parts are put to use one by one, since a level that merely loads
    // would not show that they cope.
    auto* door = world.FindPath("/Door")->GetComponent<Door>();
    EXPECT_TRUE(door->IsOpen());
    auto* record = world.FindPath("/Record")->GetComponent<RecordPlayer>();
    record->recordPlayerActive = true;
    // The bottle was inactive in the scene, so its life begins here. By the end of the run it has
    // switched itself off, though it has no shards to leave.
    world.FindPath("/Bottle")->SetActive(true);
    // Collecting a CD has to work with no HUD, items manager or game controller in the level.
    world.FindPath("/Player")->GetComponent<PlayerItemHandler>()->CollectCD();
    RunFor(2.5f);
    // The arm's angle is still worked out and reaches 30, although there is no child object to
    // turn.
    EXPECT_EQ(record->armAngle, 30);
    EXPECT_FALSE(world.FindPath("/Bottle")->ActiveSelf());
}

// Runs the program's own asset check from the command line, where a fault in a template or a scene
// has to show in the output and in the exit status.
TEST_F(GameRun, TheAssetCheckCountsTheSetUpFaultsOfTemplatesAndScenes) {
    WriteStandardScenes();
    std::filesystem::create_directories(assets / "templates");
    // The trigger volume is present, so the missing sound is the fault left to report for this CD.
    Write("assets/templates/silent_cd.json",
          R"({ "objects": [ { "name": "SilentCD", "components": [
                 { "type": "SphereCollider", "isTrigger": true }, { "type": "ItemCD" } ] } ] })");
    // This level has the three managers that the broken level above lacks, and instead has no
    // player, so the rule about the player's handler is the one put to the test.
    Write("assets/scenes/HalfLevel.json",
          R"({ "objects": [ { "name": "Hud", "components": [ { "type": "UIManager" } ] },
        { "name": "Items", "components": [ { "type": "ItemsManager" } ] },
        { "name": "Game", "components": [ { "type": "GameController" } ] } ] })");
    Result r = RunArgs({"--check-assets"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(
        r.Shows("fault: templates/silent_cd.json: /SilentCD: ItemCD has no collectSound: it is picked up in "
                "silence\n"))
        << r.out;
    EXPECT_TRUE(r.Shows(
        "fault: scenes/HalfLevel.json: a level needs a PlayerItemHandler on the player; there is none\n"))
        << r.out;
}
