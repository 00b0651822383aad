#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/render/ProceduralTexture.h"
#include "engine/render/gl/Renderer.h"

using namespace engine;

namespace {
class FontTest : public ::testing::Test {
  protected:
    // The suite owns the font through a plain pointer, so it is loaded once and deleted in
    // TearDownTestSuite. After a failed load it stays null, which SetUp turns into a skip.
    static void SetUpTestSuite() { font = Font::Load(Renderer::kDefaultFont).release(); }
    static void TearDownTestSuite() { delete font; }
    void SetUp() override {
        if (!font) GTEST_SKIP() << "the DejaVu Sans font is not installed (fonts-dejavu-core)";
    }

    // Left, top, right and bottom of everything laid out.
    static glm::vec4 Bounds(const std::vector<GlyphQuad>& quads) {
        // Starts inside out, so the first quad sets all four sides. With no quads it comes back
        // this way, with left far greater than right.
        glm::vec4 b{1e9f, 1e9f, -1e9f, -1e9f};
        for (const GlyphQuad& q : quads)
            b = {std::min(b.x, q.min.x), std::min(b.y, q.min.y), std::max(b.z, q.max.x),
                 std::max(b.w, q.max.y)};
        return b;
    }

    static inline Font* font = nullptr;
    std::vector<GlyphQuad> quads;
};
}  // namespace

TEST(Utf8, DecodesSpanishAndMarksAndReplacesBadBytes) {
    // Some literals are split in two because a hex escape takes in all the hex digits after it:
    // without the break, \xBF followed by D would be read as one escape, \xBFD.
    struct Case {
        std::string text;
        std::u32string want;
    } cases[] = {
        {"abc", U"abc"},
        {"\xC2\xBF"
         "D\xC3\xB3nde?",
         U"¿Dónde?"},
        {"a\xE2\x80\xA6", U"a…"},
        {"\xF0\x9F\x8E\xB5", U"\U0001F3B5"},
        {"a\xFF"
         "b",
         U"a\uFFFD"
         "b"},                                    // a byte that never starts a character
        {"\xC3", U"\uFFFD"},                      // cut short at the end
        {"\xC0\xAF", U"\uFFFD\uFFFD"},            // an overlong slash
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a surrogate
    };
    // Shared by all the cases, so decoding must replace what the vector held and not add to it.
    std::vector<char32_t> out;
    for (const Case& c : cases) {
        DecodeUtf8(c.text, out);
        EXPECT_EQ(std::u32string(out.begin(), out.end()), c.want) << c.text;
    }
}

TEST_F(FontTest, AlignsInsideTheRectangle) {
    PixelRect rect{100, 50, 400, 200};
    struct Case {
        HorizontalAlign h;
        VerticalAlign v;
        // The rectangle is x, y, width and height, so its middle is 100 + 400 / 2 = 300 and 50 +
        // 200 / 2 = 150. The vertical tolerance is wider because the letters need not sit centred
        // in their line.
        float wantX, wantY;  // where the middle of the text should be
    } cases[] = {
        {HorizontalAlign::Center, VerticalAlign::Middle, 300, 150},
    };
    for (const Case& c : cases) {
        font->Layout("Hola", 32, rect, c.h, c.v, true, quads);
        glm::vec4 b = Bounds(quads);
        EXPECT_NEAR((b.x + b.z) / 2, c.wantX, 3);
        EXPECT_NEAR((b.y + b.w) / 2, c.wantY, 8);
    }
    font->Layout("Hola", 32, rect, HorizontalAlign::Left, VerticalAlign::Top, true, quads);
    glm::vec4 left = Bounds(quads);
    EXPECT_NEAR(left.x, 100, 4);
    EXPECT_GE(left.y, 50);
    EXPECT_LT(left.y, 50 + 12);
    font->Layout("Hola", 32, rect, HorizontalAlign::Right, VerticalAlign::Bottom, true, quads);
    glm::vec4 right = Bounds(quads);
    EXPECT_NEAR(right.z, 500, 4);
    EXPECT_LE(right.w, 250);
    EXPECT_GT(right.w, 250 - 14);
}

