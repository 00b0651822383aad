#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/app/sdl/Window.h"
#include "engine/core/Log.h"
#include "engine/render/OffscreenPictures.h"
#include "engine/render/Projection.h"
#include "engine/render/gl/Renderer.h"

using namespace engine;
using namespace offscreen;

namespace {
glm::mat4 LookAt(glm::vec3 eye, glm::vec3 target) {
    return glm::lookAt(eye, target, glm::vec3(0, 1, 0));
}

// The matrix is translation times scale, so the scale acts first and `position` stays in world
// units. Anything a caller multiplies on afterwards, such as the room box's rotation, acts before
// both, about the shape's own centre.
MeshDraw Mesh(MeshShape shape, glm::vec3 position, glm::vec3 colour, glm::vec3 scale = glm::vec3(1)) {
    MeshDraw draw;
    draw.shape = shape;
    draw.model = glm::scale(glm::translate(glm::mat4(1), position), scale);
    draw.material.baseColour = glm::vec4(colour, 1);
    return draw;
}

// A spot at `position` shining along `direction`, with the shadow map unless told otherwise.
RenderLight Spot(glm::vec3 position, glm::vec3 direction, float angle, float range, float intensity,
                 bool castsShadows = true) {
    // The direction is stored as given, not normalised. Callers may pass the aimed-at point minus
    // the spot's position, whatever its length.
    RenderLight spot;
    spot.type = LightType::Spot;
    spot.position = position;
    spot.direction = direction;
    spot.spotAngle = angle;
    spot.range = range;
    spot.intensity = intensity;
    spot.castsShadows = castsShadows;
    return spot;
}

// The colour's own alpha and the element's alpha are kept apart here and are multiplied only when
// drawn, so either one can fade the rectangle.
UIElement Rectangle(PixelRect rect, glm::vec4 colour, float alpha = 1) {
    UIElement e;
    e.rect = rect;
    e.colour = colour;
    e.alpha = alpha;
    return e;
}

// Shared by RoomScene, which places the text here, and by the test that looks for changed pixels
// inside these bounds. It covers x 40 to 440 and y 200 to 240, within the HUD panel's 30 to 450
// and 190 to 250.
const PixelRect kTextRect{40, 200, 400, 40};

// A dark room: a brick box on a plank floor, a warm bulb, a torch held by the camera, fog, and a
// HUD panel with a line of text.
RenderFrame RoomScene(bool withText) {
    // Tests reach into this frame by index, so the order matters: mesh 0 is the floor, 1 the box,
    // 2 the bulb, 3 the cylinder; light 0 is the bulb's, light 1 the torch. The flag adds or
    // leaves out the text element and changes nothing else, so two rooms can be compared for the
    // text alone.
    RenderFrame frame;
    frame.clearColour = {0.02f, 0.02f, 0.03f, 1};
    frame.camera.view = LookAt({0, 2.2f, 5.5f}, {0, 0.6f, 0});
    frame.camera.fieldOfView = 55;
    frame.ambientColour = {0.05f, 0.05f, 0.07f};
    // Fog has the same red, green and blue as the clear colour, so surfaces fade into the
    // background between distances 4 and 22 instead of standing out as silhouettes.
    frame.fog = {FogMode::Linear, {0.02f, 0.02f, 0.03f}, 4, 22, 0};
    frame.shadows = ShadowQuality::Low;

    MeshDraw floor = Mesh(MeshShape::Plane, {0, 0, 0}, {0.55f, 0.42f, 0.3f}, glm::vec3(2));
    floor.material.texture = {TextureKind::Planks, {6, 6}};
    frame.meshes.push_back(floor);
    MeshDraw box = Mesh(MeshShape::Box, {-0.4f, 0.5f, 0}, {0.6f, 0.3f, 0.25f});
    // Multiplied on the right of the model, so the box turns by 0.5 radians, about 29 degrees,
    // around its own upright axis and stays where it was put.
    box.model = glm::rotate(box.model, 0.5f, glm::vec3(0, 1, 0));
    box.material.texture = {TextureKind::Bricks, {1, 1}};
    frame.meshes.push_back(box);
    MeshDraw bulb = Mesh(MeshShape::Sphere, {1.4f, 1.6f, 0.6f}, {1, 0.8f, 0.5f}, glm::vec3(0.2f));
    // The bulb's light stands at this sphere's centre, behind every outward face, and so cannot
    // light them. The sphere's brightness has to come from emission.
    bulb.material.emission = true;
    bulb.material.emissionColour = {1, 0.75f, 0.4f};
    bulb.castsShadows = false;
    frame.meshes.push_back(bulb);
    frame.meshes.push_back(
        Mesh(MeshShape::Cylinder, {1.6f, 0.5f, -1.2f}, {0.3f, 0.35f, 0.4f}, glm::vec3(0.5f)));

    RenderLight bulbLight;
    bulbLight.position = {1.4f, 1.6f, 0.6f};
    bulbLight.colour = {1, 0.75f, 0.45f};
    bulbLight.intensity = 1.6f;
    bulbLight.range = 6;
    frame.lights.push_back(bulbLight);
    const glm::vec3 torchAt{0.3f, 2.0f, 5.3f};
    // Aimed from the torch at the box's centre: (-0.4, 0.5, 0) minus (0.3, 2, 5.3) gives (-0.7,
    // -1.5, -5.3).
    RenderLight torch = Spot(torchAt, glm::vec3(-0.4f, 0.5f, 0) - torchAt, 40, 14, 1.4f);
    torch.colour = {0.85f, 0.9f, 1};
    frame.lights.push_back(torch);

    RenderUILayer hud;
    hud.elements.push_back(Rectangle({30, 190, 420, 60}, {0, 0, 0, 0.55f}));
    if (withText) {
        UIElement text;
        text.kind = UIElementKind::Text;
        text.rect = kTextRect;
        text.text = "¿Dónde está el tocadiscos? Año: 1987";
        text.fontSize = 22;
        text.colour = {0.95f, 0.92f, 0.85f, 1};
        text.horizontal = HorizontalAlign::Center;
        text.vertical = VerticalAlign::Middle;
        hud.elements.push_back(text);
    }
    frame.ui.push_back(hud);
    return frame;
}

// Plain frames, drawn straight by the renderer.
class RendererTest : public OffscreenTest {
  protected:
    // The picture drawn, also kept as a PNG when named, for a person to look at.
    Image Draw(const RenderFrame& frame, const char* keepAs = nullptr) {
        // Successive calls in a test go to the fixture's one renderer, so whatever it has kept
        // from an earlier frame also takes part in the later ones.
        return DrawBy(*renderer, frame, keepAs);
    }
    // The same by a renderer of the test's own, which has built nothing before.
    Image DrawBy(Renderer& by, const RenderFrame& frame, const char* keepAs = nullptr) {
        by.Draw(frame, window->DrawableSize());
        // Captured before the swap, because the back buffer's contents are undefined once it has
        // been presented. The checks are EXPECT and not ASSERT: a fatal assertion returns without
        // a value, which a function returning an Image cannot do.
        Image image;
        EXPECT_TRUE(by.CaptureFrame(image));
        if (keepAs) {
            EXPECT_TRUE(WritePng(image, (ScreenshotFolder() / keepAs).string()));
        }
        window->Swap();
        return image;
    }
};
}  // namespace

