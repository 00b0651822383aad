#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

class FadeControllerDEMO2;
class RecordPlayer;

// The ending after a win, on the ending's object: when it is switched on the loudspeakers drop, the
// particles play, and once the record has finished the game fades back to the menu with an ad.
class CinematicController : public engine::Component {
    ENGINE_COMPONENT(CinematicController)
  public:
    engine::Ref<engine::ParticleEmitter> particleSystem;
    float particleDelay = 3;
    engine::Ref<engine::SceneObject> speaker1, speaker2;
    float fallDelay = 2;
    float llamaEscena = 5;
    engine::Ref<FadeControllerDEMO2> fadeController;
    engine::Ref<RecordPlayer> recordPlayer;

    void OnEnabled() override;
    static void Describe(engine::Describer<CinematicController>& d);

  private:
    engine::Routine PlayParticles();
    engine::Routine DropSpeakers();
    engine::Routine ReturnToMenu();
    static void Release(const engine::Ref<engine::SceneObject>& speaker, const char* name);
};
