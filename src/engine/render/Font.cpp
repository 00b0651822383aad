/*
 * Loads a TrueType font, bakes its characters into one coverage atlas per whole pixel size, and
 * lays text out as textured quads. Layout decodes the text, measures each character, breaks the
 * lines and then places the glyphs, working in scratch vectors held by the font, so two layouts on
 * one Font must not run at once. Glyph slots follow one order, ASCII, Latin-1, then the extra
 * marks, which the packing in AtlasFor and the lookup in GlyphIndex must share. An atlas is baked
 * on first use, and references to it hold until ForgetAtlases.
 */
#include "engine/render/Font.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
// Static copies of the library, so another part of the program may build its own without a clash.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_truetype.h>
#pragma GCC diagnostic pop

#include "engine/core/Log.h"
#include "engine/core/Text.h"

namespace engine {

namespace {
constexpr int kSmallestSize = 6, kLargestSize = 128;
constexpr char32_t kReplacement = 0xFFFD;
// Past ASCII and Latin-1: the typographic marks a translated text tends to carry.
constexpr int kExtras[] = {0x152,  0x153,  0x2013, 0x2014, 0x2018, 0x2019,
                           0x201C, 0x201D, 0x2022, 0x2026, 0x20AC};
// Codes 32 to 126 take 95 slots and 160 to 255 take 96, so the extras begin at slot 191.
constexpr int kAsciiCount = 127 - 32, kLatinCount = 256 - 160;
constexpr int kExtraCount = int(std::size(kExtras));
}  // namespace

struct Font::FontFile {
    std::vector<unsigned char> bytes;
    // Points into the bytes above, which must therefore live as long and stay unchanged once it is
    // set up.
    stbtt_fontinfo info;
    float ascent = 0;  // font units
};

// The lead byte's top bits tell how many bytes follow, and each of those adds six bits. For ñ,
// 0xC3 0xB1, the lead leaves 3, and 3 shifted by six with 0x31 added gives 0xF1.
void DecodeUtf8(std::string_view text, std::vector<char32_t>& out) {
    out.clear();
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    for (std::size_t i = 0; i < text.size();) {
        unsigned char lead = byte(i);
        int extra = lead < 0x80           ? 0
                    : (lead >> 5) == 0x6  ? 1
                    : (lead >> 4) == 0xE  ? 2
                    : (lead >> 3) == 0x1E ? 3
                                          : -1;
        char32_t cp = extra == 0 ? lead : extra == 1 ? lead & 0x1F : extra == 2 ? lead & 0x0F : lead & 0x07;
        // The last byte of the sequence must lie inside the text, so one cut off at the end is
        // refused before anything past the end is read.
        bool valid = extra >= 0 && i + extra < text.size();
        for (int k = 1; valid && k <= extra; ++k) {
            valid = (byte(i + k) & 0xC0) == 0x80;
            cp = (cp << 6) | (byte(i + k) & 0x3F);
        }
        // Overlong forms and surrogates are as malformed as a broken sequence.
        static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
        // Validity is tested first because extra may be -1, which must not index the table. An
        // example of an overlong form is 0xC0 0x80, which decodes to 0 where two bytes must give
        // at least 0x80.
        if (valid && (cp < kSmallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)))
            valid = false;
        if (!valid) {
            out.push_back(kReplacement);
            // Only one byte is skipped, so a good character right after a broken start is kept:
            // 0xE2 0x41 gives U+FFFD and then "A".
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
}

std::unique_ptr<Font> Font::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error(Format("Font: cannot open {0}; texts will not be drawn.", path));
        return nullptr;
    }
    auto file = std::make_unique<FontFile>();
    file->bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // The library trusts its input; only a file that starts like a font reaches it.
    int offset = file->bytes.size() < 64 ? -1 : stbtt_GetFontOffsetForIndex(file->bytes.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&file->info, file->bytes.data(), offset)) {
        Log::Error(Format("Font: {0} is not a TrueType font; texts will not be drawn.", path));
        return nullptr;
    }
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&file->info, &ascent, &descent, &gap);
    file->ascent = float(ascent);
    return std::unique_ptr<Font>(new Font(std::move(file)));
}

