#include "items/Pickup.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/World.h"
#include "hud/UIManager.h"
#include "items/PlayerItemHandler.h"

void Pickup::Describe(engine::Describer<Pickup>& d) {
    d.Field("collectSound", &Pickup::collectSound)
        .Field("audioSource", &Pickup::audioSource)
        .Field("isCollected", &Pickup::isCollected)
        .Operation("PlayCollectSound", &Pickup::PlayCollectSound);
}

void Pickup::OnStarted() {
    audioSource = Owner().AddComponent<engine::SoundEmitter>();
    audioSource->clip = collectSound;
}

void Pickup::OnVolumeEntered(const engine::Ref<engine::Collider>& other) {
    if (!other || other->Owner().Tag() != "Player" || isCollected) return;
    isCollected = true;
    auto* handler = other->Owner().GetComponent<PlayerItemHandler>();
    if (!handler) return;
    Count(*handler);
    PlayCollectSound();
}

void Pickup::PlayCollectSound() {
    if (audioSource) audioSource->Play();
    // The renderer may sit on the pickup's own object or on a child that shapes it.
    if (auto* renderer = Owner().GetComponent<engine::MeshRenderer>()) renderer->SetEnabled(false);
    if (auto* collider = Owner().GetComponent<engine::Collider>()) collider->SetEnabled(false);
    for (auto* part : Owner().GetComponentsInChildren<engine::MeshRenderer>()) part->SetEnabled(false);
    // Without a sound there is nothing to wait for: the pickup goes at the end of the frame.
    engine::TheWorld().Destroy(&Owner(), collectSound ? collectSound->Length() : 0.0f);
}

void Pickup::Announce(const char* message) {
    if (UIManager::instance)
        UIManager::instance->ShowMessageText(message);
    else
        engine::Log::Error("UIManager instance is not available.");
}
