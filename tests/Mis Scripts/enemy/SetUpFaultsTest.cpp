#include <fstream>
#include <sstream>

#include "Mis Scripts/FlowWorld.h"
#include "engine/app/AssetCheck.h"

using namespace engine;

namespace {

// A level whose monster parts are set up without what they need, and a template of an enemy without
// its aim point: each fault is named with its file and object by the asset check and when the level
// loads, and the level still runs.
struct BadSetUps : FlowWorld {
    BadSetUps() {
        WriteScene("Mal", R"({ "objects": [
  { "name": "Bare", "components": [ { "type": "Enemy" } ] },
  { "name": "Spawner", "components": [ { "type": "EnemySpawner" } ] },
  { "name": "Pooler", "components": [ { "type": "EnemyPooler", "poolSize": 1 } ] },
  { "name": "Noise", "components": [ { "type": "RandomBackgroundNoise", "backgroundNoises": [null] } ] }
] })");
        std::filesystem::create_directories(root / "assets" / "templates");
        std::ofstream(root / "assets" / "templates" / "ciego.json") << R"({ "objects": [
  { "name": "Ciego", "components": [
      { "type": "Enemy", "rayOrigin": "/Ciego", "enemyMaterial": "/Ciego:MeshRenderer", "anim": "/Ciego:AnimationController" },
      { "type": "MeshRenderer" }, { "type": "AnimationController" },
      { "type": "SphereCollider", "isTrigger": true } ] }
] })";
    }
};

TEST_F(BadSetUps, TheAssetCheckNamesEachFaultWithItsFileAndObject) {
    std::ostringstream out;
    EXPECT_GT(AssetCheck::Run(out), 0);
    std::string listed = out.str();
    for (const char* fault : {
             "fault: scenes/Mal.json: /Bare: Enemy has no puntoMira",
             "fault: scenes/Mal.json: /Bare: Enemy has no rayOrigin",
             "fault: scenes/Mal.json: /Bare: Enemy has no enemyMaterial",
             "fault: scenes/Mal.json: /Bare: Enemy has no anim",
             "fault: scenes/Mal.json: /Bare: Enemy has no trigger volume",
             "fault: scenes/Mal.json: a level with enemies needs a ScreamController; there is none",
             "fault: scenes/Mal.json: a level with enemies needs the player's FP_CameraLook; there is none",
             "fault: scenes/Mal.json: /Spawner: EnemySpawner has no spawnManager",
             "fault: scenes/Mal.json: /Pooler: EnemyPooler has no enemyTemplate1",
             "fault: scenes/Mal.json: /Noise: RandomBackgroundNoise backgroundNoises[0] is empty",
             "fault: scenes/Mal.json: /Noise: RandomBackgroundNoise has no SoundEmitter",
             "fault: templates/ciego.json: /Ciego: Enemy has no puntoMira",
             "fault: templates/ciego.json: /Ciego: Enemy's anim has no bool \"AbreBrazos\"",
         })
        EXPECT_NE(listed.find(fault), std::string::npos) << fault << "\nin:\n" << listed;
    EXPECT_EQ(listed.find("templates/ciego.json: a level"), std::string::npos) << "a template is not a level";
}

TEST_F(BadSetUps, ALevelSetUpBadlyLoadsSaysWhatIsMissingAndRuns) {
    EXPECT_TRUE(scenes.LoadNow("Mal"));
    auto said = [&](const std::string& start) {
        for (auto& line : lines)
            if (line.starts_with(start)) return true;
        return false;
    };
    EXPECT_TRUE(said("[warning] scenes/Mal.json: /Bare: Enemy has no puntoMira"));
    EXPECT_TRUE(said("[warning] scenes/Mal.json: /Spawner: EnemySpawner has no spawnManager"));
    RunFor(10);  // the spawner wakes, the pooler has nothing, the noise plays nothing: none of it fails
    EXPECT_EQ(world.ActiveScene().Name(), "Mal");
}

}  // namespace
