#include <gtest/gtest.h>

#include "engine/render/RenderScaleController.h"

using namespace engine;

namespace {
constexpr double kTarget = 1.0 / 60;

// Frames whose cost goes with the number of pixels drawn: `fullCost` at full resolution, never
// faster than `floor` (a display that shows at most 60 a second).
double Frames(RenderScaleController& controller, int count, double fullCost, double floor = 0) {
    double worst = 0;
    for (int i = 0; i < count; ++i) {
        double frame = std::max(floor, fullCost * controller.Scale() * controller.Scale());
        worst = std::max(worst, frame);
        controller.Update(frame);
    }
    return worst;
}
}  // namespace

TEST(RenderScaleController, LowersTheScaleUntilTheFramesFitAndRaisesItWhenTheyGetCheap) {
    RenderScaleController controller;
    EXPECT_FLOAT_EQ(controller.Scale(), 1);
    Frames(controller, 600, kTarget * 2);  // twice too slow at full resolution
    EXPECT_LT(controller.Scale(), 0.75f);
    EXPECT_GE(controller.Scale(), RenderScaleController::kMinScale);
    EXPECT_LE(Frames(controller, 300, kTarget * 2), kTarget * 1.05) << "once settled, frames fit";

    Frames(controller, 600, kTarget * 0.5);  // the scene got cheap
    EXPECT_FLOAT_EQ(controller.Scale(), 1);

    Frames(controller, 3000, kTarget * 10);  // hopeless: the scale stops at its floor
    EXPECT_FLOAT_EQ(controller.Scale(), RenderScaleController::kMinScale);
}

TEST(RenderScaleController, UnderVerticalSyncItTriesAStepUpAndKeepsItOnlyWhenItHolds) {
    RenderScaleController controller;
    Frames(controller, 120, kTarget * 3);  // a slow stretch drops the scale
    float dropped = controller.Scale();
    ASSERT_LT(dropped, 1);
    // Cheap again, but the display holds every frame at the target: only a try shows the room.
    Frames(controller, 3000, kTarget * 0.5, kTarget);
    EXPECT_FLOAT_EQ(controller.Scale(), 1);

    // Where a step up misses, it goes back and the tries come further apart.
    RenderScaleController tight;
    Frames(tight, 120, kTarget * 3);
    const double justFits = kTarget / (tight.Scale() * tight.Scale());
    Frames(tight, 6000, justFits, kTarget);
    EXPECT_NEAR(tight.Scale(), dropped, RenderScaleController::kStep * 1.01f);
    EXPECT_LE(Frames(tight, 600, justFits, kTarget), kTarget * 1.3);
}
