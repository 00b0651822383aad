#pragma once
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"
#include "items/PlayerItemHandler.h"
#include "player/FP_CameraLook.h"

// Places an enemy from the pools at a random spawn point within a distance band around the player,
// unless the player is dead or the level is won.
class SpawnManager : public engine::Component {
    ENGINE_COMPONENT(SpawnManager)
  public:
    std::vector<engine::Ref<engine::SceneObject>> spawnPoints;
    float minSpawnRadius = 5;
    float maxSpawnRadius = 10;
    engine::Ref<FP_CameraLook> playerCameraLook;
    engine::Ref<PlayerItemHandler> playerItemHandler;
    bool spawnBothTypes = false;

    void SpawnEnemy(glm::vec3 playerPosition);

    void OnStarted() override;
    static void Describe(engine::Describer<SpawnManager>& d);

  private:
    engine::SceneObject* GetRandomSpawnPoint(glm::vec3 playerPosition);
    std::vector<engine::SceneObject*> eligible_;  // kept between calls: no allocation per spawn
};
