#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/CurrentInstance.h"
#include "engine/core/Ref.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/FrameSystem.h"

namespace engine {

class World;
class Collider;

// Physics in the frame: the world of colliders that the collider components keep up to date. Each
// fixed step it passes on where moved objects now are, steps the world once, puts falling bodies'
// objects where the step left them, and then tells both objects of every volume and contact event.
// A still collider costs nothing a step: only those whose objects moved since, and those that move
// themselves (bodies, characters), are visited.
// Events are delivered after the step, never from inside it; one that names an object destroyed
// meanwhile reaches the other side with an empty reference.
class PhysicsSystem : public FrameSystem {
  public:
    explicit PhysicsSystem(World& world);
    ~PhysicsSystem() override;
    static PhysicsSystem* Current() { return CurrentInstance<PhysicsSystem>::Get(); }

    PhysicsWorld& Physics() { return physics_; }
    std::uint64_t Add(Collider& collider);  // its key
    void Remove(std::uint64_t key);
    // Whether the collider is visited every step (it has a body or walks), or only after its object moved.
    void VisitEachStep(Collider& collider, bool each);
    void Moved(Collider& collider);  // its object moved: it is visited at the next step
    Collider* Find(std::uint64_t key) const;

    void PhysicsStep(float step) override;

  private:
    void Deliver(const PhysicsEvent& event);

    World& world_;
    PhysicsWorld physics_;
    std::unordered_map<std::uint64_t, Ref<Collider>> colliders_;
    std::vector<Collider*> everyStep_;    // in the order they came, for the pose passes
    std::vector<Collider*> moved_;        // still ones whose objects moved since the last step
    std::vector<std::uint64_t> removed_;  // forgotten once the step that reports them leaving is over
    std::vector<PhysicsEvent> events_;
    std::uint64_t nextKey_ = 1;
    CurrentInstance<PhysicsSystem> current_{this};  // the last member
};

}  // namespace engine
