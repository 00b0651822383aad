/*
 * Plays an ad with ordinary scene objects. Show uses the ad up, builds the overlay and reports the
 * opening events; the close button leads to Close, which removes the overlay and reports the end.
 * Destroying or releasing the ad also removes the overlay, but without a closed event.
 */
#include "engine/ads/LocalInterstitial.h"

#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIGraphic.h"
#include "engine/ui/UILayer.h"
#include "engine/ui/UIRect.h"

namespace engine {

LocalInterstitial::LocalInterstitial(std::string response, bool failsToOpen)
    : response_(std::move(response)), failsToOpen_(failsToOpen) {}

LocalInterstitial::~LocalInterstitial() {
    RemoveOverlay();
}

void LocalInterstitial::Show() {
    if (!CanShow()) {
        ReportFullScreenContentFailedToOpen(
            {IsDestroyed() ? "the ad was destroyed" : "the ad has been shown already"});
        return;
    }
    // Set before the attempts below, so a show that fails also uses up the ad and CanShow stays
    // false.
    shown_ = true;
    if (failsToOpen_) {
        ReportFullScreenContentFailedToOpen({"the test ad unit fails to open its ads on purpose"});
        return;
    }
    if (!BuildOverlay()) {
        ReportFullScreenContentFailedToOpen({"there is no screen to show the ad on"});
        return;
    }
    // These only queue the events, in this order; the handlers run at the start of a later frame,
    // after Show has returned.
    ReportFullScreenContentOpened();
    ReportImpressionRecorded();
    ReportPaid(kPaidValueMicros, kCurrencyCode);
}

bool LocalInterstitial::BuildOverlay() {
    World* world = World::CurrentOrNull();
    if (!world) return false;
    SceneObject* root = world->CreateObject("AdOverlay");
    root->AddComponent<UILayer>()->sortingOrder = kSortingOrder;
    // Without this a scene load would take the overlay away before the player closed it.
    world->KeepAcrossLoads(root);
    overlay_ = root;

    // The handlers hold the ad weakly: the overlay can outlive it, and still closes.
    std::weak_ptr<Interstitial> weak = weak_from_this();
    // The downcast holds because the pointer comes from this object; once the ad is gone it yields
    // null.
    auto self = [weak] { return std::static_pointer_cast<LocalInterstitial>(weak.lock()); };

    SceneObject* body = world->CreateObject("Body", root);
    body->AddComponent<UIRect>()->Stretch();
    body->AddComponent<UIImage>()->color = {0.08f, 0.08f, 0.12f, 1};
    body->AddComponent<Button>()->AddClickHandler([self] {
        if (auto ad = self()) ad->ReportClicked();
    });

    SceneObject* title = world->CreateObject("Title", root);
    auto* titleRect = title->AddComponent<UIRect>();
    titleRect->sizeDelta = {800, 120};
    auto* titleText = title->AddComponent<UIText>();
    titleText->text = "Anuncio";
    titleText->fontSize = 72;

    SceneObject* close = world->CreateObject("Close", root);
    auto* closeRect = close->AddComponent<UIRect>();
    // Anchors and pivot share the corner (1, 1), so the offset of -24 on both axes leaves a margin
    // of 24 between the button's corner and that of its parent.
    closeRect->anchorMin = closeRect->anchorMax = closeRect->pivot = {1, 1};
    closeRect->anchoredPosition = {-24, -24};
    closeRect->sizeDelta = {96, 96};
    close->AddComponent<UIImage>()->color = {0.85f, 0.85f, 0.85f, 1};
    // The handler needs its own reference, since overlay_ goes away with the ad.
    Ref<SceneObject> overlay = overlay_;
    close->AddComponent<Button>()->AddClickHandler([self, overlay] {
        if (auto ad = self())
            ad->Close();
        else if (World* w = World::CurrentOrNull(); w && overlay)
            w->Destroy(overlay.Get());
    });
    SceneObject* cross = world->CreateObject("Label", close);
    cross->AddComponent<UIRect>()->Stretch();
    auto* crossText = cross->AddComponent<UIText>();
    crossText->text = "X";
    crossText->color = {0, 0, 0, 1};
    return true;
}

void LocalInterstitial::Close() {
    // A second press finds no overlay and stops here, so closing is reported once.
    if (!overlay_) return;
    RemoveOverlay();
    ReportFullScreenContentClosed();
}

void LocalInterstitial::RemoveOverlay() {
    World* world = World::CurrentOrNull();
    if (world && overlay_) world->Destroy(overlay_.Get());
    // Cleared even when there is no world, so a later call finds nothing to destroy.
    overlay_.Reset();
}

void LocalInterstitial::ReleaseResources() {
    RemoveOverlay();
}

}  // namespace engine
