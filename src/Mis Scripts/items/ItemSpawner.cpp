/*
 * Copies item templates to random spawn points once the component starts. For each entry
 * SpawnItems draws a point, tests it against the positions recorded for that template, and places
 * a copy if it is far enough from them. When the attempts run out, the rest are placed without the
 * distance test. The records in spawnedPositions are kept between entries and calls.
 */
#include "items/ItemSpawner.h"

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/World.h"

using engine::Log;

ENGINE_REGISTER_COMPONENT(ItemSpawner)

void ItemSpawner::Item::Describe(engine::Describer<Item>& d) {
    d.Field("itemTemplate", &Item::itemTemplate)
        .Field("itemCount", &Item::itemCount)
        .Field("spawnPoints", &Item::spawnPoints)
        .Field("minDistanceBetweenItems", &Item::minDistanceBetweenItems);
}

void ItemSpawner::Describe(engine::Describer<ItemSpawner>& d) {
    d.Field("itemsToSpawn", &ItemSpawner::itemsToSpawn).Operation("SpawnItems", &ItemSpawner::SpawnItems);
}

void ItemSpawner::OnStarted() {
    SpawnItems();
}

// Returns null for an empty list, and also when the drawn reference is unset, so callers must test
// the result.
engine::SceneObject* ItemSpawner::GetRandomSpawnPoint(
    const std::vector<engine::Ref<engine::SceneObject>>& points) const {
    if (points.empty()) {
        Log::Error("No hay puntos de spawn especificados.");
        return nullptr;
    }
    return points[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(points.size())))].Get();
}

// Only positions recorded under the same template are compared, so different items may share a
// point. The limit itself is allowed: with a minimum of 2, a distance of 2 passes and 1.9 fails.
bool ItemSpawner::IsValidSpawnPosition(const glm::vec3& position, const engine::Template* itemTemplate,
                                       float minDistance) const {
    auto used = spawnedPositions.find(itemTemplate);
    if (used == spawnedPositions.end()) return true;
    for (const glm::vec3& p : used->second)
        if (glm::distance(p, position) < minDistance) return false;
    return true;
}

void ItemSpawner::Place(const engine::Template& itemTemplate, const engine::SceneObject& point) {
    engine::TheWorld().Copy(itemTemplate.Prototype(), point.Position(), point.Rotation());
}

void ItemSpawner::SpawnItems() {
    for (std::size_t entry = 0; entry < itemsToSpawn.size(); ++entry) {
        const Item& item = itemsToSpawn[entry];
        if (!item.itemTemplate) {
            Log::Error("ItemSpawner " + Owner().Path() + ": itemsToSpawn[" + std::to_string(entry) +
                       "] has no itemTemplate; nothing is placed for it.");
            continue;
        }
        const engine::Template* key = item.itemTemplate.get();
        // Creates the list on first use. Two entries with the same template share it, so the
        // second also keeps its distance from the first one's copies. A map reference stays valid
        // while other keys are added.
        std::vector<glm::vec3>& used = spawnedPositions[key];
        if (item.itemCount <= 0) continue;
        int placed = 0;
        // Points are drawn with repeats, so a used one can come up again and is turned down at
        // distance 0 if the minimum is above 0. The attempt limit ends the search when the points
        // cannot hold all copies: with 3 copies, a minimum of 2 and two points 5 apart, two are
        // placed at most and the third is left to the loop below.
        for (int attempt = 0; attempt < kAttempts && placed < item.itemCount; ++attempt) {
            engine::SceneObject* point = GetRandomSpawnPoint(item.spawnPoints);
            if (!point || !IsValidSpawnPosition(point->Position(), key, item.minDistanceBetweenItems))
                continue;
            Place(*item.itemTemplate, *point);
            used.push_back(point->Position());
            ++placed;
        }
        if (placed >= item.itemCount) continue;
        Log::Warning("No se pudieron spawnear todos los ítems del tipo " + item.itemTemplate->Name() +
                     " respetando la distancia mínima. Spawneando los ítems restantes sin la restricción de "
                     "distancia.");
        // placed goes up even when no point is found, so this loop ends after one draw for each
        // remaining copy.
        for (; placed < item.itemCount; ++placed)
            if (engine::SceneObject* point = GetRandomSpawnPoint(item.spawnPoints))
                Place(*item.itemTemplate, *point);
    }
}
