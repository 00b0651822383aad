/*
 * Requests an interstitial from the ad provider, holds the one that arrives and turns its events
 * into reload and audio steps. Control runs from OnStarted through LoadInterstitialAd to OnLoaded,
 * then to ShowAd, and OnAdGone starts the round again. Answers come through callbacks, so those
 * that use the component hold a Ref and test it first. PauseGameAudio and ResumeGameAudio work as
 * a pair through a flag and a stored volume.
 */
#include "ads/AdsManager.h"

#include "engine/ads/AdDelivery.h"
#include "engine/ads/AdProvider.h"
#include "engine/audio/SoundListener.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/scene/World.h"

using engine::Log;

namespace {
constexpr const char* kSampleKeyword = "horror-game";
}

ENGINE_REGISTER_COMPONENT(AdsManager)

void AdsManager::Describe(engine::Describer<AdsManager>& d) {
    d.Field("interstitialAd", &AdsManager::interstitialAd)
        .Field("_adUnitId", &AdsManager::_adUnitId)
        .Field("isGameAudioPaused", &AdsManager::isGameAudioPaused)
        .Field("gameAudioVolume", &AdsManager::gameAudioVolume)
        .Operation("ShowAd", &AdsManager::ShowAd)
        .Operation("LoadInterstitialAd", &AdsManager::LoadInterstitialAd)
        .Operation("PauseGameAudio", &AdsManager::PauseGameAudio)
        .Operation("ResumeGameAudio", &AdsManager::ResumeGameAudio);
}

void AdsManager::OnStarted() {
    engine::TheWorld().KeepAcrossLoads(&Owner());
    // A second copy must return here: going on would replace Instance and start a load of its own.
    if (Instance && Instance.Get() != this) {
        engine::TheWorld().DestroyNow(&Owner());
        return;
    }
    Instance = this;
    if (!engine::AdDelivery::Current())
        Log::Error("AdsManager: no ad delivery runs, so ads will never load or report.");
    engine::Ref<AdsManager> self(this);
    engine::AdProvider::Current().Initialize([self] {
        if (self) self->LoadInterstitialAd();
    });
}

void AdsManager::OnDestroyed() {
    if (interstitialAd) interstitialAd->Destroy();
    interstitialAd.reset();
}

void AdsManager::LoadInterstitialAd() {
    // The held ad is given up before the new request goes out, so until the answer comes ShowAd
    // finds none and takes its not-ready path.
    if (interstitialAd) {
        interstitialAd->Destroy();
        interstitialAd.reset();
    }
    Log::Info("Loading the interstitial ad.");
    engine::AdRequest request;
    request.AddKeyword(kSampleKeyword);
    engine::Ref<AdsManager> self(this);
    engine::AdProvider::Current().LoadInterstitial(
        _adUnitId, request,
        [self](std::shared_ptr<engine::Interstitial> ad, std::optional<engine::AdError> error) {
            // When the component has gone while the request was out, no one is left to take the
            // ad, so the callback destroys it.
            if (self)
                self->OnLoaded(std::move(ad), std::move(error));
            else if (ad)
                ad->Destroy();
        });
}

void AdsManager::OnLoaded(std::shared_ptr<engine::Interstitial> ad, std::optional<engine::AdError> error) {
    // An ad that arrives together with an error counts as a failure too; returning here leaves
    // interstitialAd as it was.
    if (!ad || error) {
        Log::Error("interstitial ad failed to load an ad with error : " + (error ? error->description : ""));
        if (ad) ad->Destroy();
        return;
    }
    Log::Info("Interstitial ad loaded with response : " + ad->ResponseInfo().value_or(""));
    // Two loads in flight: the later answer replaces the earlier ad, which is released, not leaked.
    if (interstitialAd && interstitialAd != ad) interstitialAd->Destroy();
    // The parameter is empty after the move, so the handlers are attached through the member.
    interstitialAd = std::move(ad);
    RegisterEventHandlers(*interstitialAd);
}

void AdsManager::RegisterEventHandlers(engine::Interstitial& ad) {
    engine::Ref<AdsManager> self(this);
    engine::InterstitialEvents events;
    events.paid = [](std::int64_t value, const std::string& currency) {
        Log::Info(engine::Format("Interstitial ad paid {0} {1}.", static_cast<long long>(value), currency));
    };
    events.impressionRecorded = [] { Log::Info("Interstitial ad recorded an impression."); };
    events.clicked = [] { Log::Info("Interstitial ad was clicked."); };
    events.fullScreenContentOpened = [] { Log::Info("Interstitial ad full screen content opened."); };
    events.fullScreenContentClosed = [self] {
        Log::Info("Interstitial ad full screen content closed.");
        if (self) self->OnAdGone();
    };
    events.fullScreenContentFailedToOpen = [self](const engine::AdError& error) {
        Log::Error("Interstitial ad failed to open full screen content with error : " + error.description);
        if (self) self->OnAdGone();
    };
    ad.SetEvents(std::move(events));
}

// Reached both when an ad closes and when it fails to open, so the mute set by ShowAd is lifted
// either way.
void AdsManager::OnAdGone() {
    adOnScreen_ = false;
    LoadInterstitialAd();
    ResumeGameAudio();
}

void AdsManager::ShowAd() {
    PauseGameAudio();
    if (interstitialAd && interstitialAd->CanShow()) {
        Log::Info("Showing interstitial ad.");
        // Set before Show, so that a failure reported from inside that call would clear the flag
        // and not be overwritten afterwards.
        adOnScreen_ = true;
        interstitialAd->Show();
        return;
    }
    Log::Error("Interstitial ad is not ready yet.");
    // An ad already on screen keeps the game muted until it closes.
    if (!adOnScreen_) ResumeGameAudio();
}

void AdsManager::PauseGameAudio() {
    // Pausing twice must not store the muted volume: from 0.8, the first call saves 0.8, and a
    // second without this check would save 0 and make the resume silent.
    if (isGameAudioPaused) return;
    gameAudioVolume = engine::SoundListener::Volume();
    engine::SoundListener::SetVolume(0);
    isGameAudioPaused = true;
}

void AdsManager::ResumeGameAudio() {
    // Without a pause before it, a resume would apply a stale volume, or the initial 0.
    if (!isGameAudioPaused) return;
    engine::SoundListener::SetVolume(gameAudioVolume);
    isGameAudioPaused = false;
}
