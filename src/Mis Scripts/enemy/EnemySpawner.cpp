/*
 * Keeps one timer chain going: OnStarted schedules the first attempt, and each attempt schedules
 * the next after a newly drawn wait.
 */
#include "enemy/EnemySpawner.h"

#include "enemy/SpawnManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(EnemySpawner)

void EnemySpawner::Describe(Describer<EnemySpawner>& d) {
    d.Field("spawnManager", &EnemySpawner::spawnManager)
        .Field("minSpawnInterval", &EnemySpawner::minSpawnInterval)
        .Field("maxSpawnInterval", &EnemySpawner::maxSpawnInterval)
        .Operation("ScheduleNextSpawn", &EnemySpawner::ScheduleNextSpawn)
        .Operation("TrySpawnEnemy", &EnemySpawner::TrySpawnEnemy);
}

void EnemySpawner::OnStarted() {
    if (!spawnManager)
        Log::Error("EnemySpawner on " + Owner().Path() +
                   ": spawnManager is not set; no enemy will be placed.");
    ScheduleNextSpawn();
}

void EnemySpawner::ScheduleNextSpawn() {
    // The name has to match the operation registered in Describe. The defaults give a wait between
    // 2 and 5.
    Schedule("TrySpawnEnemy", Random::Range(minSpawnInterval, maxSpawnInterval));
}

void EnemySpawner::TrySpawnEnemy() {
    if (SceneObject* player = TheWorld().FindWithTag("Player"); player && spawnManager)
        spawnManager->SpawnEnemy(player->Position());
    // Outside the condition, so an attempt without a player or a manager is skipped and the chain
    // goes on.
    ScheduleNextSpawn();
}
