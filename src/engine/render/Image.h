#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// RGBA, 8 bits a channel, rows from the top.
struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;

    const std::uint8_t* Pixel(int x, int y) const { return &pixels[(std::size_t(y) * width + x) * 4]; }
};

// False, with the reason logged, when the file cannot be written.
bool WritePng(const Image& image, const std::string& path);

}  // namespace engine