TEST_F(RendererTest, RoomIsDrawnAndWrittenAsAPng) {
    RenderFrame frame = RoomScene(true);
    // Drawn by hand instead of through Draw so that Screenshot and CaptureFrame both read the same
    // frame before the one swap.
    renderer->Draw(frame, window->DrawableSize());
    auto path = ScreenshotFolder() / "room.png";
    ASSERT_TRUE(renderer->Screenshot(path.string()));
    Image image;
    ASSERT_TRUE(renderer->CaptureFrame(image));
    window->Swap();

    ASSERT_EQ(image.width, kWidth);
    ASSERT_EQ(image.height, kHeight);
    std::ifstream png(path, std::ios::binary);
    // Zeroed first, so a file that cannot be opened or is too short leaves no "PNG" here and the
    // comparison fails. It starts at byte 1 because the first byte of a PNG signature is not a
    // letter.
    char signature[8] = {};
    png.read(signature, 8);
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
    EXPECT_GT(std::filesystem::file_size(path), 2000u);

    // Not blank: many shades, and the lit box stands out from the dark behind it.
    std::vector<bool> seen(256);
    // Every second pixel each way is enough. Brightness is used as an index here, so it must stay
    // within 0 to 255.
    for (int y = 0; y < kHeight; y += 2)
        for (int x = 0; x < kWidth; x += 2) seen[int(Luma(image, x, y))] = true;
    EXPECT_GT(std::count(seen.begin(), seen.end(), true), 60);
    RenderCamera& camera = frame.camera;
    glm::vec2 screen{kWidth, kHeight};
    // The box is one unit wide and turned by 0.5 radians, so its face is 0.5 / cos 0.5, about
    // 0.57, in front of its centre. A point 0.5 in front lies just behind that face and still
    // projects onto the box.
    EXPECT_GT(Luma(image, WorldToScreen(camera, screen, {-0.4f, 0.6f, 0.5f})), 40) << "the box's lit face";
    EXPECT_LT(Luma(image, 5, 5), 12) << "the dark far away";
}

TEST_F(RendererTest, TextIsDrawnInsideItsRectangleOnly) {
    // The panel behind the text is in both pictures, so only the letters can make them differ.
    Image with = Draw(RoomScene(true)), without = Draw(RoomScene(false));
    int inside = 0, outside = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // A difference of 30 or less is not counted, so neither total includes very faint
            // letter edges. The rectangle's right and bottom bounds are exclusive, and the bool
            // adds 0 or 1 to whichever total applies.
            bool differs = std::abs(Luma(with, x, y) - Luma(without, x, y)) > 30;
            bool in = x >= kTextRect.x && x < kTextRect.x + kTextRect.width && y >= kTextRect.y &&
                      y < kTextRect.y + kTextRect.height;
            (in ? inside : outside) += differs;
        }
    }
    EXPECT_GT(inside, 400) << "the letters' pixels";
    EXPECT_EQ(outside, 0);
}

TEST_F(RendererTest, SurfaceIsBrighterNearAPointLight) {
    RenderFrame frame;
    frame.camera.view = LookAt({0, 4, 5}, {0, 0, 0});
    // With no ambient light, any brightness measured below comes from the one lamp.
    frame.ambientColour = glm::vec3(0);
    frame.meshes.push_back(Mesh(MeshShape::Plane, {0, 0, 0}, {0.7f, 0.7f, 0.7f}));
    RenderLight light;
    light.position = {2, 0.7f, 0};
    light.range = 3;
    frame.lights.push_back(light);
    Image image = Draw(frame);
    glm::vec2 screen{kWidth, kHeight};
    // Distances from the lamp at (2, 0.7, 0) with a range of 3: 0.7 straight below it, about 1.66
    // at x 0.5, and about 4.06 at x -2, which is out of reach.
    float below = Luma(image, WorldToScreen(frame.camera, screen, {2, 0, 0}));
    float aside = Luma(image, WorldToScreen(frame.camera, screen, {0.5f, 0, 0}));
    float beyond = Luma(image, WorldToScreen(frame.camera, screen, {-2, 0, 0}));
    EXPECT_GT(below, 150);
    EXPECT_GT(below, aside + 30);
    EXPECT_GT(aside, beyond + 30);
    EXPECT_LT(beyond, 3) << "past its range a light gives nothing";
}

TEST_F(RendererTest, ARoundShapeIsShadedSmoothlyAcrossItsTriangles) {
    // A ball lit from the side by a light far away, with no highlight: along a row through its middle
    // the light falls off pixel by pixel, with no step where one triangle meets the next.
    RenderFrame frame;
    frame.camera.view = LookAt({0, 0, 3}, {0, 0, 0});
    frame.ambientColour = glm::vec3(0);
    MeshDraw ball = Mesh(MeshShape::Sphere, {0, 0, 0}, {0.9f, 0.9f, 0.9f}, glm::vec3(2));
    ball.material.specular = 0;
    frame.meshes.push_back(ball);
    RenderLight sun;
    sun.type = LightType::Directional;
    sun.direction = glm::normalize(glm::vec3(-1, 0, -0.3f));
    frame.lights.push_back(sun);
    Image image = Draw(frame);
    const glm::vec2 screen{kWidth, kHeight};
    const int y = int(WorldToScreen(frame.camera, screen, {0, 0, 1}).y);
    const int left = int(WorldToScreen(frame.camera, screen, {-0.1f, 0, 0.99f}).x);
    const int right = int(WorldToScreen(frame.camera, screen, {0.6f, 0, 0.8f}).x);
    int steepest = 0;
    for (int x = left; x < right; ++x)
        steepest = std::max(steepest, std::abs(int(image.Pixel(x + 1, y)[0]) - int(image.Pixel(x, y)[0])));
    EXPECT_GT(int(image.Pixel(right, y)[0]), int(image.Pixel(left, y)[0]) + 60) << "lit from the right";
    EXPECT_LE(steepest, 4);
}

