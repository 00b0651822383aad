#pragma once
#include <string>
#include <vector>

#include "engine/level/LevelRooms.h"

namespace engine {

// Whether a level can be won from where the player starts: every CD it needs reachable, and the room of
// the record player, opening locked doors with keys and breaking boxed doorways with crowbars, each
// used up by the barrier it opens, in whichever order works. Items are known by the rooms they lie in.
struct LevelWinnability {
    struct Item {
        int room = -1;
        char kind = ' ';  // 'c' a CD, 'k' a key, 'f' a crowbar
    };
    struct Result {
        bool winnable = false;
        std::string why;  // when it is not: what could not be reached
    };

    static Result Check(const LevelRooms& rooms, int startRoom, int goalRoom, int cdsNeeded,
                        const std::vector<Item>& items);
};

}  // namespace engine
