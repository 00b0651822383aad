#pragma once

namespace engine {

// A square depth texture and the framebuffer that draws into it, compared on sampling.
class ShadowMap {
  public:
    ShadowMap() = default;
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    // Makes the map `size` pixels square if it is not already, binds it as the target and clears it.
    void BeginDrawing(int size);
    void BindTexture(int unit) const;
    int Size() const { return size; }

  private:
    unsigned framebuffer = 0, depthTexture = 0;
    int size = 0;
};

}  // namespace engine
