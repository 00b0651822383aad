#pragma once
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "engine/render/ParticleSimulator.h"
#include "engine/render/RenderFrame.h"
#include "engine/scene/Component.h"
#include "engine/scene/NamedEnumField.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

// How scene files and the driver name the values.
template <>
struct EnumNames<ParticleBlend> {
    static constexpr std::array<std::string_view, 2> names{"Additive", "Alpha"};
};
template <>
struct FieldTraits<ParticleBlend> : NamedEnumField<ParticleBlend> {};

// A particle effect given off from its object's position: sparks, dust, smoke. Particles leave along
// `direction` turned with the object and then fly free of it. They move in game time, so a paused
// game holds them still; switching the emitter or its object off stops it and clears its particles.
class ParticleEmitter : public Component {
    ENGINE_COMPONENT(ParticleEmitter)
  public:
    float rate = 20;                                  // particles a second while emitting
    float lifetime = 2;                               // seconds
    float speed = 1;                                  // metres a second at birth
    float spread = 25;                                // degrees off the direction, up to 180 for every way
    glm::vec3 direction{0, 1, 0};                     // in the object's own axes
    glm::vec3 gravity{0};                             // world acceleration, metres a second squared
    float startSize = 0.2f, endSize = 0.05f;          // metres across, over a particle's life
    glm::vec4 startColour{1}, endColour{1, 1, 1, 0};  // over a particle's life
    ParticleBlend blend = ParticleBlend::Additive;    // additive glows; alpha covers what is behind
    bool playOnEnable = false;
    bool loop = true;  // emits until stopped; otherwise for `duration` seconds after each Play
    float duration = 5;
    int maxParticles = 500;

    void Play();
    void Stop();  // emits no more; the particles in the air live out their lives
    bool IsPlaying() const;
    void Burst(int count);  // that many at once, playing or not
    int ParticleCount() const { return simulator_.Count(); }

    // The enabled emitters, in the order they were switched on.
    static const std::vector<ParticleEmitter*>& All();
    void AppendTo(ParticleBatch& batch) const;

    void OnEnabled() override;
    void OnFrame() override;
    void OnDisabled() override;
    static void Describe(Describer<ParticleEmitter>& d);

  private:
    // Hands the fields and the object's pose of the moment to the simulation.
    void Sync();
    ParticleSimulator simulator_;
};

}  // namespace engine
