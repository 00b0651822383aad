/*
 * Ties a button to a fade into the last played level, read from GameManager at the moment of the
 * click. The handler is added in OnStarted and removed by its number in OnDestroyed.
 */
#include "death/RetryLevel.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "fade/FadeControllerDEMO2.h"
#include "state/GameManager.h"

ENGINE_REGISTER_COMPONENT(RetryLevel)

void RetryLevel::Describe(engine::Describer<RetryLevel>& d) {
    d.Field("retryButton", &RetryLevel::retryButton)
        .Field("returnToMenu", &RetryLevel::returnToMenu)
        .Field("fadeOutDuration", &RetryLevel::fadeOutDuration)
        .Operation("Retry", &RetryLevel::Retry);
}

void RetryLevel::OnStarted() {
    if (!retryButton) {
        engine::Log::Error("RetryLevel: no retry button is assigned.");
        return;
    }
    engine::Ref<RetryLevel> self(this);
    clickHandler_ = retryButton->AddClickHandler([self] {
        if (self) self->Retry();
    });
}

void RetryLevel::OnDestroyed() {
    if (retryButton && clickHandler_) retryButton->RemoveClickHandler(clickHandler_);
}

void RetryLevel::Retry() {
    auto* fade = engine::World::Current().FindFirst<FadeControllerDEMO2>();
    if (!fade) {
        engine::Log::Error("RetryLevel: there is no FadeControllerDEMO2 in the scene; the game stays here.");
        return;
    }
    // An empty name stands for both cases, no GameManager and no level recorded, so one test below
    // covers them.
    std::string level = GameManager::Instance ? GameManager::Instance->lastLevel : std::string();
    if (level.empty()) {
        engine::Log::Warning("RetryLevel: no level has been played yet; going back to the menu.");
        level = "Menu";
    }
    // Switched off only once a fade controller is known to exist; the early return above leaves
    // the way to the menu working.
    if (returnToMenu) returnToMenu->SetActive(false);
    fade->FadeAndLoadScene(level, fadeOutDuration, false);
}
