#pragma once
#include <glm/vec2.hpp>

namespace engine {

class SceneObject;

// One pointer event, in screen pixels (origin bottom-left). A handler may mark it used.
struct PointerEvent {
    int pointerId = 0;
    glm::vec2 position{0};
    glm::vec2 delta{0};  // movement since the last event of this pointer
    glm::vec2 pressPosition{0};
    bool used = false;
};

// What a component implements to take pointer events on its UI element. The event system gives each
// press to the nearest target at or above the topmost element under the pointer, and the drags,
// the end of the drag and the release of that pointer to the same target.
class PointerTarget {
  public:
    virtual ~PointerTarget() = default;
    virtual void OnPointerDown(PointerEvent&) {}
    virtual void OnDrag(PointerEvent&) {}
    virtual void OnEndDrag(PointerEvent&) {}
    virtual void OnPointerUp(PointerEvent&) {}
    // A press released over the element it started on.
    virtual void OnPointerClick(PointerEvent&) {}
    // Whether it takes events now (a button that is not interactable does not).
    virtual bool AcceptsPointer() const { return true; }
};

}  // namespace engine
