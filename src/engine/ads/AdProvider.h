#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/ads/AdError.h"
#include "engine/ads/AdRequest.h"
#include "engine/ads/Interstitial.h"

namespace engine {

// The advertising service the game talks to. A platform build installs its own; without one, the
// local provider serves the test ad units. Whatever thread a provider answers on, the callbacks given
// here run on the main thread at the start of a frame.
class AdProvider {
  public:
    using ReadyCallback = std::function<void()>;
    // Either a loaded interstitial, or no interstitial and (usually) an error saying why.
    using LoadCallback = std::function<void(std::shared_ptr<Interstitial>, std::optional<AdError>)>;

    virtual ~AdProvider() = default;

    // The provider in use: the one installed last, else the local one.
    static AdProvider& Current();
    static void Install(std::unique_ptr<AdProvider> provider);

    // The unit a load with an empty id uses, whatever the provider: the application hands over the one
    // it was started with (configuration, never built in).
    static void SetDefaultUnit(std::string adUnitId);
    static const std::string& DefaultUnit();

    void Initialize(ReadyCallback ready);
    // An empty ad unit id stands for the default unit; with none either, the load fails at once,
    // saying how to give one.
    void LoadInterstitial(const std::string& adUnitId, const AdRequest& request, LoadCallback done);

  protected:
    // A provider calls what it is handed here once, from any thread.
    virtual void StartInitialize(ReadyCallback ready) = 0;
    virtual void StartLoad(const std::string& adUnitId, const AdRequest& request, LoadCallback done) = 0;
};

}  // namespace engine