Font::Font(std::unique_ptr<FontFile> file) : file(std::move(file)) {}
Font::~Font() = default;

// Gives the slot of a character in an atlas's glyphs: "A" is 33, ñ is 95 + 81 = 176. Whatever was
// not baked, U+FFFD and control characters included, falls back to the slot of "?", so the result
// is a valid index.
int Font::GlyphIndex(char32_t cp) const {
    if (cp >= 32 && cp < 127) return int(cp - 32);
    if (cp >= 160 && cp < 256) return kAsciiCount + int(cp - 160);
    for (int i = 0; i < kExtraCount; ++i)
        if (char32_t(kExtras[i]) == cp) return kAsciiCount + kLatinCount + i;
    return '?' - 32;
}

float Font::Kerning(char32_t left, char32_t right, float fontSize) const {
    return stbtt_GetCodepointKernAdvance(&file->info, int(left), int(right)) *
           stbtt_ScaleForPixelHeight(&file->info, fontSize);
}

const GlyphAtlas& Font::AtlasFor(float fontSize) {
    // Nearby sizes share an atlas: 11.6 and 12.4 both use the one baked at 12.
    int size = std::clamp(int(std::lround(fontSize)), kSmallestSize, kLargestSize);
    auto found = atlases.find(size);
    if (found != atlases.end()) return *found->second;

    auto atlas = std::make_unique<GlyphAtlas>();
    atlas->pixelSize = size;
    std::vector<stbtt_packedchar> packed(kAsciiCount + kLatinCount + kExtraCount);
    stbtt_pack_range ranges[3] = {};
    // The three ranges write to consecutive parts of the packed array, in the slot order
    // GlyphIndex expects.
    ranges[0] = {float(size), 32, nullptr, kAsciiCount, packed.data(), 0, 0};
    ranges[1] = {float(size), 160, nullptr, kLatinCount, packed.data() + kAsciiCount, 0, 0};
    ranges[2] = {
        float(size), 0, const_cast<int*>(kExtras), kExtraCount, packed.data() + kAsciiCount + kLatinCount,
        0,           0};
    // The smallest square that holds every character: a few tries at most.
    for (int side = 128;; side *= 2) {
        atlas->width = atlas->height = side;
        atlas->coverage.assign(std::size_t(side) * side, 0);
        stbtt_pack_context context;
        if (!stbtt_PackBegin(&context, atlas->coverage.data(), side, side, 0, 1, nullptr)) break;
        int done = stbtt_PackFontRanges(&context, file->bytes.data(), 0, ranges, 3);
        stbtt_PackEnd(&context);
        // A zero result means some character did not fit: the side doubles, the picture is cleared
        // and all are packed again. The last side tried is 4096, whether or not they fit.
        if (done || side >= 4096) break;
    }
    atlas->glyphs.reserve(packed.size());
    for (const stbtt_packedchar& c : packed)
        atlas->glyphs.push_back({c.x0, c.y0, c.x1, c.y1, c.xoff, c.yoff, c.xoff2, c.yoff2, c.xadvance});
    return *atlases.emplace(size, std::move(atlas)).first->second;
}

