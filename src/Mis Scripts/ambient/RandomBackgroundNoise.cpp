/*
 * Moves its own object to a random origin and plays a random clip there, over and over in a
 * routine. OnStarted finds the emitter, reports empty entries and starts the routine whatever it
 * found, and the routine tests each piece again when it uses it.
 */
#include "ambient/RandomBackgroundNoise.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/SceneObject.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(RandomBackgroundNoise)

void RandomBackgroundNoise::Describe(Describer<RandomBackgroundNoise>& d) {
    d.Field("backgroundNoises", &RandomBackgroundNoise::backgroundNoises)
        .Field("audioSource", &RandomBackgroundNoise::audioSource)
        .Field("minDelay", &RandomBackgroundNoise::minDelay)
        .Field("maxDelay", &RandomBackgroundNoise::maxDelay)
        .Field("initialDelayMin", &RandomBackgroundNoise::initialDelayMin)
        .Field("initialDelayMax", &RandomBackgroundNoise::initialDelayMax)
        .Field("soundOrigins", &RandomBackgroundNoise::soundOrigins);
}

void RandomBackgroundNoise::OnStarted() {
    audioSource = GetComponent<SoundEmitter>();
    std::string where = "RandomBackgroundNoise on " + Owner().Path() + ": ";
    if (!audioSource) Log::Error(where + "it has no SoundEmitter; no noise is heard.");
    for (std::size_t i = 0; i < backgroundNoises.size(); ++i)
        if (!backgroundNoises[i])
            Log::Error(where + "backgroundNoises[" + std::to_string(i) + "] is empty; it plays as silence.");
    for (std::size_t i = 0; i < soundOrigins.size(); ++i)
        if (!soundOrigins[i])
            Log::Error(where + "soundOrigins[" + std::to_string(i) +
                       "] is empty; a noise drawn there stays where the last one was.");
    StartRoutine(PlayRandomNoiseWithInitialDelay());
}

Routine RandomBackgroundNoise::PlayRandomNoiseWithInitialDelay() {
    co_await Seconds(Random::Range(initialDelayMin, initialDelayMax));
    for (;;) {
        // Both lists are looked at again on each round, so filling them later starts the noises.
        // Waiting a frame keeps the loop from spinning without ever giving control back.
        if (backgroundNoises.empty() || soundOrigins.empty()) {
            co_await NextFrame();
            continue;
        }
        // The size is passed as the upper bound, which relies on the integer Range leaving that
        // bound out.
        const auto& clip =
            backgroundNoises[static_cast<std::size_t>(Random::Range(0, int(backgroundNoises.size())))];
        const auto& origin =
            soundOrigins[static_cast<std::size_t>(Random::Range(0, int(soundOrigins.size())))];
        if (origin) Owner().SetPosition(origin->Position());
        float length = 0;
        if (audioSource && clip) {
            audioSource->clip = clip;
            audioSource->Play();
            length = clip->Length();
        }
        // The clip's length is added so that the pause counts from its end: a 3 second clip and a
        // draw of 7 wait 10 seconds. With nothing played, only the draw counts.
        co_await Seconds(Random::Range(minDelay, maxDelay) + length);
    }
}
