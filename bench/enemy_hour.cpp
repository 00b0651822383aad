// Prints how a level holds up over an hour of play with the enemy spawner running: scene objects (on and
// off) and the process's resident memory every ten minutes. Headless and seeded, at 30 frames a second.
// The player keeps turning inside a ring of walls, with the spawn points outside it: every enemy comes,
// goes unseen and vanishes, as one does that a player keeps out of view, and the player lives.
#include <unistd.h>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>

#include "enemy/EnemyPooler.h"
#include "enemy/EnemySpawner.h"
#include "enemy/ScreamController.h"
#include "enemy/SpawnManager.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullSoundDevice.h"
#include "engine/core/Assets.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterBody.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "player/FP_CameraLook.h"
#include "state/GameController.h"

using namespace engine;

namespace {

long ResidentKilobytes() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

int Objects(World& world) {
    int count = 0;
    world.ForEachObject([&](SceneObject&) { return ++count, true; }, true);
    return count;
}

}  // namespace

int main() {
    Assets::SetRoot(TOCADISCOS_SOURCE_ASSETS);
    Time::Reset();
    Random::Seed(1);
    World world;
    PhysicsSystem physics{world};
    AudioSystem audio{world, std::make_unique<NullSoundDevice>()};
    SceneObject* floor = world.CreateObject("Floor");
    floor->SetPosition({0, -0.5f, 0});
    auto* floorShape = floor->AddComponent<BoxCollider>();
    floorShape->size = {60, 1, 60};
    floorShape->Rebuild();
    for (int i = 0; i < 8; ++i) {
        SceneObject* wall = world.CreateObject("Wall");
        float angle = float(i) * 0.785398f;
        wall->SetPosition({4 * std::sin(angle), 1.5f, 4 * std::cos(angle)});
        wall->SetEulerAngles({0, float(i) * 45, 0});
        auto* shape = wall->AddComponent<BoxCollider>();
        shape->size = {3.6f, 3, 0.3f};
        shape->Rebuild();
    }
    SceneObject* player = world.CreateObject("Player");
    player->SetTag("Player");
    player->SetLayer(8);
    player->SetPosition({0, 1.05f, 0});
    player->AddComponent<CharacterBody>();
    auto* look = player->AddComponent<FP_CameraLook>();
    world.CreateObject("PuntoMueve", player)->SetLocalPosition({0, -1.05f, 1.2f});
    SceneObject* eye = world.CreateObject("Camera", player);
    eye->SetLocalPosition({0, 0.75f, 0});
    eye->AddComponent<Camera>();
    auto* profile = world.CreateObject("Profile")->AddComponent<GameController>();
    profile->normalTimeToKillPlayer = 1e7f;
    world.CreateObject("Scream")->AddComponent<ScreamController>();
    std::string error;
    auto pooled = std::make_unique<SceneObject>("Pooler");
    auto* pooler = pooled->AddComponent<EnemyPooler>();
    pooler->enemyTemplate1 = Assets::Get<Template>("enemigo_flaco", error);
    pooler->enemyTemplate2 = Assets::Get<Template>("enemigo_encorvada", error);
    world.Attach(std::move(pooled));
    auto* manager = world.CreateObject("Manager")->AddComponent<SpawnManager>();
    for (int i = 0; i < 8; ++i) {
        SceneObject* point = world.CreateObject("Point");
        float angle = float(i) * 0.785398f;
        point->SetPosition({7 * std::sin(angle), 0, 7 * std::cos(angle)});
        manager->spawnPoints.push_back(point);
    }
    manager->playerCameraLook = look;
    manager->spawnBothTypes = true;
    world.CreateObject("Spawner")->AddComponent<EnemySpawner>()->spawnManager = manager;

    std::printf("%8s %10s %12s\n", "minutes", "objects", "resident kB");
    std::printf("%8d %10d %12ld\n", 0, Objects(world), ResidentKilobytes());
    const int framesPerMinute = 30 * 60;
    for (int minute = 1; minute <= 60; ++minute) {
        for (int f = 0; f < framesPerMinute; ++f) {
            // A slow look around, a turn every twelve seconds.
            player->SetEulerAngles({0, float(Time::FrameCount() % 360), 0});
            world.Frame(1.0f / 30);
        }
        if (minute % 10 == 0) std::printf("%8d %10d %12ld\n", minute, Objects(world), ResidentKilobytes());
    }
    std::printf("player dead at the end: %s\n", look->estoyMuerto ? "yes" : "no");
    return 0;
}
