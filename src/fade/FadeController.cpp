#include "fade/FadeController.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIGraphic.h"
#include "engine/ui/UILayer.h"
#include "engine/ui/UIRect.h"

using engine::Log;

ENGINE_REGISTER_COMPONENT(FadeController)

void FadeController::Describe(engine::Describer<FadeController>& d) {
    using Self = FadeController;
    d.Field("m_color", &Self::m_color)
        .Field("IsFinish", &Self::isFinish_)
        .Operation("SetSortingOrder", &Self::SetSortingOrder)
        .Operation("FadeIn", static_cast<void (Self::*)(float)>(&Self::FadeIn))
        .Operation("FadeIn", static_cast<void (Self::*)(float, const glm::vec4&)>(&Self::FadeIn))
        .Operation("FadeOut", static_cast<void (Self::*)(float)>(&Self::FadeOut))
        .Operation("FadeOut", static_cast<void (Self::*)(float, const glm::vec4&)>(&Self::FadeOut))
        .Operation("SetColor", &Self::SetColor)
        .Operation("AlphaTransition", &Self::AlphaTransition);
}

FadeController* FadeController::Instance() {
    if (m_instance) return m_instance.Get();
    engine::World* world = engine::World::CurrentOrNull();
    if (!world) {
        Log::Error("The fade overlay cannot be built: no world is running.");
        return nullptr;
    }
    engine::SceneObject* root = world->CreateObject("FadeControllerObject");
    m_instance = root->AddComponent<FadeController>();
    world->KeepAcrossLoads(root);

    engine::SceneObject* canvas = world->CreateObject("FadeCanvas", root);
    m_canvasComp = canvas->AddComponent<engine::UILayer>();
    m_canvasGroup = canvas->AddComponent<engine::CanvasGroup>();
    m_canvasGroup->blocksTouches = false;

    engine::SceneObject* panel = world->CreateObject("FadePanel", canvas);
    panel->AddComponent<engine::UIRect>()->Stretch();
    m_fadePanel = panel->AddComponent<engine::UIImage>();
    // Clear until a fade first colours it, so merely asking for the overlay never covers the screen.
    m_fadePanel->color = {m_instance->m_color.r, m_instance->m_color.g, m_instance->m_color.b, 0};
    return m_instance.Get();
}

void FadeController::SetSortingOrder(int order) {
    if (m_canvasComp) m_canvasComp->sortingOrder = order;
}

void FadeController::FadeIn(float fadeTime) {
    // A fade time is a length: its sign only says which way the transition runs.
    StartRoutine(AlphaTransition(-std::fabs(fadeTime)));
}
void FadeController::FadeIn(float fadeTime, Callback callBack) {
    m_callBack = std::move(callBack);
    FadeIn(fadeTime);
}
void FadeController::FadeIn(float fadeTime, const glm::vec4& color) {
    SetColor(color);
    FadeIn(fadeTime);
}
void FadeController::FadeIn(float fadeTime, const glm::vec4& color, Callback callBack) {
    SetColor(color);
    FadeIn(fadeTime, std::move(callBack));
}

void FadeController::FadeOut(float fadeTime) {
    StartRoutine(AlphaTransition(std::fabs(fadeTime)));
}
void FadeController::FadeOut(float fadeTime, Callback callBack) {
    m_callBack = std::move(callBack);
    FadeOut(fadeTime);
}
void FadeController::FadeOut(float fadeTime, const glm::vec4& color) {
    SetColor(color);
    FadeOut(fadeTime);
}
void FadeController::FadeOut(float fadeTime, const glm::vec4& color, Callback callBack) {
    SetColor(color);
    FadeOut(fadeTime, std::move(callBack));
}

void FadeController::SetPanelAlpha(float alpha) {
    if (!m_fadePanel) return;
    // The last step lands just past the end; the panel shows the end itself.
    m_fadePanel->color = {m_color.r, m_color.g, m_color.b, std::clamp(alpha, 0.0f, 1.0f)};
}

engine::Routine FadeController::AlphaTransition(float fadeTime) {
    const bool fadingIn = std::signbit(fadeTime);
    float alpha = fadingIn ? 1.0f : 0.0f;
    isFinish_ = false;
    if (!m_fadePanel) Log::Error("The fade overlay has lost its panel; the fade runs unseen.");
    while (alpha >= 0.0f && alpha <= 1.0f) {
        float step = engine::Time::DeltaTime();
        // A fade of no length is over in its first step rather than dividing by zero.
        if (fadeTime == 0.0f || std::isnan(fadeTime))
            alpha = fadingIn ? -1.0f : 2.0f;
        else
            alpha += step / fadeTime;
        SetPanelAlpha(alpha);
        co_await engine::Seconds(step);
    }
    isFinish_ = true;
    // Taken out before the call, so a callback that starts a new fade with its own callback keeps it.
    if (Callback callBack = std::exchange(m_callBack, nullptr)) callBack();
}
