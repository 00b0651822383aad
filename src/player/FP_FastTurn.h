#pragma once
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/FieldTraits.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Button.h"

// The quick turn: a button (or the key Q or E) turns the scene object by a fixed angle about its own
// up axis, at a steady rate. A new turn during a turn starts from the rotation reached so far.
class FP_FastTurn : public engine::Component {
    ENGINE_COMPONENT(FP_FastTurn)
  public:
    float turnSpeed = 5.5f;  // the rotation advances by turnSpeed x 100 degrees per second
    float turnAngle = 180;
    engine::Ref<engine::Button> leftTurn;
    engine::Ref<engine::Button> rightTurn;
    // A quick turn is in progress, on any object.
    static inline bool turn = false;

    void LeftTurn();
    void RightTurn();

    void OnStarted() override;
    void OnFrame() override;
    static void Describe(engine::Describer<FP_FastTurn>& d);

  private:
    void StartTurn(float degrees);
    void Bind(const engine::Ref<engine::Button>& button, void (FP_FastTurn::*onClick)(), const char* name);

    engine::Ref<engine::SceneObject> thisT;
    glm::quat targetRotation{0, 0, 0, 0};  // no target yet
};
