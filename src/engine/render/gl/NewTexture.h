#pragma once

namespace engine {

// Makes a GL texture, binds it to the active unit's 2D target and sets how it is sampled: the
// minifying filter, linear magnifying, and the same wrap both ways. The caller fills it.
unsigned NewTexture(int minFilter, int wrap);

}  // namespace engine
