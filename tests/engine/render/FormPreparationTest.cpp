/*
 * Checks the sums behind preparing forms ahead of time. One finds the most lights that can fall on
 * a single drawn piece, one how far the interface hides the world, and one how many forms to take
 * in this frame. The last takes the cover of this frame and the one before, the kind of value the
 * second returns. All three are tested as plain functions on tables of cases, without a window.
 */
#include "engine/render/FormPreparation.h"

#include <gtest/gtest.h>

#include <limits>

using namespace engine;

namespace {
RenderLight Lamp(glm::vec3 position, float range, bool fixed = true) {
    RenderLight light;
    light.position = position;
    light.range = range;
    light.fixed = fixed;
    return light;
}

// Relies on a new Bounds being empty, so that the first corner added sets both ends.
Bounds Box(glm::vec3 min, glm::vec3 max) {
    Bounds box;
    box.Add(min);
    box.Add(max);
    return box;
}

// Cells of 6 m, whatever the renderer's own size.
constexpr float kCell = 6;

// A corridor 36 m long along X, as floor and wall boxes larger than a cell, with a lamp in the middle
// of every other cell along it.
const std::vector<Bounds> kCorridor = {Box({0, -0.1f, 0}, {36, 0, 3}), Box({0, 0, -0.2f}, {36, 3, 0})};
std::vector<RenderLight> CorridorLamps() {
    std::vector<RenderLight> lamps;
    // Lamps at x = 3, 15 and 27 with a range of 2.5 m: the first reaches from 0.5 to 5.5 and stays
    // within its cell of 0 to 6, so no piece of the corridor gets two.
    for (float x = 3; x < 36; x += 12) lamps.push_back(Lamp({x, 2.5f, 1.5f}, 2.5f));
    return lamps;
}
}  // namespace

TEST(FormPreparation, AShapeIsCountedAsTheLightsReachingItsPiecesAndEveryLightThatMayMove) {
    struct Case {
        const char* what;
        std::vector<RenderLight> lights;
        std::vector<Bounds> boxes;
        int most;
    };
    std::vector<RenderLight> withTorch = CorridorLamps();
    withTorch.push_back(Lamp({0, 0, 0}, 1, false));  // wherever it is now, it may go anywhere
    std::vector<RenderLight> sun = CorridorLamps();
    sun.push_back(Lamp({}, 1));
    sun.back().type = LightType::Directional;
    std::vector<RenderLight> crowd;
    // Eleven lamps in one place, to run into the limit of RenderFrame::kMaxLights.
    for (int i = 0; i < 11; ++i) crowd.push_back(Lamp({1, 1, 1}, 4));
    std::vector<Bounds> straddling = kCorridor;
    straddling.push_back(Box({5.5f, 0, 1}, {6.5f, 1, 2}));  // small: it may be drawn whole as it moves
    // The first reaches x = 5.7 and the second starts at 6.3, so the cell edge at 6 parts them and
    // a cut-up wall counts one. The small box from 5.5 to 6.5 is touched by both and, not being
    // cut, counts two.
    std::vector<RenderLight> apart = {Lamp({4.5f, 0.5f, 1.5f}, 1.2f), Lamp({7.5f, 0.5f, 1.5f}, 1.2f)};
    // Cutting a box this wide into 6 m cells would make far too many to walk through, so it is
    // taken as one piece that all three lamps reach.
    const float huge = 1e9f;
    Bounds broken = Box({0, 0, 0}, {1, 1, 1});
    // NaN yields no usable cell number, so the box must be passed over and add nothing to the
    // count.
    broken.min.x = std::numeric_limits<float>::quiet_NaN();

    const std::vector<Case> cases = {
        {"nothing lit", {}, kCorridor, 0},
        {"lamps cells apart light one piece each", CorridorLamps(), kCorridor, 1},
        {"and the torch comes to each", withTorch, kCorridor, 2},
        {"a sun reaches everything", sun, kCorridor, 2},
        {"two lamps in one cell", {Lamp({1, 2, 1}, 2), Lamp({5, 2, 1}, 2)}, kCorridor, 2},
        {"one lamp each side of a cell's edge", apart, kCorridor, 1},
        {"a small shape across that edge", apart, straddling, 2},
        {"never more than the frame takes", crowd, kCorridor, RenderFrame::kMaxLights},
        {"a box kilometres wide is counted whole", CorridorLamps(), {Box({0, 0, 0}, {huge, 1, huge})}, 3},
        {"a box of bad numbers is skipped", CorridorLamps(), {broken}, 0},
        {"lights with nothing to reach", CorridorLamps(), {}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(MostLightsOnOneDrawable(c.lights, c.boxes, kCell), c.most) << c.what;
}

TEST(FormPreparation, TheWorldIsCoveredByTheMostOpaqueRectangleOverTheWholeScreen) {
    struct Case {
        const char* what;
        PixelRect rect;
        float opacity, groupAlpha;
        UIElementKind kind;
        float cover;
    };
    const glm::ivec2 screen{1280, 720};
    const std::vector<Case> cases = {
        {"the black of a fade", {0, 0, 1280, 720}, 1, 1, UIElementKind::Rectangle, 1},
        {"larger than the screen", {-10, -10, 1300, 740}, 0.6f, 1, UIElementKind::Rectangle, 0.6f},
        {"its group fading", {0, 0, 1280, 720}, 1, 0.3f, UIElementKind::Rectangle, 0.3f},
        {"a panel", {0, 0, 1280, 600}, 1, 1, UIElementKind::Rectangle, 0},
        {"a text", {0, 0, 1280, 720}, 1, 1, UIElementKind::Text, 0},
    };
    for (const Case& c : cases) {
        RenderUILayer hud, fade;
        // A small element in an earlier layer, which must neither count as cover nor hide the one
        // in the layer after it.
        hud.elements.emplace_back().rect = {0, 0, 200, 40};
        UIElement& cover = fade.elements.emplace_back();
        cover.kind = c.kind;
        cover.rect = c.rect;
        cover.colour = {0, 0, 0, c.opacity};
        cover.alpha = c.groupAlpha;
        // The cover is the colour's opacity times the element's alpha, 1 * 0.3 = 0.3 for the
        // fading group. A rectangle 600 high leaves part of the 720 rows open and counts as 0.
        EXPECT_FLOAT_EQ(WorldCover({hud, fade}, screen), c.cover) << c.what;
    }
    EXPECT_EQ(WorldCover({}, screen), 0);
}

TEST(FormPreparation, FormsAreSpreadOverTheFramesTheCoverLastsAndTheRestTakenBeforeTheWorldShows) {
    struct Case {
        const char* what;
        int left;
        // A last cover of -1 means that there is none to compare with yet.
        float cover, lastCover;
        int now;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<Case> cases = {
        {"the world shows", 9, 0.4f, 0.6f, 9},
        {"a bad cover shows it", 9, nan, 1, 9},
        {"covered, its pace not known yet", 9, 1, -1, 2},
        {"a cover that stays", 9, 1, 1, 2},
        {"a fade out darkening", 9, 0.7f, 0.6f, 2},
        {"this frame and two more", 9, 0.9f, 1, 3},
        {"this frame alone", 9, 0.55f, 0.65f, 9},
        {"slowly: the fewest", 9, 0.9f, 0.91f, 2},
        {"fewer left than the fewest", 1, 1, -1, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormsToPrepareNow(c.left, c.cover, c.lastCover, 2), c.now) << c.what;
}
