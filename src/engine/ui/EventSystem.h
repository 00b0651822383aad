#pragma once
#include <glm/vec2.hpp>
#include <map>
#include <vector>

#include "engine/core/CurrentInstance.h"
#include "engine/core/Ref.h"
#include "engine/scene/FrameSystem.h"
#include "engine/ui/PointerTarget.h"

namespace engine {

class World;
class Component;
class UIGraphic;

// Delivers pointers to the user interface. Presses, moves and releases are queued as they come and
// delivered at the start of the frame, in order. A press lands on the topmost touch target under the
// point (highest layer first, then the element drawn last); an element under a canvas group that does
// not block touches is passed over, so what lies beneath takes the press.
class EventSystem : public FrameSystem {
  public:
    explicit EventSystem(World& world);
    ~EventSystem() override;
    static EventSystem* Current() { return CurrentInstance<EventSystem>::Get(); }

    void PointerDown(int id, glm::vec2 position);
    void PointerMove(int id, glm::vec2 position);
    void PointerUp(int id, glm::vec2 position);

    // The topmost graphic that takes touches at the point, or null.
    UIGraphic* HitTest(glm::vec2 position) const;
    // Whether this pointer is held on a UI element.
    bool IsPointerOnElement(int id) const;

    void BeforeFrame() override;

  private:
    enum class Kind { Down, Move, Up };
    struct Queued {
        Kind kind;
        int id;
        glm::vec2 position;
    };
    struct Press {
        Ref<Component> target;  // the component that is the pointer target
        PointerTarget* handler = nullptr;
        PointerEvent event;
        bool dragging = false;
    };
    PointerTarget* TargetFor(UIGraphic& hit, Ref<Component>& owner) const;
    void Deliver(const Queued& q);

    World& world_;
    std::vector<Queued> queue_, delivering_;
    std::map<int, Press> presses_;
    CurrentInstance<EventSystem> current_{this};  // the last member
};

}  // namespace engine
