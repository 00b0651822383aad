// The scene drawn as a player sees it: components on scene objects, through the render system, into
// pictures kept in the screenshot folder for a person to look at.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <set>

#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsQuality.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OffscreenPictures.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SceneLighting.h"
#include "engine/scene/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIGraphic.h"
#include "engine/ui/UILayer.h"
#include "engine/ui/UIRect.h"

#include "StbImage.h"

using namespace engine;
using namespace offscreen;

namespace {
// At 0.6 the centre is half the box's 1.2 scale above the floor at y 0, so the box rests on it.
constexpr glm::vec3 kBoxCentre{0, 0.6f, 0};

// Reads a PNG back as the file holds it, rows from the top.
Image ReadPng(const std::filesystem::path& path) {
    // The last argument of stbi_load asks for four channels whatever the file holds, which is why
    // the copy takes width * height * 4 bytes. When loading fails the pixels stay empty.
    Image image;
    int channels = 0;
    stbi_uc* data = stbi_load(path.string().c_str(), &image.width, &image.height, &channels, 4);
    if (!data) return image;
    image.pixels.assign(data, data + std::size_t(image.width) * image.height * 4);
    stbi_image_free(data);
    return image;
}

// Fixture holding one world, the render system that draws it, and pointers into the room. The
// world must be declared before the system, which takes a reference to it. The pointers stay null
// until BuildRoom, so each test calls that first.
class SceneRenderTest : public OffscreenTest {
  protected:
    World world;
    RenderSystem system{world};
    SceneObject* eye = nullptr;
    Camera* camera = nullptr;
    Light* bulb = nullptr;
    SceneObject* box = nullptr;
    UIImage* corner = nullptr;
    UIText* title = nullptr;

    void SetUp() override {
        OffscreenTest::SetUp();
        // A skip in the base SetUp only returns from that function, so this one has to check for
        // it before it goes on to use the renderer.
        if (IsSkipped()) return;
        Screen::SetSize(kWidth, kHeight);
        GraphicsQuality::SetQualityLevel(2);
        system.SetRenderer(renderer);
    }
    void TearDown() override {
        // Screen size and quality are static and outlive the test, so a changed brightness or
        // shadow setting would otherwise carry over into the next one.
        Screen::SetSize(1280, 720);
        GraphicsQuality::Reset();
    }

    // A dark room: the player's camera four metres from a box standing on a floor, a bulb to the
    // box's right (+X), and a HUD with a red tag in the bottom-left corner and a title at the top.
    void BuildRoom() {
        eye = world.CreateObject("Player");
        eye->SetTag(Camera::kMainTag);
        eye->SetPosition({0, 1.6f, -4});
        camera = eye->AddComponent<Camera>();
        camera->clearColour = {0.02f, 0.02f, 0.05f, 1};
        auto* lighting = world.CreateObject("Lighting")->AddComponent<SceneLighting>();
        lighting->ambientColour = glm::vec3(0.05f);

        SceneObject* floor = world.CreateObject("Floor");
        floor->SetLocalScale({2, 1, 2});
        auto* floorMesh = floor->AddComponent<MeshRenderer>();
        floorMesh->shape = MeshShape::Plane;
        floorMesh->baseColour = {0.6f, 0.55f, 0.5f, 1};
        floorMesh->texture = TextureKind::Planks;
        floorMesh->textureTiling = {8, 8};
        box = world.CreateObject("Box");
        box->SetPosition(kBoxCentre);
        box->SetEulerAngles({0, 45, 0});  // a corner towards the camera: a face to each side
        box->SetLocalScale(glm::vec3(1.2f));
        box->AddComponent<MeshRenderer>()->baseColour = {0.8f, 0.75f, 0.7f, 1};
        SceneObject* lamp = world.CreateObject("Bulb");
        lamp->SetPosition({2.5f, 1.5f, -1});
        bulb = lamp->AddComponent<Light>();
        bulb->colour = {1, 0.9f, 0.75f};
        bulb->intensity = 1.5f;
        bulb->range = 8;

        SceneObject* hud = world.CreateObject("HUD");
        // Without scaling, the sizes below are plain pixels, which the tests rely on when they
        // probe the tag and the title at fixed distances from the edges.
        hud->AddComponent<UILayer>()->scaleWithScreen = false;
        SceneObject* tag = world.CreateObject("Tag", hud);
        auto* tagRect = tag->AddComponent<UIRect>();
        // Anchors and pivot at {0, 0} pin the tag's own bottom-left corner to the screen's, so it
        // covers x 0 to 60 and the lowest 30 rows.
        tagRect->anchorMin = tagRect->anchorMax = tagRect->pivot = {0, 0};
        tagRect->sizeDelta = {60, 30};
        corner = tag->AddComponent<UIImage>();
        corner->color = {1, 0, 0, 1};
        SceneObject* heading = world.CreateObject("Title", hud);
        auto* headingRect = heading->AddComponent<UIRect>();
        headingRect->anchorMin = headingRect->anchorMax = headingRect->pivot = {0, 1};
        // Interface y runs upwards, so -10 moves the title down from the top edge. With the size
        // below it covers x 10 to 310 and, in a picture, rows 10 to 50.
        headingRect->anchoredPosition = {10, -10};
        headingRect->sizeDelta = {300, 40};
        title = heading->AddComponent<UIText>();
        title->text = "Tocadiscos";
        title->fontSize = 28;
        title->alignment = "Left";
    }

