#include "engine/app/FramePacer.h"

namespace engine {

FramePacer::FramePacer(float framesPerSecond)
    : frame_(
          std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / framesPerSecond))) {
}

FramePacer::Clock::duration FramePacer::WaitAfterFrame(Clock::time_point now) {
    nextStart_ = started_ ? nextStart_ + frame_ : now + frame_;
    started_ = true;
    if (nextStart_ <= now) {
        nextStart_ = now;  // late: the next frame starts now, and the count goes on from it
        return Clock::duration::zero();
    }
    return nextStart_ - now;
}

}  // namespace engine
