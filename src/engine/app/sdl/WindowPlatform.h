#pragma once
#include <cstdint>
#include <map>
#include <memory>

#include "engine/app/Platform.h"
#include "engine/render/gl/Renderer.h"

namespace engine {

class Window;
struct WindowEvent;

// The game in a window: SDL's events become the player's input (keys, mouse, fingers, gamepads), the
// renderer draws into the window's OpenGL ES context, and each frame is shown with a buffer swap.
// When the window loses focus or the app goes to the background, progress is saved and the sound is
// held; it goes on as it was when the game comes back. F11 or Alt+Enter switches full screen.
class WindowPlatform : public Platform {
  public:
    static std::unique_ptr<Platform> Make(const GameOptions& options, std::string& error);
    ~WindowPlatform() override;

    bool HasWindow() const override { return true; }
    bool PollEvents(InputSystem& input) override;
    void Present() override;
    bool Screenshot(const std::filesystem::path& file, std::string& error) override;
    RenderBackend* GetRenderer() override { return renderer_.get(); }

  private:
    WindowPlatform(std::unique_ptr<Window> window, std::unique_ptr<Renderer> renderer);
    void Handle(const WindowEvent& event, InputSystem& input);
    int FingerSlot(std::int64_t systemId, bool release);
    void SetPaused(bool paused);

    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
    int qualityHandler_ = 0;
    std::map<std::int64_t, int> fingers_;  // the system's finger ids as the game's small ones
    bool open_ = true, paused_ = false, altHeld_ = false;
};

}  // namespace engine
