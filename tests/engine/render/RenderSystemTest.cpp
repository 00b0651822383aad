/*
 * Checks how RenderSystem turns the state of a World into a RenderFrame: camera, meshes, lights,
 * fog, particles and interface elements. Most tests call BuildFrame themselves, since a world
 * frame builds nothing while no renderer is set; the last one installs a recording backend and
 * lets the world drive the drawing. BuildFrame refills one frame that the system keeps, so a
 * reference taken once shows the result of each later build. Screen size and graphics quality are
 * global, and the fixture restores them after each test.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsQuality.h"
#include "engine/render/Light.h"
#include "engine/render/LoggedLines.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/Projection.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SceneLighting.h"
#include "engine/render/UIImageTexture.h"
#include "engine/scene/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIGraphic.h"
#include "engine/ui/UILayer.h"
#include "engine/ui/UIRect.h"

using namespace engine;

namespace {
// A headless world with its render system and no renderer: frames are built on request only.
struct RenderSystemFixture : ::testing::Test {
    World world;
    // Declared after the world it refers to, so it is destroyed first.
    RenderSystem system{world};

    void SetUp() override { Screen::SetSize(1280, 720); }
    void TearDown() override {
        Screen::SetSize(1280, 720);
        GraphicsQuality::Reset();
    }

    // A UI element with a rectangle from the screen's bottom-left corner, in layout units.
    template <class Graphic>
    Graphic* Element(SceneObject* parent, const char* name, glm::vec2 position, glm::vec2 size) {
        SceneObject* o = world.CreateObject(name, parent);
        auto* rect = o->AddComponent<UIRect>();
        // With the anchors and the pivot all at the bottom-left, anchoredPosition is the offset of
        // the rectangle's own bottom-left corner and sizeDelta is its full size.
        rect->anchorMin = rect->anchorMax = rect->pivot = {0, 0};
        rect->anchoredPosition = position;
        rect->sizeDelta = size;
        return o->AddComponent<Graphic>();
    }
    SceneObject* Layer(const char* name, int order) {
        SceneObject* o = world.CreateObject(name);
        o->AddComponent<UILayer>()->sortingOrder = order;
        return o;
    }
};
}  // namespace

TEST_F(RenderSystemFixture, TheFrameHoldsWhatIsSwitchedOnInTheRenderersConventions) {
    SceneObject* eye = world.CreateObject("Eye");
    eye->SetTag(Camera::kMainTag);
    eye->SetPosition({0, 1.6f, -4});
    eye->SetEulerAngles({10, 20, 0});
    auto* camera = eye->AddComponent<Camera>();
    camera->clearColour = {0.1f, 0.2f, 0.3f, 1};
    SceneObject* box = world.CreateObject("Box");
    box->SetPosition({0, 0.5f, 0});
    box->SetLocalScale({2, 1, 1});
    box->AddComponent<MeshRenderer>();
    // Two ways of being left out are covered: a disabled component here, and an inactive object
    // below.
    world.CreateObject("Hidden")->AddComponent<MeshRenderer>()->SetEnabled(false);
    SceneObject* off = world.CreateObject("Off");
    off->AddComponent<MeshRenderer>();
    off->SetActive(false);
    SceneObject* lamp = world.CreateObject("Lamp");
    lamp->SetPosition({1, 2, 0});
    lamp->SetEulerAngles({90, 0, 0});  // looking straight down
    lamp->AddComponent<Light>()->lightType = LightType::Spot;
    world.CreateObject("Dark")->AddComponent<Light>()->SetEnabled(false);
    world.CreateObject("Torch", eye)->AddComponent<Light>();  // carried by the camera
    auto* lighting = world.CreateObject("Lighting")->AddComponent<SceneLighting>();
    lighting->fogMode = FogMode::Linear;
    lighting->fogEnd = 12;
    lighting->ambientColour = glm::vec3(0.2f);
    lighting->clearColour = {0.5f, 0, 0, 1};
    auto* sparks = world.CreateObject("Sparks")->AddComponent<ParticleEmitter>();
    sparks->blend = ParticleBlend::Alpha;
    sparks->Burst(12);
    // The lowest level is what the frame later reports as shadows off and a texture divisor of 4.
    GraphicsQuality::SetQualityLevel(0);

    // Kept by reference on purpose: the checks after the later builds read their results through
    // it.
    const RenderFrame& frame = system.BuildFrame();
    ASSERT_TRUE(frame.camera.enabled);
    EXPECT_TRUE(frame.camera.mirrored);
    EXPECT_NEAR(glm::distance(CameraPosition(frame.camera), eye->Position()), 0, 1e-5);
    EXPECT_NEAR(glm::dot(CameraForward(frame.camera), eye->Forward()), 1, 1e-5);
    // The renderer's projection of a point agrees with the camera's, but for the flip of y.
    glm::vec3 point{0.7f, 0.4f, 2};
    // The frame's projection measures y from the top and the Camera component from the bottom, so
    // a point drawn at y = 200 is one the camera places at 520.
    glm::vec3 drawn = WorldToScreen(frame.camera, {1280, 720}, point),
              asked = camera->WorldToScreenPoint(point);
    EXPECT_NEAR(drawn.x, asked.x, 1e-2);
    EXPECT_NEAR(drawn.y, 720 - asked.y, 1e-2);
    // Both the camera and the scene lighting set a clear colour; while a camera is active, its own
    // wins.
    EXPECT_EQ(frame.clearColour, camera->clearColour);

    ASSERT_EQ(frame.meshes.size(), 1u) << "the switched-off renderer and the inactive object are left out";
    EXPECT_EQ(frame.meshes[0].model, box->WorldMatrix());
    // Three lights exist, but the disabled one is dropped. The spot light comes first and the
    // torch, a child of the camera's object, second.
    ASSERT_EQ(frame.lights.size(), 2u);
    EXPECT_TRUE(frame.lights[0].fixed);
    EXPECT_FALSE(frame.lights[1].fixed) << "it goes wherever the camera goes";
    EXPECT_EQ(frame.lights[0].type, LightType::Spot);
    EXPECT_NEAR(glm::distance(frame.lights[0].direction, glm::vec3(0, -1, 0)), 0, 1e-5);
    EXPECT_EQ(frame.lights[0].position, lamp->Position());
    EXPECT_EQ(frame.fog.mode, FogMode::Linear);
    EXPECT_EQ(frame.fog.end, 12);
    EXPECT_EQ(frame.ambientColour, glm::vec3(0.2f));
    EXPECT_EQ(frame.shadows, ShadowQuality::Off);
    EXPECT_EQ(frame.textureDivisor, 4);
    ASSERT_EQ(frame.particles.size(), 1u);
    EXPECT_EQ(frame.particles[0].particles.size(), 12u);
    EXPECT_EQ(frame.particles[0].blend, ParticleBlend::Alpha);

    // Moving things shows in the next frame; without a camera only the clear colour and the UI remain.
    box->SetPosition({3, 0.5f, 0});
    sparks->SetEnabled(false);
    EXPECT_EQ(system.BuildFrame().meshes[0].model, box->WorldMatrix());
    // A disabled emitter leaves no batch at all, not an empty one.
    EXPECT_TRUE(frame.particles.empty());
    // The box is still active, yet its mesh goes too, and the clear colour falls back to the one
    // in SceneLighting.
    eye->SetActive(false);
    system.BuildFrame();
    EXPECT_FALSE(frame.camera.enabled);
    EXPECT_EQ(frame.clearColour, lighting->clearColour);
    EXPECT_TRUE(frame.meshes.empty());
}

TEST_F(RenderSystemFixture, InterfaceRectanglesAreTurnedToHangFromTheTopAndFadeWithTheirGroups) {
    SceneObject* hud = Layer("HUD", 5);
    auto* corner = Element<UIImage>(hud, "Corner", {10, 20}, {100, 50});
    corner->color = {1, 0, 0, 0.8f};
    SceneObject* panel = world.CreateObject("Panel", hud);
    // The panel fills its parent, so the label's position still counts from the screen's
    // bottom-left corner.
    panel->AddComponent<UIRect>()->Stretch();
    panel->AddComponent<CanvasGroup>()->alpha = 0.5f;
    // The bottom edge at 680 plus a height of 40 reaches 720, the top of the screen, which is why
    // the frame gives this element a y of 0.
    auto* label = Element<UIText>(panel, "Label", {0, 680}, {400, 40});
    label->text = "Puntos: 3";
    label->fontSize = 30;
    label->alignment = "Left";
    Element<UIImage>(panel, "Hidden", {0, 0}, {10, 10})->Owner().SetActive(false);
    Element<UIImage>(panel, "Off", {0, 0}, {10, 10})->SetEnabled(false);
    auto* back = Element<UIImage>(Layer("Back", -1), "Backdrop", {0, 0}, {1280, 720});
    // The texture comes from a second component on the same object as the image.
    auto* face = back->Owner().AddComponent<UIImageTexture>();
    face->texture = TextureKind::ScreamFace;

    const RenderFrame& frame = system.BuildFrame();
    ASSERT_EQ(frame.ui.size(), 2u);
    // Layers are ordered by sortingOrder and not by creation: HUD was made first with 5, but
    // Backdrop's layer with -1 is drawn before it.
    EXPECT_EQ(frame.ui[0].sortingOrder, -1);
    ASSERT_EQ(frame.ui[0].elements.size(), 1u);
    const PixelRect& full = frame.ui[0].elements[0].rect;
    EXPECT_EQ(glm::vec4(full.x, full.y, full.width, full.height), glm::vec4(0, 0, 1280, 720));
    EXPECT_EQ(frame.ui[0].elements[0].texture.kind, TextureKind::ScreamFace) << "the image's own texture";
    const auto& elements = frame.ui[1].elements;
    ASSERT_EQ(elements.size(), 2u) << "the inactive and the switched-off images are left out";
    const UIElement &image = elements[0], &text = elements[1];
    EXPECT_EQ(image.kind, UIElementKind::Rectangle);
    EXPECT_EQ(image.texture.kind, TextureKind::None);
    EXPECT_EQ(glm::vec4(image.rect.x, image.rect.y, image.rect.width, image.rect.height),
              glm::vec4(10, 720 - 20 - 50, 100, 50))
        << "20 up from the bottom edge is 650 down from the top";
    // The colour's own alpha and the alpha inherited from groups are kept apart, and their product
    // is what counts. Corner lies outside the panel, so it keeps its 0.8.
    EXPECT_FLOAT_EQ(image.colour.a * image.alpha, 0.8f);
    EXPECT_EQ(text.kind, UIElementKind::Text);
    EXPECT_EQ(text.text, "Puntos: 3");
    EXPECT_EQ(text.horizontal, HorizontalAlign::Left);
    EXPECT_EQ(text.rect.y, 0);
    EXPECT_FLOAT_EQ(text.alpha, 0.5f) << "its group's alpha";
    EXPECT_FLOAT_EQ(text.fontSize, 30);

    // On a smaller screen the layer scales its layout, letters included.
    Screen::SetSize(640, 360);
    system.BuildFrame();
    // Half of 1280 x 720 gives a scale of 0.5: the font goes from 30 to 15, and Corner's offset of
    // 20 and height of 50 become 10 and 25, so its y is 325.
    EXPECT_FLOAT_EQ(frame.ui[1].elements[1].fontSize, 15);
    EXPECT_FLOAT_EQ(frame.ui[1].elements[0].rect.y, 360 - 10 - 25);
    // The image's parent is the layer object, so this switches off the whole Back layer and leaves
    // only HUD.
    back->Owner().Parent()->SetActive(false);
    system.BuildFrame();
    EXPECT_EQ(frame.ui.size(), 1u) << "an inactive layer draws nothing";
}

TEST_F(RenderSystemFixture, FramesKeepTheirStorageAndAHeadlessRunBuildsNothing) {
    world.CreateObject("Eye")->AddComponent<Camera>();
    for (int i = 0; i < 40; ++i) world.CreateObject("Box")->AddComponent<MeshRenderer>();
    world.CreateObject("Lamp")->AddComponent<Light>();
    // The text has to be too long for the buffer inside std::string, so that its characters have a
    // heap block whose address can be compared below.
    Element<UIText>(Layer("HUD", 0), "Text", {0, 0}, {300, 40})->text = "a text longer than a short one";

    world.Frame(1.0f / 60);
    EXPECT_TRUE(system.Frame().meshes.empty()) << "with no renderer the frame is never built";

    const RenderFrame& frame = system.BuildFrame();
    ASSERT_EQ(frame.meshes.size(), 40u);
    // Raw addresses are noted after the first build. If a later build released and reallocated a
    // list or a string instead of refilling it, its address could change.
    const void* meshes = frame.meshes.data();
    const void* lights = frame.lights.data();
    const void* elements = frame.ui[0].elements.data();
    const void* text = frame.ui[0].elements[0].text.data();
    for (int i = 0; i < 3; ++i) system.BuildFrame();
    EXPECT_EQ(frame.meshes.data(), meshes);
    EXPECT_EQ(frame.lights.data(), lights);
    EXPECT_EQ(frame.ui[0].elements.data(), elements);
    EXPECT_EQ(frame.ui[0].elements[0].text.data(), text);

    LoggedLines log;
    // With no renderer there is no picture to save, so the call returns false and logs the path it
    // was given.
    EXPECT_FALSE(system.Screenshot("/tmp/never.png"));
    EXPECT_TRUE(log.Contains("/tmp/never.png"));
}

namespace {
// Keeps what it was asked to draw.
struct RecordingBackend : RenderBackend {
    // One entry for each Draw, in order, holding the prepareForms flag of the frame it was given.
    std::vector<bool> prepared;
    void Draw(const RenderFrame& frame, glm::ivec2) override { prepared.push_back(frame.prepareForms); }
    bool Screenshot(const std::string&) const override { return false; }
};
}  // namespace

TEST_F(RenderSystemFixture, TheFirstFrameOfEachSceneAsksTheRendererToPrepareItsForms) {
    RecordingBackend backend;
    // From here on, world.Frame builds the frame and passes it to the backend, so each call below
    // adds one entry.
    system.SetRenderer(&backend);
    world.Frame(1.0f / 60);
    world.Frame(1.0f / 60);
    world.ReplaceActiveScene("Escena1");
    world.Frame(1.0f / 60);
    world.Frame(1.0f / 60);
    // The name is unchanged, so this shows that the request follows the replacement of the scene
    // and not a change of its name.
    world.ReplaceActiveScene("Escena1");  // the same level again, as a restart loads it
    world.Frame(1.0f / 60);
    GraphicsQuality::SetRenderScale(80);  // another target for the world
    world.Frame(1.0f / 60);
    world.Frame(1.0f / 60);
    // The backend is local to this test and goes away before the fixture's system does, so it is
    // detached first.
    system.SetRenderer(nullptr);
    // The draws in order: two in the starting scene, two after the first replacement, one after
    // the second, and two after the scale change. The first draw after each of these events asks
    // for preparation, and a draw that follows without one does not.
    EXPECT_EQ(backend.prepared, (std::vector<bool>{true, false, true, false, true, true, false}));
}
