/*
 * Drives a ParticleSimulator from a component's fields. Sync copies the fields, with the owner's
 * position and rotation, over the simulator's settings before Play, Burst and the step in OnFrame,
 * so a setting changed only in the simulator does not last. Enabling enters the emitter in the
 * LiveComponents list that All returns, and disabling takes it out.
 */
#include "engine/render/ParticleEmitter.h"

#include "engine/core/Time.h"
#include "engine/render/LiveComponents.h"
#include "engine/scene/SceneObject.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(ParticleEmitter)

void ParticleEmitter::Describe(Describer<ParticleEmitter>& d) {
    d.Field("rate", &ParticleEmitter::rate)
        .Field("lifetime", &ParticleEmitter::lifetime)
        .Field("speed", &ParticleEmitter::speed)
        .Field("spread", &ParticleEmitter::spread)
        .Field("direction", &ParticleEmitter::direction)
        .Field("gravity", &ParticleEmitter::gravity)
        .Field("startSize", &ParticleEmitter::startSize)
        .Field("endSize", &ParticleEmitter::endSize)
        .Field("startColour", &ParticleEmitter::startColour)
        .Field("endColour", &ParticleEmitter::endColour)
        .Field("blend", &ParticleEmitter::blend)
        .Field("playOnEnable", &ParticleEmitter::playOnEnable)
        .Field("loop", &ParticleEmitter::loop)
        .Field("duration", &ParticleEmitter::duration)
        .Field("maxParticles", &ParticleEmitter::maxParticles)
        .Operation("Play", &ParticleEmitter::Play)
        .Operation("Stop", &ParticleEmitter::Stop)
        .Operation("IsPlaying", &ParticleEmitter::IsPlaying)
        .Operation("Burst", &ParticleEmitter::Burst);
}

void ParticleEmitter::Sync() {
    ParticleSettings& s = simulator_.Settings();
    s.rate = rate;
    // The simulator reads a duration of 0 as no limit, so a one-shot effect is held just above it:
    // duration 0 with loop off becomes 0.001 s and soon ends.
    s.duration = loop ? 0 : std::max(duration, 1e-3f);
    s.lifetime = lifetime;
    s.speed = speed;
    s.direction = Owner().Rotation() * direction;
    s.spread = spread;
    s.gravity = gravity;
    s.startSize = startSize;
    s.endSize = endSize;
    s.startColour = startColour;
    s.endColour = endColour;
    s.maxParticles = maxParticles;
    simulator_.SetPosition(Owner().Position());
}

void ParticleEmitter::Play() {
    if (!IsActiveAndEnabled()) return;
    Sync();
    simulator_.Play();
}

void ParticleEmitter::Stop() {
    simulator_.Stop();
}

bool ParticleEmitter::IsPlaying() const {
    return simulator_.IsEmitting();
}

void ParticleEmitter::Burst(int count) {
    if (!IsActiveAndEnabled()) return;
    Sync();
    simulator_.Burst(count);
}

const std::vector<ParticleEmitter*>& ParticleEmitter::All() {
    return LiveComponents<ParticleEmitter>::All();
}

void ParticleEmitter::AppendTo(ParticleBatch& batch) const {
    // One blend serves the whole batch, so particles already in it from another emitter would
    // change blend too.
    batch.blend = blend;
    simulator_.AppendTo(batch);
}

void ParticleEmitter::OnEnabled() {
    LiveComponents<ParticleEmitter>::Add(*this);
    if (playOnEnable) Play();
}

void ParticleEmitter::OnFrame() {
    // Needed even when nothing is being emitted, since gravity, sizes and colours are read from
    // the settings for particles already in the air.
    Sync();
    simulator_.Update(Time::DeltaTime());
}

void ParticleEmitter::OnDisabled() {
    // Without the stop, an emitter switched off while playing would go on emitting once enabled
    // again, even with playOnEnable off.
    simulator_.Stop();
    simulator_.Clear();
    LiveComponents<ParticleEmitter>::Remove(*this);
}

}  // namespace engine
