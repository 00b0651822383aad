#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/DataFolder.h"

using namespace engine;

namespace {

// Sets an environment variable for the length of a test and puts the old value back.
class ScopedEnvironment {
  public:
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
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
        ScopedEnvironment dataHome("XDG_DATA_HOME", c.dataHome);
        EXPECT_EQ(DataFolder::Default(), std::filesystem::path(c.want))
            << (c.dataHome ? c.dataHome : "(unset)");
    }
}

}  // namespace
