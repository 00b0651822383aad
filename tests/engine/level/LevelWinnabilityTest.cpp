/*
 * Reads a small house plan, divides it into rooms and barriers, and runs the winnability check on
 * it once per row of a table. A row places items in rooms and names a goal room and a number of
 * CDs; both the verdict and the exact reason text are compared, the reason being empty when the
 * level can be won.
 */
#include <gtest/gtest.h>

#include "engine/level/LevelRooms.h"
#include "engine/level/LevelWinnability.h"

namespace {
using namespace engine;

// Room A (the start), B behind a locked door, C behind a boxed doorway, D behind another locked door
// off B.
constexpr const char* kHouse = R"({ "cell": 1, "storeys": [ { "plan": [
  "#############",
  "#...#...#...#",
  "#.a.L.b.X.c.#",
  "#...#...#...#",
  "#####L#######",
  "    #d#      ",
  "    ###      " ] } ] })";

TEST(LevelWinnability, TheCheckOpensBarriersOnlyWithWhatCanBeReachedAndUsesEachKeyOnce) {
    LevelPlan plan;
    std::vector<std::string> errors;
    ASSERT_TRUE(LevelPlan::Read(kHouse, "House.json", plan, errors)) << errors[0];
    LevelRooms rooms = LevelRooms::Build(plan);
    ASSERT_EQ(rooms.RoomCount(), 4);
    ASSERT_EQ(rooms.Barriers().size(), 3u);
    // The arguments are storey, column and row of the plan: in row 2 the letter b stands at column
    // 6.
    int a = rooms.RoomOf(0, 2, 2), b = rooms.RoomOf(0, 6, 2), c = rooms.RoomOf(0, 10, 2),
        d = rooms.RoomOf(0, 5, 5);
    // With a cell size of 1, x = 2.5 and z = 2.5 lie in the middle of column 2, row 2.
    EXPECT_EQ(rooms.RoomAt({2.5f, 0.5f, 2.5f}), a);
    using Item = LevelWinnability::Item;
    struct Case {
        const char* what;
        int goal, cds;
        std::vector<Item> items;
        bool winnable;
        const char* why;
    };
    // Reaching d from a takes two keys, as the way runs through both locked doors.
    const std::vector<Case> cases = {
        {"a key at hand opens the way", b, 0, {{a, 'k'}}, true, ""},
        {"no key", b, 0, {}, false, "the record player's room cannot be reached"},
        {"the key behind its own door",
         b,
         0,
         {{b, 'k'}},
         false,
         "the record player's room cannot be reached"},
        {"a crowbar breaks into the CD's room", b, 1, {{a, 'k'}, {a, 'f'}, {c, 'c'}}, true, ""},
        {"the CD behind a box and no crowbar",
         b,
         1,
         {{a, 'k'}, {c, 'c'}},
         false,
         "at most 0 of the 1 CDs can be reached"},
        {"one key for two doors", d, 0, {{a, 'k'}}, false, "the record player's room cannot be reached"},
        {"a key for each door, the second found past the first", d, 0, {{a, 'k'}, {b, 'k'}}, true, ""},
    };
    for (auto& t : cases) {
        auto result = LevelWinnability::Check(rooms, a, t.goal, t.cds, t.items);
        EXPECT_EQ(result.winnable, t.winnable) << t.what;
        EXPECT_EQ(result.why, t.why) << t.what;
    }
}
}  // namespace
