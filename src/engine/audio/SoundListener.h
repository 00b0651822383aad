#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

// The ears of the game, on the main camera: positional sounds are heard from its place and facing.
// The global listener volume scales everything the game plays; 0 mutes it. The driver reads and sets
// it as the field "volume" of any listener.
class SoundListener : public Component {
    ENGINE_COMPONENT(SoundListener)
  public:
    static void SetVolume(float volume);
    static float Volume();

    void OnEnabled() override;
    void OnDisabled() override;
    static void Describe(Describer<SoundListener>& d);
};

}  // namespace engine
