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
             "fault: scenes/Mal.json: /Bare (Enemy): puntoMira is not set",
             "fault: scenes/Mal.json: /Bare (Enemy): rayOrigin is not set",
             "fault: scenes/Mal.json: /Bare (Enemy): enemyMaterial is not set",
             "fault: scenes/Mal.json: /Bare (Enemy): anim is not set",
             "fault: scenes/Mal.json: /Bare (Enemy): its object has no trigger volume for the touch",
             "fault: scenes/Mal.json: /Bare (Enemy): the scene has no ScreamController",
             "fault: scenes/Mal.json: /Spawner (EnemySpawner): spawnManager is not set",
             "fault: scenes/Mal.json: /Pooler (EnemyPooler): enemyTemplate1 is not set",
             "fault: scenes/Mal.json: /Noise (RandomBackgroundNoise): backgroundNoises[0] is empty",
             "fault: scenes/Mal.json: /Noise (RandomBackgroundNoise): its object has no SoundEmitter",
             "fault: templates/ciego.json: /Ciego (Enemy): puntoMira is not set",
             "fault: templates/ciego.json: /Ciego (Enemy): anim has no bool parameter \"AbreBrazos\"",
         })
        EXPECT_NE(listed.find(fault), std::string::npos) << fault << "\nin:\n" << listed;
    EXPECT_EQ(listed.find("templates/ciego.json: /Ciego (Enemy): the scene"), std::string::npos)
        << "a template is not a scene";
}

TEST_F(BadSetUps, ALevelSetUpBadlyLoadsSaysWhatIsMissingAndRuns) {
    EXPECT_TRUE(scenes.LoadNow("Mal"));
    EXPECT_TRUE(Logged("[error] scenes/Mal.json: /Bare (Enemy): puntoMira is not set"));
    EXPECT_TRUE(Logged("[error] scenes/Mal.json: /Spawner (EnemySpawner): spawnManager is not set"));
    RunFor(10);  // the spawner wakes, the pooler has nothing, the noise plays nothing: none of it fails
    EXPECT_EQ(world.ActiveScene().Name(), "Mal");
}

}  // namespace