TEST_F(FontTest, WrapsBetweenWordsAndAtLineBreaks) {
    PixelRect narrow{0, 0, 120, 500};
    font->Layout("uno dos tres cuatro", 24, narrow, HorizontalAlign::Left, VerticalAlign::Top, true, quads);
    glm::vec4 wrapped = Bounds(quads);
    EXPECT_LE(wrapped.z, 120 + 1) << "no line crosses the right edge";
    EXPECT_GT(wrapped.w, 24 * 1.5f) << "more than one line";
    font->Layout("uno dos tres cuatro", 24, narrow, HorizontalAlign::Left, VerticalAlign::Top, false, quads);
    EXPECT_GT(Bounds(quads).z, 120) << "without wrapping it runs on";
    // A single line of 24 pixel text ends above 24, so this shows that the text stayed on one
    // line.
    EXPECT_LT(Bounds(quads).w, 24);
    font->Layout("uno\ndos", 24, {0, 0, 1000, 500}, HorizontalAlign::Left, VerticalAlign::Top, true, quads);
    // Three letters and three more: the line break itself makes no quad.
    EXPECT_EQ(quads.size(), 6u);
    EXPECT_GT(Bounds(quads).w, 30);
}

TEST_F(FontTest, AccentedLettersHaveTheirOwnGlyphsAndUnknownOnesShowAsQuestionMarks) {
    // Lays out a text that should be one glyph and returns its quad by value, since the next call
    // overwrites quads. The place in the texture, uvMin, then tells which glyph was drawn.
    auto only = [&](const char* text) {
        font->Layout(text, 40, {0, 0, 500, 100}, HorizontalAlign::Left, VerticalAlign::Top, true, quads);
        EXPECT_EQ(quads.size(), 1u) << text;
        return quads.empty() ? GlyphQuad{} : quads[0];
    };
    // The last text is a well-formed three-byte character, U+4E2D, so it tests a glyph the font
    // lacks and not the decoder's handling of bad bytes.
    GlyphQuad n = only("n"), enye = only("ñ"), question = only("?"), unknown = only("\xE4\xB8\xAD");
    EXPECT_NE(n.uvMin, enye.uvMin);
    EXPECT_LT(enye.min.y, n.min.y) << "the tilde rises above the n";
    EXPECT_EQ(unknown.uvMin, question.uvMin);
    for (const char* text : {"á", "é", "í", "ó", "ú", "ü", "¿", "¡", "…"})
        EXPECT_NE(only(text).uvMin, question.uvMin) << text;
}

TEST(Font, MissingFileIsReportedNotFatal) {
    std::vector<std::string> errors;
    int sink = Log::AddSink([&](LogLevel level, std::string_view text) {
        if (level == LogLevel::Error) errors.emplace_back(text);
    });
    EXPECT_EQ(Font::Load("/nonexistent/font.ttf"), nullptr);
    EXPECT_EQ(Font::Load("/etc/hostname"), nullptr);
    // Removed before the assertion below, which leaves the test on failure: the sink refers to the
    // local errors and must not outlive it.
    Log::RemoveSink(sink);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("/nonexistent/font.ttf"), std::string::npos);
}

TEST(ProceduralTexture, DivisorShrinksTheSamePicture) {
    EXPECT_EQ(ProceduralTextureSize(1), 256);
    // The size is 256 divided by the divisor: 256 / 4 = 64. A divisor of 0 counts as 1, and 1000,
    // which would leave no pixels at all, is held at 8.
    EXPECT_EQ(ProceduralTextureSize(4), 64);
    EXPECT_EQ(ProceduralTextureSize(0), 256);
    EXPECT_EQ(ProceduralTextureSize(1000), 8);
    for (TextureKind kind : {TextureKind::Checker, TextureKind::Noise, TextureKind::Bricks,
                             TextureKind::Planks, TextureKind::ScreamFace}) {
        Image full = MakeProceduralTexture(kind, 256), quarter = MakeProceduralTexture(kind, 64);
        ASSERT_EQ(full.pixels.size(), 256u * 256 * 4);
        auto [low, high] = std::minmax_element(full.pixels.begin(), full.pixels.end());
        EXPECT_GT(*high - *low, 60) << "a texture with something to see";
        auto mean = [](const Image& image) {
            double sum = 0;
            // Pixels are four bytes each, so a step of 4 averages the first channel only, enough
            // to compare the two sizes.
            for (std::size_t i = 0; i < image.pixels.size(); i += 4) sum += image.pixels[i];
            return sum / (image.pixels.size() / 4);
        };
        EXPECT_NEAR(mean(full), mean(quarter), 12) << "the same picture at less detail";
    }
}
