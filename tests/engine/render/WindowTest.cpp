/*
 * Checks both ways a window can come about: creation that must fail with one helpful error when
 * there is no display, and an invisible window that must carry an OpenGL ES 3 context of the
 * requested size. The failing cases run under temporary environment variables while a log sink
 * gathers the errors. The second test skips where no context can be had.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "engine/app/sdl/Window.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {
// Sets or clears environment variables for one test and puts them back after it.
class ScopedEnvironment {
  public:
    void Set(const char* name, const char* value) {
        // The old value is copied into a string before setenv runs, because that call may
        // invalidate getenv's pointer. An unset variable is saved as nullopt, distinct from an
        // empty one.
        const char* old = std::getenv(name);
        saved.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedEnvironment() {
        // Going backwards matters when a name is set twice: from 1 to 2 to 3 saves 1 then 2, and
        // restoring 2 then 1 ends on the original.
        for (auto it = saved.rbegin(); it != saved.rend(); ++it)
            it->second ? setenv(it->first.c_str(), it->second->c_str(), 1) : unsetenv(it->first.c_str());
    }

  private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

std::vector<std::string> ErrorsOf(const std::function<void()>& action) {
    std::vector<std::string> errors;
    int sink = Log::AddSink([&](LogLevel level, std::string_view text) {
        if (level == LogLevel::Error) errors.emplace_back(text);
    });
    action();
    // The sink writes to a local vector by reference, so it must be gone before this function
    // returns.
    Log::RemoveSink(sink);
    return errors;
}
}  // namespace

TEST(Window, WithNoDisplayCreationFailsWithAClearMessage) {
    struct Case {
        const char* what;
        const char* driver;   // asked for in the settings
        const char* display;  // DISPLAY
    } cases[] = {
        {"no display at all", "", nullptr},
        {"a display that is not there", "x11", ":9876"},
        {"a driver that does not exist", "nosuchdriver", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedEnvironment environment;
        // Cleared so that the machine's own session cannot supply a driver or display and only the
        // case decides.
        environment.Set("SDL_VIDEODRIVER", nullptr);
        environment.Set("WAYLAND_DISPLAY", nullptr);
        environment.Set("DISPLAY", c.display);
        WindowSettings settings;
        settings.videoDriver = c.driver;
        std::unique_ptr<Window> window;
        auto errors = ErrorsOf([&] { window = Window::Create(settings); });
        EXPECT_EQ(window, nullptr);
        // Stops the test here, since errors[0] is read next.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("no display"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("SDL_VIDEODRIVER=offscreen"), std::string::npos)
            << "says how to do without one";
    }
}

TEST(Window, InvisibleWindowGivesAnEsContextOfTheSizeAskedFor) {
    WindowSettings settings;
    settings.width = 320;
    settings.height = 200;
    auto window = Window::CreateInvisible(settings);
    if (!window) GTEST_SKIP() << "neither the offscreen video driver nor a display gave a GL context";
    EXPECT_EQ(window->DrawableSize(), glm::ivec2(320, 200));
    EXPECT_FALSE(window->IsDesktopGL());
    // Searching with rfind from position 0 matches only at the start, so this is a prefix test.
    EXPECT_EQ(window->GraphicsDescription().rfind("OpenGL ES 3", 0), 0u) << window->GraphicsDescription();
    window->SetVSync(false);
    EXPECT_FALSE(window->VSync());
    int events = 0;
    window->PumpEvents([&](const WindowEvent& e) { events += e.type == WindowEventType::Quit; });
    EXPECT_EQ(events, 0) << "nothing asked the game to quit";
    window->Swap();
}
