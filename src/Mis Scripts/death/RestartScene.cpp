/*
 * Ties a button's click to loading the active scene again and unties it on destruction. OnStarted
 * keeps the handler's number, which OnDestroyed needs to remove that one handler.
 */
#include "death/RestartScene.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"

ENGINE_REGISTER_COMPONENT(RestartScene)

void RestartScene::Describe(engine::Describer<RestartScene>& d) {
    d.Field("restartButton", &RestartScene::restartButton)
        .Operation("RestartCurrentScene", &RestartScene::RestartCurrentScene);
}

void RestartScene::OnStarted() {
    if (!restartButton) {
        engine::Log::Error("Restart Button is not assigned!");
        return;
    }
    engine::Ref<RestartScene> self(this);
    clickHandler_ = restartButton->AddClickHandler([self] {
        if (self) self->RestartCurrentScene();
    });
}

void RestartScene::OnDestroyed() {
    // The number stays 0 when OnStarted found no button, and the button itself may be destroyed
    // before this component; in both cases there is nothing to remove.
    if (restartButton && clickHandler_) restartButton->RemoveClickHandler(clickHandler_);
}

void RestartScene::RestartCurrentScene() {
    engine::SceneManager* scenes = engine::SceneManager::Current();
    if (!scenes) {
        engine::Log::Error("RestartScene: no scene manager runs; the scene cannot be loaded again.");
        return;
    }
    // Whatever scene is active when the button is pressed; it is entered at the end of this frame.
    scenes->LoadScene(scenes->ActiveSceneName());
}
