/*
 * Exercises a key-value settings store kept in a JSON file with a previous copy beside it, through
 * saves, reopenings, damaged files, unusable folders and processes killed while saving. The store
 * is reached through static calls and so is shared by the whole process: Open points it at a
 * folder and loads from disk, dropping values not yet saved, which lets a test act out the next
 * run of the game. Flush writes the file and turns the one before it into the previous copy. The
 * fixture gives each test its own folder and gathers log lines, so tests check what was reported
 * as well as the values.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cfloat>
#include <chrono>
#include <climits>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/StoredSettings.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class StoredSettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("tocadiscos-settings-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root);
        // Only root is created here. The data folder is left for Open to make, so a test that
        // plants a file before opening must create it first.
        folder = root / "data";
        sink = Log::AddSink([this](LogLevel level, std::string_view text) {
            lines.push_back({level, std::string(text)});
        });
    }
    void TearDown() override {
        // The sink's lambda holds this fixture's address, so it must be gone before the fixture
        // is.
        Log::RemoveSink(sink);
        std::error_code error;
        // A test may leave the folder read-only, and remove_all could not empty it then. The error
        // code keeps a missing folder from throwing.
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, error);
        fs::remove_all(root);
    }

    fs::path File() const { return folder / "settings.json"; }
    fs::path PreviousCopy() const { return folder / "settings.json.bak"; }

    std::vector<std::string> Logged(LogLevel level) const {
        std::vector<std::string> found;
        for (const auto& [lineLevel, text] : lines)
            if (lineLevel == level) found.push_back(text);
        return found;
    }

    // Matches the files by the mark in their names, so a set-aside settings file and a set-aside
    // previous copy both count. The folder must exist, or the iterator throws.
    std::vector<fs::path> SetAsideFiles() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().filename().string().find(".broken-") != std::string::npos)
                found.push_back(entry.path());
        return found;
    }

    static void WriteText(const fs::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    }
    static std::string ReadText(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Two saves: the file holds Progress = 2 and the previous good copy Progress = 1.
    void SaveTwoVersions() {
        StoredSettings::Open(folder);
        StoredSettings::SetInt("Progress", 1);
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(StoredSettings::Flush());
        StoredSettings::SetInt("Progress", 2);
        ASSERT_TRUE(StoredSettings::Flush());
    }

    // Runs BODY where file permissions hold: as the superuser, in a child that has become an ordinary
    // user owning the test's folder.
    void AsAnOrdinaryUser(const std::function<void()>& body) {
        // Permission bits do not hold the superuser back, so only that case needs the child
        // process.
        if (geteuid() != 0) return body();
        constexpr uid_t kNobody = 65534;
        fs::create_directories(folder);
        // Ownership is handed over before the fork, while the process still has the right to do
        // it.
        for (const fs::path& path : {root, folder}) ASSERT_EQ(chown(path.c_str(), kNobody, kNobody), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The group is changed first, because a process that has given up the superuser's id
            // may no longer change it.
            if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(3);
            body();
            // The child's failures are recorded in its own copy of the memory, so the exit code
            // carries them to the parent. _exit also keeps the child from running TearDown and the
            // remaining tests.
            _exit(::testing::Test::HasFailure() ? 1 : 0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child's checks failed: " << status;
    }

    fs::path root, folder;
    std::vector<std::pair<LogLevel, std::string>> lines;
    int sink = 0;
};

TEST_F(StoredSettingsTest, FirstRunGivesTheDefaultsAndWritesNothing) {
    fs::path nested = folder / "deeper" / "still";
    StoredSettings::Open(nested);
    EXPECT_TRUE(fs::is_directory(nested));
    EXPECT_EQ(StoredSettings::Folder(), nested);
    EXPECT_EQ(StoredSettings::GetInt("PlayerPoints"), 0);
    EXPECT_EQ(StoredSettings::GetInt("Music", 1), 1);
    EXPECT_EQ(StoredSettings::GetFloat("MouseSensivity", 2.5f), 2.5f);
    EXPECT_FALSE(StoredSettings::HasKey("PlayerPoints"));

    StoredSettings::SetInt("PlayerPoints", 30);  // readable at once, on disk only after a save
    EXPECT_EQ(StoredSettings::GetInt("PlayerPoints"), 30);
    // An empty folder shows that neither Open nor SetInt writes a file.
    EXPECT_TRUE(fs::is_empty(nested));
    EXPECT_TRUE(lines.empty());
}

TEST_F(StoredSettingsTest, ValuesRoundTripExactlyAcrossAReopen) {
    // The keys need JSON escapes, hold text beyond ASCII, are empty, or contain braces that would
    // be taken for a placeholder if a key were used as a format string. The values reach both ends
    // of int.
    const std::vector<std::pair<std::string, int>> ints = {
        {"PlayerPoints", 120},
        {"Scene2Unlocked", 1},
        {"comillas \"dobles\" y \\barra", -7},
        {"¿Música? Sí, año ñandú", 1},
        {"", 42},
        {"línea\nnueva\ttab", INT_MIN},
        {"🎵", INT_MAX},
        {"{0} no es un hueco", 0},
    };
    // These values break when written with too few digits (0.1f, a third), when a whole number
    // loses its kind (2.0f, 1e10) or at the edges of float.
    const std::vector<std::pair<std::string, float>> floats = {
        {"MouseSensivity", 0.1f},
        {"un tercio", 1.0f / 3.0f},
        {"integral float", 2.0f},
        {"large", 1.0e10f},  // must come back a float: as an int it would not fit
        {"max", FLT_MAX},
        {"lowest", std::numeric_limits<float>::lowest()},
        {"denormal", std::numeric_limits<float>::denorm_min()},
        {"cero negativo", -0.0f},
    };
    StoredSettings::Open(folder);
    for (const auto& [key, value] : ints) StoredSettings::SetInt(key, value);
    for (const auto& [key, value] : floats) StoredSettings::SetFloat(key, value);
    StoredSettings::SetInt("deleted", 5);
    ASSERT_TRUE(StoredSettings::Flush());
    // The key is already on disk from the first save, so the second save has to write its absence.
    StoredSettings::DeleteKey("deleted");
    StoredSettings::DeleteKey("never there");
    ASSERT_TRUE(StoredSettings::Flush());
    StoredSettings::SetInt("not saved", 9);

    StoredSettings::Open(folder);
    for (const auto& [key, value] : ints) EXPECT_EQ(StoredSettings::GetInt(key, -1), value) << key;
    // Bits are compared because == takes -0.0f and 0.0f for equal and would miss a lost sign.
    for (const auto& [key, value] : floats)
        EXPECT_EQ(std::bit_cast<std::uint32_t>(StoredSettings::GetFloat(key, -1.0f)),
                  std::bit_cast<std::uint32_t>(value))
            << key;
    EXPECT_FALSE(StoredSettings::HasKey("deleted"));
    EXPECT_FALSE(StoredSettings::HasKey("not saved"));
    EXPECT_TRUE(lines.empty());

    // The file is plain JSON holding the keys as written.
    nlohmann::json file = nlohmann::json::parse(ReadText(File()));
    // An exact count of 8 + 8 keys shows that neither the deleted nor the unsaved key reached the
    // file.
    EXPECT_EQ(file.size(), ints.size() + floats.size());
    EXPECT_EQ(file.at("¿Música? Sí, año ñandú"), 1);
}

TEST_F(StoredSettingsTest, ReadingTheOtherKindConverts) {
    StoredSettings::Open(folder);
    // Fractions are cut toward zero, so 2.9 gives 2 and -2.9 gives -2. Beyond the range of int the
    // nearest limit is returned, where a bare C++ cast would be undefined. The last case is
    // exactly INT_MIN and still fits.
    struct Case {
        float stored;
        int asInt;
    } floatsAsInts[] = {
        {2.9f, 2}, {-2.9f, -2}, {0.5f, 0}, {3.0e9f, INT_MAX}, {-3.0e9f, INT_MIN}, {-2147483648.0f, INT_MIN},
    };
    for (const Case& c : floatsAsInts) {
        StoredSettings::SetFloat("value", c.stored);
        EXPECT_EQ(StoredSettings::GetInt("value", 99), c.asInt) << c.stored;
    }
    StoredSettings::SetInt("value", 7);  // a key changes kind when set as the other kind
    EXPECT_EQ(StoredSettings::GetFloat("value"), 7.0f);
    StoredSettings::SetInt("value", 16777217);  // 2^24 + 1: the nearest float
    EXPECT_EQ(StoredSettings::GetFloat("value"), 16777216.0f);
    // Reading as a float does not change what is stored, so the 1 lost in the rounding is still
    // there.
    EXPECT_EQ(StoredSettings::GetInt("value"), 16777217);
}

TEST_F(StoredSettingsTest, RefusesWhatTheFileCannotHold) {
    StoredSettings::Open(folder);
    StoredSettings::SetFloat("MouseSensivity", 3.0f);
    // JSON has no form for NaN or infinity, and its text must be valid UTF-8, which the key below
    // is not. A refused set leaves the earlier value, here 3.0, in place.
    StoredSettings::SetFloat("MouseSensivity", std::nanf(""));
    StoredSettings::SetFloat("other", std::numeric_limits<float>::infinity());
    StoredSettings::SetInt("bad \xff\xfe key", 1);
    EXPECT_EQ(StoredSettings::GetFloat("MouseSensivity"), 3.0f);
    EXPECT_FALSE(StoredSettings::HasKey("other"));
    EXPECT_FALSE(StoredSettings::HasKey("bad \xff\xfe key"));
    EXPECT_EQ(Logged(LogLevel::Warning).size(), 3u);
    EXPECT_TRUE(StoredSettings::Flush());  // nothing refused can break a save
}

TEST_F(StoredSettingsTest, UnreadableFileIsSetAsideReportedOnceAndThePreviousCopyLoads) {
    // The first three contents do not parse at all. The others are valid JSON but not an object,
    // and there the fault names the kind found. The binary text gives its length of 4 because it
    // starts with a zero byte, which would otherwise end it.
    struct Case {
        const char* name;
        std::string content;
        const char* fault;  // part of the reported fault
    } cases[] = {
        {"cut short", "{\n  \"Progress\": 2,\n  \"Scene2Unl", "broken JSON"},
        {"empty", "", "broken JSON"},
        {"binary", std::string("\x00\x9f\xff{", 4), "broken JSON"},
        {"an array", "[1, 2]", "array"},
        {"a number", "42", "number"},
        {"a text", "\"PlayerPoints\"", "string"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder);
        // Gives the file and the previous copy different values, so that reading 1 later proves
        // which of the two was loaded.
        SaveTwoVersions();
        WriteText(File(), c.content);
        lines.clear();

        StoredSettings::Open(folder);
        std::vector<std::string> errors = Logged(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(File().string()), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.fault), std::string::npos) << errors[0];
        EXPECT_EQ(StoredSettings::GetInt("Progress"), 1);
        std::vector<fs::path> aside = SetAsideFiles();
        ASSERT_EQ(aside.size(), 1u);
        // The broken file is moved away byte for byte, so its content can still be recovered by
        // hand.
        EXPECT_EQ(ReadText(aside[0]), c.content);
        EXPECT_NE(errors[0].find(aside[0].string()), std::string::npos) << errors[0];

        // Killed before any save: the next run finds the same copy and reports nothing again.
        lines.clear();
        StoredSettings::Open(folder);
        EXPECT_TRUE(Logged(LogLevel::Error).empty());
        EXPECT_EQ(StoredSettings::GetInt("Progress"), 1);

        // A save restores the file and leaves the good copy as it was.
        StoredSettings::SetInt("Progress", 3);
        ASSERT_TRUE(StoredSettings::Flush());
        lines.clear();
        StoredSettings::Open(folder);
        EXPECT_TRUE(lines.empty());
        EXPECT_EQ(StoredSettings::GetInt("Progress"), 3);
        // The broken file had been moved away, so this save found no file to turn into the
        // previous copy. That copy still holds 1 while the file holds 3.
        EXPECT_EQ(nlohmann::json::parse(ReadText(PreviousCopy())).at("Progress"), 1);
        EXPECT_EQ(SetAsideFiles().size(), 1u);
    }
}

TEST_F(StoredSettingsTest, WithNoGoodCopyLeftTheGameStartsFromTheDefaults) {
    for (bool previousCopyBroken : {false, true}) {
        SCOPED_TRACE(previousCopyBroken ? "previous copy broken too" : "no previous copy");
        fs::remove_all(folder);
        fs::create_directories(folder);
        WriteText(File(), "{\"PlayerPoints\": ");
        if (previousCopyBroken) WriteText(PreviousCopy(), "{\"PlayerPoints\": 5,");
        lines.clear();

        StoredSettings::Open(folder);
        EXPECT_FALSE(StoredSettings::HasKey("PlayerPoints"));
        std::vector<std::string> errors = Logged(LogLevel::Error);
        // One error for each broken file, with the settings file first and the previous copy
        // second; the indices below rely on that order.
        ASSERT_EQ(errors.size(), previousCopyBroken ? 2u : 1u);
        EXPECT_NE(errors[0].find(File().string()), std::string::npos);
        if (previousCopyBroken) {
            EXPECT_NE(errors[1].find(PreviousCopy().string()), std::string::npos);
        }
        EXPECT_EQ(SetAsideFiles().size(), errors.size());  // every broken file is kept, none overwritten

        lines.clear();
        // With the broken files out of the way this opening is like a first run, so nothing is
        // logged.
        StoredSettings::Open(folder);
        EXPECT_TRUE(lines.empty());
    }
}

TEST_F(StoredSettingsTest, WrongTypedValuesSkipOnlyTheirKeysAndStayRecoverable) {
    fs::create_directories(folder);
    // Two good values among six unusable ones. 3000000000 is above INT_MAX and 1e300 above
    // FLT_MAX; such numbers in a file are skipped, not cut to the limit as GetInt does with a
    // large stored float.
    const std::string content = R"({
  "PlayerPoints": 120,
  "MouseSensivity": 2.5,
  "Music": "on",
  "Scene2Unlocked": true,
  "Scene3Unlocked": null,
  "Volumes": [1, 2],
  "TooBigForAnInt": 3000000000,
  "TooBigForAFloat": 1e300
})";
    WriteText(File(), content);

    StoredSettings::Open(folder);
    EXPECT_EQ(StoredSettings::GetInt("PlayerPoints"), 120);
    EXPECT_EQ(StoredSettings::GetFloat("MouseSensivity"), 2.5f);
    const char* skipped[] = {"Music",   "Scene2Unlocked", "Scene3Unlocked",
                             "Volumes", "TooBigForAnInt", "TooBigForAFloat"};
    std::vector<std::string> warnings = Logged(LogLevel::Warning);
    for (const char* key : skipped) {
        EXPECT_FALSE(StoredSettings::HasKey(key)) << key;
        // The key is looked for with its quotes, and just one warning may name it.
        int naming = 0;
        for (const std::string& warning : warnings)
            naming += warning.find('"' + std::string(key) + '"') != std::string::npos;
        EXPECT_EQ(naming, 1) << key;
    }
    EXPECT_TRUE(Logged(LogLevel::Error).empty());
    EXPECT_EQ(ReadText(File()), content);  // still in use, untouched

    // Two saves replace both the file and the previous copy; the skipped values survive in the copy kept.
    ASSERT_TRUE(StoredSettings::Flush());
    // The first save turns the original into the previous copy at most; the second would push it
    // out of there too, so only a set-aside copy can still hold the skipped values.
    ASSERT_TRUE(StoredSettings::Flush());
    std::vector<fs::path> aside = SetAsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadText(aside[0]), content);
}

TEST_F(StoredSettingsTest, ABadValueCostsItsKeyAloneAndThePreviousCopyGivesItBack) {
    // Each value is pasted as it stands into otherwise good JSON. 1e400 is too large even for a
    // double, 200000 nested lists would exhaust the stack of a reader that calls itself for each
    // level, and the text of 1 MiB tests that log lines are shortened.
    struct Case {
        const char* name;
        std::string value;
        const char* held;  // part of the warning: what the key holds
    } cases[] = {
        {"an object", R"({"points": 5})", "an object"},
        {"a text", R"("cien")", "\"cien\""},
        {"too big for an int", "99999999999", "99999999999"},
        {"beyond any number", "1e400", "1e400"},
        {"beyond any number, negative", "-1e400", "-1e400"},
        {"nested far too deep", std::string(200000, '[') + std::string(200000, ']'), "a list"},
        {"a long text", '"' + std::string(1 << 20, 'x') + '"', "xxx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder);
        StoredSettings::Open(folder);
        StoredSettings::SetInt("PlayerPoints", 300);
        ASSERT_TRUE(StoredSettings::Flush());
        // A save with nothing changed still replaces the previous copy, and the recovery below
        // depends on that.
        ASSERT_TRUE(StoredSettings::Flush());  // the previous good copy holds the points too
        WriteText(File(), "{\"Music\": 1, \"PlayerPoints\": " + c.value + ", \"MouseSensivity\": 2.5}");
        lines.clear();

        StoredSettings::Open(folder);
        EXPECT_EQ(StoredSettings::GetInt("Music"), 1);
        EXPECT_EQ(StoredSettings::GetFloat("MouseSensivity"), 2.5f);
        // The points come from the previous copy while the other two keys come from the file, so
        // recovery works key by key.
        EXPECT_EQ(StoredSettings::GetInt("PlayerPoints"), 300);
        EXPECT_TRUE(Logged(LogLevel::Error).empty());
        std::vector<std::string> warnings = Logged(LogLevel::Warning);
        ASSERT_EQ(warnings.size(), 3u);  // skipped, kept as a copy, taken from the previous copy
        EXPECT_NE(warnings[0].find("\"PlayerPoints\" holds"), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(c.held), std::string::npos) << warnings[0].substr(0, 300);
        EXPECT_NE(warnings[2].find("\"PlayerPoints\" taken from the previous good copy"), std::string::npos);
        // The bound holds even for the value of a million characters, so a warning quotes only a
        // part of what the key holds.
        for (const std::string& warning : warnings) EXPECT_LT(warning.size(), 400u);

        // The bad file never becomes the previous good copy, however many saves follow.
        for (int save = 0; save < 3; ++save) {
            ASSERT_TRUE(StoredSettings::Flush());
            EXPECT_EQ(nlohmann::json::parse(ReadText(PreviousCopy())).at("PlayerPoints"), 300);
        }
        EXPECT_EQ(SetAsideFiles().size(), 1u);
    }
}

TEST_F(StoredSettingsTest, TheLastValueOfAKeyCountsAndCountlessBadKeysAreNotAllNamed) {
    fs::create_directories(folder);
    // Each key appears twice, once good and once bad, in opposite orders. Music ends on a good
    // value and counts; Sound ends on a bad one and is skipped, and its earlier 1 is not used.
    WriteText(File(), R"({"Music": "on", "Music": 1, "Sound": 1, "Sound": "off"})");
    StoredSettings::Open(folder);
    EXPECT_EQ(StoredSettings::GetInt("Music"), 1);
    EXPECT_FALSE(StoredSettings::HasKey("Sound"));
    std::vector<std::string> warnings = Logged(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 2u);  // Sound skipped, and the copy kept
    EXPECT_NE(warnings[0].find("\"Sound\" holds \"off\""), std::string::npos) << warnings[0];

    std::string many = "{";
    // A hundred thousand null values, each of which would earn a warning of its own. Naming stops
    // at twenty, so the summary at index 20 counts 100000 - 20 = 99980.
    for (int i = 0; i < 100000; ++i) many += "\"key" + std::to_string(i) + "\": null, ";
    WriteText(File(), many + "\"PlayerPoints\": 7}");
    lines.clear();
    StoredSettings::Open(folder);
    EXPECT_EQ(StoredSettings::GetInt("PlayerPoints"), 7);
    warnings = Logged(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 22u);  // twenty named, the rest counted, and the copy kept
    EXPECT_NE(warnings[20].find("99980 more keys skipped"), std::string::npos) << warnings[20];
}

TEST_F(StoredSettingsTest, WhatIsNoFileInItsPlaceIsSetAsideWithoutWaitingOrFillingMemory) {
    // Each entry would trap a plain open and read: a FIFO without a writer blocks, /dev/zero never
    // ends, a huge file fills memory, and a link to itself cannot be resolved. The planting
    // function gets the path of the settings file.
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> plant;
        const char* fault;
    } cases[] = {
        {"a FIFO", [](const fs::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0600), 0); }, "a FIFO"},
        {"a link to /dev/zero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }, "a device"},
        {"a folder", [](const fs::path& f) { fs::create_directory(f); }, "a folder"},
        {"a file of gigabytes",
         [](const fs::path& f) {
             WriteText(f, "{");
             // 4 shifted left by 30 is 4 GiB. The wide type is needed because the result does not
             // fit a 32-bit int.
             fs::resize_file(f, std::uintmax_t{4} << 30);  // sparse: no disk is used
         },
         "larger than"},
        {"a link in a loop", [](const fs::path& f) { fs::create_symlink(f.filename(), f); },
         "symbolic links"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder);
        SaveTwoVersions();
        // The path has to be free first, since mkfifo and the calls that make links fail on an
        // existing file.
        fs::remove(File());
        c.plant(File());
        lines.clear();

        StoredSettings::Open(folder);
        EXPECT_EQ(StoredSettings::GetInt("Progress"), 1);
        std::vector<std::string> errors = Logged(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.fault), std::string::npos) << errors[0];
        EXPECT_EQ(SetAsideFiles().size(), 1u);
        EXPECT_TRUE(StoredSettings::Flush());
    }
}

TEST_F(StoredSettingsTest, AFileThePlayerMayNotReadIsLeftAsItIsAndNeverSavedOver) {
    AsAnOrdinaryUser([this] {
        SaveTwoVersions();
        const std::string content = ReadText(File());
        // The file stays whole but can no longer be opened, which is a different case from broken
        // content.
        fs::permissions(File(), fs::perms::none);
        lines.clear();

        StoredSettings::Open(folder);
        EXPECT_EQ(StoredSettings::GetInt("Progress"), 1);  // the previous good copy, while it lasts
        std::vector<std::string> errors = Logged(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(File().string()), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("Permission denied"), std::string::npos) << errors[0];
        // A file that cannot be read may still be good, so it is not moved away as a broken one
        // is.
        EXPECT_TRUE(SetAsideFiles().empty());

        StoredSettings::SetInt("Progress", 7);
        // Saving would replace a file whose values were never loaded, so the save is refused while
        // the new value stays readable in memory.
        EXPECT_FALSE(StoredSettings::Flush());
        EXPECT_EQ(StoredSettings::GetInt("Progress"), 7);
        fs::permissions(File(), fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(ReadText(File()), content);
        StoredSettings::Open(folder);
        // The value 2 is the file's own: neither the 1 from the previous copy nor the unsaved 7
        // has replaced it.
        EXPECT_EQ(StoredSettings::GetInt("Progress"), 2);
    });
}

TEST_F(StoredSettingsTest, SavesFollowNoPlantedLinkAndKeepThePlayersFilesToThePlayer) {
    StoredSettings::Open(folder);
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
    // Links where temporary files of a save could be, all leading outside the folder.
    const fs::path outside = root / "outside";
    // Writing through any of the links below would change this file, so its text is the witness.
    WriteText(outside, "untouched");
    for (const char* name : {"settings.json.tmp", "settings.json.bak.tmp", "settings.json.tmp-000000"})
        fs::create_symlink(outside, folder / name);
    // An ordinary file with the prefix of a temporary one, which must be gone after the next
    // opening and saves.
    WriteText(folder / "settings.json.tmp-killed", "{\"half");  // left by a save killed half way

    StoredSettings::Open(folder);
    StoredSettings::SetInt("PlayerPoints", 10);
    ASSERT_TRUE(StoredSettings::Flush());
    ASSERT_TRUE(StoredSettings::Flush());
    EXPECT_EQ(ReadText(outside), "untouched");
    EXPECT_EQ(fs::status(File()).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    // symlink_status looks at the entry itself, so a dangling link by this name would count as
    // present too.
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder / "settings.json.tmp-killed")));
    for (const auto& entry : fs::directory_iterator(folder)) {
        // Of the planted links only settings.json.tmp-000000 has this prefix. An ordinary file
        // with it would be a temporary file that a save left behind.
        if (!entry.path().filename().string().starts_with("settings.json.tmp-")) continue;
        EXPECT_TRUE(fs::is_symlink(entry.symlink_status())) << entry.path();  // only planted ones
    }
    StoredSettings::Open(folder);
    EXPECT_EQ(StoredSettings::GetInt("PlayerPoints"), 10);
}

TEST_F(StoredSettingsTest, UnwritableFolderFailsTheSaveAndKeepsTheValues) {
    struct Case {
        const char* name;
        // A pair of steps: the first makes saving into the folder impossible, the second makes it
        // possible again without bringing back any settings.
        std::function<void(const fs::path&)> breakFolder, repairFolder;
    };
    std::vector<Case> cases = {
        {"folder replaced by a file",
         [](const fs::path& f) {
             fs::remove_all(f);
             WriteText(f, "");
         },
         [](const fs::path& f) {
             fs::remove(f);
             fs::create_directories(f);
         }},
    };
    // Permissions do not hold back the superuser.
    if (geteuid() != 0)
        cases.push_back(
            {"read-only folder",
             [](const fs::path& f) { fs::permissions(f, fs::perms::owner_read | fs::perms::owner_exec); },
             [](const fs::path& f) { fs::permissions(f, fs::perms::owner_all); }});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder);
        StoredSettings::Open(folder);
        StoredSettings::SetInt("PlayerPoints", 40);
        ASSERT_TRUE(StoredSettings::Flush());
        // From here 55 exists only in memory, while the last good save holds 40.
        StoredSettings::SetInt("PlayerPoints", 55);
        c.breakFolder(folder);
        lines.clear();

        EXPECT_FALSE(StoredSettings::Flush());
        std::vector<std::string> errors = Logged(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(File().string()), std::string::npos) << errors[0];
        EXPECT_EQ(StoredSettings::GetInt("PlayerPoints"), 55);

        c.repairFolder(folder);
        // Nothing is set again before this save, so a failed save must leave the values ready for
        // the next try. In the first case the old file is gone as well, and everything has to come
        // from memory.
        EXPECT_TRUE(StoredSettings::Flush());
        StoredSettings::Open(folder);
        EXPECT_EQ(StoredSettings::GetInt("PlayerPoints"), 55);
    }

    // A folder that cannot even be created: reported, and the store still works in memory.
    WriteText(root / "a file", "");
    lines.clear();
    StoredSettings::Open(root / "a file" / "data");
    StoredSettings::SetInt("PlayerPoints", 5);
    EXPECT_EQ(StoredSettings::GetInt("PlayerPoints"), 5);
    EXPECT_FALSE(StoredSettings::Flush());
    // Two errors in all over the failed Open and the failed Flush.
    EXPECT_EQ(Logged(LogLevel::Error).size(), 2u);
}

// A child saves ever larger values in a loop and is killed at a random moment, over and over. Every
// time, the file must load cleanly with a value the child had asked to save, never an older one than
// the last run found, and the previous good copy must load too.
TEST_F(StoredSettingsTest, SavesKilledAtRandomMomentsLeaveTheOldOrTheNewFile) {
    constexpr int kRuns = 200;
    constexpr int kFillerKeys = 200;  // a file of several kilobytes, so a write can be caught half done
    auto filler = [](int i) { return "relleno número " + std::to_string(i); };

    StoredSettings::Open(folder);
    for (int i = 0; i < kFillerKeys; ++i) StoredSettings::SetFloat(filler(i), i * 0.37f);
    StoredSettings::SetInt("Counter", 0);
    ASSERT_TRUE(StoredSettings::Flush());

    // The fixed seed repeats the same delays in every run of the test, though where a kill lands
    // still depends on how the system schedules the child.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> delayMicroseconds(0, 4000);
    // The value loaded after the last kill. It is the lowest one the next run may find, and the
    // next child counts on from it.
    int found = 0;
    for (int run = 0; run < kRuns; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        int announce[2];
        ASSERT_EQ(pipe(announce), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(announce[0]);
            for (int value = found + 1; value < found + 100000; ++value) {
                StoredSettings::SetInt("Counter", value);
                // The value is announced before it is saved. The other way round, a kill between
                // the two steps could leave a file newer than anything announced, and the upper
                // bound below would fail wrongly.
                if (write(announce[1], &value, sizeof value) != sizeof value) _exit(2);
                if (!StoredSettings::Flush()) _exit(1);
            }
            _exit(0);
        }
        // The parent must close its own writing end, or the reading loop below would never see the
        // end of the pipe once the child is dead.
        close(announce[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        // An exit by itself would mean a failed save (code 1), a failed announcement (2) or a loop
        // that ran out (0), so only death by SIGKILL counts as a valid run.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child stopped by itself: " << status;
        int highestAsked = found;
        // Values rise by one, so the last whole int in the pipe is the highest the child meant to
        // save. With no int there, found stays the limit.
        for (int value; read(announce[0], &value, sizeof value) == sizeof value;) highestAsked = value;
        close(announce[0]);

        ASSERT_TRUE(fs::exists(File()));
        lines.clear();
        StoredSettings::Open(folder);
        // Any line here would mean that the file needed repair or could not be read. The message
        // is built only when the check fails, so front() is not called on an empty list.
        ASSERT_TRUE(lines.empty()) << lines.front().second;
        int loaded = StoredSettings::GetInt("Counter", -1);
        // Equal is allowed, because a delay near 0 can kill the child before its first save
        // completes.
        ASSERT_GE(loaded, found);
        ASSERT_LE(loaded, highestAsked);
        // The counter alone could survive in a damaged file, so every filler value must come back
        // exactly as well.
        for (int i = 0; i < kFillerKeys; ++i)
            ASSERT_EQ(StoredSettings::GetFloat(filler(i), -1.0f), i * 0.37f);
        // The copy may not exist yet after early kills. Where it does, it must parse and may not
        // be newer than the file.
        if (fs::exists(PreviousCopy())) {
            nlohmann::json previous = nlohmann::json::parse(ReadText(PreviousCopy()));
            ASSERT_LE(previous.at("Counter").get<int>(), loaded);
        }
        found = loaded;
    }
    EXPECT_TRUE(SetAsideFiles().empty());
    EXPECT_GT(found, 0);  // saves did complete between the kills
}

}  // namespace
