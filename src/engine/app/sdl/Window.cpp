/*
 * Opens an SDL window with an OpenGL context and turns SDL's event queue into plain WindowEvent
 * values. Creation starts the SDL subsystems, checks which video driver was picked, then tries an
 * ES context and falls back to a desktop one. The SDL objects sit in Handles, so an attempt that
 * fails halfway is undone by its destructor. PumpEvents converts window units, finger fractions
 * and axis counts to pixels and unit ranges before it calls the handler, so callers see no SDL
 * types. Setters change their flag after SDL has accepted the switch.
 */
#include "engine/app/sdl/Window.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Text.h"

namespace engine {

// Owns the SDL objects of one window. Create makes it once SDL_InitSubSystem has succeeded,
// because the destructor gives that start back.
struct Window::Handles {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::vector<SDL_GameController*> gamepads;

    // Order matters: the context goes before the window it was made for, and the subsystems stop
    // last, since closing pads and windows needs them running.
    ~Handles() {
        for (SDL_GameController* pad : gamepads) SDL_GameControllerClose(pad);
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
    }
};

namespace {
// The destructor of Handles spells out the same two flags. SDL counts starts per subsystem, so a
// flag added here must be added there too.
constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER;

// Null gives an empty string. The cast to unsigned char is needed because std::tolower is
// undefined for negative values, which a plain char holds for bytes above 127 on many platforms.
std::string LowerCase(const char* text) {
    std::string result = text ? text : "";
    for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

// SDL keeps these attributes globally until they are changed, so they are reset first; otherwise a
// second attempt would inherit what the first one left. They take effect at the next window and
// context creation, so this must run before both.
void RequestContext(bool desktop) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        desktop ? SDL_GL_CONTEXT_PROFILE_CORE : SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, desktop ? 3 : 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}

// The window is made again for each attempt: some systems fix a window's pixel format from the
// context attributes set when it is created.
bool OpenWithContext(const WindowSettings& settings, bool desktop, SDL_Window*& window,
                     SDL_GLContext& context) {
    // On success both out parameters are set and the caller owns them; on failure window is null
    // again, so the next attempt can fill it without a leak.
    RequestContext(desktop);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // A width or height of zero or less is raised to 1.
    window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              std::max(1, settings.width), std::max(1, settings.height), flags);
    if (!window) return false;
    context = SDL_GL_CreateContext(window);
    if (context) return true;
    SDL_DestroyWindow(window);
    window = nullptr;
    return false;
}
}  // namespace

std::unique_ptr<Window> Window::Create(const WindowSettings& settings) {
    // The hint outlives this call, so an empty setting must clear what an earlier Create set.
    // CreateInvisible depends on that when it goes from "offscreen" to the display.
    if (settings.videoDriver.empty())
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    else
        SDL_SetHint(SDL_HINT_VIDEODRIVER, settings.videoDriver.c_str());
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        Log::Error(
            Format("Window: no display to open a window on ({0}). Run it on a desktop, or set "
                   "SDL_VIDEODRIVER=offscreen for an invisible one.",
                   SDL_GetError()));
        return nullptr;
    }
    // From here on an early return destroys handles, which stops the subsystems and frees whatever
    // was opened.
    auto handles = std::make_unique<Handles>();
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    // With no display the system quietly picks an invisible surface; a game nobody can see is a
    // failure unless that surface was asked for.
    const char* requested = std::getenv("SDL_VIDEODRIVER");
    // The driver counts as asked for when the settings or the environment name exactly it. With
    // neither set and "dummy" picked by SDL, this is false and Create fails below.
    bool invisibleAskedFor = settings.videoDriver == driver || (requested && driver == requested);
    if ((driver == "offscreen" || driver == "dummy") && !invisibleAskedFor) {
        Log::Error(
            "Window: no display to open a window on. Run it on a desktop, or set "
            "SDL_VIDEODRIVER=offscreen for an invisible one.");
        return nullptr;
    }

    bool desktop = settings.forceDesktopGL;
    if (!OpenWithContext(settings, desktop, handles->window, handles->context)) {
        if (!desktop)
            Log::Warning(
                Format("Window: OpenGL ES 3.0 refused ({0}); trying desktop OpenGL 3.3.", SDL_GetError()));
        desktop = true;
        // With forceDesktopGL the first attempt was already the desktop one, so it is not
        // repeated. Otherwise this is the second try, with a new window.
        if (settings.forceDesktopGL || !OpenWithContext(settings, true, handles->window, handles->context)) {
            Log::Error(Format("Window: no usable OpenGL context on video driver {0} ({1}).", driver,
                              SDL_GetError()));
            return nullptr;
        }
    }

    std::unique_ptr<Window> result(new Window(std::move(handles)));
    result->videoDriver = driver;
    result->desktopGL = desktop;
    result->fullscreen = settings.fullscreen;
    // glGetString needs a current context; SDL_GL_CreateContext has made the new one current on
    // this thread. It can return null, hence the "?" fallbacks.
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    result->graphicsDescription = std::string(version ? version : "?") + " on " + (renderer ? renderer : "?");
    // The swap interval belongs to the current context, so it can be set only after the context
    // exists.
    result->SetVSync(settings.vsync);
    Log::Info(Format("Window: {0}x{1} pixels, {2}, video driver {3}.", result->DrawableSize().x,
                     result->DrawableSize().y, result->graphicsDescription, driver));
    return result;
}

