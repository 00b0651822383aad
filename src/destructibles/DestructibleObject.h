#pragma once
#include <memory>
#include <vector>

#include "destructibles/DebrisChoice.h"
#include "engine/audio/SoundClip.h"
#include "engine/core/Ref.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

// A breakable box. Its debris is copied from a template when it starts and kept hidden; breaking
// shows the debris in its place, throws the pieces with a share of the box's own velocity, hands the
// debris its sound and despawn rule, and destroys the box.
class DestructibleObject : public engine::Component {
    ENGINE_COMPONENT(DestructibleObject)
  public:
    std::vector<DebrisTemplate> debrisTemplates;  // low, medium, high
    DebrisAmount debrisAmount = DebrisAmount::Low;
    DespawnType despawnType = DespawnType::None;
    int despawnPercentage = 0;
    float despawnTime = 0;
    engine::Ref<engine::SceneObject> player;
    float distanceFromPlayer = 0;
    std::vector<std::shared_ptr<const engine::SoundClip>> audioClips;
    float volume = 0, volumeVariation = 0, pitchVariation = 0;

    engine::Ref<engine::SceneObject> debris;
    engine::Ref<engine::RigidBody> rigidbody;
    bool playerNearby = false;

    void Break();

    void OnStarted() override;
    void OnContactStay(const engine::Contact& contact) override;
    void OnContactLeft(const engine::Ref<engine::Collider>& other) override;
    static void Describe(engine::Describer<DestructibleObject>& d);

  private:
    int ChosenTemplate() const;
    bool broken_ = false;  // a box goes at the end of the frame it breaks in, and breaks only once
};
