#pragma once
#include <functional>
#include <glm/vec4.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {
class UIImage;
class UILayer;
class CanvasGroup;
}  // namespace engine

// The full-screen fade overlay: one for the whole run, built the first time it is asked for and kept
// across scene loads, so a fade-out in one scene is still black when the next scene fades in. It never
// takes touches. There is one stored callback, not one per fade: the fade that ends first calls
// whatever is stored at that moment.
class FadeController : public engine::Component {
    ENGINE_COMPONENT(FadeController)
  public:
    using Callback = std::function<void()>;

    static inline engine::Ref<FadeController> m_instance;
    static inline engine::Ref<engine::UIImage> m_fadePanel;
    static inline engine::Ref<engine::UILayer> m_canvasComp;
    static inline engine::Ref<engine::CanvasGroup> m_canvasGroup;

    glm::vec4 m_color{0, 0, 0, 1};  // only red, green and blue are used: the fade drives the alpha
    Callback m_callBack;

    // The overlay, built on first access; null only when there is no world to build it in.
    static FadeController* Instance();

    void SetSortingOrder(int order);
    // From opaque to clear. Forms with a colour set it first; forms with a callback store it first.
    void FadeIn(float fadeTime);
    void FadeIn(float fadeTime, Callback callBack);
    void FadeIn(float fadeTime, const glm::vec4& color);
    void FadeIn(float fadeTime, const glm::vec4& color, Callback callBack);
    // From clear to opaque, in the same four forms.
    void FadeOut(float fadeTime);
    void FadeOut(float fadeTime, Callback callBack);
    void FadeOut(float fadeTime, const glm::vec4& color);
    void FadeOut(float fadeTime, const glm::vec4& color, Callback callBack);
    void SetColor(const glm::vec4& color) { m_color = color; }
    bool IsFinish() const { return isFinish_; }

    // A negative fade time fades in, a positive one fades out; either takes about that many seconds of
    // scaled game time and stands still while the time scale is 0.
    engine::Routine AlphaTransition(float fadeTime);

    static void Describe(engine::Describer<FadeController>& d);

  private:
    void SetPanelAlpha(float alpha);

    bool isFinish_ = false;
};