// Takes the settings by value because it rewrites the driver between the two attempts.
std::unique_ptr<Window> Window::CreateInvisible(WindowSettings settings) {
    settings.videoDriver = "offscreen";
    if (auto window = Create(settings)) return window;
    // Without either variable there is no display to fall back on, so a second attempt is skipped.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return nullptr;
    Log::Info("Window: the offscreen driver gave no GL context; trying the display.");
    settings.videoDriver.clear();
    return Create(settings);
}

// Inside the parentheses handles means the parameter, outside them the member. In a constructor
// body the name would mean the parameter, by then moved from.
Window::Window(std::unique_ptr<Handles> handles) : handles(std::move(handles)) {}

// Defined here because unique_ptr needs the complete Handles type to delete it, and the header
// only declares that type.
Window::~Window() = default;

glm::ivec2 Window::DrawableSize() const {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(handles->window, &width, &height);
    return {width, height};
}

// Mouse positions come in window units, which differ from pixels on scaled displays: a 1280x720
// window with a 2560x1440 drawable gives {2, 2}. A window with no area gives {1, 1} instead of
// dividing by zero.
glm::vec2 Window::PixelsPerWindowUnit() const {
    int width = 0, height = 0;
    SDL_GetWindowSize(handles->window, &width, &height);
    glm::ivec2 drawable = DrawableSize();
    if (width <= 0 || height <= 0) return {1, 1};
    return {float(drawable.x) / float(width), float(drawable.y) / float(height)};
}

void Window::SetFullscreen(bool on) {
    // Saved before the switch, and only when coming from a window, so a repeated "on" cannot
    // overwrite it with the screen's size. A window created full screen leaves it at zero, and
    // then no size is restored.
    if (on && !fullscreen) SDL_GetWindowSize(handles->window, &windowedSize.x, &windowedSize.y);
    if (SDL_SetWindowFullscreen(handles->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(
            Format("Window: could not switch full screen {0} ({1}).", on ? "on" : "off", SDL_GetError()));
        return;
    }
    // Without a window manager to remember it, the window would keep the whole screen's size.
    if (!on && fullscreen && windowedSize.x > 0)
        SDL_SetWindowSize(handles->window, windowedSize.x, windowedSize.y);
    fullscreen = on;
}

void Window::SetVSync(bool on) {
    // A refusal is logged and leaves the flag as it was.
    if (SDL_GL_SetSwapInterval(on ? 1 : 0) != 0) {
        Log::Warning(
            Format("Window: could not switch vertical sync {0} ({1}).", on ? "on" : "off", SDL_GetError()));
        return;
    }
    vsync = on;
}

void Window::SetRelativeMouse(bool on) {
    if (SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE) != 0) {
        Log::Warning(Format("Window: relative mouse mode unavailable ({0}).", SDL_GetError()));
        return;
    }
    relativeMouse = on;
}

// SDL tracks the current context per thread, so the answer is about the calling thread.
bool Window::IsCurrent() const {
    return handles->context && SDL_GL_GetCurrentContext() == handles->context;
}

void Window::Swap() {
    SDL_GL_SwapWindow(handles->window);
    // An invisible surface shows nothing, so its swap hands nothing over and waits for nothing: the
    // frames would pile up in a software rasteriser and be paid for many at once. Each is finished here.
    if (videoDriver == "offscreen") glFinish();
}

// Takes a device index, not an instance id. The pad has to be opened for SDL to send its axis and
// button events, and it stays in the list until it is unplugged or the window is destroyed.
void Window::OpenGamepad(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) {
        Log::Warning(Format("Window: could not open gamepad {0} ({1}).", deviceIndex, SDL_GetError()));
        return;
    }
    handles->gamepads.push_back(pad);
}

