// The three levels as shipped: each is won on every seed, and each draws in few calls.
#include <gtest/gtest.h>

#include "Mis Scripts/FlowWorld.h"
#include "engine/core/Random.h"
#include "engine/level/LevelBuild.h"
#include "engine/level/LevelRooms.h"
#include "engine/level/LevelScene.h"
#include "engine/level/LevelWinnability.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneObject.h"
#include "items/ItemCD.h"
#include "items/ItemFierro.h"
#include "items/ItemKey.h"

namespace {
using namespace engine;

const char* const kLevels[] = {"Escena1", "Escena2", "Escena3"};

struct ShippedLevels : FlowWorld {
    ShippedLevels() { Assets::SetRoot(TOCADISCOS_SOURCE_ASSETS); }
    PhysicsSystem physics{world};
};

// The items the spawner laid out for this seed, by the room they lie in.
std::vector<LevelWinnability::Item> PlacedItems(World& world, const LevelRooms& rooms) {
    std::vector<LevelWinnability::Item> items;
    world.ForEachObject([&](SceneObject& object) {
        char kind = object.GetComponent<ItemCD>()       ? 'c'
                    : object.GetComponent<ItemKey>()    ? 'k'
                    : object.GetComponent<ItemFierro>() ? 'f'
                                                        : ' ';
        if (kind != ' ') items.push_back({rooms.RoomAt(object.Position()), kind});
        return true;
    });
    return items;
}

// A top-level object of a level's scene, by name.
const nlohmann::json& Root(const nlohmann::json& scene, const std::string& name) {
    static const nlohmann::json none = nlohmann::json::object();
    for (auto& object : scene["objects"])
        if (object.value("name", "") == name) return object;
    return none;
}

glm::vec3 Position(const nlohmann::json& object) {
    auto p = object.value("position", nlohmann::json::array({0, 0, 0}));
    return {p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
}

// The level's item spawner, as the level has it, lays its items out once for each seed; the layout is
// then checked over the level's rooms and doorways. Only the spawner is built each time, so a thousand
// layouts take a moment even under the sanitizers.
TEST_F(ShippedLevels, EveryLevelIsWonOnSeedsOneToAThousand) {
    for (const char* level : kLevels) {
        nlohmann::json scene;
        std::vector<std::string> errors;
        ASSERT_TRUE(LevelScene::Translate(level, scene, errors)) << level;
        std::string error;
        auto build = Assets::Get<LevelBuild>(level, error);
        ASSERT_TRUE(build) << error;
        LevelRooms rooms = LevelRooms::Build(build->Plan());
        int start = rooms.RoomAt(Position(Root(scene, "Player")));
        int goal = rooms.RoomAt(Position(Root(scene, "MusicRoom")));
        int cds = 0;
        for (auto& manager : Root(scene, "Managers")["children"])
            if (manager.value("name", "") == "ItemsManager") cds = manager["components"][0]["cdsToWin"];
        ASSERT_GT(cds, 0) << level;
        nlohmann::json spawner = {{"objects", nlohmann::json::array({Root(scene, "Items")})}};
        int failures = 0;
        std::string first;
        for (std::uint32_t seed = 1; seed <= 1000; ++seed) {
            world.ReplaceActiveScene(level);
            auto made = SceneLoader::LoadDocument(spawner, level);
            ASSERT_TRUE(made.Ok()) << made.errors.front();
            Random::Seed(seed);
            for (auto& root : made.roots) world.Attach(std::move(root));
            Frames(1);  // the spawner lays the items out when started
            auto items = PlacedItems(world, rooms);
            ASSERT_EQ(std::count_if(items.begin(), items.end(), [](auto& i) { return i.kind == 'c'; }), cds)
                << level;
            auto result = LevelWinnability::Check(rooms, start, goal, cds, items);
            if (!result.winnable && failures++ == 0)
                first = "seed " + std::to_string(seed) + ": " + result.why;
        }
        EXPECT_EQ(failures, 0) << level << ", first " << first;
    }
}

TEST_F(ShippedLevels, EachStoreyDrawsEachSurfaceInOneCall) {
    for (const char* level : kLevels) {
        ASSERT_TRUE(scenes.LoadNow(level)) << level;
        Frames(1);
        int merged = 0;
        for (auto* r : world.FindPath("/Casa")->GetComponentsInChildren<MeshRenderer>())
            merged += r->GetCustomMesh() != nullptr;
        std::string error;
        auto build = Assets::Get<LevelBuild>(level, error);
        EXPECT_LE(merged, int(build->Plan().storeys.size()) * kLevelSurfaceCount) << level;
        EXPECT_GE(merged, 3) << level;
    }
}
}  // namespace
