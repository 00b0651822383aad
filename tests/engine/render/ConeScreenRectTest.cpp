/*
 * Checks the pixel rectangle worked out for the part of a box that a spot light's cone can light.
 * The tests sample points of the cone or box, project them with their own small helper, and
 * require the drawn ones to fall inside the rectangle. Other checks keep the rectangle from being
 * needlessly large. The rectangle may be too big but must not be too small, as a lit pixel outside
 * it would break the rule the sampling tests enforce.
 */
#include "engine/render/ConeScreenRect.h"

#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/trigonometric.hpp>

#include "engine/render/Projection.h"

using namespace engine;

namespace {
const glm::ivec2 kSize{1280, 720};
constexpr float kNear = 0.05f;

// The angle is the full opening in degrees, halved where the tests sample the cone. The defaults
// serve the cases that give no angle or range of their own.
struct Case {
    const char* name;
    glm::vec3 eye, target;  // the camera's
    glm::vec3 apex, axis;   // the spot's
    float angle = 55, range = 16;
};

RenderLight Spot(const Case& c) {
    RenderLight spot;
    spot.type = LightType::Spot;
    spot.position = c.apex;
    spot.direction = c.axis;
    spot.spotAngle = c.angle;
    spot.range = c.range;
    return spot;
}

glm::mat4 ViewProjection(const Case& c) {
    RenderCamera camera;
    camera.view = glm::lookAt(c.eye, c.target, glm::vec3(0, 1, 0));
    camera.fieldOfView = 65;
    // The same near distance goes to ConeScreenRect and to Drawn; if they differed, the samples
    // and the rectangle would be cut at different depths.
    camera.nearPlane = kNear;
    return ProjectionMatrix(camera, kSize) * camera.view;
}

// Where a point is drawn, if it is: in front of the near plane and on the picture.
bool Drawn(const glm::mat4& viewProjection, glm::vec3 point, glm::ivec2& pixel) {
    glm::vec4 clip = viewProjection * glm::vec4(point, 1);
    // In a perspective projection clip.w is the distance ahead of the camera. Turning points away
    // here also keeps the division below from meeting zero, or a negative w that would mirror a
    // point from behind onto the picture.
    if (clip.w < kNear) return false;
    glm::vec2 at = (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * glm::vec2(kSize);
    // Floored before the cast because a cast alone rounds towards zero: -0.5 would become pixel 0
    // and count as drawn, while floor makes it -1.
    pixel = glm::ivec2(glm::floor(at));
    return pixel.x >= 0 && pixel.y >= 0 && pixel.x < kSize.x && pixel.y < kSize.y;
}

// The box is half open: x0 and y0 belong to it, x1 and y1 are one past its last pixel.
bool Inside(const PixelBox& box, glm::ivec2 p) {
    return p.x >= box.x0 && p.x < box.x1 && p.y >= box.y0 && p.y < box.y1;
}

// A point at `distance` from the apex, `angle` radians off the axis, turned `turn` around it.
glm::vec3 OnCone(const Case& c, float distance, float angle, float turn) {
    glm::vec3 axis = glm::normalize(c.axis);
    // The slanted helper vector is parallel to none of the axes in kCases. A cone along it would
    // give a zero cross product, which cannot be normalized.
    glm::vec3 side = glm::normalize(glm::cross(axis, glm::vec3(0.3f, 1, 0.1f)));
    glm::vec3 up = glm::cross(side, axis);
    glm::vec3 across = side * std::cos(turn) + up * std::sin(turn);
    // Cosine along the axis and sine across it make a unit direction, so the distance is measured
    // along the slant, and the cone ends in a rounded cap and not a flat disc.
    return c.apex + (axis * std::cos(angle) + across * std::sin(angle)) * distance;
}

// The player's torch: a hand's width right of, below and behind the eye, along the view; the camera
// looking along a cone ahead of it, across it, and at a wall the torch is pressed against.
const Case kCases[] = {
    {"torch in hand", {0, 1.8f, 0}, {0, 1.8f, -1}, {0.15f, 1.7f, 0.1f}, {0, 0, -1}},
    {"torch turned aside", {0, 1.8f, 0}, {0, 1.8f, -1}, {0.15f, 1.7f, 0.1f}, {0.6f, -0.2f, -1}},
    {"seen from the side", {-6, 2, 0}, {0, 1, -6}, {2, 1.5f, 0}, {0, -0.1f, -1}, 40, 10},
    {"lamp overhead", {0, 1.6f, 6}, {0, 1.5f, 0}, {0.5f, 3.5f, 0}, {0, -1, 0.2f}, 50, 3},
};
}  // namespace

TEST(ConeScreenRect, HoldsEveryDrawnPointOfTheConeInTheBoxAndNotWhatLiesClearlyOutside) {
    const Bounds everything{glm::vec3(-1000), glm::vec3(1000)};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const glm::mat4 viewProjection = ViewProjection(c);
        const ConeScreenRect cone(Spot(c), viewProjection, kNear, kSize);
        const PixelBox whole = cone.Lit(everything);
        ASSERT_FALSE(whole.Empty());
        EXPECT_NE(whole, cone.Whole()) << "the cone lights a part of the picture";
        // The floor under the apex, a box on the axis a few metres out, one the cone only grazes.
        const glm::vec3 ahead = c.apex + glm::normalize(c.axis) * (c.range * 0.3f);
        // The floor's top is 1.5 m below the apex, so the light starts clear above it whichever
        // case is running.
        const Bounds floor{{-50, c.apex.y - 4, -50}, {50, c.apex.y - 1.5f, 50}},
            onAxis{ahead - glm::vec3(0.4f), ahead + glm::vec3(0.4f)},
            grazed{ahead + glm::vec3(0.2f * c.range, -1, -1), ahead + glm::vec3(0.5f * c.range, 1, 1)};
        const float halfAngle = glm::radians(c.angle * 0.5f);
        int inside = 0, outside = 0;
        for (const Bounds& box : {everything, floor, onAxis, grazed}) {
            const PixelBox lit = cone.Lit(box);
            // Two upper limits: a box cannot be lit on more of the picture than the whole cone
            // covers, nor on more than the box itself covers.
            EXPECT_TRUE(whole.Contains(lit));
            EXPECT_TRUE(cone.Covered(box).Contains(lit));
            for (float distance = 0; distance <= c.range; distance += 0.02f * c.range) {
                for (float turn = 0; turn < 2 * glm::pi<float>(); turn += 0.1f) {
                    // Shares of the half angle, from the axis out to the cone's very edge, where a
                    // rectangle drawn too tight would show first.
                    for (float share : {0.0f, 0.5f, 0.9f, 1.0f}) {
                        const glm::vec3 point = OnCone(c, distance, halfAngle * share, turn);
                        glm::ivec2 p;
                        // A squared distance of zero means the point is in the box. Points outside
                        // it, or not on the picture, ask nothing of the rectangle.
                        if (box.SquaredDistanceTo(point) > 0 || !Drawn(viewProjection, point, p)) continue;
                        EXPECT_TRUE(Inside(lit, p)) << distance << " " << turn << " " << share;
                        ++inside;
                    }
                    // Half as wide again, or well past its end.
                    for (glm::vec3 far : {OnCone(c, distance, std::min(halfAngle * 1.6f, 1.5f), turn),
                                          OnCone(c, c.range * 1.3f + distance, 0, turn)}) {
                        glm::ivec2 p;
                        // Counted and not asserted one by one, since a point well outside the cone
                        // in space can still project inside its rectangle.
                        if (Drawn(viewProjection, far, p) && !Inside(whole, p)) ++outside;
                    }
                }
            }
        }
        // Guards against an empty pass: if the helpers rejected all samples, the loops above would
        // check nothing and still succeed.
        EXPECT_GT(inside, 300);
        EXPECT_GT(outside, 10);
    }
}