TEST_F(RendererTest, RoundShapesDrawnWithLightsThatGiveNothingShowTheSame) {
    std::unique_ptr<Renderer> fresh = Renderer::Create(*window);
    ASSERT_TRUE(fresh);
    RenderFrame frame = RoomScene(false);  // a ball and a post among others, a bulb and a torch
    Image many = DrawBy(*fresh, frame);    // no forms listed: round shapes take every light there may be
    frame.prepareForms = true;
    DrawBy(*fresh, frame);
    frame.prepareForms = false;
    Image few = DrawBy(*fresh, frame);  // as many as reach one of them
    ASSERT_EQ(many.pixels.size(), few.pixels.size());
    EXPECT_TRUE(many.pixels == few.pixels);

    // The torch turned up to the dark: with its map, the round shapes it does not reach are drawn by the
    // shadow's form behind a light that gives nothing, and show what they show with no map at all.
    frame.lights[1].direction = {0, 1, 0};
    Image mapped = DrawBy(*fresh, frame);
    frame.shadows = ShadowQuality::Off;
    Image unmapped = DrawBy(*fresh, frame);
    EXPECT_TRUE(mapped.pixels == unmapped.pixels);
}

TEST_F(RendererTest, OverlayRectanglesBlendByTheirAlpha) {
    RenderFrame frame;
    // Without a camera no world is drawn, and the rectangles blend straight over the blue clear
    // colour.
    frame.camera.enabled = false;
    frame.clearColour = {0, 0, 1, 1};
    // The weight is colour alpha times group alpha. For 0.5 and 0.5 it is 0.25, so red is 255 *
    // 0.25, about 64, and the blue that remains is 255 * 0.75, about 191. Interface colours are
    // blended as display values, with no brightness curve: half of 255 comes out as 128.
    struct Case {
        glm::vec4 colour;
        float alpha;
        glm::vec3 want;
    } cases[] = {
        {{1, 0, 0, 0.5f}, 1, {128, 0, 128}},  // colour alpha
        {{1, 0, 0, 1}, 0.5f, {128, 0, 128}},  // the group's alpha
        {{1, 0, 0, 0.5f}, 0.5f, {64, 0, 191}}, {{1, 0, 0, 1}, 0, {0, 0, 255}}, {{1, 0, 0, 1}, 1, {255, 0, 0}},
    };
    RenderUILayer layer;
    for (int i = 0; i < int(std::size(cases)); ++i)
        layer.elements.push_back(
            Rectangle({float(i) * 60 + 10, 10, 50, 50}, cases[i].colour, cases[i].alpha));
    frame.ui.push_back(layer);
    Image image = Draw(frame);
    for (int i = 0; i < int(std::size(cases)); ++i) {
        // Rectangle i starts at 60 * i + 10 and is 50 wide, so this is its centre, clear of any
        // edge.
        const std::uint8_t* p = image.Pixel(i * 60 + 35, 35);
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(p[channel], cases[i].want[channel], 2) << "case " << i;
    }
    const std::uint8_t* untouched = image.Pixel(5, 100);
    EXPECT_EQ(untouched[2], 255);
}

TEST_F(RendererTest, HigherSortingOrderDrawsOnTopWhateverTheListOrder) {
    RenderFrame frame;
    frame.camera.enabled = false;
    RenderUILayer top, bottom;
    top.sortingOrder = 5;
    top.elements.push_back(Rectangle({0, 0, 100, 100}, {0, 1, 0, 1}));
    bottom.sortingOrder = 1;
    bottom.elements.push_back(Rectangle({50, 50, 100, 100}, {1, 0, 0, 1}));
    bottom.elements.push_back(Rectangle({60, 60, 10, 10}, {1, 1, 1, 1}));  // later in a layer: over earlier
    // Listed with the higher layer first: drawing in list order would put the red over the green
    // at (75, 75), where the two overlap. At (120, 120) there is only the lower layer.
    frame.ui = {top, bottom};
    Image image = Draw(frame);
    EXPECT_EQ(image.Pixel(75, 75)[1], 255);
    EXPECT_EQ(image.Pixel(75, 75)[0], 0) << "the higher layer covers the lower one";
    EXPECT_EQ(image.Pixel(120, 120)[0], 255);
    EXPECT_EQ(image.Pixel(65, 65)[1], 255) << "inside the green";
}

TEST_F(RendererTest, EmissionCountsOnlyWhenSwitchedOn) {
    RenderFrame frame;
    frame.camera.view = LookAt({0, 0, 3}, {0, 0, 0});
    frame.ambientColour = glm::vec3(0);
    MeshDraw sphere = Mesh(MeshShape::Sphere, {0, 0, 0}, {0.2f, 0.2f, 0.2f});
    sphere.material.emissionColour = {0, 1, 0};
    frame.meshes.push_back(sphere);
    // An emission colour is already set, but its switch is not, and there is neither ambient light
    // nor a lamp, so the sphere must come out black.
    Image off = Draw(frame);
    frame.meshes[0].material.emission = true;
    Image on = Draw(frame);
    // With the sphere gone the background shows at the centre, so the zero expected there also
    // relies on the default clear colour having no green.
    frame.meshes[0].enabled = false;
    Image hidden = Draw(frame);
    int cx = kWidth / 2, cy = kHeight / 2;
    EXPECT_LT(off.Pixel(cx, cy)[1], 5);
    EXPECT_GT(on.Pixel(cx, cy)[1], 250);
    EXPECT_LT(on.Pixel(cx, cy)[0], 5);
    EXPECT_EQ(hidden.Pixel(cx, cy)[1], 0) << "a switched-off draw is not drawn";
}

TEST_F(RendererTest, ShapesAndTexturesFromBadDataAreSkippedOrPlain) {
    RenderFrame frame;
    frame.camera.view = LookAt({0, 0, 3}, {0, 0, 0});
    frame.ambientColour = glm::vec3(1);
    MeshDraw unknown = Mesh(MeshShape(42), {0, 0, 1}, {1, 0, 0}, glm::vec3(3));
    MeshDraw plain = Mesh(MeshShape::Box, {0, 0, 0}, {0, 0, 1});
    plain.material.texture.kind = TextureKind(17);
    frame.meshes = {unknown, plain};
    RenderUILayer layer;
    layer.elements.push_back(Rectangle({0, 0, 20, 20}, {0, 1, 0, 1}));
    // A texture kind that is not known must fall back to the plain colour for interface elements
    // as well as for meshes, and not make the element vanish.
    layer.elements[0].texture.kind = TextureKind(-3);
    frame.ui.push_back(layer);
    Image image = Draw(frame);
    const std::uint8_t* centre = image.Pixel(kWidth / 2, kHeight / 2);
    EXPECT_EQ(centre[0], 0) << "the unknown shape is not drawn";
    EXPECT_GT(centre[2], 250) << "the box shows its plain colour";
    EXPECT_EQ(image.Pixel(10, 10)[1], 255);
}

