#pragma once
#include <glm/vec2.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/CurrentInstance.h"
#include "engine/scene/FrameSystem.h"

namespace engine {

class World;

// Takes what the player does from the window or the script driver and, at the start of each frame,
// makes it what Input reads for that frame. Fingers also go to the UI event system as pointers, in
// the same frame, so UI elements and Input agree on what a finger did.
//
// Feeding is allowed at any time; nothing fed shows before the next frame starts. A finger or key
// that changes twice between two frames (down then up) shows the first change in the next frame and
// the second in the one after, so each change is seen for exactly one frame.
class InputSystem : public FrameSystem {
  public:
    explicit InputSystem(World& world);
    ~InputSystem() override;
    static InputSystem* Current() { return CurrentInstance<InputSystem>::Get(); }

    void FingerDown(int id, glm::vec2 position);
    void FingerMove(int id, glm::vec2 position);
    void FingerUp(int id, glm::vec2 position);
    void KeyDown(std::string_view name);
    void KeyUp(std::string_view name);
    // Relative movement for the "Mouse X" and "Mouse Y" axes, in mouse units; adds up until the frame.
    void MouseMove(glm::vec2 motion);
    // A gamepad axis, held at its value until the pad reports another.
    void SetAxis(std::string_view name, float value);

    // The pointer itself. Without a touch screen its main button is the finger Input::kMouseFinger.
    void SetHasTouchScreen(bool hasTouchScreen) { hasTouchScreen_ = hasTouchScreen; }
    bool HasTouchScreen() const { return hasTouchScreen_; }
    void MousePosition(glm::vec2 position);
    void MouseButtonDown(glm::vec2 position);
    void MouseButtonUp(glm::vec2 position);

    void BeforeFrame() override;

  private:
    enum class Kind { FingerDown, FingerMove, FingerUp, KeyDown, KeyUp };
    struct Fed {
        Kind kind;
        int finger = 0;
        glm::vec2 position{0};
        std::string key;  // lower case
    };
    static bool IsChange(Kind kind) { return kind != Kind::FingerMove; }
    bool SameSource(const Fed& a, const Fed& b) const;
    void Apply(const Fed& fed);

    World& world_;
    std::vector<Fed> queue_, applying_, changed_, heldBack_;
    glm::vec2 mouseMotion_{0};
    glm::vec2 mousePosition_{0};
    bool hasTouchScreen_ = false;
    bool mouseButtonHeld_ = false;
    CurrentInstance<InputSystem> current_{this};  // the last member
};

}  // namespace engine
