/*
 * Checks where the game's data folder lies, how it is created and how a lock keeps a second copy
 * of the game out of it. The path test changes environment variables through a scoped helper,
 * while the others work on a real folder below the temporary directory that is removed before and
 * after each test.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/core/DataFolder.h"
#include "engine/core/DataFolderLock.h"

using namespace engine;

namespace {

// Sets an environment variable for the length of a test and puts the old value back.
class ScopedEnvironment {
  public:
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        // The old value is copied before the change, since setenv may invalidate the pointer from
        // getenv. An empty optional means the variable was unset, which differs from set but
        // empty.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnvironment() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    // Only the pointer is kept, so the name must outlive this object; the string literals used
    // here do.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DataFolder, FollowsXdgDataHomeWhenAbsoluteElseHome) {
    struct Case {
        const char* dataHome;
        const char* want;
    } cases[] = {
        {"/srv/datos", "/srv/datos/tocadiscos"},
        {"relative/datos", "/home/jugadora/.local/share/tocadiscos"},
        {"", "/home/jugadora/.local/share/tocadiscos"},
        {nullptr, "/home/jugadora/.local/share/tocadiscos"},
    };
    ScopedEnvironment home("HOME", "/home/jugadora");
    for (const Case& c : cases) {
        // Made inside the loop, so each case starts from the variable's original state.
        ScopedEnvironment dataHome("XDG_DATA_HOME", c.dataHome);
        EXPECT_EQ(DataFolder::Default(), std::filesystem::path(c.want))
            << (c.dataHome ? c.dataHome : "(unset)");
    }
}

class DataFolderFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        root = std::filesystem::temp_directory_path() /
               ("tocadiscos-folder-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
    }
    void TearDown() override { std::filesystem::remove_all(root); }
    std::filesystem::path root;
};

TEST_F(DataFolderFiles, MadeFoldersAreThePlayersAloneAndAFileInTheWayIsAFault) {
    std::string fault;
    ASSERT_TRUE(DataFolder::Create(root / "share" / "tocadiscos", fault)) << fault;
    // Each level that had to be created is checked, parents included, since rights for the owner
    // alone must not depend on the process's umask.
    for (const auto& made : {root, root / "share", root / "share" / "tocadiscos"})
        EXPECT_EQ(std::filesystem::status(made).permissions() & std::filesystem::perms::all,
                  std::filesystem::perms::owner_all)
            << made;
    EXPECT_TRUE(DataFolder::Create(root / "share" / "tocadiscos", fault)) << "made already: " << fault;

    std::ofstream(root / "a file") << "";
    EXPECT_FALSE(DataFolder::Create(root / "a file", fault));
    EXPECT_NE(fault.find("a file"), std::string::npos) << fault;
    EXPECT_FALSE(DataFolder::Create(root / "a file" / "below", fault));
}

TEST_F(DataFolderFiles, ASecondCopyOfTheGameIsRefusedUntilTheFirstLetsGo) {
    std::string fault;
    ASSERT_TRUE(DataFolder::Create(root, fault));
    // Starts as true so that the check for false below shows that Take wrote it.
    bool inUse = true;
    auto first = DataFolderLock::Take(root, fault, inUse);
    ASSERT_TRUE(first) << fault;
    EXPECT_FALSE(inUse);
    EXPECT_FALSE(DataFolderLock::Take(root, fault, inUse));
    EXPECT_TRUE(inUse);
    EXPECT_EQ(fault, "another copy of the game is using the data folder " + root.string());
    // Destroying the lock object is what releases the folder.
    first.reset();
    EXPECT_TRUE(DataFolderLock::Take(root, fault, inUse)) << fault;

    // A lock file that is a planted link is not followed.
    std::filesystem::path elsewhere = root / "elsewhere";
    std::filesystem::create_directory(elsewhere);
    // The link's target does not exist. Opening the lock through the link with creation allowed
    // would make that file appear, which the last check rules out.
    std::filesystem::create_symlink(root / "target", elsewhere / "lock");
    EXPECT_FALSE(DataFolderLock::Take(elsewhere, fault, inUse));
    // This refusal is a fault of the folder, not a sign of another running copy.
    EXPECT_FALSE(inUse);
    EXPECT_FALSE(std::filesystem::exists(root / "target"));
}

}  // namespace