// The highlight is the cosine between the surface's normal and the half-way vector to the 32nd, worked
// out here as plainly as it is defined; a black shiny floor shows nothing else.
TEST_F(RendererTest, AHighlightFallsOffAsTheHalfWayCosineToThe32nd) {
    RenderFrame frame;
    // Eye and lamp mirror each other across the origin, so there the half-way vector points
    // straight up and the highlight is at its peak.
    const glm::vec3 eye{0, 2, 4}, lamp{0, 2, -4};
    frame.camera.view = LookAt(eye, {0, 0, 0});
    frame.ambientColour = glm::vec3(0);
    MeshDraw floor = Mesh(MeshShape::Plane, {0, 0, 0}, {0, 0, 0});
    floor.material.specular = 1;
    frame.meshes.push_back(floor);
    RenderLight bulb;
    bulb.position = lamp;
    bulb.range = 100;
    frame.lights = {bulb};
    Image image = Draw(frame, "highlight.png");
    glm::vec2 screen{kWidth, kHeight};
    for (glm::vec3 point : {glm::vec3(0), glm::vec3(0.15f, 0, 0), glm::vec3(0.3f, 0, 0.1f),
                            glm::vec3(0, 0, 0.5f), glm::vec3(-0.45f, 0, -0.2f)}) {
        // Gives each point its own number in a failure message: 0, 15, 30.1, 0.5 and -45.2.
        SCOPED_TRACE(point.x * 100 + point.z);
        glm::vec3 toLight = glm::normalize(lamp - point), toCamera = glm::normalize(eye - point);
        float squared = glm::dot(lamp - point, lamp - point);
        float fade = 1 - squared / (bulb.range * bulb.range);
        // The floor's normal is straight up, so the y of the half-way vector is the cosine itself.
        // At (-0.45, 0, -0.2) it is about 0.975, and its 32nd power about 0.45; the fade is nearly
        // 1 because the range of 100 dwarfs the distance.
        float shine = std::pow(glm::normalize(toLight + toCamera).y, 32.0f) * fade * fade;
        // The picture stores the square root of the light, so that 0.45 becomes about 0.67 and the
        // pixel about 171. Light above 1 is clipped first.
        float expected = 255 * std::sqrt(std::min(shine, 1.0f));
        glm::vec3 pixel = WorldToScreen(frame.camera, screen, point);
        EXPECT_NEAR(image.Pixel(int(pixel.x), int(pixel.y))[1], expected, 4);
    }
}

// Lights without a cone are spared its cost: a spot must still light its own disc and nothing outside
// it, wherever it comes in the frame's list and whatever shares the surface with it.
TEST_F(RendererTest, EachSpotLightsItsConeAloneAmongOtherLights) {
    RenderFrame frame;
    // The small z offset keeps the view from running exactly along the up axis, where lookAt has
    // no sideways direction to derive.
    frame.camera.view = LookAt({0, 9, 0.01f}, {0, 0, 0});
    frame.ambientColour = glm::vec3(0.02f);
    frame.meshes.push_back(Mesh(MeshShape::Plane, {0, 0, 0}, {0.8f, 0.8f, 0.8f}, glm::vec3(2)));
    RenderLight bulb;  // brighter than the spots, so chosen before them
    bulb.position = {0, 3, 3};
    bulb.intensity = 1.2f;
    bulb.range = 12;
    RenderLight sun;
    sun.type = LightType::Directional;
    sun.direction = {0.2f, -1, 0.1f};
    sun.intensity = 0.2f;
    sun.castsShadows = true;
    // Each spot hangs 4 above its target and points straight down. The targets are 2.5 to either
    // side of `between`, which has to stay outside both discs.
    auto spotAt = [](glm::vec3 target) {
        return Spot(target + glm::vec3(0, 4, 0), {0, -1, 0}, 20, 8, 1, false);
    };
    const glm::vec3 left{-2.5f, 0, -1}, right{2.5f, 0, -1}, between{0, 0, -1};
    const RenderLight spotLeft = spotAt(left), spotRight = spotAt(right);
    struct Case {
        const char* name;
        std::vector<RenderLight> others;
        ShadowQuality shadows;
    } cases[] = {
        {"with a brighter bulb", {bulb}, ShadowQuality::Off},
        {"with a shadowing sun first", {sun}, ShadowQuality::Low},
        {"with both", {bulb, sun}, ShadowQuality::Low},
    };
    glm::vec2 screen{kWidth, kHeight};
    for (const Case& c : cases) {
        frame.shadows = c.shadows;
        frame.lights = c.others;
        // Each case is measured against its own picture without spots, so the bulb's and the sun's
        // share cancels and only what the spots add is left.
        Image without = Draw(frame);
        for (int spots : {1, 2}) {
            SCOPED_TRACE(std::string(c.name) + ", spots " + std::to_string(spots));
            frame.lights = c.others;
            // One spot goes before the other lights and the second after them, so a renderer that
            // relied on a spot's place in the list would fail here.
            frame.lights.insert(frame.lights.begin(), spotLeft);
            if (spots == 2) frame.lights.push_back(spotRight);
            Image with = Draw(frame);
            EXPECT_GT(Luma(with, WorldToScreen(frame.camera, screen, left)),
                      Luma(without, WorldToScreen(frame.camera, screen, left)) + 20);
            EXPECT_NEAR(Luma(with, WorldToScreen(frame.camera, screen, between)),
                        Luma(without, WorldToScreen(frame.camera, screen, between)), 1);
            // With one spot the right-hand target must gain nothing. This catches a cone test
            // being skipped or a spot's light being applied without its cone.
            float rightGain = Luma(with, WorldToScreen(frame.camera, screen, right)) -
                              Luma(without, WorldToScreen(frame.camera, screen, right));
            if (spots == 2)
                EXPECT_GT(rightGain, 10);
            else
                EXPECT_NEAR(rightGain, 0, 1);
        }
    }
}

