#pragma once
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Button.h"

// The game-over scene's retry: its button takes the player back to the level last played, at the
// difficulty chosen for it (both kept by the game state store), through a fade and without an ad. The
// scene's own way back to the menu is switched off as the retry starts, so it cannot follow the level
// in. With no level to go back to (the game started here) it goes to the menu instead.
class RetryLevel : public engine::Component {
    ENGINE_COMPONENT(RetryLevel)
  public:
    engine::Ref<engine::Button> retryButton;
    engine::Ref<engine::SceneObject> returnToMenu;  // the object whose routine leads to the menu
    float fadeOutDuration = 1;

    void Retry();
    void OnStarted() override;
    void OnDestroyed() override;
    static void Describe(engine::Describer<RetryLevel>& d);

  private:
    int clickHandler_ = 0;
};
