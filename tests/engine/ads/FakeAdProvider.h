#pragma once
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/ads/AdProvider.h"

// An ad provider under the test's control: it answers every request from a thread of its own, as a
// real service may, and its ads report whatever the test makes them report, from any thread.
class FakeInterstitial : public engine::Interstitial {
  public:
    bool showable = true;
    int shows = 0;
    bool released = false;

    bool CanShow() const override { return showable && !IsDestroyed(); }
    void Show() override { ++shows; }
    std::optional<std::string> ResponseInfo() const override { return std::nullopt; }

    using Interstitial::ReportClicked;
    using Interstitial::ReportFullScreenContentClosed;
    using Interstitial::ReportFullScreenContentFailedToOpen;
    using Interstitial::ReportFullScreenContentOpened;
    using Interstitial::ReportImpressionRecorded;
    using Interstitial::ReportPaid;

  protected:
    void ReleaseResources() override { released = true; }
};

class FakeAdProvider : public engine::AdProvider {
  public:
    // What the next loads answer: an ad; or this error when set; or neither ad nor error.
    std::optional<engine::AdError> failWith;
    bool answerNothing = false;
    std::vector<std::string> units;
    std::vector<std::vector<std::string>> keywords;
    std::vector<std::shared_ptr<FakeInterstitial>> served;

    ~FakeAdProvider() override { Join(); }
    void Join() {
        for (auto& t : threads_) t.join();
        threads_.clear();
    }

  protected:
    void StartInitialize(ReadyCallback ready) override { threads_.emplace_back(std::move(ready)); }
    void StartLoad(const std::string& adUnitId, const engine::AdRequest& request,
                   LoadCallback done) override {
        units.push_back(adUnitId);
        keywords.push_back(request.Keywords());
        std::shared_ptr<FakeInterstitial> ad;
        if (!failWith && !answerNothing) served.push_back(ad = std::make_shared<FakeInterstitial>());
        threads_.emplace_back([done = std::move(done), ad, error = failWith] { done(ad, error); });
    }

  private:
    std::vector<std::thread> threads_;
};
