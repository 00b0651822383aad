/*
 * Drives a ParticleEmitter through whole world frames and checks playing, pausing, stopping,
 * bursts and switching off. Tests read the live count, or collect the particles with AppendTo when
 * positions and colours matter. The time scale is shared by the whole process, so TearDown sets it
 * back to 1 even after a failed assertion.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {
struct EmitterFixture : ::testing::Test {
    World world;
    SceneObject* object = world.CreateObject("Sparks");
    ParticleEmitter* emitter = object->AddComponent<ParticleEmitter>();

    void TearDown() override { Time::SetTimeScale(1); }
    void Run(float seconds) {
        // The small margin keeps float rounding from adding a frame: 0.5 seconds makes 25 frames
        // of 0.02.
        for (float t = 0; t < seconds - 1e-4f; t += 0.02f) world.Frame(0.02f);
    }
    ParticleBatch Batch() const {
        ParticleBatch batch;
        emitter->AppendTo(batch);
        return batch;
    }
};
}  // namespace

TEST_F(EmitterFixture, EmitsInGameTimeSoAPauseHoldsItStill) {
    emitter->rate = 50;
    emitter->lifetime = 10;
    emitter->Play();
    EXPECT_TRUE(emitter->IsPlaying());
    Run(0.5f);
    // 50 a second for 0.5 seconds is 25, and a lifetime of 10 means none has died yet.
    EXPECT_NEAR(emitter->ParticleCount(), 25, 2);
    ParticleBatch before = Batch();
    // Frames go on running for the next second, but with a scale of 0 no game time passes in them.
    Time::SetTimeScale(0);
    Run(1);
    ParticleBatch paused = Batch();
    ASSERT_EQ(paused.particles.size(), before.particles.size()) << "no births while paused";
    for (std::size_t i = 0; i < paused.particles.size(); ++i)
        EXPECT_EQ(paused.particles[i].position, before.particles[i].position) << "nor movement";
    Time::SetTimeScale(1);
    emitter->Stop();
    EXPECT_FALSE(emitter->IsPlaying());
    int stopped = emitter->ParticleCount();
    Run(0.5f);
    EXPECT_EQ(emitter->ParticleCount(), stopped) << "stopped: no more, and those in the air live on";
}

TEST_F(EmitterFixture, OneShotsBurstsAndSwitchingOff) {
    emitter->loop = false;
    emitter->duration = 0.2f;
    emitter->rate = 100;
    emitter->Play();
    Run(0.6f);
    EXPECT_FALSE(emitter->IsPlaying()) << "a one-shot ends after its duration";
    // Only the first 0.2 of the 0.6 seconds emit: 100 x 0.2 = 20. The burst below adds its 7
    // although emission has ended.
    EXPECT_NEAR(emitter->ParticleCount(), 20, 2);
    emitter->Burst(7);
    EXPECT_NEAR(emitter->ParticleCount(), 27, 2);
    object->SetActive(false);
    EXPECT_EQ(emitter->ParticleCount(), 0) << "switched off, its particles go";
    emitter->Play();
    EXPECT_FALSE(emitter->IsPlaying()) << "an emitter switched off does not play";
    emitter->playOnEnable = true;
    object->SetActive(true);
    EXPECT_TRUE(emitter->IsPlaying());
}

TEST_F(EmitterFixture, ParticlesLeaveAlongTheDirectionTurnedWithTheObjectFromWhereItIs) {
    object->SetPosition({5, 1, 0});
    object->SetEulerAngles({0, 0, -90});  // rolled so that its up points along +X
    // No spread makes the path predictable: 2 units a second for 0.5 seconds moves it 1 along +X,
    // from (5, 1, 0) to (6, 1, 0).
    emitter->spread = 0;
    emitter->speed = 2;
    emitter->startColour = {1, 0, 0, 1};
    emitter->blend = ParticleBlend::Alpha;
    emitter->Burst(1);
    Run(0.5f);
    ParticleBatch batch = Batch();
    ASSERT_EQ(batch.particles.size(), 1u);
    EXPECT_EQ(batch.blend, ParticleBlend::Alpha);
    glm::vec3 p = batch.particles[0].position;
    EXPECT_NEAR(p.x, 6, 0.05f);
    EXPECT_NEAR(p.y, 1, 1e-3);
    EXPECT_GT(batch.particles[0].colour.r, 0.5f);
}
