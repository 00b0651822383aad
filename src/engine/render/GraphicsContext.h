#pragma once

namespace engine {

// The surface a renderer draws into, owned by whoever opened it (the window). The renderer asks it
// instead of the windowing library, so drawing knows nothing of windows.
class GraphicsContext {
  public:
    virtual ~GraphicsContext() = default;
    // True while its GL context is current on this thread.
    virtual bool IsCurrent() const = 0;
};

}  // namespace engine
