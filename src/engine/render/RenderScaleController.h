#pragma once
#include <array>

namespace engine {

// The automatic render scale: from how long frames take, the share of the screen's resolution the
// world is drawn at, so that the frame rate holds at the target. Every half second it looks at the
// slowest of the frames since (the 90th in a hundred): over the target it lowers the scale, well
// under it raises the scale. Where frames wait for the display (vertical sync) they sit at the
// target however cheap they are, so after a while at the target it tries a step up, and goes back,
// waiting twice as long before the next try, if that step misses.
class RenderScaleController {
  public:
    static constexpr float kMinScale = 0.5f, kMaxScale = 1, kStep = 0.05f;

    explicit RenderScaleController(float targetFrameRate = 60);
    // Takes the length of the frame just shown (seconds, as the clock on the wall saw it) and gives
    // the scale for the next one.
    float Update(double frameSeconds);
    float Scale() const { return scale_; }

  private:
    static constexpr int kPeriod = 30;  // frames looked at together

    void Judge(double slowFrame);

    double target_;
    float scale_ = kMaxScale;
    std::array<double, kPeriod> frames_{};
    int count_ = 0;
    int steadyPeriods_ = 0, probeWait_ = 10;
    bool probing_ = false;
};

}  // namespace engine
