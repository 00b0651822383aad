#pragma once
#include <memory>
#include <string>

#include "engine/anim/AnimationController.h"
#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundEmitter.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

// A scripted scare in a trigger volume: the player who walks in makes a hidden object appear with a
// sound, optionally fires its animation and hides it again later. It fires once.
class JumpscareController : public engine::Component {
    ENGINE_COMPONENT(JumpscareController)
  public:
    engine::Ref<engine::SceneObject> jumpscareObject;
    std::shared_ptr<const engine::SoundClip> jumpscareSound;
    float soundVolume = 1;
    float tiempoDesaparece = 0;
    bool useAnimation = false;
    std::string animationTriggerName = "JumpscareActivate";
    bool activateObject = true;
    bool desactivarObjetoLuego = false;

    void OnStarted() override;
    void OnVolumeEntered(const engine::Ref<engine::Collider>& other) override;
    static void Describe(engine::Describer<JumpscareController>& d);

  private:
    void ActivateJumpscare();
    engine::Routine DesactivaObjetoScreamer();

    engine::Ref<engine::SoundEmitter> audioSource;
    engine::Ref<engine::AnimationController> animator;
};
