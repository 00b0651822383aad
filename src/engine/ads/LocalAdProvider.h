#pragma once
#include <string>

#include "engine/ads/AdProvider.h"

namespace engine {

// The provider of a build without an advertising service: it serves test ad units, drawn by the game
// itself, so the whole ad flow can be played and scripted on this machine.
//   "test-fill"       always fills; the ad opens, records an impression, reports a payment and closes
//                     with its close button ("/AdOverlay/Close"); a press on its body is a click
//   "test-no-fill"    never fills: every load fails
//   "test-fail-open"  fills, but the ad fails to open when shown
// Any other id fails to load, naming these.
class LocalAdProvider : public AdProvider {
  public:
    static constexpr const char* kFillUnit = "test-fill";
    static constexpr const char* kNoFillUnit = "test-no-fill";
    static constexpr const char* kFailOpenUnit = "test-fail-open";

  protected:
    void StartInitialize(ReadyCallback ready) override;
    void StartLoad(const std::string& adUnitId, const AdRequest& request, LoadCallback done) override;

  private:
    int served_ = 0;
};

}  // namespace engine
