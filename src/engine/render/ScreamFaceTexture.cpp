#include "engine/render/ScreamFaceTexture.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// 1 inside an ellipse, 0 outside, with a soft rim of the given width (in units of the radii).
float Ellipse(float x, float y, float cx, float cy, float rx, float ry, float rim) {
    float d = std::sqrt((x - cx) * (x - cx) / (rx * rx) + (y - cy) * (y - cy) / (ry * ry));
    return std::clamp((1 - d) / rim + 0.5f, 0.0f, 1.0f);
}
}  // namespace

float ScreamFaceShade(float u, float v, float (*grime)(float u, float v)) {
    // Streaks run down the picture: noise that changes across it and hardly along it.
    float streak = grime(u, v * 0.08f);
    float warp = grime(u * 0.5f + 0.3f, v * 0.5f) - 0.5f;
    float x = (u - 0.5f + 0.06f * warp) / 0.3f;
    // The lower face is pulled down, as a mouth screaming wide drags it.
    float y = (v - 0.5f) / (0.42f + 0.12f * std::max(0.0f, v - 0.5f));
    float face = Ellipse(x, y, 0, 0, 1, 1, 0.15f);
    float skin = 0.55f + 0.35f * (1 - std::min(1.0f, x * x + y * y)) + 0.2f * (grime(u, v) - 0.5f);
    // Hollow eyes, drooping outwards, their darkness running down the cheeks.
    float eyes = std::max(Ellipse(x, y, -0.4f, -0.3f, 0.22f, 0.3f, 0.3f),
                          Ellipse(x, y, 0.4f, -0.3f, 0.22f, 0.3f, 0.3f));
    float tears = 0;
    for (float side : {-0.4f, 0.4f}) {
        float across = std::abs(x - side + 0.08f * (streak - 0.5f));
        if (y > -0.3f && across < 0.12f)
            tears = std::max(tears, (1 - across / 0.12f) * std::clamp(1.2f - y, 0.0f, 1.0f));
    }
    float mouth = Ellipse(x, y, 0.03f * warp, 0.42f, 0.2f + 0.05f * warp, 0.42f, 0.25f);
    float holes = std::max({eyes, mouth, 0.8f * tears});
    float faceShade = skin * (1 - holes) + 0.03f * holes;
    float ground = 0.04f + 0.3f * streak * streak * std::clamp(1.4f - std::abs(u - 0.5f) * 2, 0.0f, 1.0f);
    return ground * (1 - face) + faceShade * face;
}

}  // namespace engine
