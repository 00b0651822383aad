#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

// Lets animation events and controls of a scene remove an object after a delay.
class Items : public engine::Component {
    ENGINE_COMPONENT(Items)
  public:
    void ActivateObject() {}
    void DestroyObject(float destroyTimer);
    static void Describe(engine::Describer<Items>& d) {
        d.Operation("ActivateObject", &Items::ActivateObject)
            .Operation("DestroyObject", &Items::DestroyObject);
    }
};
