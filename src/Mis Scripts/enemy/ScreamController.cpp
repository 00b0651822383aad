/*
 * Plays the shriek and moves the overlay's opacity over time, one fade at a time. Raising and
 * lowering both go through StartFade, which stops the fade held in fadeRoutine; the callers store
 * the new handle there for the next change. OnStarted applies the player's gentler limits, which
 * later raises and lowers read.
 */
#include "enemy/ScreamController.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "menu/PlayerPreferences.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(ScreamController)

void ScreamController::Describe(Describer<ScreamController>& d) {
    d.Field("imageScream", &ScreamController::imageScream)
        .Field("sonidoScream", &ScreamController::sonidoScream)
        .Field("fadeInDuration", &ScreamController::fadeInDuration)
        .Field("fadeOutDuration", &ScreamController::fadeOutDuration)
        .Field("maxOverlayOpacity", &ScreamController::maxOverlayOpacity)
        .Field("maxScreamVolume", &ScreamController::maxScreamVolume)
        .Field("au", &ScreamController::au)
        .Operation("ActivaEfectosScreamer", &ScreamController::ActivaEfectosScreamer)
        .Operation("DesactivaEfectosScreamer", &ScreamController::DesactivaEfectosScreamer)
        .Operation("ActivaEfectosMuerte", &ScreamController::ActivaEfectosMuerte);
}

void ScreamController::OnCreated() {
    // A second controller destroys its own owner and returns, leaving the first as the instance.
    if (instance && instance.Get() != this) {
        TheWorld().DestroyNow(&Owner());
        return;
    }
    instance = this;
}

void ScreamController::OnStarted() {
    if (PlayerPreferences::ReducedScare()) {
        // Taking the smaller value lets the setting lower a limit but never raise one.
        maxOverlayOpacity = std::min(maxOverlayOpacity, PlayerPreferences::kGentleOverlayOpacity);
        maxScreamVolume = std::min(maxScreamVolume, PlayerPreferences::kGentleScreamVolume);
    }
    au = GetComponent<SoundEmitter>();
    if (!au)
        Log::Error("ScreamController on " + Owner().Path() + " has no SoundEmitter; the scream is silent.");
    if (!imageScream)
        Log::Error("ScreamController on " + Owner().Path() +
                   " has no imageScream; the scream shows nothing.");
}

// The default limit of 1 gives 0.8, a limit of 0.5 gives 0.5, and a negative one gives 0.
float ScreamController::PeakOpacity() const {
    return std::clamp(maxOverlayOpacity, 0.0f, kPeakOpacity);
}

void ScreamController::ActivaEfectosScreamer() {
    PlaySonidoScreamer();
    fadeRoutine = StartFade(0, PeakOpacity(), fadeInDuration);
}

void ScreamController::DesactivaEfectosScreamer() {
    fadeRoutine = StartFade(PeakOpacity(), 0, fadeOutDuration);
}

void ScreamController::PlaySonidoScreamer() {
    if (au && sonidoScream) au->PlayOneShot(sonidoScream, std::clamp(maxScreamVolume, 0.0f, 1.0f));
}

RoutineHandle ScreamController::StartFade(float start, float end, float duration) {
    // Two fades left running would both write the image's colour.
    if (fadeRoutine) StopRoutine(fadeRoutine);
    return StartRoutine(FadeImage(imageScream, start, end, duration));
}

Routine ScreamController::FadeImage(Ref<UIGraphic> image, float start, float end, float duration) {
    if (!image) co_return;
    glm::vec3 rgb(image->color);
    float elapsed = 0;
    // A duration of zero or less skips the loop, so nothing is divided by zero and the end opacity
    // is set at once. Fading from 0 to 0.8 with duration 1, an elapsed time of 0.25 gives 0.2.
    while (elapsed < duration) {
        elapsed += Time::DeltaTime();
        // The image can be destroyed while the routine is suspended, so it is tested after each
        // wait.
        if (!image) co_return;
        image->color = {rgb, start + (end - start) * std::clamp(elapsed / duration, 0.0f, 1.0f)};
        co_await NextFrame();
    }
    if (image) image->color = {rgb, end};
}
