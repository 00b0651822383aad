#pragma once
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class InputSystem;
class RenderBackend;
struct GameOptions;

// What the application needs from the machine it runs on: the player's input, showing a frame, and a
// picture of it. A headless run uses HeadlessPlatform; the window backend provides the windowed one
// and announces it with SetWindowedMaker, so the application never names a window library.
class Platform {
  public:
    using Maker = std::unique_ptr<Platform> (*)(const GameOptions& options, std::string& error);

    virtual ~Platform() = default;

    virtual bool HasWindow() const = 0;
    // Feeds what the player did since the last call into the input system, and keeps Screen's size
    // up to date. False once the player has closed the window: the game ends.
    virtual bool PollEvents(InputSystem& input) = 0;
    // Shows the frame just drawn; with a window this is where vertical sync paces the game.
    virtual void Present() = 0;
    // A PNG of the current frame. False, with the reason, when there is no picture to take.
    virtual bool Screenshot(const std::filesystem::path& file, std::string& error) = 0;
    // What draws into the window; none without one.
    virtual RenderBackend* GetRenderer() { return nullptr; }

    // The window backend registers its maker once; until one does, windowed runs are refused. Gives
    // the maker it replaces.
    static Maker SetWindowedMaker(Maker maker);
    static std::unique_ptr<Platform> MakeWindowed(const GameOptions& options, std::string& error);
};

}  // namespace engine
