#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/RenderFrame.h"

namespace engine {

// Where one character sits in an atlas, and how it stands on the baseline, in the atlas's pixels.
struct GlyphInfo {
    std::uint16_t x0, y0, x1, y1;  // in the atlas
    float xoff, yoff, xoff2, yoff2;
    float xadvance;
};

// The characters of one font at one pixel size, baked once into a single-channel coverage picture:
// printable ASCII, Latin-1 (Spanish accents, ñ, ¿, ¡) and the common typographic marks.
struct GlyphAtlas {
    int pixelSize = 0;
    int width = 0, height = 0;
    std::vector<std::uint8_t> coverage;
    std::vector<GlyphInfo> glyphs;
};

// One character placed on screen, in pixels, with its place in the atlas (0..1).
struct GlyphQuad {
    glm::vec2 min, max;
    glm::vec2 uvMin, uvMax;
};

// A TrueType font and its text layout. No GL: the renderer uploads the atlases it hands out.
class Font {
  public:
    // Null, with the reason logged, when the file is missing or not a font.
    static std::unique_ptr<Font> Load(const std::string& path);
    ~Font();

    // Lays the UTF-8 text out inside the rectangle and returns the atlas its quads refer to. A
    // character the font lacks shows as "?"; bad UTF-8 bytes each show as one "?".
    const GlyphAtlas& Layout(std::string_view text, float fontSize, const PixelRect& rect,
                             HorizontalAlign horizontal, VerticalAlign vertical, bool wrap,
                             std::vector<GlyphQuad>& quads);
    // The atlas that text of this size is drawn from; sizes past the largest baked one are scaled.
    const GlyphAtlas& AtlasFor(float fontSize);
    // Lets every atlas go (a new scene shows other sizes); the ones asked for again are made again.
    void ForgetAtlases() { atlases.clear(); }

  private:
    struct FontFile;
    struct Line {
        std::size_t begin, end;
        float width;
    };
    explicit Font(std::unique_ptr<FontFile> file);
    int GlyphIndex(char32_t codepoint) const;
    float Kerning(char32_t left, char32_t right, float fontSize) const;

    std::unique_ptr<FontFile> file;
    std::map<int, std::unique_ptr<GlyphAtlas>> atlases;  // by pixel size; addresses stay put
    std::vector<char32_t> codepoints;                    // scratch, kept between layouts
    std::vector<float> advances;
    std::vector<Line> lines;
};

// Decodes UTF-8; each malformed byte becomes U+FFFD.
void DecodeUtf8(std::string_view text, std::vector<char32_t>& out);

}  // namespace engine
