#include <gtest/gtest.h>

#include "engine/core/FrameStats.h"

using namespace engine;

TEST(FrameStats, ReportsTheMedianAndTheSlowestHundredthOfTheLastFrames) {
    FrameStats::Reset();
    EXPECT_EQ(FrameStats::Report(10).substr(0, 9), "frames=0 ");
    // 100 frames of drawing 1 ms and one part of them, the last, 50 ms; physics twice a frame.
    for (int i = 0; i < 100; ++i) {
        FrameStats::Add(FrameStats::Drawing, i == 99 ? 0.05 : 0.001);
        FrameStats::Add(FrameStats::Physics, 0.0002);
        FrameStats::Add(FrameStats::Physics, 0.0002);
        FrameStats::EndFrame();
    }
    std::string report = FrameStats::Report(100);
    EXPECT_NE(report.find("frames=100 "), std::string::npos) << report;
    EXPECT_NE(report.find("physics p50=0.4 p99=0.4"), std::string::npos) << report;
    EXPECT_NE(report.find("drawing p50=1 p99=50"), std::string::npos) << report;
    EXPECT_NE(report.find("logic p50=0 p99=0"), std::string::npos) << report;
    // Only the last ones asked for, and never more than were kept.
    EXPECT_NE(FrameStats::Report(50).find("drawing p50=1 p99=50"), std::string::npos);
    EXPECT_NE(FrameStats::Report(100000).find("frames=100 "), std::string::npos);
    for (int i = 0; i < FrameStats::kKept; ++i) FrameStats::EndFrame();
    EXPECT_NE(FrameStats::Report(100000).find("drawing p50=0 p99=0"), std::string::npos);
    FrameStats::Reset();
}
