/*
 * Runs the physics step for a world's colliders and hands the resulting events to the components
 * on both sides. Colliders are known to the physics by key, and colliders_ leads from the key back
 * to the object. Moves go in before the step, poses come out after it, and only then are events
 * delivered, so handlers see the new poses. Removed keys outlive the step that reports their last
 * touches.
 */
#include "engine/physics/PhysicsSystem.h"

#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

// Tells every live component of the collider's object. A handler may switch or destroy things, so
// each component is checked as it comes.
template <class Call>
void Tell(Collider* collider, Call&& call) {
    if (!collider) return;
    Ref<SceneObject> object(&collider->Owner());
    const auto& components = collider->Owner().Components();
    // The reference is tested before the list is read, since a handler may have destroyed the
    // object that owns it.
    for (std::size_t i = 0; object && i < components.size(); ++i) {
        Component* c = components[i].get();
        if (c->IsActiveAndEnabled()) call(*c);
    }
}
}  // namespace

PhysicsSystem::PhysicsSystem(World& world) : FrameSystem(world, FramePhase::Physics), world_(world) {}

PhysicsSystem::~PhysicsSystem() = default;

std::uint64_t PhysicsSystem::Add(Collider& collider) {
    // Every registration gets a new key, so a rebuilt collider's old touches still end under the
    // old one.
    std::uint64_t key = nextKey_++;
    colliders_[key] = &collider;
    collider.Owner().WatchMoves(true);
    if (collider.VisitedEachStep()) everyStep_.push_back(&collider);
    return key;
}

void PhysicsSystem::Remove(std::uint64_t key) {
    auto it = colliders_.find(key);
    if (it == colliders_.end()) return;
    if (Collider* collider = it->second.Get()) {
        collider->Owner().WatchMoves(false);
        std::erase(everyStep_, collider);
        std::erase(moved_, collider);
    }
    // The entry stays in colliders_ for now, so that the next step's "left" events can still find
    // the collider.
    removed_.push_back(key);
}

void PhysicsSystem::VisitEachStep(Collider& collider, bool each) {
    // Erased first, so a collider that Add already listed is not visited twice.
    std::erase(everyStep_, &collider);
    if (each) everyStep_.push_back(&collider);
}

void PhysicsSystem::Moved(Collider& collider) {
    moved_.push_back(&collider);
}

Collider* PhysicsSystem::Find(std::uint64_t key) const {
    auto it = colliders_.find(key);
    return it == colliders_.end() ? nullptr : it->second.Get();
}

void PhysicsSystem::Deliver(const PhysicsEvent& e) {
    // References, not pointers: telling the first side may destroy the second, which Tell then
    // skips.
    Ref<Collider> first(Find(e.firstKey)), second(Find(e.secondKey));
    switch (e.type) {
        case PhysicsEventType::VolumeEntered:
            Tell(first.Get(), [&](Component& c) { c.OnVolumeEntered(second); });
            Tell(second.Get(), [&](Component& c) { c.OnVolumeEntered(first); });
            break;
        case PhysicsEventType::VolumeLeft:
            Tell(first.Get(), [&](Component& c) { c.OnVolumeLeft(second); });
            Tell(second.Get(), [&](Component& c) { c.OnVolumeLeft(first); });
            break;
        case PhysicsEventType::ContactStay:
            Tell(first.Get(), [&](Component& c) { c.OnContactStay(Contact{second, e.point, e.normal}); });
            // The normal points towards the first collider, so the second gets it reversed.
            Tell(second.Get(), [&](Component& c) { c.OnContactStay(Contact{first, e.point, -e.normal}); });
            break;
        case PhysicsEventType::ContactLeft:
            Tell(first.Get(), [&](Component& c) { c.OnContactLeft(second); });
            Tell(second.Get(), [&](Component& c) { c.OnContactLeft(first); });
            break;
    }
}

void PhysicsSystem::PhysicsStep(float step) {
    for (Collider* collider : moved_) collider->SyncMove();
    moved_.clear();
    for (std::size_t i = 0; i < everyStep_.size(); ++i) everyStep_[i]->SyncToPhysics();
    // The events are copied out: a handler may add or remove colliders, which the next step reports.
    events_ = physics_.Step(step);
    for (std::size_t i = 0; i < everyStep_.size(); ++i) everyStep_[i]->SyncFromPhysics();
    // Taken before delivery: a key removed by a handler waits for the next step, whose events may
    // still name it.
    auto forget = std::move(removed_);
    removed_.clear();
    for (const PhysicsEvent& e : events_) Deliver(e);
    for (std::uint64_t key : forget) colliders_.erase(key);
}

}  // namespace engine
