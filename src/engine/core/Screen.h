#pragma once

namespace engine {

// The size of the picture in pixels. Screen points have their origin at the bottom-left corner, x to
// the right and y up; a headless run has a 1280 x 720 screen.
class Screen {
  public:
    static int Width() { return width_; }
    static int Height() { return height_; }
    static void SetSize(int width, int height) {
        width_ = width > 0 ? width : 1;
        height_ = height > 0 ? height : 1;
    }

  private:
    static inline int width_ = 1280, height_ = 720;
};

}  // namespace engine
