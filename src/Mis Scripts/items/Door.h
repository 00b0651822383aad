#pragma once
#include <memory>

#include "engine/anim/AnimationController.h"
#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundEmitter.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

// A door that opens once when the player faces it, using up a key when it needs one. The swing is its
// animation's, driven by the bool parameter "Open"; the door never closes again.
class Door : public engine::Component {
    ENGINE_COMPONENT(Door)
  public:
    bool requiresKey = false;
    std::shared_ptr<const engine::SoundClip> sonidoAbre, sonidoCerrado;
    float pitchVariation = 0.05f;
    float volumeVariation = 0.1f;

    bool IsLocked() const { return isLocked; }
    bool IsOpen() const { return isOpen; }
    void TryOpenDoor();
    void Unlock();
    void Open();
    void PlaySonidoAbre();
    void PlaySonidoCerrado();

    void OnStarted() override;
    static void Describe(engine::Describer<Door>& d);

  private:
    void PlayVaried(const std::shared_ptr<const engine::SoundClip>& clip);

    engine::Ref<engine::AnimationController> animator;
    engine::Ref<engine::SoundEmitter> au;
    bool isLocked = true;
    bool isOpen = false;
};
