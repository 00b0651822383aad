/*
 * Keeps the installed provider and the default ad unit, and stands between the game and the
 * provider. The callbacks it hands to a provider are wrappers that post the real one to
 * AdDelivery, so a provider may answer from any thread or even before its start call returns.
 */
#include "engine/ads/AdProvider.h"

#include "engine/ads/AdDelivery.h"
#include "engine/ads/LocalAdProvider.h"

namespace engine {
namespace {
std::unique_ptr<AdProvider>& Installed() {
    static std::unique_ptr<AdProvider> provider;
    return provider;
}
std::string& DefaultUnitId() {
    static std::string unit;
    return unit;
}
}  // namespace

AdProvider& AdProvider::Current() {
    auto& installed = Installed();
    // The local provider is created on first use, so a provider installed earlier keeps it from
    // being made at all.
    if (!installed) installed = std::make_unique<LocalAdProvider>();
    return *installed;
}

void AdProvider::Install(std::unique_ptr<AdProvider> provider) {
    Installed() = std::move(provider);
}

void AdProvider::SetDefaultUnit(std::string adUnitId) {
    DefaultUnitId() = std::move(adUnitId);
}

const std::string& AdProvider::DefaultUnit() {
    return DefaultUnitId();
}

void AdProvider::Initialize(ReadyCallback ready) {
    // The wrapper moves the callback out when it runs, so it works for one call only.
    StartInitialize([ready = std::move(ready)]() mutable {
        AdDelivery::Post([ready = std::move(ready)] {
            if (ready) ready();
        });
    });
}

void AdProvider::LoadInterstitial(const std::string& adUnitId, const AdRequest& request, LoadCallback done) {
    LoadCallback onMainThread = [done = std::move(done)](std::shared_ptr<Interstitial> ad,
                                                         std::optional<AdError> error) mutable {
        AdDelivery::Post([done = std::move(done), ad = std::move(ad), error = std::move(error)] {
            if (done) done(ad, error);
        });
    };
    const std::string& unit = adUnitId.empty() ? DefaultUnit() : adUnitId;
    if (unit.empty()) {
        // Even this immediate failure goes through the queue, so the caller's callback does not
        // run inside LoadInterstitial.
        onMainThread(nullptr,
                     AdError{"no ad unit id is set; set one on the AdsManager in the scene, or start "
                             "the game with --ad-unit ID or with TOCADISCOS_AD_UNIT=ID in its "
                             "environment"});
        return;
    }
    StartLoad(unit, request, std::move(onMainThread));
}

}  // namespace engine
