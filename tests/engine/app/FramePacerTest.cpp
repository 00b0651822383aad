#include "engine/app/FramePacer.h"

#include <gtest/gtest.h>

using engine::FramePacer;
using namespace std::chrono_literals;

namespace {

// The pacer is given the machine's time as frames end; it never reads a clock itself.
TEST(FramePacer, FramesStartEveryFrameTimeAndALateFrameBringsNoBurstAfterIt) {
    FramePacer pacer(50);  // 20 ms frames
    FramePacer::Clock::time_point t{};
    EXPECT_EQ(pacer.WaitAfterFrame(t + 5ms), 20ms);   // the next frame starts a frame time later
    EXPECT_EQ(pacer.WaitAfterFrame(t + 30ms), 15ms);  // frames keep to the 20 ms grid: 45 ms
    EXPECT_EQ(pacer.WaitAfterFrame(t + 45ms + 3ms), 17ms);
    // A frame that ends 100 ms late: no wait, and the frames after it do not hurry to make up for it.
    EXPECT_EQ(pacer.WaitAfterFrame(t + 200ms), 0ms);
    EXPECT_EQ(pacer.WaitAfterFrame(t + 201ms), 19ms);
    EXPECT_EQ(pacer.WaitAfterFrame(t + 221ms), 19ms);
}

}  // namespace
