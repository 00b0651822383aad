#pragma once
#include <chrono>

namespace engine {

// Keeps a run without a window to its frame rate: after each frame, how long to wait before the next,
// so frames start every 1/fps seconds of the machine's time. A frame that ran late starts the count
// afresh, so a stall is never followed by a burst of frames making up for it.
class FramePacer {
  public:
    using Clock = std::chrono::steady_clock;

    explicit FramePacer(float framesPerSecond);
    // Called as a frame has ended, at `now`.
    Clock::duration WaitAfterFrame(Clock::time_point now);

  private:
    Clock::duration frame_;
    Clock::time_point nextStart_{};
    bool started_ = false;
};

}  // namespace engine
