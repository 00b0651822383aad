/*
 * Plays the main menu through its buttons and UIMenuManager calls: unlocking levels with points,
 * choosing a difficulty, going back and quitting. Tests first write stored settings, then enter
 * the menu, which reads them, and afterwards check panels, log lines and what was saved. Choosing
 * a level opens the difficulty panel, and choosing a difficulty starts the fade or, without a fade
 * controller, a background load. One test forks and kills a child to check that points and levels
 * are saved together, and the last fixture uses small scenes of its own to make a load fail.
 */
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "engine/scene/SceneManager.h"
#include "fade/FadeControllerDEMO2.h"
#include "menu/MenuWorld.h"
#include "state/GameManager.h"

using namespace engine;

namespace {

constexpr const char* kPlay = "/Canvas/PlayMenu";
constexpr const char* kDifficulty = "/Canvas/DifficultyMenu";

struct UIMenuManagerTest : MenuWorld {
    // Levels count from 1, so Level(2) is /Canvas/PlayMenu/Level2Button.
    Button& Level(int n) { return At<Button>(std::string(kPlay) + "/Level" + std::to_string(n) + "Button"); }
    // The label's own switch: the level panel itself may be closed.
    bool LockShown(int n) {
        return world.FindPath(std::string(kPlay) + "/Level" + std::to_string(n) + "Button/Locked")
            ->ActiveSelf();
    }
    void OpenLevels() {
        Press("/Canvas/MainMenu/PlayButton");
        ASSERT_TRUE(Shown(kPlay));
    }
    int StoredPoints() {
        // Opening the folder again makes the answer come from what was saved, not from values held
        // in memory. Reads made after this call see the reopened settings too.
        StoredSettings::Open(DataFolder());
        return StoredSettings::GetInt("PlayerPoints", -1);
    }
};

TEST_F(UIMenuManagerTest, TheLevelButtonsFollowTheUnlockTableFromStoredSettings) {
    // Level 2 is open when its flag is 1 or the points reach 100. Level 3 is open when its own
    // flag is 1, or when level 2's flag is 1 and the points reach 100. So {0, 0, 100} opens only
    // level 2, and {0, 1, 0} only level 3. A flag of 2 is not an unlock: {2, 0, 500} opens level 2
    // by its points alone.
    struct Case {
        int scene2, scene3, points;
        bool level2, level3;
    } cases[] = {
        {0, 0, 99, false, false}, {0, 0, 100, true, false}, {1, 0, 0, true, false},
        {1, 0, 100, true, true},  {1, 1, 0, true, true},    {0, 1, 0, false, true},
        {0, 1, 100, true, true},  {2, 0, 500, true, false}, {2, 2, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scene2 << " " << c.scene3 << " " << c.points);
        StoredSettings::SetInt("Scene2Unlocked", c.scene2);
        StoredSettings::SetInt("Scene3Unlocked", c.scene3);
        StoredSettings::SetInt("PlayerPoints", c.points);
        // Without this the count of two lines below would include lines from earlier cases.
        lines.clear();
        EnterMenu();
        EXPECT_TRUE(Level(1).interactable);
        EXPECT_EQ(Level(2).interactable, c.level2);
        EXPECT_EQ(Level(3).interactable, c.level3);
        EXPECT_EQ(LockShown(2), !c.level2);
        EXPECT_EQ(LockShown(3), !c.level3);
        auto flag = [](bool b) { return b ? "True" : "False"; };
        std::string line = "[info] UpdateSceneButtons: PlayerPoints=" + std::to_string(c.points) +
                           ", Scene2Interactable=" + flag(c.level2) +
                           ", Scene3Interactable=" + flag(c.level3) +
                           ", IsScene2Unlocked=" + flag(c.scene2 == 1);
        EXPECT_EQ(Count(line), 2);  // written twice at every start of the menu
        EXPECT_TRUE(Logged("[info] UpdatePlayerPointsUI: PlayerPoints=" + std::to_string(c.points)));
        EXPECT_EQ(TextOf("/Canvas/FirstMenu/Points"), "Points: " + std::to_string(c.points));
        // The manager holds the points, so it is removed to let the next case start from its own
        // stored number.
        world.DestroyNow(&GameManager::Instance->Owner());
    }
}

TEST_F(UIMenuManagerTest, UnlockingSpendsExactlyThePriceOnceAndSavesBothInOneWrite) {
    StoredSettings::SetInt("PlayerPoints", 250);
    UIMenuManager& menu = EnterMenu();
    OpenLevels();
    // Level 3 before level 2 is refused even with the points.
    menu.TryUnlockScene("Escena3");
    EXPECT_FALSE(menu.isScene3Unlocked);
    EXPECT_TRUE(Logged("[info] TryUnlockScene: SceneName=Escena3, PlayerPoints=250"));

    Press(std::string(kPlay) + "/Level2Button");
    EXPECT_TRUE(Logged("[info] Scene2Unlocked: true"));
    // Each level costs 100: 250 falls to 150 here and to 50 after level 3.
    EXPECT_EQ(GameManager::Instance->GetPlayerPoints(), 150);
    EXPECT_EQ(menu.selectedScene, "Escena2");
    EXPECT_TRUE(Shown(kDifficulty));
    EXPECT_EQ(StoredPoints(), 150);
    EXPECT_EQ(StoredSettings::GetInt("Scene2Unlocked"), 1);
    EXPECT_EQ(TextOf("/Canvas/FirstMenu/Points"), "Points: 150");

    // Pressing an unlocked level again spends nothing and only logs the try.
    lines.clear();
    // The difficulty panel is open after a purchase, so Back returns to the levels before the next
    // press.
    menu.Back();
    Press(std::string(kPlay) + "/Level2Button");
    EXPECT_EQ(lines, std::vector<std::string>{"[info] TryUnlockScene: SceneName=Escena2, PlayerPoints=150"});
    EXPECT_EQ(GameManager::Instance->GetPlayerPoints(), 150);

    menu.Back();
    Press(std::string(kPlay) + "/Level3Button");
    EXPECT_TRUE(Logged("[info] Scene3Unlocked: true"));
    EXPECT_EQ(StoredPoints(), 50);
    EXPECT_EQ(StoredSettings::GetInt("Scene3Unlocked"), 1);
    EXPECT_EQ(menu.selectedScene, "Escena3");
}

TEST_F(UIMenuManagerTest, AHundredPointsUnlockLevelTwoAndLeaveLevelThreeLocked) {
    StoredSettings::SetInt("PlayerPoints", 100);
    UIMenuManager& menu = EnterMenu();
    OpenLevels();
    Press(std::string(kPlay) + "/Level2Button");
    EXPECT_EQ(StoredPoints(), 0);
    EXPECT_TRUE(menu.isScene2Unlocked);
    // The purchase used all 100 points, so level 3 has to lose its offer at once although level 2
    // is now unlocked.
    EXPECT_FALSE(Level(3).interactable);
    menu.Back();
    EXPECT_TRUE(LockShown(3));
    EXPECT_FALSE(LockShown(2));
}

TEST_F(UIMenuManagerTest, TwoQuickDifficultyChoicesStartOneTransitionWithTheFirst) {
    UIMenuManager& menu = EnterMenu();
    OpenLevels();
    Press(std::string(kPlay) + "/Level1Button");
    ASSERT_TRUE(Shown(kDifficulty));
    // Both clicks come with no frame between them, so the second arrives before the fade has
    // advanced. The first choice has to close the guard by itself.
    At<Button>(std::string(kDifficulty) + "/EasyButton").Click();
    At<Button>(std::string(kDifficulty) + "/HardButton").Click();
    EXPECT_EQ(GameManager::Instance->GetSelectedDifficulty(), "Facil");
    EXPECT_TRUE(menu.isDifficultyMenuActive);
    auto* fade = world.FindFirst<FadeControllerDEMO2>();
    EXPECT_TRUE(fade->fadeOutRequested);
    EXPECT_EQ(fade->m_scene, "Escena1");
    // Time enough for the fade to finish and the level to become the active scene.
    RunFor(5);
    EXPECT_EQ(scenes.ActiveSceneName(), "Escena1");
}

TEST_F(UIMenuManagerTest, ALevelNotInTheGameIsReportedAndTheMenuStaysUsable) {
    StoredSettings::SetInt("Scene2Unlocked", 1);
    UIMenuManager& menu = EnterMenu();
    // Selecting a level does not check that it exists. The error comes only when a difficulty is
    // chosen, and the menu then steps back to the level panel.
    menu.SelectScene("NoSuchLevel");
    At<Button>(std::string(kDifficulty) + "/NormalButton").Click();
    EXPECT_EQ(LinesStarting("[error]").size(), 1u);
    EXPECT_NE(LinesStarting("[error]")[0].find("\"NoSuchLevel\" is not in this game"), std::string::npos);
    EXPECT_FALSE(menu.isDifficultyMenuActive);
    EXPECT_TRUE(Shown(kPlay));
    EXPECT_FALSE(world.FindFirst<FadeControllerDEMO2>()->fadeOutRequested);
    // The guard is open again: another level can be chosen at once.
    menu.SelectScene("Escena1");
    At<Button>(std::string(kDifficulty) + "/EasyButton").Click();
    EXPECT_TRUE(world.FindFirst<FadeControllerDEMO2>()->fadeOutRequested);
}

TEST_F(UIMenuManagerTest, WithoutATransitionControllerTheLevelLoadsInTheBackgroundBehindAHiddenMenu) {
    UIMenuManager& menu = EnterMenu();
    world.DestroyNow(&world.FindFirst<FadeControllerDEMO2>()->Owner());
    menu.SelectScene("Escena1");
    menu.SelectDifficulty("Normal");
    EXPECT_FALSE(Shown("/Canvas"));
    // The load spans several frames, so the loop polls for it, and the limit of 60 turns a load
    // that never ends into a failure.
    for (int i = 0; i < 60 && scenes.ActiveSceneName() != "Escena1"; ++i) Frames(1);
    EXPECT_EQ(scenes.ActiveSceneName(), "Escena1");
    EXPECT_EQ(GameManager::Instance->GetSelectedDifficulty(), "Normal");
}

TEST_F(UIMenuManagerTest, BackGoesOnePanelUpThenAsksBeforeQuitting) {
    UIMenuManager& menu = EnterMenu();
    OpenLevels();
    Press(std::string(kPlay) + "/Level1Button");
    menu.Back();
    EXPECT_TRUE(Shown(kPlay));
    EXPECT_FALSE(Shown(kDifficulty));
    menu.Back();
    EXPECT_TRUE(Shown("/Canvas/MainMenu"));
    // With no panel left to close, Back opens the quit question, and a further Back withdraws it.
    // Only the Yes button asks the game to quit.
    menu.Back();
    EXPECT_TRUE(Shown("/Canvas/QuitConfirm"));
    EXPECT_FALSE(Shown("/Canvas/MainMenu"));
    menu.Back();
    EXPECT_TRUE(Shown("/Canvas/MainMenu"));
    menu.Back();
    Press("/Canvas/QuitConfirm/QuitYesButton");
    EXPECT_TRUE(scenes.QuitRequested());
}

// A child unlocks levels 2 and 3 with 200 points and is killed at a random moment, over and over.
// Every time the folder holds a state a player could have reached: nothing spent, level 2 bought, or
// both bought; never points spent without their level.
TEST_F(UIMenuManagerTest, AnUnlockKilledAtAnyMomentLeavesThePointsAndTheLevelTogether) {
    constexpr int kRuns = 60;
    // A fixed seed repeats the same delays in each run of the test, though where a kill lands
    // still depends on how the system schedules the child.
    std::mt19937 random(20261224);
    std::uniform_int_distribution<int> delayMicroseconds(0, 6000);
    int seen[3] = {0, 0, 0};
    for (int run = 0; run < kRuns; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        StoredSettings::Open(DataFolder());
        StoredSettings::SetInt("PlayerPoints", 200);
        StoredSettings::SetInt("Scene2Unlocked", 0);
        StoredSettings::SetInt("Scene3Unlocked", 0);
        // The starting state must be on disk before the fork, or an early kill would leave the
        // folder with the previous run's values.
        ASSERT_TRUE(StoredSettings::Flush());
        UIMenuManager& menu = EnterMenu();
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child must never leave this loop, or it would carry on running the parent's
            // tests. Once both levels are bought, further tries spend nothing, so looping does not
            // disturb the result.
            for (;;) {
                menu.TryUnlockScene("Escena2");
                menu.TryUnlockScene("Escena3");
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        // Confirms that the child died by the signal rather than ending on its own, and waitpid
        // has already collected it.
        ASSERT_TRUE(WIFSIGNALED(status));

        // The fork gave the child its own memory, so the parent still holds 200 points and no
        // levels. Only reopening the folder shows what the child saved.
        StoredSettings::Open(DataFolder());
        int points = StoredSettings::GetInt("PlayerPoints", -1);
        int scene2 = StoredSettings::GetInt("Scene2Unlocked", -1),
            scene3 = StoredSettings::GetInt("Scene3Unlocked", -1);
        int bought = scene2 + scene3;
        ASSERT_TRUE(scene2 == 1 || scene3 == 0) << "level 3 without level 2";
        // No purchase leaves 200, level 2 alone 100, and both levels 0. Points spent without a
        // level, or a level without its price, break this sum.
        ASSERT_EQ(points, 200 - 100 * bought) << "points " << points << ", levels " << scene2 << scene3;
        ++seen[bought];
        world.DestroyNow(&GameManager::Instance->Owner());
    }
    // If each kill came before the second purchase was saved, the checks above would pass without
    // testing the later write.
    EXPECT_GT(seen[2], 0);  // the unlocks did complete between the kills
}

}  // namespace

namespace {

// A menu of its own, beside a level whose file is broken.
struct UIMenuManagerBrokenLevelTest : FlowWorld {};

TEST_F(UIMenuManagerBrokenLevelTest, ALevelThatFailsToLoadInTheBackgroundBringsTheMenuBack) {
    WriteScene("Menu", R"({ "objects": [
        { "name": "Canvas" },
        { "name": "Menu", "components": [ { "type": "UIMenuManager", "mainCanvas": "/Canvas" } ] } ] })");
    // The scene is well formed and can be found, but its component type does not exist, so the
    // failure comes during the load and not from a missing level.
    WriteScene("Broken",
               R"({ "objects": [ { "name": "Thing", "components": [ { "type": "NoSuchPart" } ] } ] })");
    ASSERT_TRUE(scenes.LoadNow("Menu"));
    Frames(1);
    auto* menu = world.FindFirst<UIMenuManager>();
    // This menu has only a canvas, so selecting a level has to work with no level or difficulty
    // panel present.
    menu->SelectScene("Broken");
    menu->SelectDifficulty("Normal");
    EXPECT_FALSE(world.FindPath("/Canvas")->ActiveSelf());
    // The failure is reported from a later frame, so the canvas is polled until it returns.
    for (int i = 0; i < 30 && !world.FindPath("/Canvas")->ActiveSelf(); ++i) Frames(1);
    EXPECT_TRUE(world.FindPath("/Canvas")->ActiveSelf());
    EXPECT_FALSE(menu->isDifficultyMenuActive);
    EXPECT_EQ(scenes.ActiveSceneName(), "Menu");
    EXPECT_FALSE(LinesStarting("[error]").empty());
}

}  // namespace
