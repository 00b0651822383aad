#pragma once
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Button.h"

// Binds a button that loads the scene it stands in again, plainly: no fade and no ad.
class RestartScene : public engine::Component {
    ENGINE_COMPONENT(RestartScene)
  public:
    engine::Ref<engine::Button> restartButton;

    void OnStarted() override;
    void OnDestroyed() override;
    static void Describe(engine::Describer<RestartScene>& d);

  private:
    void RestartCurrentScene();

    int clickHandler_ = 0;
};
