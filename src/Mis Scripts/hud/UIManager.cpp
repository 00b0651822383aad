#include "hud/UIManager.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/scene/World.h"
#include "fade/FadeControllerDEMO2.h"
#include "hud/MessageLine.h"
#include "hud/SingleInstance.h"
#include "items/ItemsManager.h"
#include "items/PlayerItemHandler.h"
#include "menu/PlayerPreferences.h"
#include "player/FP_CameraLook.h"
#include "player/FP_Controller.h"

using engine::Log;

ENGINE_REGISTER_COMPONENT(UIManager)

void UIManager::Describe(engine::Describer<UIManager>& d) {
    d.Field("cdsText", &UIManager::cdsText)
        .Field("fierrosText", &UIManager::fierrosText)
        .Field("keysText", &UIManager::keysText)
        .Field("messageText", &UIManager::messageText)
        .Field("panelPausa", &UIManager::panelPausa)
        .Field("panelSettings", &UIManager::panelSettings)
        .Field("cameraPlayer", &UIManager::cameraPlayer)
        .Field("controllerPlayer", &UIManager::controllerPlayer)
        .Field("fadeController", &UIManager::fadeController)
        .Field("displayDuration", &UIManager::displayDuration)
        .Operation("UpdateUITexts", &UIManager::UpdateUITexts)
        .Operation("ShowMessageText", &UIManager::ShowMessageText)
        .Operation("HideMessageText", &UIManager::HideMessageText)
        .Operation("Pause", &UIManager::Pause)
        .Operation("Continue", &UIManager::Continue)
        .Operation("Open_Settings", &UIManager::Open_Settings)
        .Operation("BackToMenu", &UIManager::BackToMenu)
        .Operation("IsPaused", &UIManager::IsPaused);
}

void UIManager::OnCreated() {
    ClaimSingleInstance(instance, *this);
}

void UIManager::OnStarted() {
    fadeController = engine::TheWorld().FindFirst<FadeControllerDEMO2>();
    UpdateUITexts();
    HideMessageText();
    if (!PlayerPreferences::ShowHud()) HideCounters();
}

// The player's choice of a clean screen: the counters go, each with its icon; messages and the pause
// button stay, as the game cannot be played without them.
void UIManager::HideCounters() {
    for (const auto& counter : {cdsText, fierrosText, keysText})
        if (counter) {
            engine::SceneObject& shown = counter->Owner();
            (shown.Parent() ? *shown.Parent() : shown).SetActive(false);
        }
}

void UIManager::UpdateUITexts() {
    // The counters need the level's item handler and items manager; a level without them shows what it
    // can and says which is missing.
    PlayerItemHandler* items = PlayerItemHandler::instance.Get();
    ItemsManager* manager = ItemsManager::instance.Get();
    if (!items) Log::Error("PlayerItemHandler instance is not available.");
    if (!manager) Log::Error("ItemsManager instance is not available.");
    if (fierrosText && items) fierrosText->text = engine::ToText(items->fierrosCollected);
    if (cdsText && items && manager)
        cdsText->text = engine::ToText(items->cdsCollected) + " / " + engine::ToText(manager->cdsToWin);
    if (keysText && manager) keysText->text = engine::ToText(manager->GetKeysCount());
}

void UIManager::ShowMessageText(std::string message) {
    // Every message starts its own hide wait and none is cancelled: the line goes when the oldest
    // pending wait ends, even if a newer message shows by then.
    if (MessageLine::Show(messageText, std::move(message)))
        StartRoutine(HideMessageTextAfterDelay(displayDuration));
}

void UIManager::HideMessageText() {
    MessageLine::Hide(messageText);
}

engine::Routine UIManager::HideMessageTextAfterDelay(float delay) {
    co_await engine::Seconds(delay);
    HideMessageText();
}

void UIManager::SetPlayerControls(bool enabled) {
    if (cameraPlayer)
        cameraPlayer->SetEnabled(enabled);
    else
        Log::Error("UIManager: cameraPlayer is not assigned.");
    if (controllerPlayer)
        controllerPlayer->SetEnabled(enabled);
    else
        Log::Error("UIManager: controllerPlayer is not assigned.");
}

void UIManager::HidePanels() {
    if (panelPausa) panelPausa->SetActive(false);
    if (panelSettings) panelSettings->SetActive(false);
}

void UIManager::Pause() {
    SetPlayerControls(false);
    engine::Time::SetTimeScale(0);
    if (panelPausa)
        panelPausa->SetActive(true);
    else
        Log::Error("UIManager: panelPausa is not assigned.");
}

void UIManager::Continue() {
    SetPlayerControls(true);
    engine::Time::SetTimeScale(1);
    HidePanels();
}

void UIManager::Open_Settings() {
    if (!panelSettings) {
        Log::Error("UIManager: panelSettings is not assigned.");
        return;
    }
    panelSettings->SetActive(true);
    if (panelPausa) panelPausa->SetActive(false);
}

void UIManager::BackToMenu() {
    if (!fadeController) {
        // Without a transition controller the pause stays, so the player is not left in a frozen level.
        Log::Error("UIManager: there is no FadeControllerDEMO2 in the scene; the game stays paused.");
        return;
    }
    fadeController->FadeAndLoadScene("Menu", 2, false);
    SetPlayerControls(false);
    engine::Time::SetTimeScale(1);
    HidePanels();
}

bool UIManager::IsPaused() const {
    return panelPausa && panelPausa->ActiveSelf();
}
