#pragma once
#include "engine/physics/Collider.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

// A kill volume where the player can fall: the player who enters it is dead, and the camera's fall
// takes the game to the game-over scene. Anything else that enters is ignored; every entry counts.
class FallDetector : public engine::Component {
    ENGINE_COMPONENT(FallDetector)
  public:
    void OnVolumeEntered(const engine::Ref<engine::Collider>& other) override;
};
