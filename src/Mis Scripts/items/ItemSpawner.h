#pragma once
#include <glm/vec3.hpp>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Describer.h"
#include "engine/scene/Template.h"
#include "engine/scene/TypeRegistry.h"

// Lays out copies of item templates at spawn points drawn from the shared generator when the level
// starts, keeping copies of one template apart by a minimum distance while that is possible.
class ItemSpawner : public engine::Component {
    ENGINE_COMPONENT(ItemSpawner)
  public:
    static constexpr int kAttempts = 1000;

    struct Item {
        std::shared_ptr<const engine::Template> itemTemplate;
        int itemCount = 0;
        std::vector<engine::Ref<engine::SceneObject>> spawnPoints;
        float minDistanceBetweenItems = 2;
        static void Describe(engine::Describer<Item>& d);
    };

    std::vector<Item> itemsToSpawn;
    std::map<const engine::Template*, std::vector<glm::vec3>> spawnedPositions;

    void SpawnItems();
    engine::SceneObject* GetRandomSpawnPoint(
        const std::vector<engine::Ref<engine::SceneObject>>& points) const;
    bool IsValidSpawnPosition(const glm::vec3& position, const engine::Template* itemTemplate,
                              float minDistance) const;

    void OnStarted() override;
    static void Describe(engine::Describer<ItemSpawner>& d);

  private:
    static void Place(const engine::Template& itemTemplate, const engine::SceneObject& point);
};
