/*
 * Runs the game in a desktop window: it joins a Window, a Renderer and the engine's input, audio,
 * screen and quality settings. Make builds the window first, then the renderer on its context.
 * Each PollEvents pumps the window's events through Handle, which passes them on to InputSystem
 * with y turned upwards, then brings window and quality settings into line and applies pointer
 * lock and stick look. Present then shows the frame drawn. Losing focus pauses sound and frees the
 * mouse, and the destructor takes the parts down in reverse.
 */
#include "engine/app/sdl/WindowPlatform.h"

#include <tuple>

#include "engine/app/GameOptions.h"
#include "engine/app/sdl/Window.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/StoredSettings.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/GraphicsQuality.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/Renderer.h"

namespace engine {
namespace {
// The driver's and the camera's unit of mouse movement: ten pixels.
constexpr float kMouseUnitsPerPixel = 0.1f;
// A right stick held fully over moves the view as a mouse moved 15 pixels a frame would.
constexpr float kStickLookUnitsPerPoll = 1.5f;
constexpr float kStickDeadZone = 0.15f;

// Kept for its initialiser, which registers Make while the program's static objects are set up;
// the value itself is not read here.
[[maybe_unused]] const Platform::Maker registered = Platform::SetWindowedMaker(&WindowPlatform::Make);

// Window events count y from the top, the input system from the bottom: at a height of 720, y 180
// becomes 540. It reads the Screen size, so that has to be set before events are handled.
glm::vec2 BottomUp(glm::vec2 topDown) {
    return {topDown.x, static_cast<float>(Screen::Height()) - topDown.y};
}
}  // namespace

// Returns null with error filled in when a step fails; a window already opened is then closed on
// return. Without a windowSize option the defaults of WindowSettings stand.
std::unique_ptr<Platform> WindowPlatform::Make(const GameOptions& options, std::string& error) {
    WindowSettings settings;
    if (options.windowSize) std::tie(settings.width, settings.height) = *options.windowSize;
    settings.vsync = GraphicsQuality::VSync();
    settings.fullscreen = GraphicsQuality::FullScreen();
    auto window = Window::Create(settings);
    if (!window) {
        error = "no display could be opened (is DISPLAY set?)";
        return nullptr;
    }
    auto renderer = Renderer::Create(*window);
    if (!renderer) {
        error = "the graphics driver could not build the game's shaders";
        return nullptr;
    }
    glm::ivec2 size = window->DrawableSize();
    Screen::SetSize(size.x, size.y);
    return std::unique_ptr<Platform>(new WindowPlatform(std::move(window), std::move(renderer)));
}

WindowPlatform::WindowPlatform(std::unique_ptr<Window> window, std::unique_ptr<Renderer> renderer)
    : window_(std::move(window)), renderer_(std::move(renderer)) {
    // The settings screen switches full screen and vertical sync while the game runs.
    qualityHandler_ = GraphicsQuality::AddChangeHandler([this] {
        // Compares first, so a change to some other quality setting does not touch the window. The
        // handler captures this, so the destructor must remove it.
        if (window_->IsFullscreen() != GraphicsQuality::FullScreen())
            window_->SetFullscreen(GraphicsQuality::FullScreen());
        if (window_->VSync() != GraphicsQuality::VSync()) window_->SetVSync(GraphicsQuality::VSync());
    });
}

WindowPlatform::~WindowPlatform() {
    GraphicsQuality::RemoveChangeHandler(qualityHandler_);
    // The render system may have been given another renderer since, so it is detached only if it
    // still points at this one, and before that renderer is destroyed.
    if (RenderSystem* render = RenderSystem::Current(); render && render->GetRenderer() == renderer_.get())
        render->SetRenderer(nullptr);
    renderer_.reset();  // before the window that holds its context
    window_.reset();
}

// Maps the system's finger ids to small slot numbers, lowest free one first. With slots 0 and 1
// held, lifting 0 and touching again gives 0. With release set, the slot is returned one last time
// and its entry dropped.
int WindowPlatform::FingerSlot(std::int64_t systemId, bool release) {
    auto it = fingers_.find(systemId);
    if (it == fingers_.end()) {
        int slot = 0;
        // Each round checks one slot against the fingers now down; the break comes before the
        // increment, so slot keeps the free number.
        for (bool taken = true; taken; ++slot) {
            taken = false;
            for (auto& [id, used] : fingers_) taken |= used == slot;
            if (!taken) break;
        }
        it = fingers_.emplace(systemId, slot).first;
    }
    int slot = it->second;
    if (release) fingers_.erase(it);
    return slot;
}

void WindowPlatform::SetPaused(bool paused) {
    // Focus loss and going to the background can both arrive for one switch away; the second finds
    // nothing to do.
    if (paused == paused_) return;
    paused_ = paused;
    AudioSystem* audio = AudioSystem::Current();
    if (paused) {
        StoredSettings::Flush();  // the player may never come back to this app
        if (audio) audio->Device().PauseAll();
    } else if (audio) {
        audio->Device().ResumeAll();
    }
}

// Kinds without a case, such as the mouse wheel and gamepads coming and going, are ignored.
void WindowPlatform::Handle(const WindowEvent& e, InputSystem& input) {
    switch (e.type) {
        case WindowEventType::Quit:
            open_ = false;
            break;
        case WindowEventType::Resized:
            Screen::SetSize(e.size.x, e.size.y);
            break;
        case WindowEventType::FocusLost:
        case WindowEventType::Background:
            SetPaused(true);
            break;
        case WindowEventType::FocusGained:
        case WindowEventType::Foreground:
            SetPaused(false);
            break;
        case WindowEventType::KeyDown:
            if (e.name == "left alt" || e.name == "right alt") altHeld_ = true;
            if (!e.repeat && (e.name == "f11" || (altHeld_ && e.name == "return"))) {
                window_->SetFullscreen(!window_->IsFullscreen());
                // Leaves before KeyDown, so the press that switches full screen does not also
                // reach the game.
                break;
            }
            if (!e.repeat) input.KeyDown(e.name);
            break;
        case WindowEventType::KeyUp:
            if (e.name == "left alt" || e.name == "right alt") altHeld_ = false;
            input.KeyUp(e.name);
            break;
        case WindowEventType::MouseMotion:
            // Movement is scaled and y flipped: 30 pixels right and 20 up, (30, -20), becomes (3,
            // 2).
            input.MouseMove({e.motion.x * kMouseUnitsPerPixel, -e.motion.y * kMouseUnitsPerPixel});
            input.MousePosition(BottomUp(e.position));
            break;
        case WindowEventType::MouseButtonDown:
            if (e.button == 1) input.MouseButtonDown(BottomUp(e.position));
            break;
        case WindowEventType::MouseButtonUp:
            if (e.button == 1) input.MouseButtonUp(BottomUp(e.position));
            break;
        case WindowEventType::FingerDown:
            input.SetHasTouchScreen(true);
            input.FingerDown(FingerSlot(e.id, false), BottomUp(e.position));
            break;
        case WindowEventType::FingerMove:
            input.FingerMove(FingerSlot(e.id, false), BottomUp(e.position));
            break;
        case WindowEventType::FingerUp:
            input.FingerUp(FingerSlot(e.id, true), BottomUp(e.position));
            break;
        case WindowEventType::GamepadButtonDown:
            // The prefix keeps a pad's "a" apart from the keyboard's. The pad's id is not passed
            // on, so several pads share the same names.
            input.KeyDown("gamepad " + e.name);
            break;
        case WindowEventType::GamepadButtonUp:
            input.KeyUp("gamepad " + e.name);
            break;
        case WindowEventType::GamepadAxis:
            input.SetAxis("gamepad " + e.name, e.value);
            break;
        default:
            break;
    }
}

bool WindowPlatform::PollEvents(InputSystem& input) {
    // Remembered before the pump to tell which side changed. If the window switched during it, the
    // setting follows the window; otherwise a differing setting is applied to the window.
    bool wasFullscreen = window_->IsFullscreen();
    window_->PumpEvents([&](const WindowEvent& e) { Handle(e, input); });
    // The settings screen changes the quality settings; F11 changes the window: each follows the other.
    if (window_->IsFullscreen() != wasFullscreen)
        GraphicsQuality::SetFullScreen(window_->IsFullscreen());
    else if (window_->IsFullscreen() != GraphicsQuality::FullScreen())
        window_->SetFullscreen(GraphicsQuality::FullScreen());
    if (window_->VSync() != GraphicsQuality::VSync()) window_->SetVSync(GraphicsQuality::VSync());
    // The lock is given up while paused, so the pointer is free once the window loses focus, and
    // taken again on return.
    bool lock = Input::PointerLocked() && !paused_;
    if (window_->RelativeMouse() != lock) window_->SetRelativeMouse(lock);
    // A held right stick looks around as the mouse does: its axis events come only when it moves.
    glm::vec2 look(Input::GetAxis("gamepad rightx"), -Input::GetAxis("gamepad righty"));
    // Sent once per poll: a stick held fully right gives (1.5, 0), the same as 15 pixels of mouse
    // movement. The y axis is negated above because stick values grow downwards.
    if (glm::length(look) > kStickDeadZone) input.MouseMove(look * kStickLookUnitsPerPoll);
    return open_;
}

void WindowPlatform::Present() {
    window_->Swap();
}

bool WindowPlatform::Screenshot(const std::filesystem::path& file, std::string& error) {
    // The picture of the last frame may be gone after its swap: it is drawn again, then read back.
    RenderSystem* render = RenderSystem::Current();
    if (!render) {
        error = "nothing draws in this run";
        return false;
    }
    // Must stay directly before the read-back, with no swap between them.
    render->Draw();
    if (!render->Screenshot(file.string())) {
        error = "the picture could not be written to " + file.string();
        return false;
    }
    return true;
}

}  // namespace engine
