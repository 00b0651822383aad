/*
 * Choosing a language here only tells Strings. The field and the label are refreshed by Show,
 * which runs on enabling and from a listener held while enabled, so a change made elsewhere
 * appears too.
 */
#include "menu/LanguageChoice.h"

#include <algorithm>

#include "engine/core/Strings.h"

ENGINE_REGISTER_COMPONENT(LanguageChoice)

void LanguageChoice::Describe(engine::Describer<LanguageChoice>& d) {
    d.Field("languageText", &LanguageChoice::languageText)
        .Field("language", &LanguageChoice::language)
        .Operation("SetLanguage", &LanguageChoice::SetLanguage)
        .Operation("NextLanguage", &LanguageChoice::NextLanguage);
}

void LanguageChoice::SetLanguage(std::string code) {
    engine::Strings::SetLanguage(code);
}

void LanguageChoice::NextLanguage() {
    auto languages = engine::Strings::Languages();
    auto at = std::find(languages.begin(), languages.end(), engine::Strings::Language());
    // The last language wraps round to the first, and a current language not in the list also
    // leads to the first.
    auto next = at == languages.end() || at + 1 == languages.end() ? languages.begin() : at + 1;
    engine::Strings::SetLanguage(*next);
}

void LanguageChoice::OnEnabled() {
    Show();
    // The listener captures this, so OnDisabled has to remove it; 0 means none is held.
    if (!listener_) listener_ = engine::Strings::AddListener([this] { Show(); });
}

void LanguageChoice::OnDisabled() {
    engine::Strings::RemoveListener(listener_);
    listener_ = 0;
}

void LanguageChoice::Show() {
    language = engine::Strings::Language();
    if (engine::UIText* shown = languageText.Get()) shown->text = engine::Strings::Text("language.name");
}
