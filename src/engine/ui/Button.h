#pragma once
#include <functional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/OperationCall.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/PointerTarget.h"

namespace engine {

// A button: a click runs the calls wired in the scene file, then the handlers added in code.
class Button : public Component, public PointerTarget {
    ENGINE_COMPONENT(Button)
  public:
    bool interactable = true;
    std::vector<OperationCall> onClick;

    int AddClickHandler(std::function<void()> handler);
    void RemoveClickHandler(int id);
    // What a click does; also what the script driver's click reaches.
    void Click();

    void OnPointerClick(PointerEvent& e) override;
    bool AcceptsPointer() const override { return interactable && IsActiveAndEnabled(); }
    static void Describe(Describer<Button>& d);

  private:
    std::vector<std::pair<int, std::function<void()>>> handlers_;
    int nextHandler_ = 1;
    bool clicking_ = false;
};

}  // namespace engine
