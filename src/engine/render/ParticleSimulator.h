#pragma once
#include <cstdint>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "engine/render/RenderFrame.h"

namespace engine {

struct ParticleSettings {
    float rate = 20;                                  // particles a second while emitting
    float duration = 0;                               // seconds of emission after Play; 0 emits until Stop
    float lifetime = 2;                               // seconds
    float speed = 1;                                  // metres a second at birth
    glm::vec3 direction{0, 1, 0};                     // the axis particles leave along
    float spread = 25;                                // degrees off the axis, up to 180 for every way
    glm::vec3 gravity{0};                             // acceleration, metres a second squared
    float startSize = 0.2f, endSize = 0.05f;          // metres, over a particle's life
    glm::vec4 startColour{1}, endColour{1, 1, 1, 0};  // over a particle's life
    int maxParticles = 500;                           // births past this many living particles are skipped
};

// A particle effect worked out on the CPU, world-space: particles leave the emitter's position of
// the moment they are born and keep going when it moves. Its own random sequence, seeded, so it
// neither disturbs nor depends on the game's.
class ParticleSimulator {
  public:
    explicit ParticleSimulator(const ParticleSettings& settings = {}, std::uint32_t seed = 1);

    ParticleSettings& Settings() { return settings; }
    void SetPosition(const glm::vec3& position) { emitter = position; }

    void Play();   // emits from now on (for `duration`, when set)
    void Stop();   // emits no more; living particles live out their lives
    void Clear();  // removes every living particle
    void Burst(int count);
    void Update(float deltaTime);

    bool IsEmitting() const { return emitting; }
    // Emitting, or particles still alive: an effect that has finished is neither.
    bool IsAlive() const { return emitting || !living.empty(); }
    int Count() const { return int(living.size()); }

    // Adds the living particles to a batch as they look now.
    void AppendTo(ParticleBatch& batch) const;

  private:
    struct Living {
        glm::vec3 position, velocity;
        float age, lifetime;
    };
    void Spawn();
    float NextUnit();

    ParticleSettings settings;
    std::vector<Living> living;
    glm::vec3 emitter{0};
    bool emitting = false;
    float emittedFor = 0, owed = 0;
    std::uint32_t state;
};

}  // namespace engine
