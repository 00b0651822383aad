/*
 * Enters the real menu, checks a button and its label against the theme, then alters the theme and
 * expects the new colours one frame later.
 */
#include "menu/MenuWorld.h"
#include "menu/ThemedUIElement.h"

using namespace engine;

namespace {

using ThemedUIElementTest = MenuWorld;

TEST_F(ThemedUIElementTest, TheMenuTakesItsColoursFromTheThemeAndAChangeShowsAtOnce) {
    EnterMenu();
    auto& theme = At<ThemedUIData>("/Theme");
    UIImage& button = At<UIImage>("/Canvas/MainMenu/PlayButton");
    UIText& label = At<UIText>("/Canvas/MainMenu/PlayButton/Label");
    EXPECT_EQ(button.color, theme.currentColor);
    // Text colours are kept on a 0 to 255 scale and divided for drawing: 51 / 255 gives the 0.2
    // expected below.
    EXPECT_EQ(label.color, theme.textColor / 255.0f);
    theme.currentColor = {0.5f, 0, 0, 1};
    theme.textColor = {255, 0, 51, 255};
    Frames(1);
    EXPECT_EQ(button.color, glm::vec4(0.5f, 0, 0, 1));
    EXPECT_EQ(label.color, glm::vec4(1, 0, 0.2f, 1));
    EXPECT_EQ(At<ThemedUIElement>("/Canvas/MainMenu/PlayButton/Label").message.Get(),
              world.FindPath("/Canvas/MainMenu/PlayButton/Label"));
}

}  // namespace
