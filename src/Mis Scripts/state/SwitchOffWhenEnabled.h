#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

// Switches other objects off each time its own object is switched on: an ending's set-up takes the
// HUD and the on-screen controls away so the view is the ending's alone.
class SwitchOffWhenEnabled : public engine::Component {
    ENGINE_COMPONENT(SwitchOffWhenEnabled)
  public:
    std::vector<engine::Ref<engine::SceneObject>> objects;

    void OnEnabled() override;
    static void Describe(engine::Describer<SwitchOffWhenEnabled>& d) {
        d.Field("objects", &SwitchOffWhenEnabled::objects);
    }
};
