/*
 * Searches the orders in which barriers can be opened for one that reaches the goal room with
 * enough CDs in reach. Check turns away what the search cannot start from, then calls Win with
 * every barrier shut. Win floods the rooms through Reach, counts what lies in them and calls
 * itself with one more barrier open. The state is one bit per barrier, and the whole recursion
 * shares the set of states tried and the best results so far.
 */
#include "engine/level/LevelWinnability.h"

#include <cstdint>
#include <unordered_set>

namespace engine {
namespace {

struct Search {
    const LevelRooms& rooms;
    int start, goal, cdsNeeded;
    const std::vector<LevelWinnability::Item>& items;
    // Holds each mask tried: opening barrier 0 then 1 gives the same mask, 3, as 1 then 0, so the
    // work is done once.
    std::unordered_set<std::uint64_t> seen;
    int bestCds = 0;
    bool goalSeen = false;

    // The rooms reached with the barriers of `opened` open.
    std::vector<char> Reach(std::uint64_t opened) const {
        std::vector<char> reached(rooms.RoomCount(), 0);
        if (start < 0) return reached;
        reached[start] = 1;
        // Passes repeat until one adds no room, since a barrier late in the list may reach the
        // room an earlier one leads on from.
        for (bool grew = true; grew;) {
            grew = false;
            const auto& barriers = rooms.Barriers();
            for (std::size_t i = 0; i < barriers.size(); ++i) {
                if (!(opened >> i & 1)) continue;
                int a = barriers[i].roomA, b = barriers[i].roomB;
                // Equal marks mean both sides are reached already, or neither is yet; a later pass
                // looks at the second case again.
                if (a < 0 || b < 0 || reached[a] == reached[b]) continue;
                reached[a] = reached[b] = 1;
                grew = true;
            }
        }
        return reached;
    }

    bool Win(std::uint64_t opened) {
        // False is right for a repeated mask: had it won, the search would have ended there.
        if (!seen.insert(opened).second) return false;
        std::vector<char> reached = Reach(opened);
        int cds = 0, keys = 0, crowbars = 0;
        for (auto& item : items) {
            if (item.room < 0 || !reached[item.room]) continue;
            cds += item.kind == 'c', keys += item.kind == 'k', crowbars += item.kind == 'f';
        }
        const auto& barriers = rooms.Barriers();
        // Counts cover everything in reach, so what the open barriers used up is taken off: two
        // keys found and one locked door open leave one key.
        for (std::size_t i = 0; i < barriers.size(); ++i)
            if (opened >> i & 1) (barriers[i].what == LevelPlan::kLockedDoor ? keys : crowbars) -= 1;
        bestCds = std::max(bestCds, cds);
        goalSeen = goalSeen || (goal >= 0 && reached[goal]);
        if (goal >= 0 && reached[goal] && cds >= cdsNeeded) return true;
        for (std::size_t i = 0; i < barriers.size(); ++i) {
            const auto& b = barriers[i];
            // A barrier with both sides reached is passed over, as opening it would use up an item
            // and add no room.
            if (opened >> i & 1 || b.roomA < 0 || b.roomB < 0 || reached[b.roomA] == reached[b.roomB])
                continue;
            if ((b.what == LevelPlan::kLockedDoor ? keys : crowbars) <= 0) continue;
            if (Win(opened | std::uint64_t(1) << i)) return true;
        }
        return false;
    }
};

}  // namespace

LevelWinnability::Result LevelWinnability::Check(const LevelRooms& rooms, int startRoom, int goalRoom,
                                                 int cdsNeeded, const std::vector<Item>& items) {
    Result result;
    // Each barrier needs its own bit of the 64-bit mask, so 64 barriers, numbered 0 to 63, just
    // fit.
    if (rooms.Barriers().size() > 64) return result.why = "more than 64 barriers to search", result;
    if (startRoom < 0) return result.why = "the player starts in no room", result;
    if (goalRoom < 0) return result.why = "the record player stands in no room", result;
    Search search{rooms, startRoom, goalRoom, cdsNeeded, items, {}};
    result.winnable = search.Win(0);
    if (!result.winnable)
        result.why = !search.goalSeen ? "the record player's room cannot be reached"
                                      : "at most " + std::to_string(search.bestCds) + " of the " +
                                            std::to_string(cdsNeeded) + " CDs can be reached";
    return result;
}

}  // namespace engine
