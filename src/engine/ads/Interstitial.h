#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/ads/AdError.h"
#include "engine/scene/FieldTraits.h"

namespace engine {

// What the game hears from a loaded interstitial while it is shown. Every handler runs on the main
// thread at the start of a frame.
struct InterstitialEvents {
    std::function<void(std::int64_t value, const std::string& currencyCode)> paid;
    std::function<void()> impressionRecorded;
    std::function<void()> clicked;
    std::function<void()> fullScreenContentOpened;
    std::function<void()> fullScreenContentClosed;
    std::function<void(const AdError& error)> fullScreenContentFailedToOpen;
};

// A full-screen ad loaded by an ad provider, ready to be shown once. Providers report its events
// through the Report calls, from any thread; they reach the handlers on the main thread.
class Interstitial : public std::enable_shared_from_this<Interstitial> {
  public:
    virtual ~Interstitial() = default;

    virtual bool CanShow() const = 0;
    // The ad takes the screen; its events follow.
    virtual void Show() = 0;
    // A printable description of what the provider served, when it gives one.
    virtual std::optional<std::string> ResponseInfo() const = 0;

    // Main thread. Replaces the handlers.
    void SetEvents(InterstitialEvents events) { events_ = std::move(events); }
    // Main thread. Releases the ad: nothing of it is shown or reported afterwards.
    void Destroy();
    bool IsDestroyed() const { return destroyed_; }

  protected:
    virtual void ReleaseResources() = 0;

    void ReportPaid(std::int64_t value, std::string currencyCode);
    void ReportImpressionRecorded();
    void ReportClicked();
    void ReportFullScreenContentOpened();
    void ReportFullScreenContentClosed();
    void ReportFullScreenContentFailedToOpen(AdError error);

  private:
    // Posts a call of one handler, made on the main thread only if this ad is still alive by then.
    void Deliver(std::function<void(const InterstitialEvents&)> call);

    InterstitialEvents events_;
    bool destroyed_ = false;
};

// The game holds its loaded ad in a field; it shows as the provider's description, or None.
template <>
struct FieldTraits<std::shared_ptr<Interstitial>> {
    static std::string TypeName() { return "a loaded interstitial"; }
    static void Read(std::shared_ptr<Interstitial>&, const nlohmann::json& j, DataReader& r) {
        if (!j.is_null()) r.Fail("a loaded interstitial cannot be set in a file; leave it null");
    }
    static std::string ToText(const std::shared_ptr<Interstitial>& v) {
        return v ? v->ResponseInfo().value_or("an interstitial") : "None";
    }
    static bool FromText(std::shared_ptr<Interstitial>&, std::string_view, std::string& e) {
        return e = "a loaded interstitial cannot be set from text", false;
    }
    // A copy loads its own ad: two holders of one ad would each destroy it.
    static void Copy(const std::shared_ptr<Interstitial>&, std::shared_ptr<Interstitial>& to,
                     const CopyMap&) {
        to.reset();
    }
};

}  // namespace engine
