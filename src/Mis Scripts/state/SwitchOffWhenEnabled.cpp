/*
 * Being enabled deactivates each listed object and skips empty references; nothing here switches
 * them back on.
 */
#include "state/SwitchOffWhenEnabled.h"

#include "engine/scene/SceneObject.h"

ENGINE_REGISTER_COMPONENT(SwitchOffWhenEnabled)

void SwitchOffWhenEnabled::OnEnabled() {
    for (auto& object : objects)
        if (object) object->SetActive(false);
}
