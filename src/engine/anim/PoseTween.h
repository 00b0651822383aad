#pragma once
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/anim/AnimationController.h"
#include "engine/scene/Component.h"
#include "engine/scene/OperationCall.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

// A simple animation: moves and turns an object between two local poses as one parameter of an
// animation controller says. A bool goes towards the "to" pose while true and back while false; a
// float holds the pose at that fraction (0 the "from" pose, 1 the "to" pose); a trigger plays from
// "from" to "to" once each time it is set, and back again when `returns`. Each arrival at the "to"
// pose runs the `onArrived` calls (the animation's events). Progress moves in scaled time.
class PoseTween : public Component {
    ENGINE_COMPONENT(PoseTween)
  public:
    Ref<AnimationController> controller;  // empty: the one on this object or above it
    Ref<SceneObject> target;              // empty: this object
    std::string parameter;
    bool animatePosition = false;
    bool animateRotation = true;
    glm::vec3 fromPosition{0}, toPosition{0};
    glm::vec3 fromRotation{0}, toRotation{0};  // local Euler degrees
    float duration = 1;
    bool returns = false;
    std::vector<OperationCall> onArrived;

    float Progress() const { return progress_; }

    void OnStarted() override;
    void OnFrame() override;
    static void Describe(Describer<PoseTween>& d);

  private:
    void Apply();
    int slot_ = -1;
    AnimationController::Kind kind_ = AnimationController::Kind::Bool;
    float progress_ = 0;
    bool playing_ = false, arrived_ = false;
};

}  // namespace engine
