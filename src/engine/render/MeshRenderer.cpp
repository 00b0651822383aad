/*
 * Turns a renderer's fields and its object's world matrix into the draw a frame takes, and keeps
 * the list of enabled renderers. FillDraw also compares each draw with the remembered one to tell
 * whether the object has rested long enough to count as still, so it changes the renderer's own
 * state.
 */
#include "engine/render/MeshRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/render/LiveComponents.h"
#include "engine/scene/SceneObject.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(MeshRenderer)

namespace {
// The renderer's quad faces +Z, towards its cameras that look down -Z; the game's cameras look along
// +Z, so a quad is half-turned to face them the same way.
const glm::mat4 kQuadTurn = glm::rotate(glm::mat4(1), glm::radians(180.0f), glm::vec3(0, 1, 0));
}  // namespace

void MeshRenderer::Describe(Describer<MeshRenderer>& d) {
    d.Field("shape", &MeshRenderer::shape)
        .Field("baseColour", &MeshRenderer::baseColour)
        .Field("emissionColour", &MeshRenderer::emissionColour)
        .Field("emission", &MeshRenderer::emission)
        .Field("specular", &MeshRenderer::specular)
        .Field("texture", &MeshRenderer::texture)
        .Field("textureTiling", &MeshRenderer::textureTiling)
        .Field("castsShadows", &MeshRenderer::castsShadows)
        .Operation("EnableKeyword", &MeshRenderer::EnableKeyword)
        .Operation("DisableKeyword", &MeshRenderer::DisableKeyword)
        .Operation("IsKeywordEnabled", &MeshRenderer::IsKeywordEnabled);
}

// Finds the flag behind a keyword, or warns and returns null, which callers must test. `action`
// only words the warning.
bool* MeshRenderer::Keyword(std::string_view keyword, const char* action) {
    if (keyword == kEmissionKeyword) return &emission;
    Log::Warning(Format("MeshRenderer: {0} cannot {1} the keyword \"{2}\"; the only keyword is \"{3}\".",
                        Owner().Path(), action, keyword, kEmissionKeyword));
    return nullptr;
}

void MeshRenderer::EnableKeyword(std::string_view keyword) {
    if (bool* flag = Keyword(keyword, "enable")) *flag = true;
}

void MeshRenderer::DisableKeyword(std::string_view keyword) {
    if (bool* flag = Keyword(keyword, "disable")) *flag = false;
}

// Compares the name itself, so asking about an unknown keyword gives false without a warning.
bool MeshRenderer::IsKeywordEnabled(std::string_view keyword) const {
    return keyword == kEmissionKeyword && emission;
}

const std::vector<MeshRenderer*>& MeshRenderer::All() {
    return LiveComponents<MeshRenderer>::All();
}

void MeshRenderer::FillDraw(MeshDraw& draw) {
    draw.shape = shape;
    // The draw only borrows the mesh; customMesh_ is what keeps it alive.
    draw.custom = customMesh_.get();
    // The turn stands on the right, so it happens in the quad's own space before the object's
    // place, turn and scale. A custom mesh is drawn unturned, whatever the shape says.
    draw.model =
        shape == MeshShape::Quad && !customMesh_ ? Owner().WorldMatrix() * kQuadTurn : Owner().WorldMatrix();
    draw.material.baseColour = baseColour;
    draw.material.emissionColour = emissionColour;
    draw.material.emission = emission;
    draw.material.specular = specular;
    draw.material.texture = {texture, textureTiling};
    draw.enabled = true;
    draw.castsShadows = castsShadows;
    // placeVersion_ starts at the highest value, so a new renderer's first call normally counts as
    // a change and starts the wait.
    if (Owner().TransformVersion() != placeVersion_ || draw.shape != lastDraw_.shape ||
        !(draw.material == lastDraw_.material) || draw.castsShadows != lastDraw_.castsShadows) {
        placeVersion_ = Owner().TransformVersion();
        lastDraw_ = draw;
        changeFrame_ = Time::FrameCount();
    }
    // With kStillFrames at 30, a change seen on frame 100 keeps the draw moving through frame 129
    // and makes it still from 130.
    draw.still = Time::FrameCount() - changeFrame_ >= kStillFrames;
}

void MeshRenderer::OnEnabled() {
    LiveComponents<MeshRenderer>::Add(*this);
}

void MeshRenderer::OnDisabled() {
    LiveComponents<MeshRenderer>::Remove(*this);
}

}  // namespace engine
