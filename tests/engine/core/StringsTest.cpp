/*
 * Checks how texts are looked up by key, how the chosen language is stored, and how UIText
 * components follow it. The fixture writes a small English and a small Spanish table to a
 * temporary folder, points Assets and StoredSettings there, and collects the log lines that are
 * not Info. Its tests then switch language through Strings and compare texts, settings and log.
 * The last test needs no fixture: it reads the game's own scenes and tables as plain JSON and
 * compares their keys.
 */
#include "engine/core/Strings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/StoredSettings.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UIGraphic.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Assets, StoredSettings, Log and Strings are reached through static calls, so what SetUp changes
// outlives this object and TearDown has to put it back.
struct StringsTest : ::testing::Test {
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        root = fs::temp_directory_path() / ("tocadiscos-strings-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "assets" / "strings");
        // Each table lacks something: Spanish has no "menu.quit" and English has no entry for the
        // message. This tells the fallback to English apart from the fallback to the key itself.
        Write("en.json", R"({ "menu.play": "Play", "menu.quit": "Quit" })");
        Write("es.json", R"({ "menu.play": "Jugar", "You have picked up a key": "Has recogido una llave" })");
        Assets::SetRoot(root / "assets");
        StoredSettings::Open(root / "data");
        // The sink captures this, so it must be removed before the fixture goes. Info lines are
        // dropped, which lets the tests count exact numbers of reports.
        sink = Log::AddSink([this](LogLevel level, std::string_view text) {
            if (level != LogLevel::Info) logged.emplace_back(text);
        });
        // Comes last, because it needs the asset root and the settings in place.
        Strings::UseStoredLanguage();
    }
    void TearDown() override {
        Log::RemoveSink(sink);
        Assets::SetRoot(TOCADISCOS_SOURCE_ASSETS);
        // The key goes before the language is read again, or a test that chose Spanish would leave
        // it on for the next one.
        StoredSettings::DeleteKey("Language");
        Strings::UseStoredLanguage();
        fs::remove_all(root);
    }
    void Write(const std::string& name, const std::string& text) const {
        // The unnamed stream closes at the end of this statement, so the file is complete before
        // the assets are cleared and a rewritten table is read afresh.
        std::ofstream(root / "assets" / "strings" / name) << text;
        Assets::Clear();
    }

    fs::path root;
    int sink = 0;
    std::vector<std::string> logged;
};

TEST_F(StringsTest, EnglishByDefaultSpanishWhenChosenAndStoredUnderItsOwnKey) {
    const std::string play = "menu.play", quit = "menu.quit", message = "You have picked up a key";
    EXPECT_EQ(Strings::Language(), "en");
    EXPECT_EQ(Strings::Text(play), "Play");
    EXPECT_EQ(Strings::Text(message), message) << "an English message is its own key";

    ASSERT_TRUE(Strings::SetLanguage("es"));
    EXPECT_EQ(Strings::Text(play), "Jugar");
    EXPECT_EQ(Strings::Text(message), "Has recogido una llave");
    EXPECT_EQ(Strings::Text(quit), "Quit") << "a text Spanish lacks is shown in English";
    EXPECT_EQ(Strings::Text("menu.nothing"), "menu.nothing");
    // The setting holds a number, 1 for Spanish. The default of -1 would show that nothing had
    // been stored.
    EXPECT_EQ(StoredSettings::GetInt("Language", -1), 1);

    // The choice outlives the run: the next one starts in Spanish.
    StoredSettings::Open(root / "data");
    Strings::UseStoredLanguage();
    EXPECT_EQ(Strings::Language(), "es");

    EXPECT_FALSE(Strings::SetLanguage("fr"));
    EXPECT_EQ(Strings::Language(), "es");
    EXPECT_EQ(StoredSettings::GetInt("Language", -1), 1);
    // A refused language logs one line. The count also shows that the unknown key "menu.nothing"
    // above was not reported.
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0], "The game does not speak the language \"fr\".");

    StoredSettings::SetInt("Language", 7);  // written by a later version, or by hand
    Strings::UseStoredLanguage();
    EXPECT_EQ(Strings::Language(), "en");
}

