#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {
class SoundEmitter;
}
class FadeControllerDEMO2;

// The game-over scene: plays the game-over sound of its own scene object and, on the first frame the
// sound is found over, goes back to the menu through the scene's transition, with an ad.
class GameOverScript : public engine::Component {
    ENGINE_COMPONENT(GameOverScript)
  public:
    void OnStarted() override;
    static void Describe(engine::Describer<GameOverScript>& d);

  private:
    engine::Routine CambiaEscena();

    engine::Ref<FadeControllerDEMO2> fadeController;
    engine::Ref<engine::SoundEmitter> gameOverAudio;
};