TEST_F(RendererTest, ShadowsDarkenGroundTheLightCannotReachAndNothingElse) {
    RenderFrame frame;
    frame.camera.view = LookAt({0, 6, 4}, {0.5f, 0, 0});
    frame.ambientColour = glm::vec3(0.05f);
    frame.meshes.push_back(Mesh(MeshShape::Plane, {0, 0, 0}, {0.8f, 0.8f, 0.8f}));
    frame.meshes.push_back(Mesh(MeshShape::Box, {0, 0.5f, 0}, {0.8f, 0.8f, 0.8f}));
    RenderLight sun;
    sun.type = LightType::Directional;
    sun.direction = {0.6f, -1, 0};
    // From above and to the left, aimed past the box's right side.
    const glm::vec3 lampAt{-3, 5, 0};
    RenderLight lamp = Spot(lampAt, glm::vec3(0.5f, 0, 0) - lampAt, 70, 15, 1.5f, false);
    // Where the shadows end follows from the box's top right edge, at x 0.5 and height 1. The sun
    // moves 0.6 sideways per unit down, so its shadow reaches x 1.1 and covers 0.8. The lamp's ray
    // over that edge goes 3.5 across for 4 down, so it lands at about x 1.38, beyond 1.0. The open
    // point is on the lit side of the box.
    struct Case {
        const char* name;
        RenderLight light;
        glm::vec3 behindTheBox, inTheOpen;
    } cases[] = {
        {"directional", sun, {0.8f, 0, 0}, {-1.5f, 0, 0.5f}},
        {"spot", lamp, {1.0f, 0, 0}, {-1.5f, 0, 0.5f}},
    };
    glm::vec2 screen{kWidth, kHeight};
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.light.castsShadows = true;
        frame.lights = {c.light};
        glm::vec3 shaded = WorldToScreen(frame.camera, screen, c.behindTheBox);
        glm::vec3 open = WorldToScreen(frame.camera, screen, c.inTheOpen);
        // Drawn with shadows off as the yardstick for both qualities. The point behind the box
        // must be well lit here, or its later darkness would prove nothing.
        frame.shadows = ShadowQuality::Off;
        Image none = Draw(frame, (std::string("shadows-off-") + c.name + ".png").c_str());
        ASSERT_GT(Luma(none, shaded), 60) << "lit while shadows are off";
        for (ShadowQuality quality : {ShadowQuality::Low, ShadowQuality::High}) {
            SCOPED_TRACE(int(quality));
            frame.shadows = quality;
            std::string name =
                std::string("shadows-") + (quality == ShadowQuality::Low ? "low-" : "high-") + c.name;
            Image image = Draw(frame, (name + ".png").c_str());
            EXPECT_LT(Luma(image, shaded), Luma(none, shaded) * 0.4f);
            EXPECT_NEAR(Luma(image, open), Luma(none, open), 3) << "open ground does not shadow itself";
        }
        // The frame holds its own copy of the light, so the flag is cleared there and not in the
        // case. The quality is still High from the loop, which leaves the light's flag as the only
        // reason for the shadow to go.
        frame.lights[0].castsShadows = false;
        EXPECT_NEAR(Luma(Draw(frame), shaded), Luma(none, shaded), 3) << "only lights that cast shadows do";
    }
}

TEST_F(RendererTest, FogHidesDistantSurfacesInItsColour) {
    RenderFrame frame;
    frame.camera.view = LookAt({0, 0, 0}, {0, 0, -1});
    // The far box reaches from 75 to 85 units away, so the far plane must lie beyond that or the
    // box would be clipped and leave no fog to measure.
    frame.camera.farPlane = 200;
    frame.ambientColour = glm::vec3(1);
    frame.clearColour = {0, 0, 0, 1};
    frame.fog = {FogMode::Exponential, {0.5f, 0.1f, 0.1f}, 0, 0, 0.15f};
    frame.meshes.push_back(Mesh(MeshShape::Box, {-1, 0, -3}, {1, 1, 1}));
    frame.meshes.push_back(Mesh(MeshShape::Box, {6, 0, -80}, {1, 1, 1}, glm::vec3(10)));
    Image image = Draw(frame, "fog.png");
    glm::vec2 screen{kWidth, kHeight};
    // Camera and boxes are all centred at height 0, so the middle row of the picture crosses both
    // boxes and only the column has to be projected.
    const std::uint8_t* near =
        image.Pixel(int(WorldToScreen(frame.camera, screen, {-1, 0, -2.5f}).x), kHeight / 2);
    const std::uint8_t* far =
        image.Pixel(int(WorldToScreen(frame.camera, screen, {6, 0, -75}).x), kHeight / 2);
    EXPECT_GT(near[1], 150) << "near: mostly the white box";
    // At distance 75 a density of 0.15 leaves exp(-11.25), about 0.00001, of the white box. What
    // remains is the fog colour: 0.5 * 255 is about 128 and 0.1 * 255 about 26.
    EXPECT_NEAR(far[0], 128, 3);
    EXPECT_NEAR(far[1], 26, 3);
}

TEST_F(RendererTest, AdditiveParticlesLightUpWhereTheyAre) {
    RenderFrame frame;
    frame.camera.view = LookAt({0, 0, 4}, {0, 0, 0});
    // The batch's blending is left at its default, which is therefore expected to be additive.
    ParticleBatch sparks;
    sparks.particles.push_back({{0, 0, 0}, 1, {1, 0.5f, 0, 1}});
    sparks.particles.push_back({{0, 0, 0}, 1, {1, 0.5f, 0, 1}});
    frame.particles.push_back(sparks);
    Image image = Draw(frame);
    const std::uint8_t* centre = image.Pixel(kWidth / 2, kHeight / 2);
    EXPECT_GT(centre[0], 250) << "two sparks on one spot add up";
    // Green is what shows the adding: one spark gives 0.5, two give 1. Red is already full with a
    // single spark and merely must not wrap round.
    EXPECT_NEAR(centre[1], 255, 2);
    EXPECT_LT(Luma(image, kWidth / 2 + 80, kHeight / 2), 1) << "outside the spot";
}

TEST(Renderer, WithoutAContextCreationFailsCleanly) {
    std::vector<std::string> errors;
    // The sink refers to a local vector, so it has to be removed before the test returns. For that
    // reason nothing before RemoveSink is a fatal assertion.
    int sink = Log::AddSink([&](LogLevel level, std::string_view text) {
        if (level == LogLevel::Error) errors.emplace_back(text);
    });
    struct NotCurrent : GraphicsContext {
        bool IsCurrent() const override { return false; }
    };
    EXPECT_EQ(Renderer::Create(NotCurrent{}), nullptr);
    Log::RemoveSink(sink);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("no GL context"), std::string::npos);
}

