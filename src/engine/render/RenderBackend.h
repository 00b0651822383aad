#pragma once
#include <glm/vec2.hpp>
#include <string>

#include "engine/render/RenderFrame.h"

namespace engine {

// What draws the frames the render system gathers; the graphics library's side lives in its own
// folder. A run with no window has none and draws nothing.
class RenderBackend {
  public:
    virtual ~RenderBackend() = default;
    // Draws the frame over the whole drawable area of `screen` pixels (the window's drawable size).
    virtual void Draw(const RenderFrame& frame, glm::ivec2 screen) = 0;
    // A PNG of the frame last drawn. False, with the reason logged, when there is none.
    virtual bool Screenshot(const std::string& path) const = 0;
};

}  // namespace engine
