#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

// Puts the sound emitter of its own object on the player's music volume, and brings that volume
// from stored settings into force: when it starts and on UpdateVolume.
class CheckMusicVolume : public engine::Component {
    ENGINE_COMPONENT(CheckMusicVolume)
  public:
    void UpdateVolume();

    void OnStarted() override;
    static void Describe(engine::Describer<CheckMusicVolume>& d);
};
