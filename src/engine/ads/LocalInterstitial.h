#pragma once
#include <string>

#include "engine/ads/Interstitial.h"
#include "engine/core/Ref.h"

namespace engine {

class SceneObject;

// A test interstitial of the local provider. Shown, it covers the whole screen above every other
// layer until its close button is pressed, and stays on screen across scene loads meanwhile:
//   /AdOverlay         the layer (sorting order kSortingOrder)
//   /AdOverlay/Body    the full-screen ad; a press on it is a click
//   /AdOverlay/Title   the text "Anuncio"
//   /AdOverlay/Close   the close button
class LocalInterstitial : public Interstitial {
  public:
    static constexpr int kSortingOrder = 30000;
    static constexpr std::int64_t kPaidValueMicros = 1500;
    static constexpr const char* kCurrencyCode = "USD";

    LocalInterstitial(std::string response, bool failsToOpen);
    ~LocalInterstitial() override;

    bool CanShow() const override { return !IsDestroyed() && !shown_; }
    void Show() override;
    std::optional<std::string> ResponseInfo() const override { return response_; }

  protected:
    void ReleaseResources() override;

  private:
    bool BuildOverlay();
    void Close();
    void RemoveOverlay();

    std::string response_;
    bool failsToOpen_;
    bool shown_ = false;
    Ref<SceneObject> overlay_;
};

}  // namespace engine
