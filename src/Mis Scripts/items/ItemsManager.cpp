/*
 * Keeps the key count and decides when enough CDs are held. The CD count itself lives in
 * PlayerItemHandler and is read in CheckCDsCollected, while keys are counted here through AddKey
 * and RemoveKey. The HUD holds no copy of its own to update: each key change calls RefreshHud,
 * which makes UIManager read the numbers again.
 */
#include "items/ItemsManager.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/scene/World.h"
#include "hud/SingleInstance.h"
#include "hud/UIManager.h"
#include "items/PlayerItemHandler.h"

using engine::Log;

ENGINE_REGISTER_COMPONENT(ItemsManager)

void ItemsManager::Describe(engine::Describer<ItemsManager>& d) {
    d.Field("cdsToWin", &ItemsManager::cdsToWin)
        .Field("allCDsCollected", &ItemsManager::allCDsCollected)
        .Field("hasShownWinMessage", &ItemsManager::hasShownWinMessage)
        .Field("keysCollected", &ItemsManager::keysCollected)
        .Operation("CheckCDsCollected", &ItemsManager::CheckCDsCollected)
        .Operation("AddKey", &ItemsManager::AddKey)
        .Operation("RemoveKey", &ItemsManager::RemoveKey)
        .Operation("HasKey", &ItemsManager::HasKey)
        .Operation("GetKeysCount", &ItemsManager::GetKeysCount);
}

void ItemsManager::OnCreated() {
    // The result can be ignored because nothing follows the claim; any step added here must first
    // check that this copy won.
    ClaimSingleInstance(instance, *this);
}

void ItemsManager::OnStarted() {
    RefreshHud();
}

void ItemsManager::RefreshHud() const {
    if (UIManager::instance)
        UIManager::instance->UpdateUITexts();
    else
        Log::Error("UIManager instance is not available.");
}

void ItemsManager::CheckCDsCollected() {
    if (!PlayerItemHandler::instance) {
        Log::Error("PlayerItemHandler instance is not available.");
        return;
    }
    // Worked out afresh on each call, while hasShownWinMessage keeps the message to one showing.
    // With cdsToWin at 5, the fourth CD returns below, the fifth shows the message and a sixth
    // stays quiet.
    allCDsCollected = PlayerItemHandler::instance->cdsCollected >= cdsToWin;
    if (!allCDsCollected || hasShownWinMessage) return;
    Log::Info("You have collected enough CDs to win!");
    if (UIManager::instance) {
        UIManager::instance->ShowMessageText("You have collected all the CDs, put them in the music player!");
        hasShownWinMessage = true;
    } else {
        // Left unshown, so the next CD tries again.
        Log::Error("UIManager instance is not available.");
    }
}

void ItemsManager::AddKey() {
    ++keysCollected;
    Log::Info("Llave recogida. Total: " + engine::ToText(keysCollected));
    // Must follow the change of the count, since the HUD reads it back through GetKeysCount.
    RefreshHud();
}

void ItemsManager::RemoveKey() {
    // Keeps the count from going below zero; a call without keys changes nothing and leaves the
    // HUD alone.
    if (keysCollected <= 0) {
        Log::Info("No tienes llaves para usar.");
        return;
    }
    --keysCollected;
    Log::Info("Llave usada. Total restante: " + engine::ToText(keysCollected));
    RefreshHud();
}
