#pragma once
#include <glm/vec2.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class FingerPhase { Began, Moved, Stationary, Ended };

// One finger on the screen this frame. Positions are screen pixels, origin bottom-left, y up.
struct Finger {
    int id = 0;
    glm::vec2 position{0};
    glm::vec2 delta{0};  // movement during this frame (from where it came down, for a finger that began)
    FingerPhase phase = FingerPhase::Began;
};

// What the player is doing with fingers, keys and the mouse, as of the start of this frame. The
// input system fills it once per frame from what the window (or the script driver) fed it; everything
// read here stays the same for the whole frame.
//
// Fingers are numbered from 0 by the platform. Without a touch screen the mouse's main button stands
// in for a finger, with the id kMouseFinger, so touch code also works on a desktop.
// Keys are named as the platform names them ("q", "e", "space", "escape", "left shift", "return"),
// compared without regard to case. A key that went down and came up between two frames shows as down
// in one frame and up in the next, so "went down this frame" is never lost.
// The axes "Mouse X" and "Mouse Y" are the pointer's movement during the last frame, x right and y up,
// in mouse units: the window feeds one unit per ten pixels, the script driver's "mouse DX DY" gives
// them directly. A gamepad's sticks and triggers are the axes "gamepad leftx", "gamepad lefty",
// "gamepad rightx", "gamepad righty" (-1..1, y down as the pad reports it), "gamepad triggerleft" and
// "gamepad triggerright" (0..1); its buttons are keys named "gamepad a", "gamepad start", ...
class Input {
  public:
    static constexpr int kMouseFinger = -1;

    static std::span<const Finger> Fingers() { return state_.fingers; }
    static int FingerCount() { return static_cast<int>(state_.fingers.size()); }
    static const Finger* FindFinger(int id);

    static bool GetKey(std::string_view name);      // held
    static bool GetKeyDown(std::string_view name);  // went down this frame
    static bool GetKeyUp(std::string_view name);    // came up this frame
    static bool AnyKeyDown() { return state_.anyKeyDown; }
    // The window lost the player's attention just before this frame: a game pauses.
    static bool FocusLost() { return state_.focusLost; }

    // "Mouse X", "Mouse Y" or a gamepad axis; another name reads 0, with a warning the first time.
    static float GetAxis(std::string_view name);
    static glm::vec2 MousePosition() { return state_.mousePosition; }
    // Asks the window to hold the pointer and report only its movement (for looking with the mouse);
    // a run without a window ignores it.
    static void LockPointer(bool locked) { state_.pointerLocked = locked; }
    static bool PointerLocked() { return state_.pointerLocked; }

  private:
    friend class InputSystem;
    struct KeyState {
        std::string name;  // lower case
        bool held = false, wentDown = false, cameUp = false;
    };
    struct State {
        std::vector<Finger> fingers;
        std::vector<KeyState> keys;
        glm::vec2 mouseMotion{0};
        glm::vec2 mousePosition{0};
        std::vector<std::pair<std::string, float>> axes;  // the gamepad's, as last reported
        bool anyKeyDown = false;
        bool focusLost = false;
        bool pointerLocked = false;
    };
    static const KeyState* FindKey(std::string_view name);

    static State state_;
};

}  // namespace engine
