/*
 * Runs timed routines, each in a numbered slot that owns its coroutine. Start adopts a coroutine
 * and runs its first step; a co_await inside a step calls back into one of the Wait methods, which
 * notes what the routine waits for. ResumeDue, called with the frame number and both clocks,
 * resumes those whose wait is over, and Finish destroys a coroutine and frees its slot. Queues
 * hold handles, not pointers, so an entry for a routine that has ended is simply skipped when its
 * turn comes.
 */
#include "engine/core/RoutineScheduler.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/RoutineOwner.h"
#include "engine/core/Time.h"

namespace engine {

// Once this returns, the coroutine goes to its final suspend point and counts as done, so a parent
// awaiting it goes on as after a normal end.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("A timed routine stopped on an unexpected fault: ") + e.what());
    } catch (...) {
        Log::Error("A timed routine stopped on an unexpected fault.");
    }
}

bool Routine::await_suspend(Handle parent) {
    auto& promise = parent.promise();
    // Moves the child's coroutine out of the awaited object, so the slot alone destroys it. An
    // empty Routine gives false, and the parent goes on at once.
    return promise.scheduler->WaitChild(promise.self, std::move(*this));
}

void Seconds::await_suspend(Routine::Handle routine) const {
    auto& p = routine.promise();
    // The wake time is a point on the clock, not a countdown: Seconds(3) at game clock 10 wakes at
    // 13.
    p.scheduler->WaitSeconds(p.self, Time::GameClock() + seconds, false);
}

void UnscaledSeconds::await_suspend(Routine::Handle routine) const {
    auto& p = routine.promise();
    p.scheduler->WaitSeconds(p.self, Time::UnscaledClock() + seconds, true);
}

void NextFrame::await_suspend(Routine::Handle routine) const {
    auto& p = routine.promise();
    p.scheduler->WaitFrame(p.self);
}

RoutineScheduler::~RoutineScheduler() {
    // Finish clears the handle of a slot it frees, so no coroutine is destroyed twice.
    for (auto& slot : slots_)
        if (slot.coroutine) slot.coroutine.destroy();
}

RoutineScheduler::Slot* RoutineScheduler::Find(RoutineHandle handle) {
    if (handle.slot >= slots_.size()) return nullptr;
    Slot& slot = slots_[handle.slot];
    // The generation tells apart routines that used the same slot: once slot 4 passes from
    // generation 1 to 2, the handle {4, 1} finds nothing.
    return slot.state != State::Free && slot.generation == handle.generation ? &slot : nullptr;
}

const RoutineScheduler::Slot* RoutineScheduler::Find(RoutineHandle handle) const {
    return const_cast<RoutineScheduler*>(this)->Find(handle);
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    return Find(handle) != nullptr;
}

RoutineHandle RoutineScheduler::Adopt(RoutineOwner* owner, Routine::Handle coroutine, RoutineHandle parent) {
    std::uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& slot = slots_[index];
    slot.coroutine = coroutine;
    slot.owner = owner;
    // Generation 0 marks an empty handle, so the count wraps from its largest value to 1.
    slot.generation = slot.generation + 1 == 0 ? 1 : slot.generation + 1;
    slot.state = State::Running;
    slot.stopRequested = false;
    slot.suspendedFrame = -1;
    slot.parent = parent;
    RoutineHandle handle{index, slot.generation};
    coroutine.promise().scheduler = this;
    coroutine.promise().self = handle;
    // Finish takes this back through the owner pointer, so an owner must stop its routines before
    // it goes.
    if (owner) ++owner->liveRoutines_;
    ++live_;
    return handle;
}

RoutineHandle RoutineScheduler::Start(RoutineOwner* owner, Routine routine) {
    auto coroutine = routine.Release();
    if (!coroutine) return {};
    RoutineHandle handle = Adopt(owner, coroutine, {});
    Resume(handle);
    // A routine that ended within its first step gives an empty handle.
    return IsRunning(handle) ? handle : RoutineHandle{};
}

void RoutineScheduler::Resume(RoutineHandle handle) {
    Slot* slot = Find(handle);
    if (!slot) return;
    // While the state is Running, Stop only sets a flag, so a coroutine is not destroyed in the
    // middle of its own step.
    slot->state = State::Running;
    slot->coroutine.resume();
    slot = Find(handle);  // the step may have grown the slot table
    if (!slot) return;
    if (slot->coroutine.done() || slot->stopRequested) {
        Finish(handle);
        return;
    }
    slot->suspendedFrame = Time::FrameCount();
}

