/*
 * Moves a pooled enemy to a randomly drawn spawn point and switches it on when SpawnEnemy is
 * called with the player's position. The call checks for death or a win, draws a point, then asks
 * EnemyPooler for an enemy; a step that yields nothing ends it with no enemy placed. OnStarted
 * only logs unset references, and the later code tests them again.
 */
#include "enemy/SpawnManager.h"

#include <glm/geometric.hpp>

#include "enemy/EnemyPooler.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/SceneObject.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(SpawnManager)

void SpawnManager::Describe(Describer<SpawnManager>& d) {
    d.Field("spawnPoints", &SpawnManager::spawnPoints)
        .Field("minSpawnRadius", &SpawnManager::minSpawnRadius)
        .Field("maxSpawnRadius", &SpawnManager::maxSpawnRadius)
        .Field("playerCameraLook", &SpawnManager::playerCameraLook)
        .Field("playerItemHandler", &SpawnManager::playerItemHandler)
        .Field("spawnBothTypes", &SpawnManager::spawnBothTypes)
        .Operation("SpawnEnemy", &SpawnManager::SpawnEnemy);
}

void SpawnManager::OnStarted() {
    std::string where = "SpawnManager on " + Owner().Path() + ": ";
    if (!playerCameraLook) Log::Error(where + "playerCameraLook is not set; the player's death is not seen.");
    if (!playerItemHandler) Log::Error(where + "playerItemHandler is not set; a win is not seen.");
    for (std::size_t i = 0; i < spawnPoints.size(); ++i)
        if (!spawnPoints[i])
            Log::Error(where + "spawnPoints[" + std::to_string(i) + "] is empty; it is passed over.");
}

void SpawnManager::SpawnEnemy(glm::vec3 playerPosition) {
    // An unset reference counts as "not dead" or "not won", so spawning goes on without it.
    if ((playerCameraLook && playerCameraLook->estoyMuerto) ||
        (playerItemHandler && playerItemHandler->hasWon))
        return;
    SceneObject* point = GetRandomSpawnPoint(playerPosition);
    if (!point) return;
    // With spawnBothTypes off this is true without a random draw; with it on, a value of 0.3 gives
    // the first kind and 0.7 the other.
    bool firstKind = !spawnBothTypes || Random::Value() < 0.5f;
    if (!EnemyPooler::instance) {
        Log::Error("SpawnManager on " + Owner().Path() +
                   ": the level has no EnemyPooler; no enemy is placed.");
        return;
    }
    SceneObject* enemy = EnemyPooler::instance->GetPooledEnemy(firstKind);
    if (!enemy) return;
    // Position and rotation are set before activation, so the enemy does not become active at its
    // old place. The quaternion is the identity (w comes first); the point's own rotation is not
    // used.
    enemy->SetPosition(point->Position());
    enemy->SetRotation(glm::quat(1, 0, 0, 0));
    enemy->SetActive(true);
}

SceneObject* SpawnManager::GetRandomSpawnPoint(glm::vec3 playerPosition) {
    eligible_.clear();
    for (const Ref<SceneObject>& point : spawnPoints) {
        if (!point) continue;
        float distance = glm::distance(point->Position(), playerPosition);
        // Both ends of the band count: with radii 5 and 10, points at 5 and 10 are eligible, those
        // at 4.9 and 10.1 are not.
        if (distance >= minSpawnRadius && distance <= maxSpawnRadius) eligible_.push_back(point.Get());
    }
    if (eligible_.empty()) return nullptr;
    return eligible_[static_cast<std::size_t>(Random::Range(0, static_cast<int>(eligible_.size())))];
}