// A device that refuses ES gets desktop GL 3.3; the same shaders must draw the same picture there,
// where each lit form links its own vertex stage rather than sharing the ES context's one.
TEST(RendererOnDesktopGL, DrawsWhatTheEsContextDraws) {
    bool shared[2] = {false, false};
    auto render = [&shared](bool desktop) {
        WindowSettings settings;
        settings.width = kWidth;
        settings.height = kHeight;
        settings.forceDesktopGL = desktop;
        Image image;
        auto window = Window::CreateInvisible(settings);
        if (!window) return image;
        EXPECT_EQ(window->IsDesktopGL(), desktop);
        auto renderer = Renderer::Create(*window);
        if (!renderer) return image;
        shared[desktop] = renderer->SharesLitVertexStage();
        renderer->Draw(RoomScene(true), window->DrawableSize());
        renderer->CaptureFrame(image);
        return image;
    };
    Image es = render(false);
    if (es.pixels.empty())
        GTEST_SKIP() << "neither the offscreen video driver nor a display gave a GL context";
    Image desktop = render(true);
    ASSERT_EQ(desktop.pixels.size(), es.pixels.size())
        << "no desktop GL 3.3 context, or the renderer failed on it";
    EXPECT_FALSE(shared[true]);
    double difference = 0;
    for (std::size_t i = 0; i < es.pixels.size(); ++i)
        difference += std::abs(int(es.pixels[i]) - int(desktop.pixels[i]));
    EXPECT_LT(difference / es.pixels.size(), 1.0)
        << (shared[false] ? "the ES context shares the lit vertex stage" : "both link each form");
}

TEST_F(RendererTest, APieceIsLitPartByPartOnlyByTheLightsThatReachEachPart) {
    std::unique_ptr<Renderer> fresh = Renderer::Create(*window);
    ASSERT_TRUE(fresh);
    RenderFrame frame;
    frame.camera.view = LookAt({3, 6, 4}, {3, 0, 1.5f});
    frame.ambientColour = glm::vec3(0);
    MeshDraw floor = Mesh(MeshShape::Box, {3, -0.1f, 1.5f}, {1, 1, 1}, {6, 0.2f, 3});  // one cell's width
    floor.still = true;
    frame.meshes.push_back(floor);
    RenderLight lamp;
    lamp.position = {0.5f, 0.5f, 1.5f};
    lamp.range = 1.5f;
    lamp.intensity = 2;
    frame.lights.push_back(lamp);
    for (int i = 0; i < 3; ++i) DrawBy(*fresh, frame);
    Image image = DrawBy(*fresh, frame);
    EXPECT_EQ(fresh->LitFormsBuilt(), 2) << "the lamp's end with it, the far end with no light";
    glm::vec2 screen{kWidth, kHeight};
    glm::vec3 under = WorldToScreen(frame.camera, screen, {0.5f, 0, 1.5f});
    glm::vec3 beyond = WorldToScreen(frame.camera, screen, {5, 0, 1.5f});
    EXPECT_GT(image.Pixel(int(under.x), int(under.y))[0], 60);
    EXPECT_EQ(image.Pixel(int(beyond.x), int(beyond.y))[0], 0);
}

TEST_F(RendererTest, StillShapesJoinedIntoPiecesLookAsTheyDidOneByOne) {
    RenderFrame frame = RoomScene(true);
    Image apart = Draw(frame, "room-apart.png");
    for (MeshDraw& draw : frame.meshes) draw.still = true;
    Image joined = Draw(frame, "room-joined.png");
    Draw(frame);  // a second frame draws from what was joined and kept
    Image kept = Draw(frame);
    int differing = 0;
    // Counts colour bytes, not pixels. Joined against apart is allowed small differences, but two
    // frames drawn from the same joined pieces must match byte for byte.
    for (std::size_t i = 0; i < apart.pixels.size(); ++i) {
        differing += std::abs(int(apart.pixels[i]) - int(joined.pixels[i])) > 3;
        EXPECT_EQ(joined.pixels[i], kept.pixels[i]);
    }
    EXPECT_LT(differing, 20) << "at most the odd pixel along an edge";

    // Mesh 1 is the box. It keeps its still flag although its matrix changes, so the pieces joined
    // earlier are out of date and must not be reused. The step is along the box's own turned axis,
    // about 0.72 to the left and 1.32 back in the world.
    frame.meshes[1].model = glm::translate(frame.meshes[1].model, {0, 0, -1.5f});  // the box moved
    Image moved = Draw(frame);
    // With the flag off the box is drawn on its own, giving a reference for where the joined
    // version should show it.
    frame.meshes[1].still = false;
    Image movedApart = Draw(frame);
    differing = 0;
    for (std::size_t i = 0; i < moved.pixels.size(); ++i)
        differing += std::abs(int(moved.pixels[i]) - int(movedApart.pixels[i])) > 3;
    EXPECT_LT(differing, 20) << "joined again where it now stands";
}

TEST_F(RendererTest, RenderScaleDrawsTheWorldSmallerButTheInterfaceAtFullResolution) {
    RenderFrame frame;
    frame.camera.view = LookAt({0, 0, 4}, {0, 0, 0});
    frame.ambientColour = glm::vec3(1);
    frame.meshes.push_back(Mesh(MeshShape::Box, {0, 0, 0}, {1, 1, 1}, glm::vec3(1.37f)));
    RenderUILayer layer;
    // Its edges are at odd pixels, x 101 to 158 and y 31 to 74. Drawn at half size, they could not
    // fall on whole pixels and would blur or shift.
    layer.elements.push_back(Rectangle({101, 31, 57, 43}, {0, 0.8f, 0, 1}));
    frame.ui.push_back(layer);
    Image full = Draw(frame, "scale-full.png");
    frame.renderScale = 0.5f;
    Image half = Draw(frame, "scale-half.png");

    EXPECT_GT(Luma(half, kWidth / 2, kHeight / 2), 200) << "the world is still drawn";
    EXPECT_LT(Luma(half, 5, kHeight - 5), 10);
    int worldDiffers = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            bool inInterface = x >= 101 && x < 158 && y >= 31 && y < 74;
            bool differs = std::abs(Luma(full, x, y) - Luma(half, x, y)) > 8;
            if (inInterface)
                EXPECT_FALSE(differs) << x << ", " << y;
            else
                worldDiffers += differs;
        }
    }
    // Guards against the scale being ignored: if both pictures were the same, the interface checks
    // above would pass without proving anything.
    EXPECT_GT(worldDiffers, 20) << "the box's edges are coarser";
    // 0.8 * 255 is 204 in the rectangle's first column, and the pixel just left of it must have
    // none of that green.
    EXPECT_NEAR(half.Pixel(101, 40)[1], 204, 2) << "the interface's edge stays sharp";
    EXPECT_LT(half.Pixel(100, 40)[1], 20);
}

