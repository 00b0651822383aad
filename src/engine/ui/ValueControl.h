#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Text.h"
#include "engine/scene/Component.h"
#include "engine/scene/OperationCall.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/HandlerList.h"
#include "engine/ui/PointerTarget.h"

namespace engine {

// What sliders and toggles share: whether they respond to the pointer, and who hears of a new value.
// A change runs the calls wired in the scene file (one without "args" gets the value), then the
// handlers added in code.
template <class T>
class ValueControl : public Component, public PointerTarget {
  public:
    bool interactable = true;
    std::vector<OperationCall> onValueChanged;

    int AddValueChangedHandler(std::function<void(T)> handler) { return handlers_.Add(std::move(handler)); }
    void RemoveValueChangedHandler(int id) { handlers_.Remove(id); }

    bool AcceptsPointer() const override { return interactable && IsActiveAndEnabled(); }

    static void Describe(Describer<ValueControl>& d) {
        d.Field("interactable", &ValueControl::interactable)
            .Field("onValueChanged", &ValueControl::onValueChanged);
    }

  protected:
    void NotifyValueChanged(T value) {
        Ref<Component> alive(this);
        const std::string text[] = {ToText(value)};
        for (auto& call : onValueChanged) {
            call.Invoke(text);
            if (!alive) return;
        }
        handlers_.Call(*this, value);
    }

  private:
    HandlerList<T> handlers_;
};

}  // namespace engine
