#pragma once

namespace engine {

// The scream's face: a pale, stretched face with drooping eye holes and a gaping mouth, smeared
// downwards into a dark ground. Grey from 0 to 1 at (u, v), v growing down the picture; `grime` is the
// tiling noise of the other textures, which warps and streaks it.
float ScreamFaceShade(float u, float v, float (*grime)(float u, float v));

}  // namespace engine
