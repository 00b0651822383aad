/*
 * Measures the menu's and the level's panels without drawing them, in each language and at four
 * window sizes. A pass sets the window size, enters the menu, changes the language, shows a panel
 * and hands it to CheckControls, which compares the controls with the window and the laid-out
 * glyphs with their control. The window size and the language are shared by the whole program, so
 * the fixture's destructor restores the one and the end of each test the other. Each pass also
 * destroys the GameManager, so the next one does not meet the old one.
 */
#include <memory>

#include "engine/core/Screen.h"
#include "engine/core/Strings.h"
#include "engine/render/Font.h"
#include "engine/render/gl/Renderer.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UILayer.h"
#include "menu/MenuWorld.h"
#include "state/GameManager.h"

using namespace engine;

namespace {

// Every panel of the menu at the window shapes players have: a wide screen, a phone on its side, a
// tablet and a phone held upright. Each control lies in the window and is big enough for a finger, and each
// of its texts, as the renderer lays it out, lies inside the control.
struct MenuLayoutTest : MenuWorld {
    // Later tests in the same program expect an ordinary window, not the last shape tried here.
    ~MenuLayoutTest() override { Screen::SetSize(1280, 720); }

    // Switches the panels so that only these (and the title) show.
    void ShowOnly(std::initializer_list<std::string> shown) {
        // A settings page shows only when both it and its parent "Settings" are active, so both
        // levels are listed. A panel added to the menu must be added here too, or it stays on once
        // shown.
        for (const char* panel :
             {"MainMenu", "PlayMenu", "DifficultyMenu", "Settings", "HelpMenu", "CreditsMenu", "QuitConfirm",
              "Settings/PicturePage", "Settings/SoundPage", "Settings/ControlsPage", "Settings/GamePage"})
            world.FindPath(std::string("/Canvas/") + panel)->SetActive(false);
        for (const std::string& path : shown) world.FindPath("/Canvas/" + path)->SetActive(true);
    }

    // The controls under `root`, on the interface layer `layer`.
    void CheckControls(Font& font, const std::string& where, const std::string& layer = "/Canvas",
                       const std::string& root = "/Canvas") {
        // In pixels, with the origin at the bottom left.
        const ScreenRect window{{0, 0}, {float(Screen::Width()), float(Screen::Height())}};
        // Turns the layer's units into pixels: at a scale of 1.5, the 72 units asked of a control
        // become 108 pixels.
        float scale = world.FindPath(layer)->GetComponent<UILayer>()->Scale();
        int controls = 0;
        for (Component* c : world.FindPath(root)->GetComponentsInChildren<Component>()) {
            // Buttons, sliders and toggles share no narrower type here, so every component is
            // walked and the rest are skipped.
            if (!dynamic_cast<Button*>(c) && !dynamic_cast<Slider*>(c) && !dynamic_cast<Toggle*>(c)) continue;
            ++controls;
            std::string name = where + " " + c->Owner().Path();
            ScreenRect box = c->GetComponent<UIRect>()->Rect();
            EXPECT_TRUE(Inside(box, window)) << name;
            // The shorter side counts: at scale 1, a control of 200 by 60 fails because 60 is less
            // than 72.
            EXPECT_GE(std::min(box.Size().x, box.Size().y), kFingerUnits * scale) << name;
            for (UIText* text : c->Owner().GetComponentsInChildren<UIText>()) {
                ScreenRect r = text->GetComponent<UIRect>()->Rect();
                // The font lays out from the top edge downwards, so the rectangle is turned over:
                // in a window 720 high, a text whose upper edge is at 700 starts 20 pixels from
                // the top.
                PixelRect pixels{r.min.x, float(Screen::Height()) - r.max.y, r.Size().x, r.Size().y};
                std::vector<GlyphQuad> quads;
                font.Layout(text->text, text->fontSize * scale, pixels, Align(text->alignment),
                            VerticalAlign::Middle, true, quads);
                // Without this, a text that yields no glyphs would pass, as the loop below would
                // have nothing to look at.
                EXPECT_FALSE(quads.empty()) << name << ": \"" << text->text << "\" shows nothing";
                for (const GlyphQuad& q : quads) {
                    // Back to the game's rectangles, standing on the bottom edge.
                    ScreenRect glyph{{q.min.x, Screen::Height() - q.max.y},
                                     {q.max.x, Screen::Height() - q.min.y}};
                    EXPECT_TRUE(Inside(glyph, box))
                        << name << ": \"" << text->text << "\" leaves its control";
                    // One failure per text is enough; the remaining glyphs would only repeat it.
                    if (!Inside(glyph, box)) break;
                }
            }
        }
        // A wrong root or a panel left hidden would otherwise pass with nothing checked.
        EXPECT_GT(controls, 0) << where;
    }

