#pragma once
// What the picture tests share: one invisible window and renderer for a whole suite, the folder the
// screenshots are kept in for a person to look at, and the brightness of a pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <glm/vec3.hpp>

#include "engine/app/sdl/Window.h"
#include "engine/render/Image.h"
#include "engine/render/gl/Renderer.h"

namespace offscreen {

constexpr int kWidth = 480, kHeight = 270;

inline std::filesystem::path ScreenshotFolder() {
    auto folder = std::filesystem::temp_directory_path() / "tocadiscos-render";
    std::filesystem::create_directories(folder);
    return folder;
}

inline float Luma(const engine::Image& image, int x, int y) {
    const std::uint8_t* p =
        image.Pixel(std::clamp(x, 0, image.width - 1), std::clamp(y, 0, image.height - 1));
    return 0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2];
}

inline float Luma(const engine::Image& image, glm::vec3 pixel) {
    return Luma(image, int(pixel.x), int(pixel.y));
}

class OffscreenTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        engine::WindowSettings settings;
        settings.width = kWidth;
        settings.height = kHeight;
        settings.vsync = false;
        window = engine::Window::CreateInvisible(settings).release();
        if (window) renderer = engine::Renderer::Create(*window).release();
    }
    static void TearDownTestSuite() {
        delete renderer;
        delete window;
        renderer = nullptr;
        window = nullptr;
    }
    void SetUp() override {
        if (!window)
            GTEST_SKIP() << "neither the offscreen video driver nor a display (xvfb-run) gave a GL context";
        ASSERT_NE(renderer, nullptr);
    }

    static inline engine::Window* window = nullptr;
    static inline engine::Renderer* renderer = nullptr;
};

}  // namespace offscreen
