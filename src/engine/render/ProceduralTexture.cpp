/*
 * Works out grey pictures one pixel at a time from formulas and a hash, with no stored state,
 * which makes them repeatable. MakeProceduralTexture walks the pixels and asks Shade for a
 * brightness at each u, v. Shade builds its patterns from Hash for one value per cell, Noise for
 * smooth variation and Grime for several scales of it, and lends Grime to ScreamFaceShade.
 */
#include "engine/render/ProceduralTexture.h"

#include "engine/render/ScreamFaceTexture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {
constexpr int kFullSize = 256;

// A repeatable hash of a lattice point, 0..1.
float Hash(int x, int y) {
    std::uint32_t h = std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

// Value noise that wraps every `period` cells, so that the texture tiles without a seam.
float Noise(float x, float y, int period) {
    int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    float fx = x - x0, fy = y - y0;
    auto at = [period](int ix, int iy) {
        // C++ keeps the sign in a remainder, so the period is added and taken again: with period
        // 4, cell -1 gives -1, then 3, the last cell.
        return Hash(((ix % period) + period) % period, ((iy % period) + period) % period);
    };
    float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return top + (bottom - top) * sy;
}

// Grime at a few scales, u and v in 0..1.
float Grime(float u, float v) {
    float sum = 0, weight = 0.5f;
    for (int octave = 0, cells = 4; octave < 4; ++octave, cells *= 2, weight *= 0.5f)
        sum += weight * Noise(u * cells, v * cells, cells);
    // The four weights 0.5, 0.25, 0.125 and 0.0625 add up to 0.9375, so dividing by it brings the
    // sum back to 0..1. A change in octaves needs a new divisor.
    return sum / 0.9375f;
}

float Shade(TextureKind kind, float u, float v) {
    switch (kind) {
        case TextureKind::Checker:
            return ((int(u * 8) + int(v * 8)) % 2) ? 0.85f : 0.45f;
        case TextureKind::Noise:
            return 0.55f + 0.45f * Grime(u, v);
        case TextureKind::Bricks: {
            float rows = 8, row = std::floor(v * rows);
            float shifted = u * 4 + (int(row) % 2 ? 0.5f : 0);
            float inRow = v * rows - row, inBrick = shifted - std::floor(shifted);
            // A brick is 1/4 of the picture wide and 1/8 high, so 0.04 of its width and 0.08 of
            // its height both come to 0.01, and the joints are equally thick both ways.
            bool mortar = inRow < 0.08f || inBrick < 0.04f;
            float brick =
                0.7f + 0.2f * Hash(int(std::floor(shifted)), int(row)) + 0.15f * (Grime(u, v) - 0.5f);
            return mortar ? 0.35f : brick;
        }
        case TextureKind::Planks: {
            float planks = 4, plank = std::floor(u * planks);
            float across = u * planks - plank;
            // The hash shifts the stripes by a different amount on each plank, so the grain does
            // not run on across the gaps, and the noise bends them.
            float grain =
                0.5f + 0.5f * std::sin((v * 40 + Hash(int(plank), 7) * 20) + 3 * Noise(u * 16, v * 4, 16));
            bool gap = across < 0.04f;
            return gap ? 0.25f : 0.6f + 0.15f * grain + 0.15f * Hash(int(plank), 3);
        }
        case TextureKind::ScreamFace:
            return ScreamFaceShade(u, v, &Grime);
        case TextureKind::None:
            break;
    }
    return 1;
}
}  // namespace

int ProceduralTextureSize(int divisor) {
    // The inner limit keeps a divisor of 0 from dividing by zero; the outer one turns divisor 64,
    // which would give 4, into 8.
    return std::max(8, kFullSize / std::max(1, divisor));
}

Image MakeProceduralTexture(TextureKind kind, int size) {
    Image image;
    if (kind == TextureKind::None) size = 1;
    image.width = image.height = size;
    image.pixels.resize(std::size_t(size) * size * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Sampled at pixel centres, so a smaller texture is the same picture at less detail.
            float shade = Shade(kind, (x + 0.5f) / size, (y + 0.5f) / size);
            // Adding 0.5 before the cast rounds to the nearest step, where the cast alone would
            // cut down: shade 0.45 gives 115.25 and is stored as 115, not 114.
            auto value = static_cast<std::uint8_t>(std::clamp(shade, 0.0f, 1.0f) * 255 + 0.5f);
            std::uint8_t* p = &image.pixels[(std::size_t(y) * size + x) * 4];
            p[0] = p[1] = p[2] = value;
            p[3] = 255;
        }
    }
    return image;
}

}  // namespace engine
