/*
 * Groups the open cells of a plan into numbered rooms, then records which rooms lie on the two
 * sides of each barrier. Build joins neighbouring cells first, numbers the resulting groups next,
 * and reads the barriers last, since they look up finished room numbers. RoomOf and RoomAt answer
 * from that table and the plan.
 */
#include "engine/level/LevelRooms.h"

#include <cmath>
#include <map>
#include <numeric>

namespace engine {
namespace {
// Disjoint sets: each cell points towards its group's root, and Find shortens the path as it goes.
// Joining two cells of one group changes nothing.
struct Sets {
    std::vector<int> parent;
    explicit Sets(std::size_t n) : parent(n) { std::iota(parent.begin(), parent.end(), 0); }
    int Find(int i) { return parent[i] == i ? i : parent[i] = Find(parent[i]); }
    void Join(int a, int b) { parent[Find(a)] = Find(b); }
};

bool IsBarrier(char c) {
    return c == LevelPlan::kLockedDoor || c == LevelPlan::kBoxedDoorway;
}
}  // namespace

LevelRooms LevelRooms::Build(const LevelPlan& plan) {
    LevelRooms rooms;
    // Only a pointer is kept, so the plan must outlive the rooms and stay unchanged.
    rooms.plan_ = &plan;
    int w = plan.Width(), d = plan.Depth(), storeys = int(plan.storeys.size());
    // RoomOf must use this same order. With w = 10 and d = 8, storey 1, row 2, column 3 is (8 + 2)
    // * 10 + 3 = 103.
    auto index = [&](int s, int c, int r) { return (s * d + r) * w + c; };
    auto open = [&](int s, int c, int r) {
        char ch = plan.At(s, c, r);
        return LevelPlan::IsWalkable(ch) && !IsBarrier(ch);
    };
    Sets sets(std::size_t(storeys) * d * w);
    for (int s = 0; s < storeys; ++s)
        for (int r = 0; r < d; ++r)
            for (int c = 0; c < w; ++c) {
                if (!open(s, c, r)) continue;
                // Looking right and down is enough, as each pair of neighbours is met from one of
                // its cells.
                if (open(s, c + 1, r)) sets.Join(index(s, c, r), index(s, c + 1, r));
                if (open(s, c, r + 1)) sets.Join(index(s, c, r), index(s, c, r + 1));
                // The top step of a flight leads onto the storey above.
                char ch = plan.At(s, c, r);
                int dc = 0, dr = 0;
                if (!LevelPlan::IsStairs(ch)) continue;
                LevelPlan::Climb(ch, dc, dr);
                if (plan.At(s, c + dc, r + dr) != ch && open(s + 1, c + dc, r + dr))
                    sets.Join(index(s, c, r), index(s + 1, c + dc, r + dr));
            }
    rooms.rooms_.assign(std::size_t(storeys) * d * w, -1);
    std::map<int, int> numbers;
    for (int s = 0; s < storeys; ++s)
        for (int r = 0; r < d; ++r)
            for (int c = 0; c < w; ++c)
                if (open(s, c, r)) {
                    // The size is taken before the insertion, so groups are numbered 0, 1, 2 in
                    // scan order.
                    auto [it, added] = numbers.try_emplace(sets.Find(index(s, c, r)), int(numbers.size()));
                    rooms.rooms_[index(s, c, r)] = it->second;
                }
    rooms.roomCount_ = int(numbers.size());
    for (int s = 0; s < storeys; ++s)
        for (int r = 0; r < d; ++r)
            for (int c = 0; c < w; ++c) {
                char ch = plan.At(s, c, r);
                if (!IsBarrier(ch)) continue;
                // One side is enough to tell: in a plan that passed Read, a doorway's open sides
                // are never wall-like.
                bool alongX = LevelPlan::IsWallLike(plan.At(s, c - 1, r));
                Barrier b{ch, s, c, r};
                b.roomA = alongX ? rooms.RoomOf(s, c, r - 1) : rooms.RoomOf(s, c - 1, r);
                b.roomB = alongX ? rooms.RoomOf(s, c, r + 1) : rooms.RoomOf(s, c + 1, r);
                rooms.barriers_.push_back(b);
            }
    return rooms;
}

int LevelRooms::RoomOf(int storey, int column, int row) const {
    if (!plan_ || !plan_->InPlan(storey, column, row)) return -1;
    return rooms_[(std::size_t(storey) * plan_->Depth() + row) * plan_->Width() + column];
}

int LevelRooms::RoomAt(const glm::vec3& position) const {
    if (!plan_) return -1;
    int storey = 0;
    // Storeys rise in order, so the last match is the highest. With floors at 0 and 3.2, y = 2.8
    // gives storey 1 and y = 2.6 storey 0.
    for (int s = 0; s < int(plan_->storeys.size()); ++s)
        if (plan_->storeys[s].elevation <= position.y + 0.5f) storey = s;
    // Rounding down puts x = -0.5 in column -1, outside the plan; a plain cast would give column
    // 0.
    return RoomOf(storey, int(std::floor(position.x / plan_->cell)),
                  int(std::floor(position.z / plan_->cell)));
}

}  // namespace engine
