#pragma once

namespace engine {

class RoutineScheduler;

// What timed routines belong to (a component). The scheduler counts the live ones, so stopping them
// all costs nothing for an owner that has none.
class RoutineOwner {
  protected:
    RoutineOwner() = default;
    ~RoutineOwner() = default;

  private:
    friend class RoutineScheduler;
    int liveRoutines_ = 0;
};

}  // namespace engine
