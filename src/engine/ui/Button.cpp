#include "engine/ui/Button.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Button)

void Button::Describe(Describer<Button>& d) {
    d.Field("interactable", &Button::interactable)
        .Field("onClick", &Button::onClick)
        .Operation("Click", &Button::Click);
}

int Button::AddClickHandler(std::function<void()> handler) {
    handlers_.emplace_back(nextHandler_, std::move(handler));
    return nextHandler_++;
}

void Button::RemoveClickHandler(int id) {
    std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
}

void Button::Click() {
    // A button wired to click itself would never finish: the inner click is refused.
    if (clicking_) {
        Log::Error("The button \"" + Owner().Path() + "\" calls its own click; the inner click is ignored.");
        return;
    }
    clicking_ = true;
    struct Done {
        Ref<Button> button;
        ~Done() {
            if (button) button->clicking_ = false;
        }
    } done{this};
    Ref<Button> alive(this);
    for (auto& call : onClick) {
        call.Invoke();
        if (!alive) return;
    }
    // A handler may add or remove handlers, or destroy the button.
    auto handlers = handlers_;
    for (auto& [id, handler] : handlers) {
        handler();
        if (!alive) return;
    }
}

void Button::OnPointerClick(PointerEvent& e) {
    e.used = true;
    Click();
}

}  // namespace engine
