#pragma once
#include <chrono>
#include <string>

#include "engine/core/CurrentInstance.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderScaleController.h"
#include "engine/scene/FrameSystem.h"

namespace engine {

class World;
class RenderBackend;
class SceneObject;
class UILayer;

// Turns the live scene into the picture: in the drawing point of each frame it fills one kept
// RenderFrame from the enabled cameras, renderers, lights, particle emitters and scene lighting
// (which list themselves as they are switched on and off) and from the live UI layers, and hands it to
// the renderer. Its lists keep their storage from frame to frame. With no renderer (a headless run)
// nothing is built or drawn. In the automatic render scale it times the frames it draws and lowers
// or raises the world's resolution to hold 60 frames a second.
class RenderSystem : public FrameSystem {
  public:
    explicit RenderSystem(World& world);
    ~RenderSystem() override;
    static RenderSystem* Current() { return CurrentInstance<RenderSystem>::Get(); }

    // The renderer to draw with, its GL context current on this thread; null for a run with no
    // window. The picture covers Screen's size, which the window's owner keeps to the drawable size.
    void SetRenderer(RenderBackend* renderer) { renderer_ = renderer; }
    RenderBackend* GetRenderer() const { return renderer_; }

    // Fills the frame from the scene as it stands; Draw does this before drawing.
    const RenderFrame& BuildFrame();
    const RenderFrame& Frame() const { return frame_; }

    void Draw() override;
    // A PNG of the frame last drawn: call it after the frame's Draw and before the window's Swap.
    // False, with the reason logged, in a run with no window or when the file cannot be written.
    bool Screenshot(const std::string& path) const;

  private:
    void BuildWorld();
    void BuildInterface();
    void AddElements(const SceneObject& object, const UILayer& layer, RenderUILayer& out, std::size_t& count);

    World& world_;
    RenderBackend* renderer_ = nullptr;
    RenderFrame frame_;
    RenderScaleController scaleController_;
    std::chrono::steady_clock::time_point lastDraw_;
    bool drewBefore_ = false;
    int scenesEntered_ = -1;  // the world's count when this last drew
    int renderScaleChosen_ = -1;
    CurrentInstance<RenderSystem> current_{this};  // the last member
};

}  // namespace engine
