#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

class UIText;

// Shows the caption of each sound cue as it plays, on the text of its own object, for a few seconds
// of unscaled time (so captions still read while the game is paused); its box, when it has one, is
// shown with it. One line listens at a time: the last one enabled. Kept across loads, the first one
// serves every scene and a later copy (its scene loaded again) removes itself.
class CaptionLine : public Component {
    ENGINE_COMPONENT(CaptionLine)
  public:
    float displaySeconds = 3;
    bool keepAcrossLoads = true;
    Ref<SceneObject> box;

    void Show(std::string caption);
    const std::string& Shown() const { return shown_; }

    void OnCreated() override;
    void OnStarted() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;
    static void Describe(Describer<CaptionLine>& d);

  private:
    void SetVisible(bool visible);
    static inline Ref<CaptionLine> kept_;
    Ref<UIText> text_;
    std::string shown_;
    float remaining_ = 0;
};

}  // namespace engine
