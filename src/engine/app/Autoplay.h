#pragma once

namespace engine {

struct GameOptions;
class World;

// Puts the game's bot (the component "AutoplayBot") on an object kept across loads, set up from the
// command line. False, logged, when the game has no such component or it cannot be set up.
bool StartAutoplay(World& world, const GameOptions& options);

}  // namespace engine
