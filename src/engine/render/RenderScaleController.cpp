#include "engine/render/RenderScaleController.h"

#include <algorithm>

namespace engine {

namespace {
constexpr double kOver = 1.05, kWellUnder = 0.8;  // of the target frame time
constexpr int kLongestProbeWait = 80;             // periods: 40 s at 60 frames a second
}  // namespace

RenderScaleController::RenderScaleController(float targetFrameRate)
    : target_(1.0 / std::max(1.0f, targetFrameRate)) {}

float RenderScaleController::Update(double frameSeconds) {
    frames_[count_++] = frameSeconds;
    if (count_ == kPeriod) {
        count_ = 0;
        std::array<double, kPeriod> sorted = frames_;
        auto slow = sorted.begin() + kPeriod * 9 / 10;
        std::nth_element(sorted.begin(), slow, sorted.end());
        Judge(*slow);
    }
    return scale_;
}

void RenderScaleController::Judge(double slowFrame) {
    auto step = [this](float by) { scale_ = std::clamp(scale_ + by, kMinScale, kMaxScale); };
    if (slowFrame > target_ * kOver) {
        // Far over, a bigger step: the picture's cost goes with the square of the scale.
        step(slowFrame > target_ * 1.5 ? -2 * kStep : -kStep);
        if (probing_) probeWait_ = std::min(probeWait_ * 2, kLongestProbeWait);
        probing_ = false;
        steadyPeriods_ = 0;
    } else if (slowFrame < target_ * kWellUnder) {
        step(kStep);
        probing_ = false;
        steadyPeriods_ = 0;
    } else if (probing_) {
        probing_ = false;  // the step up held
    } else if (scale_ < kMaxScale && ++steadyPeriods_ >= probeWait_) {
        step(kStep);
        probing_ = true;
        steadyPeriods_ = 0;
    }
}

}  // namespace engine