void Window::PumpEvents(const EventHandler& handler) {
    // Measured once per pump and again at a size change, so events queued after the change use the
    // new scale.
    glm::vec2 scale = PixelsPerWindowUnit();
    glm::vec2 drawable = DrawableSize();
    SDL_Event raw;
    while (SDL_PollEvent(&raw)) {
        // A fresh event each round, so fields one kind does not fill keep their defaults. In the
        // switch, continue skips the handler, while break goes on to it.
        WindowEvent event;
        switch (raw.type) {
            case SDL_QUIT:
                event.type = WindowEventType::Quit;
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                event.type = WindowEventType::Background;
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                event.type = WindowEventType::Foreground;
                break;
            case SDL_WINDOWEVENT:
                // SDL sends this for size changes made by the user and by the program, such as
                // SetFullscreen. The narrower SDL_WINDOWEVENT_RESIZED is dropped below, so one
                // change is not reported twice.
                if (raw.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    scale = PixelsPerWindowUnit();
                    drawable = DrawableSize();
                    event.type = WindowEventType::Resized;
                    event.size = DrawableSize();
                } else if (raw.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    event.type = WindowEventType::FocusGained;
                } else if (raw.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    event.type = WindowEventType::FocusLost;
                } else {
                    continue;
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                event.type = raw.type == SDL_KEYDOWN ? WindowEventType::KeyDown : WindowEventType::KeyUp;
                // The name comes from the key's symbol, so it follows the keyboard layout rather
                // than the key's place.
                event.name = LowerCase(SDL_GetKeyName(raw.key.keysym.sym));
                event.repeat = raw.key.repeat != 0;
                break;
            case SDL_MOUSEMOTION:
                event.type = WindowEventType::MouseMotion;
                event.position = glm::vec2(raw.motion.x, raw.motion.y) * scale;
                event.motion = glm::vec2(raw.motion.xrel, raw.motion.yrel) * scale;
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                event.type = raw.type == SDL_MOUSEBUTTONDOWN ? WindowEventType::MouseButtonDown
                                                             : WindowEventType::MouseButtonUp;
                event.button = raw.button.button;
                event.position = glm::vec2(raw.button.x, raw.button.y) * scale;
                break;
            case SDL_MOUSEWHEEL:
                event.type = WindowEventType::MouseWheel;
                event.motion = {raw.wheel.preciseX, raw.wheel.preciseY};
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                event.type = raw.type == SDL_FINGERDOWN     ? WindowEventType::FingerDown
                             : raw.type == SDL_FINGERMOTION ? WindowEventType::FingerMove
                                                            : WindowEventType::FingerUp;
                event.id = raw.tfinger.fingerId;
                // Fingers come as fractions of the window, so they are multiplied by the drawable
                // size, not by scale: (0.5, 0.25) on 1280x720 is (640, 180).
                event.position = glm::vec2(raw.tfinger.x, raw.tfinger.y) * drawable;
                event.motion = glm::vec2(raw.tfinger.dx, raw.tfinger.dy) * drawable;
                break;
            case SDL_CONTROLLERDEVICEADDED:
                OpenGamepad(raw.cdevice.which);
                event.type = WindowEventType::GamepadAdded;
                // When a pad is added, which is a device index; in the other gamepad events it is
                // an instance id. Converting it here gives the handler one id for the pad's whole
                // life.
                event.id = SDL_JoystickGetDeviceInstanceID(raw.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED: {
                event.type = WindowEventType::GamepadRemoved;
                event.id = raw.cdevice.which;
                auto& pads = handles->gamepads;
                SDL_GameController* gone = SDL_GameControllerFromInstanceID(raw.cdevice.which);
                // Null when the pad was not opened. A closed pad must leave the list, or Handles
                // would close it a second time; the erase compares the pointer without following
                // it.
                if (gone) {
                    SDL_GameControllerClose(gone);
                    std::erase(pads, gone);
                }
                break;
            }
            case SDL_CONTROLLERAXISMOTION: {
                event.type = WindowEventType::GamepadAxis;
                event.id = raw.caxis.which;
                auto axis = static_cast<SDL_GameControllerAxis>(raw.caxis.axis);
                event.name = LowerCase(SDL_GameControllerGetStringForAxis(axis));
                // The raw range is lopsided, -32768 to 32767, so each side has its own divisor:
                // both ends land exactly on -1 and 1, and 0 stays 0.
                event.value = raw.caxis.value < 0 ? raw.caxis.value / 32768.0f : raw.caxis.value / 32767.0f;
                break;
            }
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP: {
                event.type = raw.type == SDL_CONTROLLERBUTTONDOWN ? WindowEventType::GamepadButtonDown
                                                                  : WindowEventType::GamepadButtonUp;
                event.id = raw.cbutton.which;
                auto button = static_cast<SDL_GameControllerButton>(raw.cbutton.button);
                event.name = LowerCase(SDL_GameControllerGetStringForButton(button));
                break;
            }
            default:
                continue;
        }
        handler(event);
    }
}

}  // namespace engine