TEST(ConeScreenRect, TheTorchLightsTheFloorOnlyLowInThePicture) {
    const Case& c = kCases[0];
    const ConeScreenRect cone(Spot(c), ViewProjection(c), kNear, kSize);
    const PixelBox whole = cone.Lit({glm::vec3(-1000), glm::vec3(1000)});
    const PixelBox floor = cone.Lit({{-50, -1, -50}, {50, 0, 50}});
    // Pixel rows count up from the bottom and the view is level, so the horizon is at row 360. The
    // cone's lower edge drops 27.5 degrees from a height of 1.7 m and meets the floor about 3.3 m
    // out, which keeps the lit floor in the lower half.
    EXPECT_GT(whole.y1, kSize.y * 4 / 5);
    EXPECT_LT(floor.y1, kSize.y / 2) << "it meets the floor metres ahead, below the horizon";
}

TEST(ConeScreenRect, AllTheBoxCoversWhenTheConeIsUnknownOrTooWideAndNothingBehindTheCamera) {
    Case c = kCases[0];
    const glm::mat4 viewProjection = ViewProjection(c);
    const Bounds wall{{-3, 0, -5}, {3, 3, -4.8f}};
    RenderLight point = Spot(c);
    point.type = LightType::Point;
    RenderLight still = Spot(c);
    still.direction = glm::vec3(0);
    RenderLight wide = Spot(c);
    wide.spotAngle = 170;
    // A light without a cone, one without a direction and one opened to 170 degrees: for all
    // three, Lit falls back to the full area the box covers, which is larger but leaves nothing
    // out.
    for (const RenderLight& light : {point, still, wide}) {
        ConeScreenRect cone(light, viewProjection, kNear, kSize);
        EXPECT_EQ(cone.Lit(wall), cone.Covered(wall));
    }
    RenderLight backwards = Spot(c);
    // The apex is a metre behind the eye and points further back, so no part of the cone is in
    // view. The answer must be empty even for a huge box, not the fallback above.
    backwards.position = {0, 1.8f, 1};
    backwards.direction = {0, 0, 1};
    ConeScreenRect behind(backwards, viewProjection, kNear, kSize);
    EXPECT_TRUE(behind.Lit({glm::vec3(-1000), glm::vec3(1000)}).Empty());
}

