#pragma once
#include <cstdint>
#include <queue>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class RoutineOwner;

// Runs every timed routine of the game. Routines waiting for time sit in timer queues ordered by wake
// time, so a frame visits only those whose time has come; routines waiting a frame sit in a list.
// A routine suspended in one frame never resumes again in that same frame.
class RoutineScheduler {
  public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    // Runs the first step at once, up to the first wait. Returns an empty handle when it finished there.
    RoutineHandle Start(RoutineOwner* owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const RoutineOwner* owner);
    bool IsRunning(RoutineHandle handle) const;
    std::size_t Count() const { return live_; }

    // Resumes the routines due at the current clocks; once per frame.
    void ResumeDue(std::int64_t frame, double gameClock, double unscaledClock);

    // Used by the awaitables.
    void WaitSeconds(RoutineHandle handle, double wakeAt, bool unscaled);
    void WaitFrame(RoutineHandle handle);
    bool WaitChild(RoutineHandle parent, Routine child);

  private:
    enum class State : std::uint8_t { Free, Running, Waiting, WaitingChild };
    struct Slot {
        Routine::Handle coroutine;
        RoutineOwner* owner = nullptr;
        std::uint32_t generation = 0;
        State state = State::Free;
        bool stopRequested = false;
        std::int64_t suspendedFrame = -1;
        RoutineHandle parent;
    };
    struct Timer {
        double wakeAt;
        std::uint64_t order;
        RoutineHandle handle;
        bool operator>(const Timer& o) const {
            return wakeAt != o.wakeAt ? wakeAt > o.wakeAt : order > o.order;
        }
    };
    using TimerQueue = std::priority_queue<Timer, std::vector<Timer>, std::greater<Timer>>;

    Slot* Find(RoutineHandle handle);
    const Slot* Find(RoutineHandle handle) const;
    RoutineHandle Adopt(RoutineOwner* owner, Routine::Handle coroutine, RoutineHandle parent);
    void Resume(RoutineHandle handle);
    void Finish(RoutineHandle handle);
    void ResumeTimers(TimerQueue& queue, double now);

    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    TimerQueue scaledTimers_, unscaledTimers_;
    std::vector<RoutineHandle> nextFrame_, resumeNow_, due_;  // kept between frames: no allocation per frame
    std::vector<Timer> notYet_;
    std::uint64_t order_ = 0;
    std::int64_t frame_ = 0;
    std::size_t live_ = 0;
};

}  // namespace engine
