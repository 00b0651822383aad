#pragma once
#include <cstdint>

namespace engine {

struct TimeState {
    float deltaTime = 0, unscaledDeltaTime = 0, timeScale = 1;
    double gameClock = 0, unscaledClock = 0;
    std::int64_t frameCount = 0;
    float savedDelta = 0;
    bool inPhysics = false;
};

// The one clock of the game, advanced once per frame by the frame loop and read everywhere else.
// Scaled values stand still while the time scale is 0; unscaled ones never do.
class Time {
  public:
    static constexpr float kFixedStep = 0.02f;
    // Timers due within this of the clock are due now: frame lengths such as 0.02 are not exact in
    // binary, and their sum would otherwise fall short of a whole second and wake a frame late.
    static constexpr double kTimerTolerance = 1e-5;

    static float DeltaTime() { return state.deltaTime; }  // scaled length of this frame
    static float UnscaledDeltaTime() { return state.unscaledDeltaTime; }
    static float FixedDeltaTime() { return kFixedStep; }
    static double GameClock() { return state.gameClock; }  // scaled seconds since start
    static double UnscaledClock() { return state.unscaledClock; }
    static float TimeScale() { return state.timeScale; }
    static void SetTimeScale(float scale) { state.timeScale = scale < 0 ? 0 : scale; }
    static std::int64_t FrameCount() { return state.frameCount; }
    // While physics steps run, the delta time reads the fixed step.
    static bool InPhysicsStep() { return state.inPhysics; }

    // Frame loop only.
    static void BeginFrame(float unscaledDelta);
    static void SetInPhysicsStep(bool inside);
    static void Reset();

  private:
    static inline TimeState state;
};

}  // namespace engine