TEST(ConeScreenRect, CoveredHoldsEveryDrawnPointOfTheBox) {
    const Case& c = kCases[2];
    const glm::mat4 viewProjection = ViewProjection(c);
    const ConeScreenRect cone(Spot(c), viewProjection, kNear, kSize);
    // One box ahead, one the camera stands in, one behind it.
    Bounds ahead{{-1, 0, -8}, {2, 3, -5}}, around{{-7, 1, -1}, {-5, 3, 1}}, behind{{-12, 0, 4}, {-10, 1, 6}};
    for (const Bounds& box : {ahead, around}) {
        const PixelBox covered = cone.Covered(box);
        int drawn = 0;
        for (float x = 0; x <= 1; x += 0.05f)
            for (float y = 0; y <= 1; y += 0.05f)
                for (float z = 0; z <= 1; z += 0.05f) {
                    glm::ivec2 p;
                    // Fractions from 0 to 1 on each axis walk a grid from the box's min corner to
                    // its max.
                    if (!Drawn(viewProjection, glm::mix(box.min, box.max, glm::vec3(x, y, z)), p)) continue;
                    EXPECT_TRUE(Inside(covered, p));
                    ++drawn;
                }
        EXPECT_GT(drawn, 100);
    }
    // The eye is at this box's centre, so some corners lie behind it and cannot be projected; the
    // whole picture is the answer that leaves nothing out.
    EXPECT_EQ(cone.Covered(around), cone.Whole()) << "all around the camera";
    EXPECT_TRUE(cone.Covered(behind).Empty());
}
