/*
 * Answers initialization and loads on the spot, inside the call, choosing the outcome by comparing
 * the unit id with the test units.
 */
#include "engine/ads/LocalAdProvider.h"

#include "engine/ads/LocalInterstitial.h"

namespace engine {

void LocalAdProvider::StartInitialize(ReadyCallback ready) {
    ready();
}

void LocalAdProvider::StartLoad(const std::string& adUnitId, const AdRequest& request, LoadCallback done) {
    if (adUnitId == kFillUnit || adUnitId == kFailOpenUnit) {
        std::string keywords;
        // The separator goes before each keyword but the first: "a" and "b" give "a, b".
        for (auto& k : request.Keywords()) keywords += (keywords.empty() ? "" : ", ") + k;
        // Only filled loads raise the counter, so the first ad is #1 and a failed load leaves no
        // gap.
        std::string response = "local test ad #" + std::to_string(++served_) + " from unit " + adUnitId +
                               " for keywords [" + keywords + "]";
        // The second argument makes an ad that loads normally and fails only once it is shown.
        done(std::make_shared<LocalInterstitial>(std::move(response), adUnitId == kFailOpenUnit),
             std::nullopt);
        return;
    }
    if (adUnitId == kNoFillUnit) {
        done(nullptr, AdError{"no fill: the test ad unit \"" + adUnitId + "\" never serves an ad"});
        return;
    }
    done(nullptr, AdError{"unknown ad unit \"" + adUnitId +
                          "\": this build has no advertising service; its local provider serves only " +
                          kFillUnit + ", " + kNoFillUnit + " and " + kFailOpenUnit});
}

}  // namespace engine
