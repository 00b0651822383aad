/*
 * Keeps a list of living particles and moves it forward one time step at a time. Update ages and
 * moves the living first and then lets Spawn add the births that are due, so a newborn is first
 * shown at the emitter's position with age 0. Speed and lifetime are fixed at birth, while
 * gravity, size and colour follow the current settings.
 */
#include "engine/render/ParticleSimulator.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>

namespace engine {

// A xorshift state of 0 would stay 0 for good, so seed 0 is replaced by 1.
ParticleSimulator::ParticleSimulator(const ParticleSettings& settings, std::uint32_t seed)
    : settings(settings), state(seed ? seed : 1) {
    living.reserve(std::max(0, settings.maxParticles));
}

void ParticleSimulator::Play() {
    emitting = true;
    emittedFor = 0;
    owed = 0;
}

void ParticleSimulator::Stop() {
    emitting = false;
}

void ParticleSimulator::Clear() {
    living.clear();
}

void ParticleSimulator::Burst(int count) {
    for (int i = 0; i < count; ++i) Spawn();
}

float ParticleSimulator::NextUnit() {
    // xorshift32: plenty for where sparks fly.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return float(state >> 8) / float(1u << 24);
}

void ParticleSimulator::Spawn() {
    // Refusing a lifetime of 0 or less also keeps the division by lifetime in AppendTo off zero.
    if (int(living.size()) >= settings.maxParticles || settings.lifetime <= 0) return;
    glm::vec3 axis =
        glm::length(settings.direction) > 0 ? glm::normalize(settings.direction) : glm::vec3(0, 1, 0);
    // The helper must not be near parallel to the axis, or the cross product shrinks to nothing
    // and cannot be normalised.
    glm::vec3 side = std::abs(axis.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    glm::vec3 across = glm::normalize(glm::cross(axis, side));
    glm::vec3 other = glm::cross(axis, across);
    // Evenly over the cap of the cone.
    float cosSpread = std::cos(glm::radians(std::clamp(settings.spread, 0.0f, 180.0f)));
    // Area on a sphere grows evenly with the cosine, so the cosine is drawn, not the angle: spread
    // 180 gives 1 to -1, the whole sphere, and spread 0 gives 1, straight along the axis.
    float cosAngle = 1 - NextUnit() * (1 - cosSpread);
    float sinAngle = std::sqrt(std::max(0.0f, 1 - cosAngle * cosAngle));
    float turn = NextUnit() * glm::two_pi<float>();
    glm::vec3 heading = axis * cosAngle + (across * std::cos(turn) + other * std::sin(turn)) * sinAngle;
    living.push_back({emitter, heading * settings.speed, 0, settings.lifetime});
}

void ParticleSimulator::Update(float deltaTime) {
    if (deltaTime <= 0) return;
    for (std::size_t i = 0; i < living.size();) {
        Living& p = living[i];
        p.age += deltaTime;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap and i stays put, because that one has not been aged
            // yet. List order is not kept.
            p = living.back();
            living.pop_back();
            continue;
        }
        p.velocity += settings.gravity * deltaTime;
        p.position += p.velocity * deltaTime;
        ++i;
    }
    if (!emitting) return;
    float emitTime = deltaTime;
    if (settings.duration > 0) {
        // Only the part of the step inside the duration emits: with duration 1, 0.95 s gone and a
        // step of 0.1, that is 0.05 s.
        emitTime = std::min(deltaTime, settings.duration - emittedFor);
        emittedFor += deltaTime;
        if (emittedFor >= settings.duration) emitting = false;
    }
    owed += std::max(0.0f, settings.rate) * std::max(0.0f, emitTime);
    // The fraction left over waits for the next step: rate 20 over 0.06 s owes 1.2, so one is born
    // and 0.2 stays. A birth skipped at the limit is still paid off, so no backlog builds up.
    for (; owed >= 1; owed -= 1) Spawn();
}

void ParticleSimulator::AppendTo(ParticleBatch& batch) const {
    for (const Living& p : living) {
        float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        batch.particles.push_back({p.position,
                                   settings.startSize + (settings.endSize - settings.startSize) * t,
                                   settings.startColour + (settings.endColour - settings.startColour) * t});
    }
}

}  // namespace engine
