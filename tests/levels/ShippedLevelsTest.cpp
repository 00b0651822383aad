// The three levels as shipped: each is won on every seed, and each draws in few calls.
#include <gtest/gtest.h>

#include "Mis Scripts/FlowWorld.h"
#include "engine/core/Random.h"
#include "engine/level/LevelBuild.h"
#include "engine/level/LevelRooms.h"
#include "engine/level/LevelWinnability.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "items/ItemCD.h"
#include "items/ItemFierro.h"
#include "items/ItemKey.h"
#include "items/ItemsManager.h"
#include "recordplayer/RecordPlayer.h"

namespace {
using namespace engine;

const char* const kLevels[] = {"Escena1"};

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

TEST_F(ShippedLevels, EveryLevelIsWonOnSeedsOneToAThousand) {
    for (const char* level : kLevels) {
        std::string error;
        auto build = Assets::Get<LevelBuild>(level, error);
        ASSERT_TRUE(build) << error;
        LevelRooms rooms = LevelRooms::Build(build->Plan());
        int failures = 0;
        std::string first;
        for (std::uint32_t seed = 1; seed <= 1000; ++seed) {
            Random::Seed(seed);
            ASSERT_TRUE(scenes.LoadNow(level)) << level;
            Frames(1);  // the spawner and the object groups lay the level out when started
            int start = rooms.RoomAt(world.FindPath("/Player")->Position());
            int goal = rooms.RoomAt(world.FindFirst<RecordPlayer>()->Owner().Position());
            int cds = world.FindFirst<ItemsManager>()->cdsToWin;
            auto items = PlacedItems(world, rooms);
            ASSERT_GE(std::count_if(items.begin(), items.end(), [](auto& i) { return i.kind == 'c'; }), cds)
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
