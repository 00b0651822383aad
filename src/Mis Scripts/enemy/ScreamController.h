#pragma once
#include <memory>

#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundEmitter.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/UIGraphic.h"

// The level's scream: a shriek and a full-screen image that fades in to its peak opacity and out
// again. An apparition raises it when the player is made to look and lowers it when it leaves view.
// Each raise or lower replaces the fade that runs, starting from its own fixed opacity.
class ScreamController : public engine::Component {
    ENGINE_COMPONENT(ScreamController)
  public:
    static constexpr float kPeakOpacity = 0.8f;

    // The live controller of the level; a destroyed one reads as empty.
    static const engine::Ref<ScreamController>& Instance() { return instance; }

    engine::Ref<engine::UIGraphic> imageScream;
    std::shared_ptr<const engine::SoundClip> sonidoScream;
    float fadeInDuration = 1;
    float fadeOutDuration = 1;
    // Limits a player's setting may lower for a gentler scare: the overlay never shows more than
    // maxOverlayOpacity, the shriek plays at maxScreamVolume of its loudness. 1 leaves the scare whole.
    float maxOverlayOpacity = 1;
    float maxScreamVolume = 1;

    void ActivaEfectosScreamer();
    void DesactivaEfectosScreamer();
    void ActivaEfectosMuerte() {}
    // The opacity a fade-in ends at: the peak, or less when the limit is lower.
    float PeakOpacity() const;

    void OnCreated() override;
    void OnStarted() override;
    static void Describe(engine::Describer<ScreamController>& d);

  private:
    void PlaySonidoScreamer();
    engine::RoutineHandle StartFade(float start, float end, float duration);
    engine::Routine FadeImage(engine::Ref<engine::UIGraphic> image, float start, float end, float duration);

    static inline engine::Ref<ScreamController> instance;
    engine::Ref<engine::SoundEmitter> au;
    engine::RoutineHandle fadeRoutine;
};