TEST_F(RendererTest, AFrameThatPreparesTheFormsLeavesNoneToBuildWhereverTheCameraTurnsAndShowsTheSame) {
    std::unique_ptr<Renderer> fresh = Renderer::Create(*window);
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->LitFormsBuilt(), 0);
    auto draw = [&](const RenderFrame& frame) { return DrawBy(*fresh, frame); };
    RenderFrame frame = RoomScene(false);  // a bulb and a torch that casts shadows, one tap at this quality
    frame.camera.view = LookAt({0, 2.2f, 5.5f}, {0, 40, 5.5f});  // at the ceiling: nothing in view
    frame.prepareForms = true;
    draw(frame);
    const int prepared = fresh->LitFormsBuilt();
    EXPECT_EQ(prepared, 2 + 2 + 1) << "for the floor and the box: no light or the bulb, the torch with its "
                                      "shadow alone or with the bulb; for the round bulb and post, one";

    frame.prepareForms = false;
    for (glm::vec3 eye : {glm::vec3(4, 1, 0), glm::vec3(-4, 3, -2), glm::vec3(0, 8, 0.1f)}) {
        frame.camera.view = LookAt(eye, {0, 0.5f, 0});
        frame.lights[1].position = eye;
        draw(frame);
    }
    EXPECT_EQ(fresh->LitFormsBuilt(), prepared);

    // What preparing draws is wiped before the picture, whichever target the world is drawn to, also
    // when the automatic scale prepares the other one too; the text's glyphs, let go, come back.
    for (float scale : {1.0f, 0.5f}) {
        frame = RoomScene(true);
        frame.renderScale = scale;
        Image plain = draw(frame);
        for (bool varies : {false, true}) {
            SCOPED_TRACE(std::to_string(scale) + (varies ? " automatic" : ""));
            frame.prepareForms = true;
            frame.renderScaleVaries = varies;
            Image prepared = draw(frame);
            ASSERT_EQ(prepared.pixels.size(), plain.pixels.size());
            EXPECT_TRUE(prepared.pixels == plain.pixels);
        }
    }
    EXPECT_EQ(fresh->LitFormsBuilt(), prepared);
}

TEST_F(RendererTest, ATorchDrawnOnlyWhereItsConeReachesShowsWhatOneDrawOfEachSurfaceShows) {
    // The player's torch beside the eye, turned a little right and down, a dim lamp across the room: a
    // wall and a floor reaching out of the torch's disc, a box in it and a post beyond its edge.
    RenderFrame frame;
    frame.clearColour = {0.02f, 0.02f, 0.03f, 1};
    frame.camera.view = LookAt({0, 1.6f, 0}, {0, 1.6f, -1});
    frame.camera.fieldOfView = 65;
    frame.camera.nearPlane = 0.05f;
    frame.ambientColour = {0.03f, 0.03f, 0.04f};
    frame.shadows = ShadowQuality::Low;
    MeshDraw wall = Mesh(MeshShape::Box, {0, 1.5f, -4}, {0.7f, 0.6f, 0.5f}, {8, 4, 0.2f});
    wall.material.texture = {TextureKind::Bricks, {4, 2}};
    MeshDraw floor = Mesh(MeshShape::Plane, {0, 0, -2}, {0.5f, 0.4f, 0.3f}, glm::vec3(0.8f));
    MeshDraw box = Mesh(MeshShape::Box, {0.5f, 1.2f, -2.5f}, {0.8f, 0.8f, 0.9f}, glm::vec3(0.25f));
    MeshDraw post = Mesh(MeshShape::Cylinder, {-1.6f, 1, -2.5f}, {0.6f, 0.6f, 0.6f}, {0.2f, 1, 0.2f});
    for (MeshDraw draw : {wall, floor, box, post}) {
        draw.castsShadows = false;  // an empty map: the shadowed torch lights as the plain one does
        frame.meshes.push_back(draw);
    }
    frame.lights.push_back(Spot({0.15f, 1.5f, 0.1f}, {0.35f, -0.15f, -1}, 55, 16, 1.6f));
    RenderLight lamp;
    lamp.position = {-2, 3, -3};
    lamp.intensity = 0.5f;
    lamp.range = 6;
    frame.lights.push_back(lamp);

    Image split = Draw(frame, "torch-split.png");
    frame.lights[0].castsShadows = false;  // no map: each surface in one draw with both lights
    Image whole = Draw(frame, "torch-whole.png");
    ASSERT_EQ(split.pixels.size(), whole.pixels.size());
    int differing = 0;
    for (std::size_t i = 0; i < split.pixels.size(); ++i) differing += split.pixels[i] != whole.pixels[i];
    EXPECT_EQ(differing, 0);

    // The disc is there, and the wall's far left lies outside it.
    const glm::vec3 disc = WorldToScreen(frame.camera, {kWidth, kHeight}, {1.35f, 1.0f, -3.9f});
    const glm::vec3 left = WorldToScreen(frame.camera, {kWidth, kHeight}, {-3.8f, 2.5f, -3.9f});
    EXPECT_GT(Luma(split, disc), Luma(split, left) + 40);

    // With shadows off the torch is drawn only where its cone can light all the same: the wall and the
    // floor outside it take the form of the lamp alone, and the picture is the one drawn whole.
    frame.shadows = ShadowQuality::Off;
    std::unique_ptr<Renderer> wholeFresh = Renderer::Create(*window), splitFresh = Renderer::Create(*window);
    ASSERT_TRUE(wholeFresh && splitFresh);
    Image unsplit = DrawBy(*wholeFresh, frame);
    frame.lights[0].castsShadows = true;
    Image unmappedSplit = DrawBy(*splitFresh, frame);
    EXPECT_TRUE(unsplit.pixels == whole.pixels);
    EXPECT_TRUE(unmappedSplit.pixels == whole.pixels);
    EXPECT_EQ(splitFresh->LitFormsBuilt(), wholeFresh->LitFormsBuilt() + 1);
}

