#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

// Spins a pickup about its own forward axis so it catches the eye.
class RotateItem : public engine::Component {
    ENGINE_COMPONENT(RotateItem)
  public:
    float rotationSpeed = 100;  // degrees per second

    void OnFrame() override;
    static void Describe(engine::Describer<RotateItem>& d) {
        d.Field("rotationSpeed", &RotateItem::rotationSpeed);
    }
};
