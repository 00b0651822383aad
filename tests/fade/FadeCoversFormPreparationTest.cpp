// A level entered behind its fade readies the lit forms it can need over the frames the black still
// covers it, and has every one of them before the first frame that shows it.
#include <algorithm>

#include "Mis Scripts/FlowWorld.h"
#include "engine/app/sdl/Window.h"
#include "engine/core/Screen.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/Renderer.h"
#include "engine/ui/UIGraphic.h"
#include "fade/FadeController.h"

using namespace engine;

namespace {

struct FadeCoversFormPreparationTest : FlowWorld {
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
    RenderSystem render{world};

    void SetUp() override {
        WindowSettings settings;
        settings.width = 320, settings.height = 180, settings.vsync = false;
        window = Window::CreateInvisible(settings);
        if (!window) GTEST_SKIP() << "neither the offscreen video driver nor a display gave a GL context";
        renderer = Renderer::Create(*window);
        ASSERT_TRUE(renderer);
        // Counted in forms alone: none is made past the few a frame must, however fast they come.
        renderer->SetPreparationBudget({});
        Screen::SetSize(settings.width, settings.height);
        render.SetRenderer(renderer.get());
        // A corridor of lamps, two of them near enough to light one piece, and the player's torch; the
        // player looks up at nothing, so that only the preparation builds forms.
        WriteScene("Lit", R"({ "objects": [
            { "name": "Fade", "components": [ { "type": "FadeControllerDEMO2", "fadeInDuration": 1 } ] },
            { "name": "Floor", "position": [18, -0.1, 1.5], "scale": [36, 0.2, 3],
              "components": [ { "type": "MeshRenderer", "shape": "Box" } ] },
            { "name": "Lamp1", "position": [3, 2, 1.5], "components": [ { "type": "Light", "range": 3 } ] },
            { "name": "Lamp2", "position": [4, 2, 1.5], "components": [ { "type": "Light", "range": 3 } ] },
            { "name": "Lamp3", "position": [27, 2, 1.5], "components": [ { "type": "Light", "range": 3 } ] },
            { "name": "Player", "tag": "MainCamera", "position": [20, 1.6, 1.5], "rotation": [-90, 0, 0],
              "components": [ { "type": "Camera" } ],
              "children": [ { "name": "Torch", "components": [
                  { "type": "Light", "lightType": "Spot", "range": 12, "castsShadows": true } ] } ] } ] })");
    }
    void TearDown() override {
        render.SetRenderer(nullptr);
        Screen::SetSize(1280, 720);
    }
    void Frame() {
        Frames(1);
        window->Swap();
    }
    float Cover() const { return FadeController::m_fadePanel->color.a; }
};

TEST_F(FadeCoversFormPreparationTest, EveryFormIsReadyBeforeTheFadeHasHalfClearedAndNoneIsBuiltAfter) {
    ASSERT_TRUE(scenes.LoadNow("Lit"));
    // None to three lights (two lamps and the torch), and one to three with the torch's shadow.
    const int needed = 4 + 3;
    std::vector<int> builtWhileCovered;
    Frame();
    while (Cover() >= 0.5f) {
        builtWhileCovered.push_back(renderer->LitFormsBuilt());
        Frame();
    }
    ASSERT_GE(builtWhileCovered.size(), 3u);
    EXPECT_EQ(builtWhileCovered.front(), 2) << "a few on the first frame";
    EXPECT_EQ(renderer->LitFormsBuilt(), needed) << "all of them on the first frame that shows the level";
    EXPECT_TRUE(std::is_sorted(builtWhileCovered.begin(), builtWhileCovered.end()));

    // Looking down the corridor, from between the two lamps and over the third.
    SceneObject* player = world.FindPath("/Player");
    for (float x : {3.5f, 27.0f, 12.0f}) {
        player->SetPosition({x, 1.6f, 1.5f});
        player->SetEulerAngles({40, 90, 0});
        Frame();
    }
    EXPECT_EQ(renderer->LitFormsBuilt(), needed);
}

}  // namespace
