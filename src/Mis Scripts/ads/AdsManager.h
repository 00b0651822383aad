#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/ads/AdError.h"
#include "engine/ads/Interstitial.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

// Keeps one interstitial ad loaded in advance and shows it when a scene transition asks for one. The
// game is muted through the listener volume while the ad is on screen, and the next ad is loaded as
// soon as one closes or fails to open. One for the whole run: a later copy removes itself.
class AdsManager : public engine::Component {
    ENGINE_COMPONENT(AdsManager)
  public:
    static inline engine::Ref<AdsManager> Instance;

    std::shared_ptr<engine::Interstitial> interstitialAd;
    // Left empty in scenes: the ad unit given when the game is started serves then.
    std::string _adUnitId;
    bool isGameAudioPaused = false;
    float gameAudioVolume = 0;

    void ShowAd();
    void LoadInterstitialAd();
    void PauseGameAudio();
    void ResumeGameAudio();

    void OnStarted() override;
    void OnDestroyed() override;
    static void Describe(engine::Describer<AdsManager>& d);

  private:
    void OnLoaded(std::shared_ptr<engine::Interstitial> ad, std::optional<engine::AdError> error);
    void RegisterEventHandlers(engine::Interstitial& ad);
    void OnAdGone();

    bool adOnScreen_ = false;
};
