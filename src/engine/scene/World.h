#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <queue>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/CurrentInstance.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/scene/FrameSystem.h"
#include "engine/scene/Scene.h"

namespace engine {

class Component;
class SceneObject;

// The running game: the active scene, the objects kept across scene loads, the tick lists, the timed
// routines, delayed calls and destruction, and the frame loop that drives them. One world is current
// at a time (the one most recently made that still lives); game code reaches it through Current().
//
// One frame: systems' input; fixed physics steps (physics ticks, then the systems' step); frame ticks;
// routines resumed; delayed calls by name; destruction of objects marked for the end of the frame;
// systems' after-frame work (scene loads); drawing.
class World {
  public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current() { return *CurrentInstance<World>::Get(); }
    static World* CurrentOrNull() { return CurrentInstance<World>::Get(); }

    // Objects.
    SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
    // Puts a detached tree (built by a loader) into the active scene and brings it to life.
    SceneObject* Attach(std::unique_ptr<SceneObject> root, SceneObject* parent = nullptr);
    // A deep copy, whose references into the copied tree point into the copy, brought to life.
    SceneObject* Copy(const SceneObject& original, SceneObject* parent = nullptr);
    SceneObject* Copy(const SceneObject& original, const glm::vec3& position, const glm::quat& rotation,
                      SceneObject* parent = nullptr);
    static std::unique_ptr<SceneObject> CopyDetached(const SceneObject& original);
    void Destroy(SceneObject* object, float delay = 0.0f);  // at the end of the frame, or after the delay
    void Destroy(Component* component);
    void DestroyNow(SceneObject* object);
    void KeepAcrossLoads(SceneObject* object);

    // Finding. Active objects of the loaded scenes (the active scene first, then those kept across loads).
    template <class T>
    T* FindFirst() const;
    SceneObject* FindWithTag(std::string_view tag) const;
    // "/Player/Head" from a scene root; inactive objects are found too.
    SceneObject* FindPath(std::string_view path) const;
    void ForEachObject(const std::function<bool(SceneObject&)>& visit, bool includeInactive = false) const;

    // Scenes.
    Scene& ActiveScene() { return *active_; }
    Scene& KeptScene() { return *kept_; }
    // Destroys the active scene's objects and makes a new empty active scene of that name.
    void ReplaceActiveScene(std::string name);
    // How many times the active scene was replaced: what a system keeps for a scene tells a new one by it.
    int ScenesEntered() const { return scenesEntered_; }

    // The frame.
    void Frame(float unscaledDelta);
    // Systems join and leave by themselves (FrameSystem); they run in the order of their phases.
    void AddSystem(FrameSystem* system);
    void RemoveSystem(FrameSystem* system);
    RoutineScheduler& Routines() { return routines_; }
    void ScheduleCall(Component& component, std::string_view operation, float delay);
    void CancelCalls(const Component& component, std::string_view operation);
    bool HasCall(const Component& component, std::string_view operation) const;

    // Lifecycle, called by scene objects and components.
    void Activate(Component& component);
    void Deactivate(Component& component, bool objectSwitchedOff);
    void Reparent(SceneObject& object, SceneObject* parent, bool keepWorldPose);

  private:
    struct TickList {
        std::vector<Component*> items;
        bool iterating = false;
        std::size_t holes = 0;
        void Add(Component& c, int Component::*slot);
        void Remove(Component& c, int Component::*slot);
        void Compact(int Component::*slot);
    };
    struct DelayedCall {
        double at;
        std::uint64_t order;
        Ref<Component> component;
        std::string operation;
        bool operator>(const DelayedCall& o) const { return at != o.at ? at > o.at : order > o.order; }
    };
    struct DelayedDestroy {
        double at;
        std::uint64_t order;
        Ref<SceneObject> object;
        bool operator>(const DelayedDestroy& o) const { return at != o.at ? at > o.at : order > o.order; }
    };

    void RunPendingStarts();
    void RunTicks(TickList& list, int Component::*slot, void (Component::*tick)());
    void RunDelayedCalls();
    void RunDestruction();
    void DestroyTree(SceneObject& object);
    void DestroyComponentNow(Component& component);
    std::unique_ptr<SceneObject> Detach(SceneObject& object);
    void Register(Component& component);
    void Unregister(Component& component);

    std::unique_ptr<Scene> active_, kept_;
    int scenesEntered_ = 0;
    std::vector<FrameSystem*> systems_;
    RoutineScheduler routines_;
    TickList frameTicks_, physicsTicks_;
    std::vector<Ref<Component>> pendingStarts_;
    std::vector<DelayedCall> calls_;  // a heap on (time, order); few, and cancellable
    std::priority_queue<DelayedDestroy, std::vector<DelayedDestroy>, std::greater<DelayedDestroy>>
        delayedDestroys_;
    std::vector<Ref<SceneObject>> destroyAtEnd_;
    std::vector<Ref<Component>> destroyComponentsAtEnd_;
    std::vector<std::unique_ptr<SceneObject>> deadObjects_;
    std::vector<std::unique_ptr<Component>> deadComponents_;
    std::uint64_t order_ = 0;
    double physicsDebt_ = 0;
    CurrentInstance<World> current_{this};  // the last member
};

template <class T>
T* World::FindFirst() const {
    T* found = nullptr;
    ForEachObject([&](SceneObject& o) {
        found = o.GetComponent<T>();
        return found == nullptr;
    });
    return found;
}

// Shorthands for game code.
inline World& TheWorld() {
    return World::Current();
}

}  // namespace engine
