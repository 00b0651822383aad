/*
 * Turns a provider's reports into handler calls on the main thread. Each Report call wraps its
 * event in a small function that skips an unset handler, and Deliver posts it; whether the ad
 * still wants the event is decided when the task runs, not when it was reported.
 */
#include "engine/ads/Interstitial.h"

#include "engine/ads/AdDelivery.h"

namespace engine {

void Interstitial::Destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    // Dropping the handlers also frees whatever they captured, which could otherwise live as long
    // as the ad.
    events_ = {};
    ReleaseResources();
}

void Interstitial::Deliver(std::function<void(const InterstitialEvents&)> call) {
    // A weak pointer keeps a queued event from prolonging the ad's life. It is empty unless a
    // shared_ptr owns the ad, and the event is then dropped.
    std::weak_ptr<Interstitial> weak = weak_from_this();
    AdDelivery::Post([weak, call = std::move(call)] {
        std::shared_ptr<Interstitial> self = weak.lock();
        if (!self || self->destroyed_) return;
        // A handler may replace or destroy this ad; it runs on a copy of the handlers.
        InterstitialEvents events = self->events_;
        call(events);
    });
}

void Interstitial::ReportPaid(std::int64_t value, std::string currencyCode) {
    Deliver([value, code = std::move(currencyCode)](const InterstitialEvents& e) {
        if (e.paid) e.paid(value, code);
    });
}
void Interstitial::ReportImpressionRecorded() {
    Deliver([](const InterstitialEvents& e) {
        if (e.impressionRecorded) e.impressionRecorded();
    });
}
void Interstitial::ReportClicked() {
    Deliver([](const InterstitialEvents& e) {
        if (e.clicked) e.clicked();
    });
}
void Interstitial::ReportFullScreenContentOpened() {
    Deliver([](const InterstitialEvents& e) {
        if (e.fullScreenContentOpened) e.fullScreenContentOpened();
    });
}
void Interstitial::ReportFullScreenContentClosed() {
    Deliver([](const InterstitialEvents& e) {
        if (e.fullScreenContentClosed) e.fullScreenContentClosed();
    });
}
void Interstitial::ReportFullScreenContentFailedToOpen(AdError error) {
    Deliver([error = std::move(error)](const InterstitialEvents& e) {
        if (e.fullScreenContentFailedToOpen) e.fullScreenContentFailedToOpen(error);
    });
}

}  // namespace engine
