/*
 * Lets one enabled scene lighting set a frame's ambient light and fog. Components enter a shared
 * live list when enabled and leave it when disabled, and Current returns the front of that list,
 * or null when it is empty.
 */
#include "engine/render/SceneLighting.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/render/LiveComponents.h"
#include "engine/scene/SceneObject.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(SceneLighting)

void SceneLighting::Describe(Describer<SceneLighting>& d) {
    d.Field("ambientColour", &SceneLighting::ambientColour)
        .Field("fogMode", &SceneLighting::fogMode)
        .Field("fogColour", &SceneLighting::fogColour)
        .Field("fogStart", &SceneLighting::fogStart)
        .Field("fogEnd", &SceneLighting::fogEnd)
        .Field("fogDensity", &SceneLighting::fogDensity)
        .Field("clearColour", &SceneLighting::clearColour);
}

SceneLighting* SceneLighting::Current() {
    const auto& all = LiveComponents<SceneLighting>::All();
    return all.empty() ? nullptr : all.front();
}

void SceneLighting::ApplyTo(RenderFrame& frame) const {
    frame.ambientColour = ambientColour;
    frame.fog = {fogMode, fogColour, fogStart, fogEnd, fogDensity};
    // An enabled camera's own clear colour must stand, so the frame's camera has to be filled in
    // before this is called.
    if (!frame.camera.enabled) frame.clearColour = clearColour;
}

void SceneLighting::OnEnabled() {
    // Checked before adding: afterwards Current would find even a lone lighting and warn about it.
    if (SceneLighting* other = Current())
        Log::Warning(Format("SceneLighting: {0} is a second scene lighting; {1} stays in force.",
                            Owner().Path(), other->Owner().Path()));
    LiveComponents<SceneLighting>::Add(*this);
}

void SceneLighting::OnDisabled() {
    LiveComponents<SceneLighting>::Remove(*this);
}

}  // namespace engine
