/*
 * Checks how a level's controller settles on a difficulty, which timings follow from it, and how
 * it swaps the player for the ending. The controller takes the store's difficulty when it starts,
 * in the first frame after it is made; until then, or without a store, it answers from its own
 * text. The order of setting fields and running frames therefore decides what each test sees. The
 * ending switch is a routine that waits on game time, so it needs frames to run and stands still
 * while time is stopped.
 */
#include "Mis Scripts/FlowWorld.h"
#include "state/GameController.h"
#include "state/GameManager.h"

using namespace engine;

namespace {

// Both helpers put their component on a new object and run no frame, so a test can still change
// fields before the controller starts.
struct GameControllerTest : FlowWorld {
    GameController* MakeController() {
        return world.CreateObject("GameController")->AddComponent<GameController>();
    }
    GameManager* MakeStore(const std::string& difficulty) {
        auto* store = world.CreateObject("GameManager")->AddComponent<GameManager>();
        store->SetSelectedDifficulty(difficulty);
        return store;
    }
};

TEST_F(GameControllerTest, TheStoresDifficultyPicksTheTimingsAndAnUnknownOneGetsNormal) {
    struct Case {
        std::string difficulty;
        float kill, minDisappear, maxDisappear, reaction;
        std::string log;
    } cases[] = {
        {"Facil", 5, 5, 7, 3, "[info] Dificultad fácil configurada."},
        {"Normal", 3, 3, 5, 2, "[info] Dificultad normal configurada."},
        {"Dificil", 2, 2, 4, 1, "[info] Dificultad difícil configurada."},
        {"", 3, 3, 5, 2, "[warning] Dificultad no válida: "},
        {"dificil", 3, 3, 5, 2, "[warning] Dificultad no válida: dificil"},
        {"Experto", 3, 3, 5, 2, "[warning] Dificultad no válida: Experto"},
    };
    // One store serves all the cases, while the controller is made anew in each, because it takes
    // over the difficulty only at its start.
    GameManager* store = MakeStore("");
    for (auto& c : cases) {
        SCOPED_TRACE(c.difficulty);
        // Emptied so that the comparison below proves the start logs exactly one line, with
        // nothing left from the case before.
        lines.clear();
        store->SetSelectedDifficulty(c.difficulty);
        GameController* controller = MakeController();
        controller->difficulty = "Dificil";  // the editor's text gives way to the store's
        Frames(1);
        EXPECT_EQ(controller->difficulty, c.difficulty);
        EXPECT_EQ(lines, std::vector<std::string>{c.log});
        EXPECT_EQ(controller->GetTimeToKillPlayer(), c.kill);
        EXPECT_EQ(controller->GetReactionTime(), c.reaction);
        // Starting values outside every range in the table, so the first draw replaces both. For
        // "Facil" the 200 draws must then stay within 5 and 7.
        float lowest = 100, highest = -100;
        for (int i = 0; i < 200; ++i) {
            float t = controller->GetTimeToDisappear();
            lowest = std::min(lowest, t);
            highest = std::max(highest, t);
        }
        EXPECT_GE(lowest, c.minDisappear);
        EXPECT_LE(highest, c.maxDisappear);
        EXPECT_LT(lowest, highest);  // every call draws anew
        world.DestroyNow(&controller->Owner());
    }
}

TEST_F(GameControllerTest, ADisappearRangeOfOneValueGivesThatValue) {
    GameController* controller = MakeController();
    // No frame is run and no difficulty set, so the normal range applies. With equal ends each
    // draw has to give exactly 4.25.
    controller->normalMinTimeToDisappear = controller->normalMaxTimeToDisappear = 4.25f;
    for (int i = 0; i < 20; ++i) EXPECT_EQ(controller->GetTimeToDisappear(), 4.25f);
}

TEST_F(GameControllerTest, BeforeItStartsItAnswersFromTheEditorsText) {
    MakeStore("Facil");
    GameController* controller = MakeController();
    controller->difficulty = "Dificil";
    // The store's "Facil" would give 5; the answer 2 belongs to "Dificil", so the store has not
    // been read yet. Empty text falls back to the normal 3.
    EXPECT_EQ(controller->GetTimeToKillPlayer(), 2);
    controller->difficulty = "";
    EXPECT_EQ(controller->GetTimeToKillPlayer(), 3);
}

TEST_F(GameControllerTest, ALevelWithoutAStoreSaysSoAndKeepsItsOwnDifficulty) {
    GameController* controller = MakeController();
    controller->difficulty = "Facil";
    Frames(1);
    EXPECT_EQ(controller->difficulty, "Facil");
    // The order counts: first the missing store is reported, then the difficulty that was kept is
    // applied.
    EXPECT_EQ(lines,
              (std::vector<std::string>{
                  "[error] GameManager instance is not available; the level keeps its difficulty \"Facil\".",
                  "[info] Dificultad fácil configurada."}));
    EXPECT_EQ(controller->GetTimeToKillPlayer(), 5);
}

TEST_F(GameControllerTest, TheEndingSwitchComesThreeSecondsOfGameTimeLaterAndWaitsWhilePaused) {
    GameController* controller = MakeController();
    SceneObject* player = world.CreateObject("Player");
    SceneObject* ending = world.CreateObject("EscenaFin");
    ending->SetActive(false);
    controller->elPlayer = player;
    controller->escenaFin = ending;
    // Lets the controller start and moves the clock on, so the three seconds are measured from the
    // call and not from the start of the world.
    Frames(5);
    double started = Time::GameClock();
    controller->StartConteoEscenaFin();
    while (Time::GameClock() < started + 2.95) Frames(1);
    EXPECT_TRUE(player->ActiveSelf());
    // At scale 0 the game clock stands still, so the last 0.05 s of the wait does not run down
    // however many frames pass.
    Time::SetTimeScale(0);
    Frames(600);
    EXPECT_TRUE(player->ActiveSelf());
    EXPECT_FALSE(ending->ActiveSelf());
    Time::SetTimeScale(1);
    while (Time::GameClock() < started + 3.0 - 1e-6) Frames(1);
    // The loop stops within a millionth of the three-second mark, to allow for rounding in the
    // summed frame times. One more frame gives the routine its turn to make the switch.
    Frames(1);
    EXPECT_FALSE(player->ActiveSelf());
    EXPECT_TRUE(ending->ActiveSelf());
}

TEST_F(GameControllerTest, AnEndingSwitchWithoutItsObjectsReportsThemAndGoesOn) {
    GameController* controller = MakeController();
    // Started directly with both objects unassigned. Each gets its own error, so the missing
    // player does not stop the routine before it reaches the ending.
    controller->StartRoutine(controller->ActivaEscenaFin());
    RunFor(3.1f);
    EXPECT_TRUE(Logged("[error] GameController: elPlayer is not assigned; the player stays in the level."));
    EXPECT_TRUE(Logged("[error] GameController: escenaFin is not assigned; the ending does not start."));
}

}  // namespace
