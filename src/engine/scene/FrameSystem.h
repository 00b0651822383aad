#pragma once

namespace engine {

// An engine service that takes part in the frame: input, physics, sound, user interface, drawing.
// The world calls the systems in the order they were added, at the points of the frame below.
class FrameSystem {
  public:
    virtual ~FrameSystem() = default;
    virtual void BeforeFrame() {}                // input and events from outside, after the clock moved
    virtual void PhysicsStep(float /*step*/) {}  // after the physics ticks of one fixed step
    virtual void AfterFrame() {}                 // after routines, delayed calls and destruction
    virtual void Draw() {}
};

}  // namespace engine
