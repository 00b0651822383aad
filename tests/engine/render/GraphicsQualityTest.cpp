#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/GraphicsQuality.h"
#include "engine/render/LoggedLines.h"

using namespace engine;

namespace {
struct QualityFixture : ::testing::Test {
    int changes = 0;
    int handler = GraphicsQuality::AddChangeHandler([this] { ++changes; });
    void TearDown() override {
        GraphicsQuality::RemoveChangeHandler(handler);
        GraphicsQuality::Reset();
    }
};
}  // namespace

TEST_F(QualityFixture, LevelsSetShadowsAndTexturesTogetherAndReachEveryFrame) {
    struct Case {
        int level;
        ShadowQuality shadows;
        int divisor;
    } cases[] = {{0, ShadowQuality::Off, 4}, {1, ShadowQuality::Low, 2}, {2, ShadowQuality::High, 1}};
    ASSERT_EQ(GraphicsQuality::LevelCount(), int(std::size(cases)));
    for (const Case& c : cases) {
        GraphicsQuality::SetQualityLevel(c.level);
        RenderFrame frame;
        GraphicsQuality::ApplyTo(frame);
        EXPECT_EQ(frame.shadows, c.shadows) << c.level;
        EXPECT_EQ(frame.textureDivisor, c.divisor) << c.level;
        EXPECT_EQ(GraphicsQuality::QualityLevel(), c.level);
    }
    LoggedLines log;
    GraphicsQuality::SetQualityLevel(9);
    EXPECT_EQ(GraphicsQuality::QualityLevel(), 2);
    EXPECT_TRUE(log.Contains("9"));

    // The game's own settings screen sets the parts one by one.
    GraphicsQuality::SetShadows(ShadowQuality::Low, 75);
    RenderFrame frame;
    GraphicsQuality::ApplyTo(frame);
    EXPECT_EQ(frame.shadows, ShadowQuality::Low);
    EXPECT_EQ(frame.shadowDistance, 75);
    EXPECT_EQ(GraphicsQuality::LevelName(GraphicsQuality::QualityLevel()), "Custom");
    for (auto [asked, got] : {std::pair{2, 2}, {3, 4}, {0, 1}, {16, 4}}) {
        GraphicsQuality::SetTextureDivisor(asked);
        EXPECT_EQ(GraphicsQuality::TextureDivisor(), got) << asked;
    }
}

TEST_F(QualityFixture, ChangeHandlersHearOfRealChangesOnly) {
    GraphicsQuality::SetVSync(false);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(GraphicsQuality::VSync());
    GraphicsQuality::SetVSync(false);
    EXPECT_EQ(changes, 1) << "no change, no call";
    GraphicsQuality::SetFullScreen(true);
    EXPECT_TRUE(GraphicsQuality::FullScreen());
    GraphicsQuality::SetQualityLevel(GraphicsQuality::QualityLevel());
    EXPECT_EQ(changes, 2);
    GraphicsQuality::RemoveChangeHandler(handler);
    GraphicsQuality::SetFullScreen(false);
    EXPECT_EQ(changes, 2);
}

TEST_F(QualityFixture, BrightnessIsHeldWithinItsRangeAndReachesEveryFrame) {
    for (auto [asked, got] : {std::pair{2.0f, 2.0f}, {0.1f, 0.5f}, {7.0f, 3.0f}, {NAN, 1.0f}}) {
        GraphicsQuality::SetBrightness(asked);
        RenderFrame frame;
        GraphicsQuality::ApplyTo(frame);
        EXPECT_EQ(frame.brightness, got) << asked;
    }
    int before = changes;
    GraphicsQuality::SetBrightness(1);
    EXPECT_EQ(changes, before);  // no change: nobody hears of it
}