    // One frame of the game, drawn; kept as a PNG through the render system when named.
    Image Frame(const char* keepAs = nullptr) {
        // The world's frame does the drawing, so both the capture and the screenshot must follow
        // it and come before Swap, after which GL no longer promises what the back buffer holds.
        world.Frame(1.0f / 60);
        Image image;
        EXPECT_TRUE(renderer->CaptureFrame(image));
        if (keepAs) {
            EXPECT_TRUE(system.Screenshot((ScreenshotFolder() / keepAs).string()));
        }
        window->Swap();
        return image;
    }

    // Where a world point shows in a picture, whose rows run from the top.
    glm::vec3 InPicture(glm::vec3 world) const {
        // The parameter hides the fixture's world here. Screen points count y from the bottom and
        // picture rows from the top, hence the flip; z passes through unchanged. The answer holds
        // for as long as the camera stays put.
        glm::vec3 p = camera->WorldToScreenPoint(world);
        return {p.x, float(kHeight) - p.y, p.z};
    }
    // The middle of the box's faces towards the camera: the one turned to -X and the one turned to +X.
    static glm::vec3 Face(float side) {
        // A face's middle is 0.6 from the centre, and the 45 degree turn splits that equally
        // between X and -Z: 0.6 * 0.7071 is about 0.424, so Face(1) is near (0.424, 0.6, -0.424).
        return kBoxCentre + glm::vec3(side * 0.6f * 0.7071f, 0, -0.6f * 0.7071f);
    }
};
}  // namespace

