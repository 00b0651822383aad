#pragma once
#include <coroutine>
#include <cstdint>
#include <utility>

namespace engine {

class RoutineScheduler;
class Component;

// Names one started routine; stays valid (and harmless) after the routine has ended.
struct RoutineHandle {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
    friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;
};

// A timed routine: a coroutine that suspends for scaled seconds, unscaled seconds, one frame, or
// another routine, and is resumed by the frame loop. Created suspended; StartRoutine runs its first step.
class Routine {
  public:
    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        RoutineHandle self;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    // The scheduler takes the coroutine over when the routine starts.
    Handle Release() { return std::exchange(handle_, {}); }

    // co_await Child(): runs the child as a routine of the same component and resumes when it ends.
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}

  private:
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle handle_;
};

// co_await Seconds(3): scaled game time, stands still while the time scale is 0.
struct Seconds {
    explicit Seconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const;
    void await_resume() const noexcept {}
};

// co_await UnscaledSeconds(1): real seconds, runs on while the game is paused.
struct UnscaledSeconds {
    explicit UnscaledSeconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const;
    void await_resume() const noexcept {}
};

// co_await NextFrame(): resumes in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const;
    void await_resume() const noexcept {}
};

}  // namespace engine
