#pragma once
#include <string>

// The bot's way through the screens between games, pressing what a player presses: the advertisement's
// close button when one is shown, and in the menu Play, a level and a difficulty. One press a call.
class BotMenu {
  public:
    // Presses the next thing; `level` is 1 to 3 (the first level when that one is still locked),
    // `difficulty` "Facil", "Normal" or "Dificil". False when there was nothing to press.
    static bool PressNext(int level, const std::string& difficulty);
    // In a level: the pause button, then the pause menu's way back to the menu.
    static bool PressLeave();
};