TEST_F(SceneRenderTest, TheRoomShowsLitFromTheBulbsSideWithItsHudInPlace) {
    BuildRoom();
    Image image = Frame("scene-room.png");
    std::set<int> shades;
    // Sampling every second row and column reads a quarter of the pixels; a picture of one flat
    // colour would leave a single shade in the set.
    for (int y = 0; y < kHeight; y += 2)
        for (int x = 0; x < kWidth; x += 2) shades.insert(int(Luma(image, x, y)));
    EXPECT_GT(shades.size(), 40u) << "not blank";

    glm::vec3 left = InPicture(Face(-1)), right = InPicture(Face(1));
    // A mirrored picture would swap the two faces and make the brightness comparison below
    // meaningless, so this one stops the test.
    ASSERT_LT(left.x, right.x);
    EXPECT_GT(right.x, kWidth / 2) << "the +X face shows right of the middle";
    EXPECT_GT(Luma(image, right), Luma(image, left) + 50) << "lit on the side its light is on";
    glm::vec3 floorByTheBulb = InPicture({1.8f, 0, -1.5f});
    EXPECT_GT(Luma(image, floorByTheBulb), 40) << "the floor is drawn, seen from above, and lit";
    // The box's top is at y 1.2 and the camera at 1.6, so the top is seen at a shallow angle.
    EXPECT_GT(Luma(image, InPicture(kBoxCentre + glm::vec3(0, 0.6f, 0))), 20) << "and the box's top";

    // The PNG on disk is the picture the right way up: the tag at its bottom-left, nowhere else.
    Image png = ReadPng(ScreenshotFolder() / "scene-room.png");
    ASSERT_EQ(png.width, kWidth);
    ASSERT_EQ(png.height, kHeight);
    auto red = [&](int x, int y) {
        const std::uint8_t* p = png.Pixel(x, y);
        return p[0] > 240 && p[1] < 10 && p[2] < 10;
    };
    // The tag is 60 by 30, so the first two points are inside it, the third is 5 pixels past its
    // right edge and the fourth 5 pixels above its top.
    EXPECT_TRUE(red(5, kHeight - 5));
    EXPECT_TRUE(red(55, kHeight - 25));
    EXPECT_FALSE(red(65, kHeight - 5));
    EXPECT_FALSE(red(5, kHeight - 35));
    EXPECT_FALSE(red(5, 5)) << "not at the top-left, where a y-down rectangle would be";

    // The title is drawn inside its rectangle at the top-left, and only there.
    title->text.clear();
    // Only the text has changed between the two pictures, so pixels that differ clearly are the
    // title's letters.
    Image untitled = Frame();
    int inside = 0, outside = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            bool differs = std::abs(Luma(image, x, y) - Luma(untitled, x, y)) > 40;
            // The title's rectangle in picture rows: 10 + 300 gives 310 and 10 + 40 gives 50. Each
            // differing pixel adds one to the count for its side.
            bool in = x >= 10 && x < 310 && y >= 10 && y < 50;
            (in ? inside : outside) += differs;
        }
    EXPECT_GT(inside, 150) << "the letters' pixels";
    EXPECT_EQ(outside, 0);
}

TEST_F(SceneRenderTest, SwitchingTheLightOffDarkensAndOnAgainRestores) {
    BuildRoom();
    // The camera never moves in this test, so one projected point serves all the frames.
    glm::vec3 face = InPicture(Face(1));
    float lit = Luma(Frame(), face);
    bulb->SetEnabled(false);
    float dark = Luma(Frame("scene-light-off.png"), face);
    EXPECT_LT(dark, lit * 0.4f);
    bulb->SetEnabled(true);
    EXPECT_NEAR(Luma(Frame(), face), lit, 1);
    // The component was enabled again above, so this darkness can only come from its object being
    // inactive.
    bulb->Owner().SetActive(false);
    EXPECT_NEAR(Luma(Frame(), face), dark, 1) << "so does switching its object off";
}

TEST_F(SceneRenderTest, ThePlayersBrightnessLightsTheWorldMoreOrLessAndLeavesTheInterface) {
    BuildRoom();
    // Colour channels stop at 255, so a spot already near white could not show the rise of a fifth
    // asked for below.
    glm::vec3 face = InPicture(Face(-1)), floor = InPicture({1.8f, 0, -1.5f});
    Image plain = Frame();
    GraphicsQuality::SetBrightness(2);
    Image bright = Frame("scene-brightness-2.png");
    GraphicsQuality::SetBrightness(0.5f);
    Image dim = Frame();
    // All three pictures are already taken, so resetting here does not affect the comparisons.
    GraphicsQuality::Reset();
    for (glm::vec3 at : {face, floor}) {
        EXPECT_GT(Luma(bright, at), Luma(plain, at) * 1.2f);
        EXPECT_LT(Luma(dim, at), Luma(plain, at) * 0.8f);
    }
    EXPECT_NEAR(Luma(bright, 5, kHeight - 5), Luma(plain, 5, kHeight - 5), 1) << "the red tag is as it was";
}

TEST_F(SceneRenderTest, TheEmissionKeywordMakesASurfaceGlowInTheDark) {
    BuildRoom();
    bulb->SetEnabled(false);
    auto* glow = box->GetComponent<MeshRenderer>();
    // The colour alone must not show: the first reading is taken with it set but the keyword still
    // off.
    glow->emissionColour = {0, 1, 0};
    glm::vec3 face = InPicture(Face(-1));
    auto green = [&](const Image& image) { return image.Pixel(int(face.x), int(face.y))[1]; };
    EXPECT_LT(green(Frame()), 60);
    glow->EnableKeyword(MeshRenderer::kEmissionKeyword);
    EXPECT_GT(green(Frame("scene-emission.png")), 240);
    glow->DisableKeyword(MeshRenderer::kEmissionKeyword);
    EXPECT_LT(green(Frame()), 60);
    box->GetComponent<MeshRenderer>()->SetEnabled(false);
    EXPECT_LT(Luma(Frame(), face), 15) << "a switched-off renderer leaves the dark room behind";
}

