#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

class FadeController;

// The scene transition controller of a scene that fades: the scene fades in from black when it starts,
// and a request to change scene fades out to black first (showing an interstitial ad as it begins, when
// asked and when there is an ad manager) and loads the next scene once the screen is black. A request
// made while any fade still runs waits for it to end.
class FadeControllerDEMO2 : public engine::Component {
    ENGINE_COMPONENT(FadeControllerDEMO2)
  public:
    std::string m_scene;
    engine::Ref<FadeController> m_fadeController;
    float fadeInDuration = 1;
    float fadeOutDuration = 3;
    bool fadeOutRequested = false;
    float customFadeOutDuration = 0;
    bool showAd = false;

    void FadeAndLoadScene(std::string scene, float fadeOut, bool withAd);
    // Uses fadeOutDuration and never shows an ad.
    void FadeAndLoadScene(std::string scene);
    // Asks again for the scene, duration and ad flag already held.
    void RequestFadeOut() { fadeOutRequested = true; }
    void GotoScene();

    void OnStarted() override;
    void OnFrame() override;
    static void Describe(engine::Describer<FadeControllerDEMO2>& d);
};
