/*
 * Replays files from disk through the registered fuzz targets as one ordinary test. The targets
 * are looked up by name in the map behind fuzz::Targets(), which their registrations fill during
 * static initialization, so their sources must be linked into this program. For each row of the
 * table, the folders that exist are listed and sorted, and each file is read whole and handed to
 * the target, which must return 0.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "fuzz/FuzzFolder.h"
#include "fuzz/FuzzTarget.h"

namespace {
namespace fs = std::filesystem;

// Each fuzz target's seeds (the shipped files it reads) and its corpus (every reproducer found), fed
// through it in a fixed order: a crash once fixed stays fixed, and the sanitizer run checks them all.
struct Corpus {
    const char* target;
    std::vector<fs::path> folders;
};

std::vector<fs::path> FilesIn(const std::vector<fs::path>& folders) {
    std::vector<fs::path> files;
    for (const fs::path& folder : folders)
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.is_regular_file() && entry.path().filename() != "README.md")
                files.push_back(entry.path());
    // The order in which a directory is iterated is unspecified, so the full paths are sorted.
    std::sort(files.begin(), files.end());
    return files;
}

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(FuzzCorpus, EveryTargetTakesItsSeedsAndEveryReproducerFound) {
    const fs::path assets = fuzz::SourceAssets(), tests = assets.parent_path() / "tests";
    const fs::path corpus = tests / "fuzz" / "corpus";
    const Corpus corpora[] = {
        {"SceneReader", {assets / "scenes", assets / "templates", corpus / "SceneReader"}},
        {"SceneEntry", {assets / "scenes", corpus / "SceneEntry"}},
        {"SoundRecipe", {assets / "sounds", corpus / "SoundRecipe"}},
        {"StoredSettings", {corpus / "StoredSettings"}},
        {"ScriptLine", {tests / "scenarios", corpus / "ScriptLine"}},
    };
    // Only the counts are compared here. The lookup by name in the loop does the rest: a renamed
    // target keeps the count equal but is not found.
    EXPECT_EQ(fuzz::Targets().size(), std::size(corpora)) << "a fuzz target without a corpus here";
    for (const Corpus& c : corpora) {
        SCOPED_TRACE(c.target);
        auto target = fuzz::Targets().find(c.target);
        ASSERT_NE(target, fuzz::Targets().end());
        std::vector<fs::path> folders;
        // directory_iterator throws on a missing folder, so a target without a corpus folder runs
        // on its seeds alone.
        for (const fs::path& folder : c.folders)
            if (fs::is_directory(folder)) folders.push_back(folder);
        std::vector<fs::path> files = FilesIn(folders);
        EXPECT_FALSE(files.empty());
        for (const fs::path& file : files) {
            SCOPED_TRACE(file.string());
            std::string bytes = Bytes(file);
            EXPECT_EQ(target->second(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0);
        }
    }
}

}  // namespace
