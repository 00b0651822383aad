#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Describer.h"
#include "engine/scene/TypeRegistry.h"

// Leaves exactly one object of each group the designer placed active, drawn when the level starts.
class ActivateRandomObjectOnStart : public engine::Component {
    ENGINE_COMPONENT(ActivateRandomObjectOnStart)
  public:
    struct ObjectGroup {
        std::vector<engine::Ref<engine::SceneObject>> objectsToActivate;
        static void Describe(engine::Describer<ObjectGroup>& d) {
            d.Field("objectsToActivate", &ObjectGroup::objectsToActivate);
        }
    };

    std::vector<ObjectGroup> objectGroups;

    void OnStarted() override;
    static void Describe(engine::Describer<ActivateRandomObjectOnStart>& d) {
        d.Field("objectGroups", &ActivateRandomObjectOnStart::objectGroups);
    }
};
