/*
 * Turns the scene as it stands into one kept RenderFrame and passes it to the renderer. Draw feeds
 * the time since the last draw to the scale controller, has BuildFrame refill the frame, then
 * draws it and records how long both parts took. BuildFrame's order matters: the camera goes in
 * first because the lighting and BuildWorld both read its enabled flag. Lists are refilled in
 * place, so stale entries must be overwritten or trimmed in each pass.
 */
#include "engine/render/RenderSystem.h"

#include "engine/core/FrameStats.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsQuality.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/SceneLighting.h"
#include "engine/render/UIImageTexture.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UIGraphic.h"
#include "engine/ui/UILayer.h"
#include "engine/ui/UIRect.h"

namespace engine {

namespace {

// Matching is exact, so an empty string or "left" in lower case is centred.
HorizontalAlign AlignmentOf(const std::string& alignment) {
    if (alignment == "Left") return HorizontalAlign::Left;
    if (alignment == "Right") return HorizontalAlign::Right;
    return HorizontalAlign::Center;
}

// The next element of a layer, reusing one left from an earlier frame (and its text's storage).
UIElement& NextElement(RenderUILayer& layer, std::size_t& count) {
    // `count` is how many elements this frame has used, and those beyond it are leftovers. With 5
    // kept and count at 2, element 2 is handed out and count becomes 3. The reference holds only
    // until the next call, which may grow the vector and move its elements.
    if (count == layer.elements.size()) layer.elements.emplace_back();
    return layer.elements[count++];
}
}  // namespace

// The world is held by reference, so it must outlive this system.
RenderSystem::RenderSystem(World& world) : FrameSystem(world, FramePhase::Drawing), world_(world) {}

RenderSystem::~RenderSystem() = default;

const RenderFrame& RenderSystem::BuildFrame() {
    // The frame is kept between calls, so without this reset the colours and fog of an earlier
    // scene would linger once its camera or lighting is gone.
    const RenderFrame defaults;
    frame_.clearColour = defaults.clearColour;
    frame_.ambientColour = defaults.ambientColour;
    frame_.fog = defaults.fog;
    if (Camera* camera = Camera::Main()) {
        frame_.camera = camera->ToRenderCamera();
        frame_.clearColour = camera->clearColour;
    } else {
        frame_.camera.enabled = false;
    }
    // Must follow the camera step: ApplyTo replaces the clear colour only when the frame's camera
    // is disabled.
    if (SceneLighting* lighting = SceneLighting::Current()) lighting->ApplyTo(frame_);
    GraphicsQuality::ApplyTo(frame_);
    // Comes after GraphicsQuality::ApplyTo so that in automatic mode the controller's scale is the
    // one that stands.
    if (GraphicsQuality::RenderScale() == GraphicsQuality::kAutomaticRenderScale)
        frame_.renderScale = scaleController_.Scale();
    BuildWorld();
    BuildInterface();
    return frame_;
}

void RenderSystem::BuildWorld() {
    frame_.meshes.clear();
    frame_.lights.clear();
    // The batches are emptied, not removed, so their particle storage is reused. This happens
    // before the early return, so a frame without a camera holds no particles from the last one.
    for (ParticleBatch& batch : frame_.particles) batch.particles.clear();
    // With no camera the renderer draws no world: nothing of it need be gathered.
    if (!frame_.camera.enabled) return;
    const auto& emitters = ParticleEmitter::All();
    // Pairs batch i with emitter i for the loop below.
    frame_.particles.resize(emitters.size());
    for (MeshRenderer* renderer : MeshRenderer::All()) renderer->FillDraw(frame_.meshes.emplace_back());
    for (const Light* light : Light::All()) frame_.lights.push_back(light->ToRenderLight());
    for (std::size_t i = 0; i < emitters.size(); ++i) emitters[i]->AppendTo(frame_.particles[i]);
}

void RenderSystem::BuildInterface() {
    const auto& layers = UILayer::Sorted();
    // Slots are matched to layers by position alone, so a slot may hold another layer's old
    // elements.
    frame_.ui.resize(layers.size());
    for (std::size_t i = 0; i < layers.size(); ++i) {
        RenderUILayer& out = frame_.ui[i];
        out.sortingOrder = layers[i]->sortingOrder;
        std::size_t count = 0;
        AddElements(layers[i]->Owner(), *layers[i], out, count);
        // Drops the leftovers: if the slot held 10 elements and this frame used 7, the last three
        // would otherwise still be drawn.
        out.elements.resize(count);
    }
}

// Depth first, so that children are drawn over their parents and later siblings over earlier ones.
void RenderSystem::AddElements(const SceneObject& object, const UILayer& layer, RenderUILayer& out,
                               std::size_t& count) {
    // Returning here leaves out the object's whole subtree as well.
    if (!object.ActiveInHierarchy()) return;
    const UIRect* rect = nullptr;
    for (const auto& component : object.Components()) {
        auto* graphic = dynamic_cast<const UIGraphic*>(component.get());
        if (!graphic || !graphic->IsActiveAndEnabled()) continue;
        // Looked up at the first enabled graphic and shared by the rest, so objects without
        // graphics skip the search.
        if (!rect) rect = object.GetComponent<UIRect>();
        // Leaves only the component loop; the children are still visited.
        if (!rect) break;  // a graphic with no rectangle has nowhere to be drawn
        // Game screen rectangles stand on the bottom edge with y up; the renderer's hang from the top.
        ScreenRect r = rect->Rect();
        UIElement& e = NextElement(out, count);
        // The top edge is measured down from the screen's height: on a screen 1080 high, a
        // rectangle whose max.y is 1000 starts at y = 80.
        e.rect = {r.min.x, float(Screen::Height()) - r.max.y, r.Size().x, r.Size().y};
        // The graphic's own alpha is not copied into the colour; opacity travels in `alpha` alone.
        e.colour = {glm::vec3(graphic->color), 1};
        e.alpha = graphic->EffectiveAlpha();
        // The element may be a reused one, so an old texture must not show through on text or on a
        // plain rectangle.
        e.texture = {};
        if (auto* text = dynamic_cast<const UIText*>(graphic)) {
            e.kind = UIElementKind::Text;
            e.text = text->text;
            e.fontSize = text->fontSize * layer.Scale();
            e.horizontal = AlignmentOf(text->alignment);
            e.vertical = VerticalAlign::Middle;
            e.wrap = true;
        } else {
            e.kind = UIElementKind::Rectangle;
            e.text.clear();
            if (auto* texture = object.GetComponent<UIImageTexture>(); texture && texture->Enabled())
                e.texture = {texture->texture, texture->tiling};
        }
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        const SceneObject& child = *object.Child(i);
        // Passing over the child leaves out its whole subtree, which would otherwise be added both
        // here and under its own layer.
        if (!child.GetComponent<UILayer>())
            AddElements(child, layer, out, count);  // else drawn as its own layer
    }
}

void RenderSystem::Draw() {
    if (!renderer_) return;
    auto now = std::chrono::steady_clock::now();
    // The interval runs from the start of one draw to the start of the next, so it covers the
    // whole frame between them. The first draw has no earlier start to measure from. Updating
    // before BuildFrame lets this frame use the new scale.
    if (drewBefore_ && GraphicsQuality::RenderScale() == GraphicsQuality::kAutomaticRenderScale)
        scaleController_.Update(std::chrono::duration<double>(now - lastDraw_).count());
    lastDraw_ = now;
    drewBefore_ = true;
    BuildFrame();
    // Compares the chosen setting, not the controller's current scale, so the controller's own
    // steps do not raise the flag. The old values must be compared before they are replaced below.
    frame_.prepareForms =
        world_.ScenesEntered() != scenesEntered_ || GraphicsQuality::RenderScale() != renderScaleChosen_;
    scenesEntered_ = world_.ScenesEntered();
    renderScaleChosen_ = GraphicsQuality::RenderScale();
    // Splits the time into gathering the scene and the renderer's call; the GPU may still be
    // working when that call returns.
    auto built = std::chrono::steady_clock::now();
    renderer_->Draw(frame_, {Screen::Width(), Screen::Height()});
    FrameStats::Add(FrameStats::Building, std::chrono::duration<double>(built - now).count());
    FrameStats::Add(FrameStats::Drawing,
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - built).count());
}

bool RenderSystem::Screenshot(const std::string& path) const {
    if (!renderer_) {
        Log::Error("RenderSystem: no picture to save as " + path + " in a run without a window.");
        return false;
    }
    return renderer_->Screenshot(path);
}

}  // namespace engine