TEST_F(SceneRenderTest, AFullScreenFadeDarkensThePictureFrameByFrame) {
    BuildRoom();
    SceneObject* fade = world.CreateObject("Fade");
    // The high order puts the panel over the HUD too; the final mean could not be almost zero if
    // the red tag still showed.
    fade->AddComponent<UILayer>()->sortingOrder = 100;
    auto* group = fade->AddComponent<CanvasGroup>();
    // Starting fully transparent makes the first frame the unfaded baseline with the panel already
    // in the scene.
    group->alpha = 0;
    SceneObject* panel = world.CreateObject("Panel", fade);
    panel->AddComponent<UIRect>()->Stretch();
    panel->AddComponent<UIImage>()->color = {0, 0, 0, 1};
    auto mean = [](const Image& image) {
        double sum = 0;
        for (int y = 0; y < kHeight; y += 3)
            for (int x = 0; x < kWidth; x += 3) sum += Luma(image, x, y);
        // Every picture is divided by the same number, so the means compare fairly with each
        // other.
        return sum / ((kHeight / 3 + 1) * (kWidth / 3 + 1));
    };
    double previous = mean(Frame());
    // Four steps that each lose more than 2 take away more than 8, so the start must be bright
    // enough to leave room for them.
    ASSERT_GT(previous, 10);
    for (float alpha : {0.25f, 0.5f, 0.75f, 1.0f}) {
        group->alpha = alpha;
        double now = mean(Frame(alpha == 0.5f ? "scene-fade-half.png" : nullptr));
        EXPECT_LT(now, previous - 2) << alpha;
        previous = now;
    }
    EXPECT_LT(previous, 0.5) << "black at the end of the fade";
}

TEST_F(SceneRenderTest, ShadowsFallOnTheFarSideOfTheBoxFromTheLight) {
    BuildRoom();
    SceneObject* lamp = world.CreateObject("Spot");
    lamp->SetPosition({2.5f, 3, 0});
    lamp->LookAt(kBoxCentre);
    auto* spot = lamp->AddComponent<Light>();
    spot->lightType = LightType::Spot;
    spot->spotAngle = 80;
    spot->range = 12;
    spot->castsShadows = true;
    // With the bulb on, its light could fill in the spot's shadow.
    bulb->SetEnabled(false);
    // The line from the lamp at (2.5, 3, 0) to the far point has dropped to the box's top, y 1.2,
    // at x -0.08, which is over the box, so the box blocks it. The near point lies on the lamp's
    // side, about 30 degrees off the beam's axis and inside its 40 degree half angle.
    glm::vec3 farSide = InPicture({-1.8f, 0, 0}), nearSide = InPicture({1.6f, 0, -0.4f});
    GraphicsQuality::SetShadows(ShadowQuality::Off, 0);
    Image plain = Frame("scene-shadow-off.png");
    // The light casts shadows in both pictures and only the quality setting changes, so any
    // difference between them is the shadow.
    GraphicsQuality::SetShadows(ShadowQuality::High, 75);
    Image shadowed = Frame("scene-shadow-high.png");
    ASSERT_GT(Luma(plain, farSide), 40) << "the floor beyond the box is in the spot's light";
    EXPECT_LT(Luma(shadowed, farSide), Luma(plain, farSide) * 0.5f) << "the box hides it from the light";
    EXPECT_NEAR(Luma(shadowed, nearSide), Luma(plain, nearSide), 3) << "the lit side has no shadow";
    // A surface facing the light must not shadow itself, which a poor depth offset would show as a
    // darker reading here.
    EXPECT_NEAR(Luma(shadowed, InPicture(Face(1))), Luma(plain, InPicture(Face(1))), 3)
        << "nor the face turned to the light";
}
