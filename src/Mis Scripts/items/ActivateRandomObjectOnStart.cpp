/*
 * Switches off the objects of all groups, then switches on one drawn from each group.
 */
#include "items/ActivateRandomObjectOnStart.h"

#include "engine/core/Random.h"
#include "engine/scene/SceneObject.h"

ENGINE_REGISTER_COMPONENT(ActivateRandomObjectOnStart)

void ActivateRandomObjectOnStart::OnStarted() {
    // Clearing every group before any draw means that an object listed in two groups is not
    // switched off again after being chosen.
    for (auto& group : objectGroups)
        for (auto& object : group.objectsToActivate)
            if (object) object->SetActive(false);
    for (auto& group : objectGroups) {
        if (group.objectsToActivate.empty()) continue;
        auto index = static_cast<std::size_t>(
            engine::Random::Range(0, static_cast<int>(group.objectsToActivate.size())));
        // The drawn entry may be an unset reference; then the group stays wholly inactive.
        if (auto& chosen = group.objectsToActivate[index]) chosen->SetActive(true);
    }
}
