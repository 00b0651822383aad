#pragma once
#include <chrono>
#include <glm/vec2.hpp>
#include <memory>
#include <string>

#include "engine/render/GraphicsContext.h"
#include "engine/render/Image.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderFrame.h"

namespace engine {

// Draws RenderFrames with the GL context current on this thread (the window's), keeping to the
// OpenGL ES 3.0 subset, but for the lit forms' shared vertex stage where the context has separate
// stages. Meshes, procedural textures and glyph atlases are made on first use and kept.
class Renderer : public RenderBackend {
  public:
    static constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    // Null, with the reason logged, when the context is not current or the shaders cannot be built. A
    // missing font is logged and only texts go undrawn.
    static std::unique_ptr<Renderer> Create(const GraphicsContext& context,
                                            const std::string& fontPath = kDefaultFont);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void Draw(const RenderFrame& frame, glm::ivec2 screen) override;

    // The frame last drawn, read back before the window's swap hands the picture over (after it the
    // picture may be gone on some systems). False, with the reason logged, before any frame.
    bool CaptureFrame(Image& image) const;
    bool Screenshot(const std::string& path) const override;
    // How many forms of the lit program are built and drawn once (so that the driver has compiled them):
    // after a frame that prepares them, play builds no more.
    int LitFormsBuilt() const;
    // Whether the lit forms share their vertex stages (a context with separate stages, ES 3.1 and later)
    // or each links its own.
    bool SharesLitVertexStage() const;
    // How long a frame behind a cover may go on readying forms past the few it must (40 ms): a driver
    // whose cache holds them makes them all in the first frame.
    void SetPreparationBudget(std::chrono::steady_clock::duration budget);

  private:
    struct State;
    explicit Renderer(std::unique_ptr<State> state);
    // Sorts the frame's shapes into still and moving ones, and joins the still ones again when they changed.
    void GatherShapes(const RenderFrame& frame);
    void DrawShadowMap(const RenderFrame& frame);
    // The forms the scene can need, listed as it is entered; a few are made ready each frame while the
    // world is covered, and the rest before it shows.
    void ListFormsToPrepare(const RenderFrame& frame);
    // Into the target bound, and with the automatic scale into the other kind too; `scene` is the size
    // of the world's picture this frame.
    void PrepareForms(const RenderFrame& frame, glm::ivec2 scene, int first, int last);
    void PrepareForms(const RenderFrame& frame, int first, int last);
    void DrawMeshes(const RenderFrame& frame);
    void DrawParticles(const RenderFrame& frame);
    void DrawInterface(const RenderFrame& frame);

    std::unique_ptr<State> state;
};

}  // namespace engine
