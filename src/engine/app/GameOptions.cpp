/*
 * Keeps one process-wide set of options, to which Current gives a reference that a later
 * SetCurrent overwrites in place.
 */
#include "engine/app/GameOptions.h"

namespace engine {
namespace {
GameOptions& Stored() {
    static GameOptions options;
    return options;
}
}  // namespace

const GameOptions& GameOptions::Current() {
    return Stored();
}

void GameOptions::SetCurrent(GameOptions options) {
    Stored() = std::move(options);
}

}  // namespace engine
