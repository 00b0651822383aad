/*
 * Registers the component and describes its fields; EventSystem reads the two flags while climbing
 * from a graphic.
 */
#include "engine/ui/CanvasGroup.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(CanvasGroup)

void CanvasGroup::Describe(Describer<CanvasGroup>& d) {
    d.Field("alpha", &CanvasGroup::alpha)
        .Field("blocksTouches", &CanvasGroup::blocksTouches)
        .Field("interactable", &CanvasGroup::interactable);
}

}  // namespace engine
