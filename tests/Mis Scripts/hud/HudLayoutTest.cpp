// The objectives test level's HUD on a 16:9 and a 20:9 screen: every counter, the message line and
// the pause button lie on the screen and clear of the on-screen controls.
#include <gtest/gtest.h>

#include "Mis Scripts/FlowWorld.h"
#include "engine/core/Screen.h"
#include "engine/physics/PhysicsSystem.h"

namespace {
// The comparisons are strict, so rectangles that merely share an edge do not overlap: one ending
// at x 100 and one starting at x 100 are clear of each other.
bool Overlap(const engine::ScreenRect& a, const engine::ScreenRect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}
}  // namespace

struct HudLayoutTest : FlowWorld, ::testing::WithParamInterface<glm::ivec2> {
    // Copies the game's real assets over the temporary root, so the layout tested is the one that
    // ships with the sources.
    HudLayoutTest() {
        std::filesystem::copy(
            TOCADISCOS_SOURCE_ASSETS, root / "assets",
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    }
    // The screen size is shared by the whole process and has to be put back for later tests. The
    // scene is emptied here because the physics member still exists while this body runs.
    ~HudLayoutTest() override {
        engine::Screen::SetSize(1280, 720);
        world.ReplaceActiveScene("Empty");
        world.Frame(kFrame);
    }
    engine::ScreenRect RectOf(const std::string& path) {
        engine::SceneObject* o = world.FindPath(path);
        EXPECT_NE(o, nullptr) << path;
        // A missing object fails the test but yields an empty rectangle, so the remaining elements
        // are still checked.
        return o ? o->GetComponent<engine::UIRect>()->Rect() : engine::ScreenRect{};
    }
    engine::PhysicsSystem physics{world};
};

TEST_P(HudLayoutTest, TheHudStaysOnScreenAndClearOfTheControls) {
    glm::ivec2 size = GetParam();
    // Set before the load, so that the scene is laid out for this size from its first frame.
    engine::Screen::SetSize(size.x, size.y);
    ASSERT_TRUE(scenes.LoadNow("PruebaObjetivos"));
    Frames(1);
    const char* hud[] = {"/HUD/Crowbars", "/HUD/CDs", "/HUD/Keys", "/HUD/Message", "/HUD/PauseButton"};
    const char* controls[] = {"/Controls/Stick",  "/Controls/Run",      "/Controls/Jump",
                              "/Controls/Crouch", "/Controls/TurnLeft", "/Controls/TurnRight"};
    engine::ScreenRect screen{{0, 0}, {float(size.x), float(size.y)}};
    for (const char* h : hud) {
        engine::ScreenRect r = RectOf(h);
        EXPECT_TRUE(screen.Contains(r.min) && screen.Contains(r.max)) << h;
        for (const char* c : controls) EXPECT_FALSE(Overlap(r, RectOf(c))) << h << " over " << c;
    }
    EXPECT_FALSE(Overlap(RectOf("/HUD/Message"), RectOf("/HUD/CDs")));
}

// One 16:9 screen and two of 20:9, the last with more pixels at the same shape.
INSTANTIATE_TEST_SUITE_P(Screens, HudLayoutTest,
                         ::testing::Values(glm::ivec2(1280, 720), glm::ivec2(1600, 720),
                                           glm::ivec2(2400, 1080)));
