/*
 * Scales a light's intensity every frame by a factor worked out afresh from the game clock.
 * OnStarted stores the steady intensity and makes a seed from the position. Brightness cuts the
 * clock into equal spells with one stutter in each, and Noise turns spell and step numbers into
 * repeatable values.
 */
#include "ambient/FlickeringLight.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"

ENGINE_REGISTER_COMPONENT(FlickeringLight)

namespace {
// A well-mixed number in [0, 1) for a whole number and a seed.
float Noise(long long n, unsigned seed) {
    unsigned x = unsigned(n) * 0x9E3779B1u ^ seed * 0x85EBCA77u;
    x ^= x >> 15;
    x *= 0x2C1B3C6Du;
    x ^= x >> 12;
    x *= 0x297A2D39u;
    x ^= x >> 15;
    // A float holds 24 bits exactly, so the result cannot round up to 1.
    return float(x & 0xFFFFFF) / float(0x1000000);
}
}  // namespace

void FlickeringLight::Describe(engine::Describer<FlickeringLight>& d) {
    d.Field("lamp", &FlickeringLight::lamp)
        .Field("flickerDepth", &FlickeringLight::flickerDepth)
        .Field("changesPerSecond", &FlickeringLight::changesPerSecond)
        .Field("secondsBetween", &FlickeringLight::secondsBetween)
        .Field("stutterSeconds", &FlickeringLight::stutterSeconds);
}

void FlickeringLight::OnStarted() {
    if (!lamp) lamp = Owner().GetComponent<engine::Light>();
    if (lamp) steadyIntensity_ = lamp->intensity;
    glm::vec3 p = Owner().Position();
    seed_ = unsigned(std::lround(p.x * 7.0f)) * 73856093u ^ unsigned(std::lround(p.z * 7.0f)) * 19349663u;
}

float FlickeringLight::Brightness(double clock) const {
    float spell = std::max(secondsBetween + stutterSeconds, 0.1f);
    // With the default times a spell is 4.6 seconds: clock 10 falls in spell 2, which begins at
    // 9.2, and its stutter starts up to 4 seconds later.
    long long which = (long long)std::floor(clock / spell);
    // Where in its spell the stutter starts, so lamps do not stutter in step.
    double start = which * double(spell) + Noise(which, seed_) * secondsBetween;
    if (clock < start || clock > start + stutterSeconds) return 1;
    float level = Noise((long long)std::floor(clock * changesPerSecond), seed_ + 1);
    float depth = std::clamp(flickerDepth, 0.0f, 1.0f);
    // At depth 0.7 a level of 0.5 gives 0.65.
    return level < 0.15f ? 0.0f : 1 - depth * level;
}

void FlickeringLight::OnFrame() {
    if (lamp) lamp->intensity = steadyIntensity_ * Brightness(engine::Time::GameClock());
}