const GlyphAtlas& Font::Layout(std::string_view text, float fontSize, const PixelRect& rect,
                               HorizontalAlign horizontal, VerticalAlign vertical, bool wrap,
                               std::vector<GlyphQuad>& quads) {
    quads.clear();
    fontSize = std::max(fontSize, 1.0f);
    const GlyphAtlas& atlas = AtlasFor(fontSize);
    // Glyph measures are in the baked size's pixels. Text of size 200 uses the atlas baked at 128,
    // scaled by 1.5625.
    const float toScreen = fontSize / float(atlas.pixelSize);

    DecodeUtf8(text, codepoints);
    advances.resize(codepoints.size());
    for (std::size_t i = 0; i < codepoints.size(); ++i) {
        float advance = atlas.glyphs[GlyphIndex(codepoints[i])].xadvance * toScreen;
        // Kerning with the next character is folded into this one's advance, so measuring and
        // placing use the same numbers.
        if (i + 1 < codepoints.size()) advance += Kerning(codepoints[i], codepoints[i + 1], fontSize);
        advances[i] = codepoints[i] == '\n' ? 0 : advance;
    }

    // Lines: broken at "\n", and between words where a word would cross the right edge.
    lines.clear();
    // The open line starts at begin, and width is what it holds before character i. The last
    // space, with the width before it, marks where the line can be cut.
    std::size_t begin = 0, lastSpace = std::string_view::npos;
    float width = 0, widthAtSpace = 0;
    for (std::size_t i = 0; i < codepoints.size(); ++i) {
        char32_t cp = codepoints[i];
        if (cp == '\n') {
            lines.push_back({begin, i, width});
            begin = i + 1, width = 0, lastSpace = std::string_view::npos;
            continue;
        }
        if (cp == ' ') {
            // A space does not force a break itself, so it may hang over the right edge. The test
            // below for i past begin leaves at least one character on a line, however narrow the
            // rectangle.
            lastSpace = i, widthAtSpace = width;
        } else if (wrap && width + advances[i] > rect.width && i > begin) {
            if (lastSpace != std::string_view::npos) {
                // With characters 10 wide in a width of 50, "ab cdef" overflows at "e": "ab" is
                // stored with width 20, and the new line starts at "c", already holding "cd" at
                // 20.
                lines.push_back({begin, lastSpace, widthAtSpace});
                begin = lastSpace + 1;
                width = 0;
                for (std::size_t k = begin; k < i; ++k) width += advances[k];
            } else {
                // A word with no space before it on its line is split right here.
                lines.push_back({begin, i, width});
                begin = i, width = 0;
            }
            // The old space now lies before the line's start; cutting there again would end a line
            // before it begins.
            lastSpace = std::string_view::npos;
        }
        width += advances[i];
    }
    // The rest is stored even when empty, so there is at least one line.
    lines.push_back({begin, codepoints.size(), width});

    const float lineHeight = std::max(1.0f, std::round(fontSize));
    // Text taller than the rectangle is not cut: it spills past the bottom, both edges or the top,
    // depending on the alignment.
    float total = lineHeight * float(lines.size());
    float top = rect.y + (vertical == VerticalAlign::Top      ? 0
                          : vertical == VerticalAlign::Middle ? (rect.height - total) * 0.5f
                                                              : rect.height - total);
    // Whole pixels for the baseline and line starts keep small text crisp.
    float baseline = std::round(top + file->ascent * stbtt_ScaleForPixelHeight(&file->info, fontSize));
    glm::vec2 texel{1.0f / float(atlas.width), 1.0f / float(atlas.height)};
    for (const Line& line : lines) {
        // A space ending a line takes no room.
        float lineWidth = line.width;
        if (line.end > line.begin && codepoints[line.end - 1] == ' ') lineWidth -= advances[line.end - 1];
        float x =
            std::round(rect.x + (horizontal == HorizontalAlign::Left     ? 0
                                 : horizontal == HorizontalAlign::Center ? (rect.width - lineWidth) * 0.5f
                                                                         : rect.width - lineWidth));
        for (std::size_t i = line.begin; i < line.end; ++i) {
            const GlyphInfo& g = atlas.glyphs[GlyphIndex(codepoints[i])];
            // Characters without ink, such as the space, get no quad but still move x on.
            if (g.x1 > g.x0 && g.y1 > g.y0)
                quads.push_back({{x + g.xoff * toScreen, baseline + g.yoff * toScreen},
                                 {x + g.xoff2 * toScreen, baseline + g.yoff2 * toScreen},
                                 glm::vec2(g.x0, g.y0) * texel,
                                 glm::vec2(g.x1, g.y1) * texel});
            x += advances[i];
        }
        baseline += lineHeight;
    }
    return atlas;
}

}  // namespace engine
