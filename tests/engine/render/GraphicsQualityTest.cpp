/*
 * Checks the graphics settings shared by the whole program: how they are set, held in range, and
 * copied into a frame by ApplyTo. A setting is changed through a static call, change handlers are
 * told if it really differs, and a RenderFrame then shows what the renderer would get. As this
 * state outlives a test, the fixture resets it after each one. The render scale is also stored, so
 * it can outlast a reset.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/StoredSettings.h"
#include "engine/render/GraphicsQuality.h"
#include "engine/render/LoggedLines.h"

using namespace engine;

namespace {
struct QualityFixture : ::testing::Test {
    int changes = 0;
    // The handler holds a pointer to this fixture, so it must be removed before the fixture is
    // gone. TearDown does that before Reset, so the counter does not hear of the reset either.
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
    // Fails if a level is added without a row in the table, which would otherwise go untested.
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
    // The level 2 is both the last one set and the highest, and the refused number must appear in
    // the log.
    EXPECT_EQ(GraphicsQuality::QualityLevel(), 2);
    EXPECT_TRUE(log.Contains("9"));

    // The game's own settings screen sets the parts one by one.
    GraphicsQuality::SetShadows(ShadowQuality::Low, 75);
    RenderFrame frame;
    GraphicsQuality::ApplyTo(frame);
    EXPECT_EQ(frame.shadows, ShadowQuality::Low);
    EXPECT_EQ(frame.shadowDistance, 75);
    // Low shadows belong with a divisor of 2, but it is still 1 from the level before, so the pair
    // matches no level.
    EXPECT_EQ(GraphicsQuality::LevelName(GraphicsQuality::QualityLevel()), "Custom");
    // Only 1, 2 and 4 are kept: 3 goes up to 4, 0 becomes 1 and 16 comes down to 4.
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
    // Choosing the level already in force changes nothing, so the count stays at 2: one for vsync,
    // one for full screen.
    GraphicsQuality::SetQualityLevel(GraphicsQuality::QualityLevel());
    EXPECT_EQ(changes, 2);
    // TearDown removes the same handler again, so a second removal has to do no harm.
    GraphicsQuality::RemoveChangeHandler(handler);
    GraphicsQuality::SetFullScreen(false);
    EXPECT_EQ(changes, 2);
}

TEST_F(QualityFixture, RenderScaleIsHeldInRangeStoredUnderItsKeyAndReachesTheFrame) {
    struct Case {
        int asked, kept;
        float frameScale;  // automatic leaves the frame's scale to the render system
        bool warned;
    } cases[] = {{75, 75, 0.75f, false},
                 {50, 50, 0.5f, false},
                 {30, 50, 0.5f, true},
                 {140, 100, 1.0f, true},
                 {0, 0, 0.6f, false}};
    for (const Case& c : cases) {
        LoggedLines log;
        GraphicsQuality::SetRenderScale(c.asked);
        EXPECT_EQ(GraphicsQuality::RenderScale(), c.kept) << c.asked;
        // The fallback of -1 matches none of the kept values, so a missing key cannot pass for a
        // stored one.
        EXPECT_EQ(StoredSettings::GetInt(GraphicsQuality::kRenderScaleKey, -1), c.kept) << c.asked;
        EXPECT_EQ(log.Contains("render scale"), c.warned) << c.asked;
        RenderFrame frame;
        // A value that no fixed choice in the table produces. It survives only for 0, the
        // automatic setting, which shows that ApplyTo left the scale alone.
        frame.renderScale = 0.6f;
        GraphicsQuality::ApplyTo(frame);
        EXPECT_FLOAT_EQ(frame.renderScale, c.frameScale) << c.asked;
        EXPECT_EQ(frame.renderScaleVaries, c.asked == 0) << c.asked;
    }
    // A quality level leaves the scale alone; the stored choice comes back on loading.
    GraphicsQuality::SetRenderScale(80);
    GraphicsQuality::SetQualityLevel(0);
    EXPECT_EQ(GraphicsQuality::RenderScale(), 80);
    // Reset puts the live value back to 100 but leaves the stored 80, which loading then brings
    // back. Once the key is deleted, loading gives 100.
    GraphicsQuality::Reset();
    EXPECT_EQ(GraphicsQuality::RenderScale(), 100);
    GraphicsQuality::LoadRenderScale();
    EXPECT_EQ(GraphicsQuality::RenderScale(), 80);
    StoredSettings::DeleteKey(GraphicsQuality::kRenderScaleKey);
    GraphicsQuality::LoadRenderScale();
    EXPECT_EQ(GraphicsQuality::RenderScale(), 100);
}

TEST_F(QualityFixture, BrightnessIsHeldWithinItsRangeAndReachesEveryFrame) {
    // NaN fails every comparison, so limits alone would not catch it; it becomes the normal
    // brightness of 1 and not one of the ends, 0.5 or 3.
    for (auto [asked, got] : {std::pair{2.0f, 2.0f}, {0.1f, 0.5f}, {7.0f, 3.0f}, {NAN, 1.0f}}) {
        GraphicsQuality::SetBrightness(asked);
        RenderFrame frame;
        GraphicsQuality::ApplyTo(frame);
        EXPECT_EQ(frame.brightness, got) << asked;
    }
    // The NaN row came last and left the brightness at 1, so setting 1 again is no change.
    int before = changes;
    GraphicsQuality::SetBrightness(1);
    EXPECT_EQ(changes, before);  // no change: nobody hears of it
}
