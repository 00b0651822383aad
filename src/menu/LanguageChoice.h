#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/UIGraphic.h"

// The language setting on a settings screen: a button calls NextLanguage (or SetLanguage with "en" or
// "es"), the choice is stored at once and every shown text follows it; `languageText` shows the
// chosen language by its own name.
class LanguageChoice : public engine::Component {
    ENGINE_COMPONENT(LanguageChoice)
  public:
    engine::Ref<engine::UIText> languageText;
    std::string language;  // the language in force, as the strings tables name it

    void SetLanguage(std::string code);
    void NextLanguage();

    void OnEnabled() override;
    void OnDisabled() override;
    static void Describe(engine::Describer<LanguageChoice>& d);

  private:
    void Show();
    int listener_ = 0;
};
