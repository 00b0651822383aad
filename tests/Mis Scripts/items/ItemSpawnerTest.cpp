// Laying out items at spawn points and leaving one object of each group active, from the shared
// seeded generator.
#include <gtest/gtest.h>

#include <set>

#include "Mis Scripts/items/ObjectivesLevel.h"
#include "engine/core/Random.h"
#include "items/ActivateRandomObjectOnStart.h"
#include "items/ItemSpawner.h"

namespace {
// Where the copies of a template ended up, in the order the world walk meets them, and how many
// there are.
struct Placed {
    std::vector<glm::vec3> positions;
    int copies = 0;
};
}  // namespace

class ItemSpawnerTest : public ObjectivesLevel {
  protected:
    // Spawn points along +X, `spacing` apart.
    std::vector<engine::Ref<engine::SceneObject>> Points(int count, float spacing) {
        std::vector<engine::Ref<engine::SceneObject>> points;
        for (int i = 0; i < count; ++i) {
            auto* p = world.CreateObject("Point" + std::to_string(i));
            // With a spacing of 5 the points lie at x 20, 25, 30 and so on, so x alone tells them
            // apart.
            p->SetPosition({20 + i * spacing, 1, 20});
            points.emplace_back(p);
        }
        return points;
    }
    std::shared_ptr<const engine::Template> Key(const std::string& name = "key") {
        std::string error;
        // Repeated calls have to give the same template object, because the spawner keeps its used
        // places by template pointer.
        return engine::Assets::Get<engine::Template>(name, error);
    }
    ItemSpawner* Spawner(std::vector<ItemSpawner::Item> entries) {
        auto* o = world.CreateObject("Spawner");
        auto* spawner = o->AddComponent<ItemSpawner>();
        spawner->itemsToSpawn = std::move(entries);
        // The items are laid out during this first frame, which is why the entries can be set
        // after the component is added but must be set before here.
        Frames(1);
        return spawner;
    }
    Placed Copies(const std::string& name) {
        Placed placed;
        world.ForEachObject([&](engine::SceneObject& o) {
            // Counts objects without a parent, so a child that happens to carry the same name is
            // left out.
            if (o.Parent() == nullptr && o.Name() == name) {
                placed.positions.push_back(o.Position());
                ++placed.copies;
            }
            return true;
        });
        return placed;
    }
    static constexpr const char* kWarning =
        "[warning] No se pudieron spawnear todos los ítems del tipo key respetando la distancia mínima. "
        "Spawneando los ítems restantes sin la restricción de distancia.";
};

TEST_F(ItemSpawnerTest, FiveOverTenPointsTakeFiveDifferentPointsWithoutAWarning) {
    Spawner({{Key(), 5, Points(10, 5), 2}});
    Placed placed = Copies("Key");
    EXPECT_EQ(placed.copies, 5);
    std::set<float> xs;
    for (auto& p : placed.positions) xs.insert(p.x);
    // Neighbouring points are 5 apart and the minimum is 2, so the rule can only rule out a point
    // already taken. Five distinct x values therefore mean five different points.
    EXPECT_EQ(xs.size(), 5u);
    EXPECT_FALSE(Logged(kWarning));
}

TEST_F(ItemSpawnerTest, TooFewPointsWarnAndPlaceTheRestWithoutTheRule) {
    Spawner({{Key(), 3, Points(2, 5), 2}});
    EXPECT_EQ(Copies("Key").copies, 3);
    EXPECT_EQ(Count(kWarning), 1);
}

TEST_F(ItemSpawnerTest, NoMinimumDistanceLetsOnePointTakeSeveral) {
    // With a minimum of 0 even a copy on the very same spot is far enough away, so one point can
    // take all three.
    Spawner({{Key(), 3, Points(1, 5), 0}});
    EXPECT_EQ(Copies("Key").copies, 3);
    EXPECT_FALSE(Logged(kWarning));
}

TEST_F(ItemSpawnerTest, EntriesOfOneTemplateShareTheirUsedPlaces) {
    auto points = Points(2, 5);
    // The first entry has to use points[0]. The second may choose from both, but must take
    // points[1], since the place used by the first counts against it.
    auto* spawner = Spawner({{Key(), 1, {points[0]}, 2}, {Key(), 1, points, 2}});
    EXPECT_EQ(Copies("Key").copies, 2);
    EXPECT_FALSE(Logged(kWarning));
    EXPECT_EQ(spawner->spawnedPositions.at(Key().get()).size(), 2u);
    EXPECT_FALSE(spawner->IsValidSpawnPosition(points[0]->Position(), Key().get(), 2));
    // A distance equal to the minimum is allowed: x 22 is exactly 2 from the copy at 20 and 3 from
    // the one at 25.
    EXPECT_TRUE(spawner->IsValidSpawnPosition(points[0]->Position() + glm::vec3(2, 0, 0), Key().get(), 2));
}

TEST_F(ItemSpawnerTest, NothingToPlaceSaysNothingAndNoPointsAreSaidEveryAttempt) {
    Spawner({{Key(), 0, Points(2, 5), 2}});
    EXPECT_EQ(Copies("Key").copies, 0);
    EXPECT_FALSE(Logged(kWarning));
    Spawner({{Key(), 2, {}, 2}});
    // One error for each attempt under the distance rule, then one for each of the 2 items tried
    // without it.
    EXPECT_EQ(Count("[error] No hay puntos de spawn especificados."), ItemSpawner::kAttempts + 2);
    EXPECT_EQ(Count(kWarning), 1);
    EXPECT_EQ(Copies("Key").copies, 0);
}

TEST_F(ItemSpawnerTest, TheSameSeedGivesTheSameLayoutAndOthersDiffer) {
    auto layout = [&](std::uint32_t seed) {
        engine::Random::Seed(seed);
        auto* spawner = Spawner({{Key(), 4, Points(12, 3), 2}});
        std::vector<float> xs;
        for (auto& p : Copies("Key").positions) xs.push_back(p.x);
        world.ForEachObject([&](engine::SceneObject& o) {
            // Keys, points and spawner are removed so that the next layout starts from an empty
            // field; otherwise the old keys would be counted again. The frame that follows lets
            // the removals take effect.
            if (!o.Parent() && (o.Name() == "Key" || o.Name().starts_with("Point"))) world.Destroy(&o);
            return true;
        });
        world.Destroy(&spawner->Owner());
        Frames(1);
        return xs;
    };
    auto first = layout(7);
    EXPECT_EQ(first.size(), 4u);
    EXPECT_EQ(layout(7), first);
    EXPECT_NE(layout(8), first);
}

TEST_F(ItemSpawnerTest, EachGroupEndsWithExactlyOneActiveObject) {
    auto* holder = world.CreateObject("Groups");
    auto* groups = holder->AddComponent<ActivateRandomObjectOnStart>();
    std::vector<engine::SceneObject*> objects;
    for (int i = 0; i < 3; ++i) objects.push_back(world.CreateObject("Choice" + std::to_string(i)));
    // The group starts with a mix of on and off, so the chosen object may have to be switched on
    // and the others off.
    objects[1]->SetActive(false);
    // The second group stays empty, and must be passed over without harm.
    groups->objectGroups.resize(2);
    for (auto* o : objects) groups->objectGroups[0].objectsToActivate.emplace_back(o);
    Frames(1);
    int active = 0;
    for (auto* o : objects) active += o->ActiveSelf();
    EXPECT_EQ(active, 1);
}
