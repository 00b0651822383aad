/*
 * Checks the store that carries the player's points and difficulty: what a win adds, when the
 * total is written, and that one store outlives a reload of the menu. A store reads its points
 * from the settings when it is added, so stored values have to be set before it is made. Opening
 * the data folder again replaces the values in memory with those on disk, which is how the tests
 * prove that a total was really saved. Tests that need a second store destroy the first, because
 * only one can be the Instance.
 */
#include "Mis Scripts/FlowWorld.h"
#include "state/GameManager.h"

using namespace engine;

namespace {

struct GameManagerTest : FlowWorld {
    GameManager* MakeStore() { return world.CreateObject("GameManager")->AddComponent<GameManager>(); }
};

TEST_F(GameManagerTest, AWinAddsThePointsOfTheDifficultyLogsThemAndStoresThem) {
    struct Case {
        const char* difficulty;
        int points;
    } cases[] = {{"Facil", 10}, {"Normal", 20}, {"Dificil", 30}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.difficulty);
        // The case before left its total under this key, such as 20 after two "Facil" wins, and
        // the new store would start from that instead of 0.
        StoredSettings::DeleteKey("PlayerPoints");
        lines.clear();
        GameManager* store = MakeStore();
        EXPECT_EQ(store->GetPlayerPoints(), 0);  // nothing stored yet
        store->SetSelectedDifficulty(c.difficulty);
        store->AddPointsForWin();
        // The second win tells the amount added from the total: on "Normal" both lines say 20 were
        // added, with totals of 20 and then 40.
        store->AddPointsForWin();
        std::string amount = std::to_string(c.points);
        EXPECT_EQ(lines, (std::vector<std::string>{
                             "[info] Puntos añadidos: " + amount + ". Puntos totales: " + amount,
                             "[info] Puntos añadidos: " + amount +
                                 ". Puntos totales: " + std::to_string(2 * c.points)}));
        // Written and flushed at once: the folder read afresh holds the new total.
        StoredSettings::Open(DataFolder());
        EXPECT_EQ(StoredSettings::GetInt("PlayerPoints"), 2 * c.points);
        world.DestroyNow(&store->Owner());
    }
}

TEST_F(GameManagerTest, AnUnknownDifficultyWarnsAwardsNothingAndStillSaves) {
    // The names are matched with their case, so "facil" and "FACIL" are as unknown as "Experto".
    for (const char* difficulty : {"", "facil", "FACIL", "Experto"}) {
        SCOPED_TRACE(difficulty);
        lines.clear();
        // Zero on disk and 5 in memory: finding 5 after the reopening shows that the save took
        // place although no points were awarded.
        StoredSettings::SetInt("PlayerPoints", 0);
        GameManager* store = MakeStore();
        store->selectedDifficulty = difficulty;
        store->playerPoints = 5;  // changed in memory only, as the menu does before it saves
        store->AddPointsForWin();
        EXPECT_EQ(lines,
                  (std::vector<std::string>{std::string("[warning] Dificultad no válida: ") + difficulty,
                                            "[info] Puntos añadidos: 0. Puntos totales: 5"}));
        StoredSettings::Open(DataFolder());
        EXPECT_EQ(StoredSettings::GetInt("PlayerPoints"), 5);
        world.DestroyNow(&store->Owner());
    }
}

TEST_F(GameManagerTest, PointsPastTheIntRangeStickAtItsEnd) {
    GameManager* store = MakeStore();
    store->selectedDifficulty = "Dificil";
    // Adding 30 here would go 20 past the largest int. The total stops at that limit, while the
    // log still names the full 30.
    store->playerPoints = 2147483647 - 10;
    store->AddPointsForWin();
    EXPECT_EQ(store->playerPoints, 2147483647);
    EXPECT_TRUE(Logged("[info] Puntos añadidos: 30. Puntos totales: 2147483647"));
}

TEST_F(GameManagerTest, TheMenuLoadedAgainKeepsTheFirstStoreItsPointsAndDifficulty) {
    WriteScene(
        "Menu",
        R"({ "objects": [ { "name": "GameManager", "components": [ { "type": "GameManager" } ] } ] })");
    // Has to be stored before the scene is loaded, since the store reads it on creation.
    StoredSettings::SetInt("PlayerPoints", 7);
    ASSERT_TRUE(scenes.LoadNow("Menu"));
    GameManager* first = GameManager::Instance.Get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->playerPoints, 7);
    first->SetSelectedDifficulty("Dificil");
    // Held in memory only. With 7 read at the start and 99 on disk, 12 can be seen later only if
    // the first store itself was kept.
    first->playerPoints = 12;
    StoredSettings::SetInt("PlayerPoints", 99);  // a duplicate that read this would show it

    // The scene brings a GameManager of its own again. The existing one has to survive the change
    // of scene, and the newcomer has to be gone after the next frame.
    ASSERT_TRUE(scenes.LoadNow("Menu"));
    Frames(1);
    EXPECT_EQ(GameManager::Instance.Get(), first);
    EXPECT_EQ(first->playerPoints, 12);
    EXPECT_EQ(first->GetSelectedDifficulty(), "Dificil");
    int stores = 0;
    // Counts the stores in the world itself, because a leftover duplicate would not show through
    // Instance.
    world.ForEachObject(
        [&](SceneObject& o) {
            if (o.GetComponent<GameManager>()) ++stores;
            return true;
        },
        true);
    EXPECT_EQ(stores, 1);
    EXPECT_EQ(world.FindFirst<GameManager>(), first);
}

TEST_F(GameManagerTest, PointsSurviveAReopenOfTheDataFolderAndResetStoresZeroAtOnce) {
    {
        GameManager* store = MakeStore();
        store->SetSelectedDifficulty("Facil");
        store->AddPointsForWin();
        // Replaces the 10 points of the win instead of adding to them, so the later run has to
        // find 25 and not 35.
        store->SetPlayerPoints(25);
        world.DestroyNow(&store->Owner());  // the end of that run
    }
    // A later run: the store reads what the folder holds.
    StoredSettings::Open(DataFolder());
    // A separate world stands for the next run. Its store can become the Instance because the
    // first one was destroyed above.
    World later;
    GameManager* store = later.CreateObject("GameManager")->AddComponent<GameManager>();
    ASSERT_EQ(GameManager::Instance.Get(), store);
    EXPECT_EQ(store->GetPlayerPoints(), 25);
    store->ResetPoints();
    StoredSettings::Open(DataFolder());
    // The key is checked for, and -1 given as the default, to tell a stored zero from a value that
    // was merely deleted.
    EXPECT_TRUE(StoredSettings::HasKey("PlayerPoints"));
    EXPECT_EQ(StoredSettings::GetInt("PlayerPoints", -1), 0);
}

}  // namespace