namespace {
// Six fixed lamps of short reach along a still floor, twelve metres apart: no more than one reaches
// any piece of it. Seen from above the third one, or looking away at the dark.
RenderFrame LampsApart(bool lookingAway) {
    RenderFrame frame;
    // The floor's far edge is at z 3. The first camera stands there and faces away from it, so no
    // floor is in view while the forms are prepared.
    frame.camera.view = lookingAway ? LookAt({26, 3, 3}, {26, 3, 40}) : LookAt({27, 4, 3}, {27, 0, 1.5f});
    frame.ambientColour = glm::vec3(0);
    frame.shadows = ShadowQuality::Off;
    MeshDraw floor = Mesh(MeshShape::Box, {36, -0.1f, 1.5f}, {1, 1, 1}, {72, 0.2f, 3});
    floor.still = true;
    frame.meshes.push_back(floor);
    for (int i = 0; i < 6; ++i) {
        RenderLight lamp;
        // Lamps stand at x 3, 15, 27, 39, 51 and 63. At height 1 with a range of 2 each lights a
        // circle of about 1.73 on the floor, far from its neighbours' circles.
        lamp.position = {3 + 12 * i, 1, 1.5f};
        lamp.range = 2;
        lamp.intensity = 2;
        lamp.fixed = true;
        // Red, green and blue in turn, so lamp 2 is blue, and lamps 3 and 4, which a test moves
        // beside it, are red and green: together they make white.
        lamp.colour = {i % 3 == 0, i % 3 == 1, i % 3 == 2};
        frame.lights.push_back(lamp);
    }
    return frame;
}
}  // namespace

TEST_F(RendererTest, ManyLampsFewOfWhichReachOneShapePrepareOnlyTheirFormsAndMoreAreBuiltWhenAsked) {
    std::unique_ptr<Renderer> fresh = Renderer::Create(*window);
    ASSERT_TRUE(fresh);
    auto draw = [&](const RenderFrame& frame) { return DrawBy(*fresh, frame); };
    RenderFrame frame = LampsApart(true);
    frame.prepareForms = true;
    draw(frame);
    EXPECT_EQ(fresh->LitFormsBuilt(), 2) << "no lamp and one lamp";

    // Two more lamps brought over the third one: its piece of floor needs a form of three lights.
    frame = LampsApart(false);
    Image one = draw(frame);
    EXPECT_EQ(fresh->LitFormsBuilt(), 2);
    frame.lights[3].position = frame.lights[2].position + glm::vec3(0.5f, 0, 0);
    frame.lights[4].position = frame.lights[2].position - glm::vec3(0.5f, 0, 0);
    Image three = draw(frame);
    EXPECT_EQ(fresh->LitFormsBuilt(), 3);
    const glm::vec3 under = frame.lights[2].position - glm::vec3(0, 1, 0);
    glm::vec3 at = WorldToScreen(frame.camera, {kWidth, kHeight}, under);
    const std::uint8_t* blue = one.Pixel(int(at.x), int(at.y));
    const std::uint8_t* white = three.Pixel(int(at.x), int(at.y));
    EXPECT_GT(blue[2], 60);
    EXPECT_LT(blue[0], 10) << "the third lamp alone is blue";
    EXPECT_GT(white[0], 60) << "the red and the green lamp light it too";
    EXPECT_GT(white[1], 60);
    EXPECT_GT(white[2], 60);

    // A scene with no lamp lets go of the forms that only the lamps needed.
    frame.lights.clear();
    frame.prepareForms = true;
    draw(frame);
    EXPECT_EQ(fresh->LitFormsBuilt(), 1);
}

TEST_F(RendererTest, FiveLightsAreDrawnByTheFormOfSixTheSixthGivingNothing) {
    std::unique_ptr<Renderer> fresh = Renderer::Create(*window);
    ASSERT_TRUE(fresh);
    RenderFrame frame = LampsApart(false);
    for (int i : {0, 1, 3, 4}) frame.lights[i].position = frame.lights[2].position;
    Image five = DrawBy(*fresh, frame);
    const int built = fresh->LitFormsBuilt();
    // A sixth light under the floor, which lights none of the faces the camera sees: drawn by the same
    // form, the floor shows the same.
    frame.lights[5].position = frame.lights[2].position - glm::vec3(0, 1.5f, 0);
    Image six = DrawBy(*fresh, frame);
    EXPECT_EQ(fresh->LitFormsBuilt(), built);
    EXPECT_TRUE(five.pixels == six.pixels);
    const glm::vec3 under = frame.lights[2].position - glm::vec3(0, 1, 0);
    glm::vec3 at = WorldToScreen(frame.camera, {kWidth, kHeight}, under);
    const std::uint8_t* lit = five.Pixel(int(at.x), int(at.y));
    for (int channel = 0; channel < 3; ++channel) EXPECT_GT(lit[channel], 60) << "red, green and blue lamps";
}

TEST_F(RendererTest, FormsArePreparedAFewAFrameWhileTheWorldIsCoveredAndAllBeforeItShows) {
    std::unique_ptr<Renderer> fresh = Renderer::Create(*window);
    ASSERT_TRUE(fresh);
    RenderFrame frame = LampsApart(true);
    frame.lights.push_back(frame.lights[0]);
    for (RenderLight& lamp : frame.lights) lamp.position = {27, 1, 1.5f};  // seven reach the middle piece
    RenderUILayer fade;
    fade.elements.push_back(Rectangle({0, 0, float(kWidth), float(kHeight)}, {0, 0, 0, 1}));
    frame.ui.push_back(fade);
    const int needed = 7;  // none to four lights, six (for five too) and eight (for seven)

    // Counted in forms alone: none is made past the few a frame must, however fast they come.
    fresh->SetPreparationBudget({});
    std::vector<int> built;
    auto draw = [&](float cover) {
        frame.ui[0].elements[0].alpha = cover;
        fresh->Draw(frame, window->DrawableSize());
        window->Swap();
        frame.prepareForms = false;
        built.push_back(fresh->LitFormsBuilt());
    };
    // A fade clearing a fifth a frame: the world shows once it is half cleared, and after two at the
    // least the rest are spread over the frames left before it.
    frame.prepareForms = true;
    for (float cover : {1.0f, 0.8f, 0.6f, 0.4f, 0.2f}) draw(cover);
    EXPECT_EQ(built, (std::vector<int>{2, 5, needed, needed, needed}));

    // A cover that stays, and a scene entered again without one.
    fresh = Renderer::Create(*window);
    ASSERT_TRUE(fresh);
    fresh->SetPreparationBudget({});
    built.clear();
    frame.prepareForms = true;
    for (int i = 0; i < 6; ++i) draw(1);
    EXPECT_EQ(built, (std::vector<int>{2, 4, 6, needed, needed, needed}));
    frame.prepareForms = true;
    draw(0);
    EXPECT_EQ(built.back(), needed);

    // Wherever the camera then turns, nothing is left to build.
    for (glm::vec3 eye : {glm::vec3(27, 3, 1.5f), glm::vec3(3, 3, 1.5f), glm::vec3(60, 5, -4)}) {
        frame.camera.view = LookAt(eye, {27, 0, 1.5f});
        draw(0);
    }
    EXPECT_EQ(fresh->LitFormsBuilt(), needed);
}
