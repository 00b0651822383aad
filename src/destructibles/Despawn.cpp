/*
 * Gives debris its sound and its clean-up. The breaking box passes in the settings through
 * SetVariables and then picks a routine by name with BeginRoutine; both routines end in
 * DespawnDebris, while OnStarted plays the clip once.
 */
#include "destructibles/Despawn.h"

#include <glm/geometric.hpp>

#include "engine/core/Random.h"
#include "engine/scene/World.h"

ENGINE_REGISTER_COMPONENT(Despawn)

void Despawn::Describe(engine::Describer<Despawn>& d) {
    d.Field("despawnPercentage", &Despawn::despawnPercentage)
        .Field("despawnTime", &Despawn::despawnTime)
        .Field("distanceFromPlayer", &Despawn::distanceFromPlayer)
        .Field("player", &Despawn::player)
        .Field("clip", &Despawn::clip)
        .Field("volume", &Despawn::volume)
        .Field("volumeVariation", &Despawn::volumeVariation)
        .Field("pitchVariation", &Despawn::pitchVariation)
        .Field("audioSource", &Despawn::audioSource)
        .Field("despawnTimeOverride", &Despawn::despawnTimeOverride)
        .Operation("BeginRoutine", &Despawn::BeginRoutine)
        .Operation("DespawnDebris", &Despawn::DespawnDebris);
}

void Despawn::SetVariables(int newPercentage, float newTime, float newDistance,
                           engine::Ref<engine::SceneObject> newPlayer,
                           std::shared_ptr<const engine::SoundClip> newClip, float newVolume,
                           float newVolumeVariation, float newPitchVariation) {
    despawnPercentage = newPercentage;
    despawnTime = newTime;
    distanceFromPlayer = newDistance;
    player = std::move(newPlayer);
    clip = std::move(newClip);
    volume = newVolume;
    volumeVariation = newVolumeVariation;
    pitchVariation = newPitchVariation;
}

// Reads the clip, volume and variations, so SetVariables has to have run before it for them to
// count.
void Despawn::OnStarted() {
    audioSource = GetComponent<engine::SoundEmitter>();
    if (!audioSource) return;
    // The pitch variation is the full width of the spread, the volume variation half of it: 0.2
    // gives a pitch of 0.9 to 1.1, but a volume of 0.5 becomes 0.3 to 0.7.
    audioSource->pitch = 1 + engine::Random::Range(-0.5f * pitchVariation, 0.5f * pitchVariation);
    float loudness = volume + engine::Random::Range(-volumeVariation, volumeVariation);
    if (clip) audioSource->PlayOneShot(clip, loudness);
}

// The names must match exactly what DestructibleObject::Break passes; with another name no routine
// starts and the pieces stay.
void Despawn::BeginRoutine(std::string mode) {
    if (mode == "Timed")
        StartRoutine(TimedDespawn());
    else if (mode == "Distance from Player")
        StartRoutine(DistanceDespawn());
}

engine::Routine Despawn::TimedDespawn() {
    co_await engine::Seconds(despawnTimeOverride);
    DespawnDebris();
}

engine::Routine Despawn::DistanceDespawn() {
    co_await engine::Seconds(kDistanceGrace);
    // The root stays where the box stood, so that is where the distance is measured from.
    while (!player || glm::distance(Owner().Position(), player->Position()) <= distanceFromPlayer)
        co_await engine::Seconds(kDistancePoll);
    // Reached only with a player present and beyond the distance; while the player reference is
    // empty the loop goes on waiting.
    DespawnDebris();
}

void Despawn::DespawnDebris() {
    int n = static_cast<int>(Owner().ChildCount());
    // Integer division rounds down: 50 percent of 7 pieces is 3.
    int k = n * despawnPercentage / 100;
    auto& world = engine::TheWorld();
    // Goes from the last child down, so the indices still to come stay valid: with 7 children and
    // 3 to remove it takes 6, 5 and 4. The test against 0 stops a percentage above 100 from
    // running past the first child.
    for (int i = n - 1; i >= n - k && i >= 0; --i) world.Destroy(Owner().Child(static_cast<std::size_t>(i)));
}
