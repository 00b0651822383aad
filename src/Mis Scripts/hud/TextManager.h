#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/UIGraphic.h"

// A second message line, kept across scene loads, for controls and animation events of a scene. The
// first one made is the live one; the copy a later scene brings removes its own object.
class TextManager : public engine::Component {
    ENGINE_COMPONENT(TextManager)
  public:
    static TextManager* Instance() { return instance_.Get(); }

    void ShowText(std::string message);
    void HideText();

    void OnCreated() override;
    void OnStarted() override;
    static void Describe(engine::Describer<TextManager>& d);

  private:
    engine::Routine HideTextAfterDelay(float delay);

    static inline engine::Ref<TextManager> instance_;
    engine::Ref<engine::UIText> textComponent;
    float displayDuration = 2;
};
