#pragma once
#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <string>

#include "engine/render/GraphicsContext.h"

namespace engine {

struct WindowSettings {
    std::string title = "Tocadiscos";
    int width = 1280, height = 720;
    bool fullscreen = false;
    bool vsync = true;
    bool resizable = true;
    // Empty: the system's display. "offscreen": an invisible surface with a real GL context, for
    // tests and benchmarks on machines with no display. The SDL_VIDEODRIVER variable also chooses it.
    std::string videoDriver;
    // Skips the ES 3.0 request and takes the desktop GL 3.3 core context that a device refusing ES
    // would get, so the fallback can be checked on a machine that has both.
    bool forceDesktopGL = false;
};

enum class WindowEventType {
    Quit,
    Resized,
    FocusLost,
    FocusGained,
    Background,
    Foreground,
    KeyDown,
    KeyUp,
    MouseMotion,
    MouseButtonDown,
    MouseButtonUp,
    MouseWheel,
    FingerDown,
    FingerMove,
    FingerUp,
    GamepadAdded,
    GamepadRemoved,
    GamepadAxis,
    GamepadButtonDown,
    GamepadButtonUp,
};

// One raw event from the system. Positions and motions are in drawable pixels from the top-left
// corner, y growing downwards, whatever the display's scaling.
struct WindowEvent {
    WindowEventType type = WindowEventType::Quit;
    // Key: lower-case key name ("w", "space", "left shift", "escape", "return", "up").
    // Gamepad: button ("a", "start", "dpup", "leftshoulder") or axis ("leftx", "righty", "triggerleft").
    std::string name;
    bool repeat = false;    // a key held down, sent again by the system
    glm::vec2 position{0};  // mouse pointer or finger
    glm::vec2 motion{0};    // mouse or finger movement since its last event; wheel steps (x, y up)
    int button = 0;         // mouse: 1 left, 2 middle, 3 right
    std::int64_t id = 0;    // finger id, or the gamepad's id
    float value = 0;        // gamepad axis: sticks -1..1, triggers 0..1
    glm::ivec2 size{0};     // Resized: the new drawable size
};

// The game's window with its GL context (OpenGL ES 3.0, or desktop GL 3.3 core where ES is refused).
// One window at a time; the context is current on the thread that created it.
class Window : public GraphicsContext {
  public:
    using EventHandler = std::function<void(const WindowEvent&)>;

    // Null, with the reason logged, when there is no display or no usable GL context.
    static std::unique_ptr<Window> Create(const WindowSettings& settings);
    // For tests, benchmarks and screenshots on machines with no screen: the offscreen driver, else
    // the display there is (a virtual one such as Xvfb). Null when neither gives a GL context.
    static std::unique_ptr<Window> CreateInvisible(WindowSettings settings);
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    glm::ivec2 DrawableSize() const;
    bool IsCurrent() const override;
    bool IsFullscreen() const { return fullscreen; }
    void SetFullscreen(bool on);
    bool VSync() const { return vsync; }
    void SetVSync(bool on);
    bool RelativeMouse() const { return relativeMouse; }
    void SetRelativeMouse(bool on);
    // "OpenGL ES 3.2 Mesa ..." as the driver names its context.
    const std::string& GraphicsDescription() const { return graphicsDescription; }
    bool IsDesktopGL() const { return desktopGL; }
    const std::string& VideoDriver() const { return videoDriver; }

    // Shows the frame drawn. On the invisible surface it waits for the frame to be finished.
    void Swap();
    // Hands every event waiting since the last pump to the handler, in order, and returns.
    void PumpEvents(const EventHandler& handler);

  private:
    struct Handles;
    explicit Window(std::unique_ptr<Handles> handles);
    void OpenGamepad(int deviceIndex);
    glm::vec2 PixelsPerWindowUnit() const;

    std::unique_ptr<Handles> handles;
    bool fullscreen = false, vsync = true, relativeMouse = false, desktopGL = false;
    glm::ivec2 windowedSize{0};  // the size to come back to from full screen
    std::string graphicsDescription, videoDriver;
};

}  // namespace engine
