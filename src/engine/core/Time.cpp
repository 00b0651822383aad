/*
 * Advances the clocks once per frame and lends the delta time to physics, whose steps leave the
 * clocks alone.
 */
#include "engine/core/Time.h"

namespace engine {

void Time::BeginFrame(float unscaledDelta) {
    state.unscaledDeltaTime = unscaledDelta;
    state.deltaTime = unscaledDelta * state.timeScale;
    state.unscaledClock += unscaledDelta;
    state.gameClock += state.deltaTime;
    ++state.frameCount;
}

void Time::SetInPhysicsStep(bool inside) {
    // A repeated call must not save again: it would store the fixed step over the frame's own
    // delta.
    if (inside == state.inPhysics) return;
    state.inPhysics = inside;
    if (inside) {
        state.savedDelta = state.deltaTime;
        state.deltaTime = kFixedStep;
    } else {
        state.deltaTime = state.savedDelta;
    }
}

void Time::Reset() {
    state = TimeState{};
}

}  // namespace engine
