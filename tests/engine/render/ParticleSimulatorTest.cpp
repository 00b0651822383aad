/*
 * Tests the particle simulation on its own, without a world or the global clock: time moves only
 * when a test calls Update, mostly through Advance. Settings are passed at construction, particles
 * are born by Play over time or by Burst at once, and AppendTo hands them out for inspection.
 */
#include <gtest/gtest.h>

#include <glm/trigonometric.hpp>

#include "engine/render/ParticleSimulator.h"

using namespace engine;

namespace {
// Takes whole steps only, so the time simulated can pass the requested seconds by a part of one
// step. The margin stops rounding from adding another.
void Advance(ParticleSimulator& sim, float seconds, float step = 1.0f / 60) {
    for (float t = 0; t < seconds - 1e-4f; t += step) sim.Update(step);
}
}  // namespace

TEST(ParticleSimulator, EmitsAtItsRateAndParticlesDieAtTheirLifetime) {
    ParticleSettings settings;
    settings.rate = 30;
    settings.lifetime = 1;
    ParticleSimulator sim(settings);
    EXPECT_FALSE(sim.IsAlive());
    sim.Play();
    Advance(sim, 0.5f);
    // 30 a second for half a second is 15; the tolerance allows for a birth falling on either side
    // of a step.
    EXPECT_NEAR(sim.Count(), 15, 1);
    Advance(sim, 2);
    EXPECT_NEAR(sim.Count(), 30, 1) << "births and deaths balance after one lifetime";
    sim.Stop();
    EXPECT_TRUE(sim.IsAlive()) << "stopping lets the living particles live out their lives";
    // Slightly longer than the lifetime of 1, so that even a particle born just before Stop has
    // died.
    Advance(sim, 1.05f);
    EXPECT_EQ(sim.Count(), 0);
    EXPECT_FALSE(sim.IsAlive());
}

TEST(ParticleSimulator, BurstDurationAndCap) {
    ParticleSettings settings;
    settings.rate = 100;
    settings.duration = 0.2f;
    settings.lifetime = 5;
    settings.maxParticles = 50;
    ParticleSimulator sim(settings);
    sim.Burst(10);
    EXPECT_EQ(sim.Count(), 10) << "a burst comes out at once, playing or not";
    sim.Play();
    Advance(sim, 1);
    EXPECT_FALSE(sim.IsEmitting()) << "emission ends after its duration";
    // The burst's 10 plus 100 x 0.2 = 20 emitted; a lifetime of 5 keeps them all alive. The next
    // burst asks for 100 but finds room for 20.
    EXPECT_EQ(sim.Count(), 30);
    sim.Burst(100);
    EXPECT_EQ(sim.Count(), 50) << "never more than the cap";
    sim.Clear();
    EXPECT_EQ(sim.Count(), 0);
}

TEST(ParticleSimulator, MovesWithSpeedAndGravityAndChangesOverLife) {
    ParticleSettings settings;
    settings.speed = 2;
    settings.direction = {1, 0, 0};
    settings.spread = 0;
    settings.gravity = {0, -10, 0};
    settings.lifetime = 2;
    settings.startSize = 1, settings.endSize = 0;
    settings.startColour = {1, 0, 0, 1}, settings.endColour = {0, 0, 1, 0};
    ParticleSimulator sim(settings);
    sim.SetPosition({0, 5, 0});
    sim.Burst(1);
    // Fine steps keep the accumulated position close to the exact formula checked below, where y
    // is 5 - 5 = 0.
    Advance(sim, 1, 0.001f);
    ParticleBatch batch;
    sim.AppendTo(batch);
    ASSERT_EQ(batch.particles.size(), 1u);
    const Particle& p = batch.particles[0];
    EXPECT_NEAR(p.position.x, 2, 0.01);
    EXPECT_NEAR(p.position.y, 5 - 0.5f * 10, 0.02);
    // At age 1 of a lifetime of 2 the particle is halfway, so size and colour sit midway between
    // start and end.
    EXPECT_NEAR(p.size, 0.5f, 1e-3);
    EXPECT_NEAR(p.colour.r, 0.5f, 1e-3);
    EXPECT_NEAR(p.colour.b, 0.5f, 1e-3);
    EXPECT_NEAR(p.colour.a, 0.5f, 1e-3);
}

TEST(ParticleSimulator, DirectionsStayInTheConeAndTheSeedRepeatsThem) {
    ParticleSettings settings;
    settings.spread = 20;
    settings.speed = 1;
    // Each call makes a fresh simulator, so the seed is the only thing that differs between
    // results.
    auto positions = [&](std::uint32_t seed) {
        ParticleSimulator sim(settings, seed);
        sim.Burst(200);
        sim.Update(1);
        ParticleBatch batch;
        sim.AppendTo(batch);
        return batch.particles;
    };
    auto first = positions(5), again = positions(5), other = positions(6);
    ASSERT_EQ(first.size(), 200u);
    // One second at speed 1 puts a particle 1 unit from the origin, so its y is the cosine of its
    // angle from straight up. Within 20 degrees that is at least about 0.94.
    for (const Particle& p : first) EXPECT_GE(p.position.y, std::cos(glm::radians(20.0f)) - 1e-4f);
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i].position, again[i].position);
    EXPECT_NE(first[0].position, other[0].position);
}