    static bool Inside(const ScreenRect& inner, const ScreenRect& outer) {
        // In pixels, on each side: a glyph 0.4 outside its control passes, one 0.6 outside does
        // not.
        constexpr float kSlack = 0.5f;  // rounding of the layout
        return inner.min.x >= outer.min.x - kSlack && inner.min.y >= outer.min.y - kSlack &&
               inner.max.x <= outer.max.x + kSlack && inner.max.y <= outer.max.y + kSlack;
    }
    // Any word other than "Left" and "Right" is laid out centred.
    static HorizontalAlign Align(const std::string& alignment) {
        return alignment == "Left"    ? HorizontalAlign::Left
               : alignment == "Right" ? HorizontalAlign::Right
                                      : HorizontalAlign::Center;
    }
    // About seven millimetres on a phone's screen, the least a fingertip hits without trouble.
    static constexpr float kFingerUnits = 72;
};

TEST_F(MenuLayoutTest, EveryControlAndItsTextFitAtEveryWindowShape) {
    std::unique_ptr<Font> font = Font::Load(Renderer::kDefaultFont);
    ASSERT_TRUE(font) << "the interface font " << Renderer::kDefaultFont << " is needed";
    // Each entry holds the paths to switch on together; the last one names the panel in failure
    // messages.
    const std::vector<std::vector<std::string>> panels = {
        {"MainMenu"},
        {"PlayMenu"},
        {"DifficultyMenu"},
        {"Settings", "Settings/PicturePage"},
        {"Settings", "Settings/SoundPage"},
        {"Settings", "Settings/ControlsPage"},
        {"Settings", "Settings/GamePage"},
        {"HelpMenu"},
        {"CreditsMenu"},
        {"QuitConfirm"},
    };
    for (const char* language : Strings::Languages()) {
        for (glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(2400, 1080), glm::ivec2(2048, 1536),
                                glm::ivec2(1080, 2400)}) {
            // Set before the menu is entered, so its first frame already runs at this shape.
            Screen::SetSize(size.x, size.y);
            EnterMenu();
            // The menu is loaded by now, so its texts have to follow the change where they stand.
            Strings::SetLanguage(language);
            for (const auto& shown : panels) {
                // ShowOnly takes an initializer_list, which cannot be made from a vector, so it
                // only hides everything and the loop below switches the paths on.
                ShowOnly({});
                for (const std::string& path : shown) world.FindPath("/Canvas/" + path)->SetActive(true);
                CheckControls(*font, std::string(language) + " " + std::to_string(size.x) + "x" +
                                         std::to_string(size.y) + " " + shown.back());
            }
            world.DestroyNow(&GameManager::Instance->Owner());
        }
    }
    Strings::SetLanguage("en");
}

// The pause menu and the settings panel of a level, over the paused game.
TEST_F(MenuLayoutTest, TheLevelsPausePanelsFitAtEveryWindowShape) {
    std::unique_ptr<Font> font = Font::Load(Renderer::kDefaultFont);
    ASSERT_TRUE(font) << "the interface font " << Renderer::kDefaultFont << " is needed";
    for (const char* language : Strings::Languages()) {
        for (glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(2400, 1080), glm::ivec2(2048, 1536),
                                glm::ivec2(1080, 2400)}) {
            Screen::SetSize(size.x, size.y);
            EnterMenu();
            ASSERT_TRUE(scenes.LoadNow("PruebaObjetivos"));
            Frames(1);
            Strings::SetLanguage(language);
            // One panel is on at a time, and it is itself the root of the search, so the level's
            // other controls stay out of the check. The scale comes from the "/HUD" layer instead
            // of the menu's "/Canvas".
            for (const std::string panel : {"/HUD/PausePanel", "/HUD/SettingsPanel"}) {
                world.FindPath(panel)->SetActive(true);
                Frames(1);
                CheckControls(*font,
                              std::string(language) + " " + std::to_string(size.x) + "x" +
                                  std::to_string(size.y) + " " + panel,
                              "/HUD", panel);
                world.FindPath(panel)->SetActive(false);
            }
            world.DestroyNow(&GameManager::Instance->Owner());
        }
    }
    Strings::SetLanguage("en");
}

}  // namespace
