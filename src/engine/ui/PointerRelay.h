#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/HandlerList.h"
#include "engine/ui/PointerTarget.h"

namespace engine {

// Hands the pointer events of its UI element on to handlers that other components add, so several
// controls can listen to one element without each being its target.
class PointerRelay : public Component, public PointerTarget {
    ENGINE_COMPONENT(PointerRelay)
  public:
    HandlerList<PointerEvent&> pointerDown, drag, endDrag, pointerUp;

    void OnPointerDown(PointerEvent& e) override { pointerDown.Call(*this, e); }
    void OnDrag(PointerEvent& e) override { drag.Call(*this, e); }
    void OnEndDrag(PointerEvent& e) override { endDrag.Call(*this, e); }
    void OnPointerUp(PointerEvent& e) override { pointerUp.Call(*this, e); }
};

}  // namespace engine
