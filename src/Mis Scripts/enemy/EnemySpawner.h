#pragma once
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

class SpawnManager;

// Wakes at random intervals, as long as the level runs, and asks the spawn manager for an enemy near
// the player.
class EnemySpawner : public engine::Component {
    ENGINE_COMPONENT(EnemySpawner)
  public:
    engine::Ref<SpawnManager> spawnManager;
    float minSpawnInterval = 2;
    float maxSpawnInterval = 5;

    void OnStarted() override;
    static void Describe(engine::Describer<EnemySpawner>& d);

  private:
    void ScheduleNextSpawn();
    void TrySpawnEnemy();
};
