/*
 * Builds a small tree of real folders and checks how a name is resolved to a file when several
 * roots are searched in order.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Assets.h"

namespace {
using engine::Assets;
namespace fs = std::filesystem;

// Two assets folders searched in order, as a test run has its test scenes before the game's assets.
TEST(Assets, AnAssetIsTakenFromTheFirstFolderThatHasItAndNoNameLeavesThemAll) {
    // The process id keeps test runs going on at the same time out of each other's folders.
    fs::path root = fs::temp_directory_path() / ("assets-roots-" + std::to_string(::getpid()));
    for (const char* folder : {"first/scenes", "second/scenes", "outside"})
        fs::create_directories(root / folder);
    std::ofstream(root / "first/scenes/Both.json") << "{}";
    std::ofstream(root / "second/scenes/Both.json") << "{}";
    std::ofstream(root / "second/scenes/Second.json") << "{}";
    std::ofstream(root / "outside/Secret.json") << "{}";
    Assets::SetRoots({root / "first", root / "second"});

    fs::path file;
    std::string error;
    ASSERT_TRUE(Assets::Resolve("scenes", "Both", ".json", file, error)) << error;
    // The expected root is made canonical because the temporary directory may itself be reached
    // through a link.
    EXPECT_EQ(Assets::RootOf(file), fs::weakly_canonical(root / "first"));
    ASSERT_TRUE(Assets::Resolve("scenes", "Second", ".json", file, error)) << error;
    EXPECT_EQ(file.lexically_relative(Assets::RootOf(file)), fs::path("scenes/Second.json"));
    EXPECT_FALSE(Assets::Resolve("scenes", "None", ".json", file, error));
    EXPECT_NE(error.find("no asset \"None\""), std::string::npos) << error;
    // From first/scenes this path leads to outside/Secret.json, which exists, so the refusal must
    // come from leaving the roots and not from a missing file.
    EXPECT_FALSE(Assets::Resolve("scenes", "../../outside/Secret", ".json", file, error));
    EXPECT_NE(error.find("leaves the assets folder"), std::string::npos) << error;

    // Setting a single root replaces the earlier list of two.
    Assets::SetRoot(root / "second");
    EXPECT_EQ(Assets::Roots().size(), 1u);
    fs::remove_all(root);
}
}  // namespace