void RoutineScheduler::Finish(RoutineHandle handle) {
    Slot* slot = Find(handle);
    if (!slot) return;
    // Read before destroy, after which the coroutine can no longer be asked. A stopped routine
    // does not count as completed and does not wake its parent.
    bool completed = slot->coroutine.done() && !slot->stopRequested;
    RoutineHandle parent = slot->parent;
    slot->coroutine.destroy();
    slot->coroutine = {};
    if (slot->owner) --slot->owner->liveRoutines_;
    slot->owner = nullptr;
    slot->state = State::Free;
    freeSlots_.push_back(handle.slot);
    --live_;
    if (!completed) return;
    // A child that ran to its end hands control back to the routine that awaited it.
    if (Slot* p = Find(parent); p && p->state == State::WaitingChild) Resume(parent);
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    Slot* slot = Find(handle);
    if (!slot) return;
    // A routine stopping itself (or being stopped from inside its own step) ends when the step returns.
    if (slot->state == State::Running) {
        slot->stopRequested = true;
        return;
    }
    slot->stopRequested = true;
    Finish(handle);
}

void RoutineScheduler::StopAll(const RoutineOwner* owner) {
    if (!owner || owner->liveRoutines_ == 0) return;
    // A routine of this owner that is in the middle of a step is only flagged here, so the owner's
    // count may stay above zero until that step returns.
    for (std::uint32_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].state != State::Free && slots_[i].owner == owner) Stop({i, slots_[i].generation});
    }
}

void RoutineScheduler::WaitSeconds(RoutineHandle handle, double wakeAt, bool unscaled) {
    Slot* slot = Find(handle);
    if (!slot) return;
    // Stopping a routine leaves its timer in the queue; ResumeTimers drops it when it comes up, as
    // its handle no longer finds a slot.
    slot->state = State::Waiting;
    (unscaled ? unscaledTimers_ : scaledTimers_).push(Timer{wakeAt, order_++, handle});
}

void RoutineScheduler::WaitFrame(RoutineHandle handle) {
    Slot* slot = Find(handle);
    if (!slot) return;
    slot->state = State::Waiting;
    nextFrame_.push_back(handle);
}

bool RoutineScheduler::WaitChild(RoutineHandle parent, Routine child) {
    Slot* slot = Find(parent);
    auto coroutine = child.Release();
    if (!slot || !coroutine) return false;
    slot->state = State::WaitingChild;
    RoutineHandle childHandle = Adopt(slot->owner, coroutine, parent);
    Resume(childHandle);
    if (IsRunning(childHandle)) return true;
    // The child ended within its first step; the parent goes on without suspending.
    if (Slot* p = Find(parent)) p->state = State::Running;
    return false;
}

// Collects the due routines first and resumes them afterwards, because a resumed step may push new
// timers onto this same queue.
void RoutineScheduler::ResumeTimers(TimerQueue& queue, double now) {
    resumeNow_.clear();
    notYet_.clear();
    while (!queue.empty() && queue.top().wakeAt <= now + Time::kTimerTolerance) {
        Timer t = queue.top();
        queue.pop();
        Slot* slot = Find(t.handle);
        if (!slot || slot->state != State::Waiting) continue;
        if (slot->suspendedFrame == frame_) {
            notYet_.push_back(t);  // suspended during this very frame: at least one frame passes
            continue;
        }
        resumeNow_.push_back(t.handle);
    }
    // Put back only after the loop: pushed inside it, a timer that is already due would be popped
    // again without end.
    for (auto& t : notYet_) queue.push(t);
    // An earlier step may have stopped a later routine in the list; Resume then finds no slot and
    // does nothing.
    for (auto handle : resumeNow_) Resume(handle);
}

void RoutineScheduler::ResumeDue(std::int64_t frame, double gameClock, double unscaledClock) {
    // Compared with suspendedFrame, which comes from Time::FrameCount(), so FRAME must follow the
    // same count. The working lists are members, so a routine's step must not call ResumeDue.
    frame_ = frame;
    due_.clear();
    // After the swap, a step that waits for the next frame adds to the emptied list, not to the
    // one being walked.
    due_.swap(nextFrame_);
    for (auto handle : due_) {
        Slot* slot = Find(handle);
        if (!slot || slot->state != State::Waiting) continue;
        if (slot->suspendedFrame == frame_) {
            nextFrame_.push_back(handle);
            continue;
        }
        Resume(handle);
    }
    ResumeTimers(scaledTimers_, gameClock);
    ResumeTimers(unscaledTimers_, unscaledClock);
}

}  // namespace engine
