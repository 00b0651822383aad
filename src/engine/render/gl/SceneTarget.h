#pragma once
#include <glm/vec2.hpp>

namespace engine {

// The picture of the world at a lower resolution than the screen: a colour and a depth buffer that
// the world is drawn into, then stretched over the screen.
class SceneTarget {
  public:
    SceneTarget() = default;
    ~SceneTarget();
    SceneTarget(const SceneTarget&) = delete;
    SceneTarget& operator=(const SceneTarget&) = delete;

    // Makes the buffers `size` pixels if they are not already, and binds them as the target.
    void BeginDrawing(glm::ivec2 size);
    // Stretches the picture over the default framebuffer's `screen` pixels, and binds that.
    void Present(glm::ivec2 screen) const;

  private:
    void Release();

    unsigned framebuffer = 0, colour = 0, depth = 0;
    glm::ivec2 size{0};
};

}  // namespace engine
