/*
 * Shows a message on one text object and hides it after displayDuration, through MessageLine.
 * OnCreated settles which copy is live before anything else is done with it.
 */
#include "hud/TextManager.h"

#include "engine/scene/World.h"
#include "hud/MessageLine.h"
#include "hud/SingleInstance.h"

ENGINE_REGISTER_COMPONENT(TextManager)

void TextManager::Describe(engine::Describer<TextManager>& d) {
    d.Field("textComponent", &TextManager::textComponent)
        .Field("displayDuration", &TextManager::displayDuration)
        .Operation("ShowText", &TextManager::ShowText)
        .Operation("HideText", &TextManager::HideText);
}

void TextManager::OnCreated() {
    // A copy that lost the claim has had its object destroyed already, so it must return before
    // Owner() is used again.
    if (!ClaimSingleInstance(instance_, *this)) return;
    engine::TheWorld().KeepAcrossLoads(&Owner());
}

void TextManager::OnStarted() {
    HideText();
}

void TextManager::ShowText(std::string message) {
    // Each shown message starts its own wait and none is cancelled.
    if (MessageLine::Show(textComponent, std::move(message)))
        StartRoutine(HideTextAfterDelay(displayDuration));
}

void TextManager::HideText() {
    MessageLine::Hide(textComponent);
}

engine::Routine TextManager::HideTextAfterDelay(float delay) {
    co_await engine::Seconds(delay);
    HideText();
}
