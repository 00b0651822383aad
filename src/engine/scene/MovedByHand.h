#pragma once

namespace engine {

// A component that must hear when its scene object was put somewhere by hand (by the script driver or
// a tool) rather than moved by the game: a physics body then takes the new place as its own instead
// of pulling the object back to where the simulation had it.
class MovedByHand {
  public:
    virtual ~MovedByHand() = default;
    virtual void OnMovedByHand() = 0;
};

}  // namespace engine
