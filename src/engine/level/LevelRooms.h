#pragma once
#include <glm/vec3.hpp>
#include <vector>

#include "engine/level/LevelPlan.h"

namespace engine {

// The rooms of a plan and what stands between them: a room is every cell a player can walk to from
// another without passing a barrier (open doorways, doors that open when faced and stairs join cells;
// a locked door or a box in a doorway does not). Each barrier joins the rooms on its two sides.
class LevelRooms {
  public:
    struct Barrier {
        char what = ' ';  // LevelPlan::kLockedDoor or LevelPlan::kBoxedDoorway
        int storey = 0, column = 0, row = 0;
        int roomA = -1, roomB = -1;
    };

    static LevelRooms Build(const LevelPlan& plan);

    int RoomCount() const { return roomCount_; }
    const std::vector<Barrier>& Barriers() const { return barriers_; }
    // The room of a cell, or -1 for a cell in no room (a wall, a barrier, outside).
    int RoomOf(int storey, int column, int row) const;
    // The room a world position stands in: the highest storey whose floor is at most half a metre above it.
    int RoomAt(const glm::vec3& position) const;

  private:
    const LevelPlan* plan_ = nullptr;
    int roomCount_ = 0;
    std::vector<int> rooms_;  // by storey, row, column
    std::vector<Barrier> barriers_;
};

}  // namespace engine
