#pragma once

namespace engine {

class World;

// Where each engine service stands in the frame, stated once. At every point of the frame the systems
// run in this order (two of one phase in the order they were made).
enum class FramePhase {
    Scenes,         // after the frame: the scene load asked for during it
    Input,          // before the frame: fingers, keys and axes, before the user interface sees them
    UserInterface,  // before the frame: pointer events for the elements under the fingers
    Physics,        // each fixed step, after the physics ticks: the world step and its events
    Sound,          // before the frame the device's clock; after it, the listener and emitters moved
    Ads,            // before the frame: what an advertising service reported
    Drawing,        // last: the frame as it ended
};

// An engine service that takes part in the frame: input, physics, sound, user interface, drawing. It
// joins its world's frame when made and leaves it when destroyed.
class FrameSystem {
  public:
    FrameSystem(World& world, FramePhase phase);
    virtual ~FrameSystem();
    FrameSystem(const FrameSystem&) = delete;
    FrameSystem& operator=(const FrameSystem&) = delete;

    FramePhase Phase() const { return phase_; }

    virtual void BeforeFrame() {}                // input and events from outside, after the clock moved
    virtual void PhysicsStep(float /*step*/) {}  // after the physics ticks of one fixed step
    virtual void AfterFrame() {}                 // after routines, delayed calls and destruction
    virtual void Draw() {}

  private:
    World& frameWorld_;
    FramePhase phase_;
};

}  // namespace engine
