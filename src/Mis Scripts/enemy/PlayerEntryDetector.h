#pragma once
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

// A volume that switches on the enemy placed in front of it the first time the player walks in.
class PlayerEntryDetector : public engine::Component {
    ENGINE_COMPONENT(PlayerEntryDetector)
  public:
    const engine::Ref<engine::SceneObject>& EnemyFront() const { return enemyFront; }
    const engine::Ref<engine::SceneObject>& Player() const { return player; }

    void OnStarted() override;
    void OnVolumeEntered(const engine::Ref<engine::Collider>& other) override;
    static void Describe(engine::Describer<PlayerEntryDetector>& d);

  private:
    void ActivateEnemyFrontal();

    engine::Ref<engine::SceneObject> enemyFront;
    engine::Ref<engine::SceneObject> enemyBack;  // placed beside the front one; never switched on here
    engine::Ref<engine::SceneObject> player;
    engine::Ref<engine::Collider> triggerCollider;
};
