// The points of a win are stored at once: a new run of the game in the same data folder starts with
// them, and a second win adds its points once more.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/app/GameRun.h"

namespace {
std::string ShippedScenario(const std::string& name) {
    std::ifstream in(std::filesystem::path(TOCADISCOS_SOURCE_ASSETS).parent_path() / "tests" / "scenarios" /
                     name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
}  // namespace

TEST_F(GameRun, AWinsPointsSurviveARestartOfTheGame) {
    std::filesystem::copy(
        TOCADISCOS_SOURCE_ASSETS, assets,
        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    std::string win = ShippedScenario("objectives_win_on_normal.txt");
    ASSERT_FALSE(win.empty());
    Result first = Run(win, {"--seed", "1", "--ad-unit", "test-fill"});
    ASSERT_EQ(first.status, 0) << first.out;

    Result restarted = Run("expect-scene Menu\nframes 1\nexpect :GameManager.playerPoints 20\n");
    EXPECT_EQ(restarted.status, 0) << restarted.out;

    // The scenario expects 20 points after its win; a second win on top of 20 is refused by that line
    // and says what it saw.
    Result again = Run(win, {"--seed", "1", "--ad-unit", "test-fill"});
    EXPECT_NE(again.status, 0);
    EXPECT_TRUE(again.Shows("expect :GameManager.playerPoints 20 failed: the value is 40")) << again.out;
}