TEST_F(StringsTest, ABrokenTableIsReportedWithItsFileAndTheKeysShowInstead) {
    // The number 3 stands where a text belongs. Choosing Spanish still succeeds, and the bad entry
    // counts as missing.
    Write("es.json", R"({ "menu.play": 3 })");
    ASSERT_TRUE(Strings::SetLanguage("es"));
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("strings/es.json: menu.play: expected a text, found 3"), std::string::npos)
        << logged[0];
    EXPECT_EQ(Strings::Text("menu.play"), "Play") << "English still serves";
}

TEST_F(StringsTest, ATextThatNamesAKeyFollowsTheLanguageAlsoWhenSwitchedOnLater) {
    World world;
    SceneObject* shown = world.CreateObject("Shown");
    SceneObject* hidden = world.CreateObject("Hidden");
    for (SceneObject* object : {shown, hidden}) {
        // The object is inactive while its text gets the key, so the first activation already
        // finds the key set.
        object->SetActive(false);
        object->AddComponent<UIText>()->key = "menu.play";
    }
    shown->SetActive(true);
    EXPECT_EQ(shown->GetComponent<UIText>()->text, "Play");
    Strings::SetLanguage("es");
    EXPECT_EQ(shown->GetComponent<UIText>()->text, "Jugar");
    // An inactive text is not filled by the switch. It takes the current language when it is
    // activated, going straight from empty to "Jugar".
    EXPECT_EQ(hidden->GetComponent<UIText>()->text, "");
    hidden->SetActive(true);
    EXPECT_EQ(hidden->GetComponent<UIText>()->text, "Jugar");
    world.DestroyNow(shown);
    Strings::SetLanguage("en");  // a destroyed text is no longer told (the sanitizer run sees to it)
    EXPECT_EQ(hidden->GetComponent<UIText>()->text, "Play");
}

// The game's own tables: every key a scene names is in every language (English may leave out a word
// that is its own key, as "on"), and every language has the texts English has.
TEST(GameStrings, EveryLanguageHasEveryTextTheScenesName) {
    fs::path assets = TOCADISCOS_SOURCE_ASSETS;
    auto read = [](const fs::path& file) { return nlohmann::json::parse(std::ifstream(file)); };
    std::map<std::string, std::string> named;  // key: the text the scene shows without the tables
    // A std::function rather than auto, because the lambda calls itself by name.
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& j) {
        if (j.is_object()) {
            if (j.value("type", "") == "UIText" && j.contains("key"))
                named[j["key"].get<std::string>()] = j.value("text", "");
            for (auto& [k, v] : j.items()) walk(v);
        } else if (j.is_array()) {
            for (auto& v : j) walk(v);
        }
    };
    // The directory iterator does not descend, so "levels/parts" is listed beside "levels".
    for (const char* folder : {"scenes", "templates", "levels", "levels/parts"})
        for (const auto& entry : fs::directory_iterator(assets / folder))
            if (entry.path().extension() == ".json") walk(read(entry.path()));
    // With no key found, the loop over the named keys would pass without checking anything.
    ASSERT_FALSE(named.empty());
    nlohmann::json english = read(assets / "strings" / "en.json");
    for (const char* language : Strings::Languages()) {
        nlohmann::json table = read(assets / "strings" / (std::string(language) + ".json"));
        // Only English may lack a named key, and only if the scene's text equals it: "on" shown as
        // "on" may be absent, "menu.play" shown as "Play" may not.
        for (const auto& [key, text] : named)
            EXPECT_TRUE(table.contains(key) || (table == english && key == text))
                << language << " lacks " << key;
        for (auto& [key, text] : english.items())
            EXPECT_TRUE(table.contains(key)) << language << " lacks " << key;
    }
}

}  // namespace
