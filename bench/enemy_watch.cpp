// Prints what the monsters cost: the frame ticks of 10 active enemies watching the player, in a level
// of 5,000 objects and in a small one, when they are seen in the open, out of view, and on screen
// behind a wall (every target on screen then needs its line of sight, cast once a frame and shared by
// the ten); and the time to make the 20 pooled copies of a level's start.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "enemy/Enemy.h"
#include "enemy/EnemyPooler.h"
#include "enemy/ScreamController.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullSoundDevice.h"
#include "engine/core/Assets.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterBody.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/World.h"
#include "player/FP_CameraLook.h"
#include "state/GameController.h"

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

double Microseconds(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

struct Level {
    explicit Level(int objects) {
        Time::Reset();
        // The level's furniture, all of it on the obstacle layer: boxes in rows to the sides and behind.
        for (int i = 0; i < objects; ++i) {
            SceneObject* box = world.CreateObject("Box");
            box->SetPosition({-60.0f + float(i % 100) * 1.2f, 0.5f, -20.0f - float(i / 100) * 1.2f});
            box->AddComponent<BoxCollider>();
            box->AddComponent<MeshRenderer>();
        }
        SceneObject* player = world.CreateObject("Player");
        player->SetTag("Player");
        player->SetLayer(8);
        player->SetPosition({0, 1.05f, 0});
        player->AddComponent<CharacterBody>();
        look = player->AddComponent<FP_CameraLook>();
        world.CreateObject("PuntoMueve", player)->SetLocalPosition({0, -1.05f, 1.2f});
        SceneObject* eye = world.CreateObject("Camera", player);
        eye->SetLocalPosition({0, 0.75f, 0});
        eye->AddComponent<Camera>();
        auto* profile = world.CreateObject("Profile")->AddComponent<GameController>();
        profile->normalTimeToKillPlayer = 1e6f;
        profile->normalMinTimeToDisappear = profile->normalMaxTimeToDisappear = 1e6f;
        profile->normalReactionTime = 0;
        world.CreateObject("Scream")->AddComponent<ScreamController>();
        wall = world.CreateObject("Wall");
        wall->SetPosition({0, 1.5f, -100});
        auto* wallShape = wall->AddComponent<BoxCollider>();
        wallShape->size = {30, 3, 0.3f};
        wallShape->Rebuild();
        std::string error;
        pooler = world.CreateObject("Pooler")->AddComponent<EnemyPooler>();
        pooler->enemyTemplate1 = Assets::Get<Template>("enemigo_flaco", error);
        pooler->enemyTemplate2 = Assets::Get<Template>("enemigo_encorvada", error);
        pooler->poolSize = 0;
        world.Frame(1.0f / 60);
    }
    // Ten enemies in a row ahead, beyond reach of a first turn, started and watching.
    void PlaceEnemies() {
        for (int i = 0; i < 10; ++i) {
            SceneObject* enemy = pooler->GetPooledEnemy(i % 2 == 0);
            enemy->SetPosition({-4.5f + float(i), 0, 14});
            enemies.push_back(enemy->GetComponent<Enemy>());
        }
        for (int i = 0; i < 5; ++i) world.Frame(1.0f / 60);
    }
    // Microseconds a frame for the enemies' frame ticks alone, the median of a few runs, and what the
    // first one saw.
    double TickCost(std::string& saw) {
        std::vector<double> runs;
        for (int run = 0; run < 7; ++run) {
            const int frames = 2000;
            auto start = Clock::now();
            for (int f = 0; f < frames; ++f) {
                Time::BeginFrame(1.0f / 60);  // a new frame: the lines of sight are cast afresh
                for (Enemy* e : enemies) e->OnFrame();
            }
            runs.push_back(Microseconds(Clock::now() - start) / frames);
        }
        std::sort(runs.begin(), runs.end());
        saw = enemies[0]->GetType().FindField("isInView")->toText(enemies[0]);
        return runs[runs.size() / 2];
    }

    World world;
    PhysicsSystem physics{world};
    AudioSystem audio{world, std::make_unique<NullSoundDevice>()};
    FP_CameraLook* look = nullptr;
    SceneObject* wall = nullptr;
    EnemyPooler* pooler = nullptr;
    std::vector<Enemy*> enemies;
};

void Watching(int objects) {
    Level level(objects);
    level.PlaceEnemies();
    SceneObject& player = level.look->Owner();
    std::string saw[3];
    player.SetEulerAngles({0, 0, 0});
    double seen = level.TickCost(saw[0]);
    player.SetEulerAngles({0, 180, 0});
    double away = level.TickCost(saw[1]);
    player.SetEulerAngles({0, 0, 0});
    level.wall->SetPosition({0, 1.5f, 7});
    for (int i = 0; i < 3; ++i)
        level.world.Frame(1.0f / 60);  // the wall takes its place in the physics world
    double hidden = level.TickCost(saw[2]);
    std::printf(
        "10 enemies watching, %5d objects: seen %6.2f us (in view %s), away %6.2f us (%s), "
        "behind a wall %6.2f us (%s) a frame\n",
        objects, seen, saw[0].c_str(), away, saw[1].c_str(), hidden, saw[2].c_str());
}

void PoolAtStart() {
    std::vector<double> runs;
    for (int run = 0; run < 7; ++run) {
        Level level(5000);
        level.pooler->poolSize = 10;
        auto start = Clock::now();
        level.pooler->OnCreated();  // the pools of a pooler made at the level's start
        runs.push_back(Microseconds(Clock::now() - start) / 1000);
    }
    std::sort(runs.begin(), runs.end());
    std::printf("20 pooled copies made at level start: %.3f ms (median of %zu)\n", runs[runs.size() / 2],
                runs.size());
}

}  // namespace

int main() {
    Assets::SetRoot(TOCADISCOS_SOURCE_ASSETS);
    Watching(5000);
    Watching(50);
    PoolAtStart();
    return 0;
}
