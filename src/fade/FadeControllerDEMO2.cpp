/*
 * Drives a scene's fades through the one shared overlay. Requests only fill in fields and raise a
 * flag; OnFrame picks the flag up once the overlay reports that it has finished, starts the
 * fade-out and leaves the scene load to the fade's callback. If the overlay is missing, the load
 * happens directly.
 */
#include "fade/FadeControllerDEMO2.h"

#include "ads/AdsManager.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "fade/FadeController.h"

using engine::Log;

namespace {
constexpr glm::vec4 kBlack{0, 0, 0, 1};
// The scene's own UI layers of higher order stay visible over the black while it fades in; a
// fade-out covers those of lower order.
constexpr int kFadeInOrder = -1;
constexpr int kFadeOutOrder = 1;
}  // namespace

ENGINE_REGISTER_COMPONENT(FadeControllerDEMO2)

void FadeControllerDEMO2::Describe(engine::Describer<FadeControllerDEMO2>& d) {
    using Self = FadeControllerDEMO2;
    // Each cast picks one overload, since the bare name of an overloaded method does not say which
    // address is meant.
    d.Field("m_scene", &Self::m_scene)
        .Field("m_fadeController", &Self::m_fadeController)
        .Field("fadeInDuration", &Self::fadeInDuration)
        .Field("fadeOutDuration", &Self::fadeOutDuration)
        .Field("fadeOutRequested", &Self::fadeOutRequested)
        .Field("customFadeOutDuration", &Self::customFadeOutDuration)
        .Field("showAd", &Self::showAd)
        .Operation("FadeAndLoadScene",
                   static_cast<void (Self::*)(std::string, float, bool)>(&Self::FadeAndLoadScene))
        .Operation("FadeAndLoadScene", static_cast<void (Self::*)(std::string)>(&Self::FadeAndLoadScene))
        .Operation("RequestFadeOut", &Self::RequestFadeOut)
        .Operation("GotoScene", &Self::GotoScene);
}

void FadeControllerDEMO2::OnStarted() {
    m_fadeController = FadeController::Instance();
    // Instance returns null when no world is running; a later request then takes the branch
    // without a fade in OnFrame.
    if (!m_fadeController) return;
    m_fadeController->SetSortingOrder(kFadeInOrder);
    m_fadeController->FadeIn(fadeInDuration, kBlack);
}

void FadeControllerDEMO2::FadeAndLoadScene(std::string scene, float fadeOut, bool withAd) {
    m_scene = std::move(scene);
    customFadeOutDuration = fadeOut;
    showAd = withAd;
    fadeOutRequested = true;
}

void FadeControllerDEMO2::FadeAndLoadScene(std::string scene) {
    FadeAndLoadScene(std::move(scene), fadeOutDuration, false);
}

void FadeControllerDEMO2::OnFrame() {
    if (!fadeOutRequested) return;
    if (!m_fadeController) {
        // The overlay was destroyed under us: change scene without a fade rather than never.
        Log::Error("FadeControllerDEMO2: the fade overlay is gone; \"" + m_scene +
                   "\" loads without a fade.");
        fadeOutRequested = false;
        GotoScene();
        return;
    }
    // The flag stays raised while a fade runs, so the request is tried again on the next frame.
    if (!m_fadeController->IsFinish()) return;
    m_fadeController->SetSortingOrder(kFadeOutOrder);
    if (showAd && AdsManager::Instance) AdsManager::Instance->ShowAd();
    // The overlay outlives scene loads and this component may not, so the callback holds a Ref and
    // checks it instead of capturing a bare this.
    engine::Ref<FadeControllerDEMO2> self(this);
    m_fadeController->FadeOut(customFadeOutDuration, kBlack, [self] {
        if (self) self->GotoScene();
    });
    // Lowered so that the next frame does not start the same fade again.
    fadeOutRequested = false;
}

void FadeControllerDEMO2::GotoScene() {
    engine::SceneManager* scenes = engine::SceneManager::Current();
    if (!scenes) {
        Log::Error("FadeControllerDEMO2: no scene manager runs; \"" + m_scene + "\" cannot be loaded.");
        return;
    }
    // m_scene is read at this moment, not captured when the fade starts, so the name set last is
    // the one loaded.
    scenes->LoadScene(m_scene);
}
