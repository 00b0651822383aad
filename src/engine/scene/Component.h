#pragma once
#include <glm/vec3.hpp>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineOwner.h"

namespace engine {

class SceneObject;
class Collider;
struct TypeInfo;

// What a solid contact reports to the two objects touching.
struct Contact {
    Ref<Collider> other;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
};

// A behaviour attached to a scene object. The frame loop calls its lifecycle points; a switched-off
// component gets no ticks. Types declare themselves with ENGINE_COMPONENT and ENGINE_REGISTER_COMPONENT.
class Component : public Object, public RoutineOwner {
  public:
    ~Component() override;

    virtual const TypeInfo& GetType() const = 0;

    SceneObject& Owner() const { return *owner_; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const { return live_; }

    template <class T>
    T* GetComponent() const;

    // Lifecycle points, in the order the game meets them.
    virtual void OnCreated() {}
    virtual void OnEnabled() {}
    virtual void OnStarted() {}
    virtual void OnFrame() {}
    virtual void OnPhysics() {}
    virtual void OnVolumeEntered(const Ref<Collider>& /*other*/) {}
    virtual void OnVolumeLeft(const Ref<Collider>& /*other*/) {}
    virtual void OnContactStay(const Contact& /*contact*/) {}
    virtual void OnContactLeft(const Ref<Collider>& /*other*/) {}
    virtual void OnDisabled() {}
    virtual void OnDestroyed() {}
    // The object's world pose may have changed; only told on objects that watch their moves.
    virtual void OnMoved() {}

    // Timed routines belong to their component: they end when its scene object is switched off or
    // destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineHandle handle) const;

    // Calls one of this component's named operations after a delay in scaled seconds.
    void Schedule(std::string_view operation, float delay);
    void CancelScheduled(std::string_view operation = {});
    bool IsScheduled(std::string_view operation) const;

  private:
    friend class SceneObject;
    friend class World;

    SceneObject* owner_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool live_ = false;  // enabled, on an active object, and told so
    bool destroying_ = false;
    int frameSlot_ = -1, physicsSlot_ = -1;
};

}  // namespace engine

#include "engine/scene/SceneObject.h"

namespace engine {
template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}
}  // namespace engine

// In the class body: the type's registration record.
#define ENGINE_COMPONENT(Type)                           \
  public:                                                \
    static const ::engine::TypeInfo& StaticType();       \
    const ::engine::TypeInfo& GetType() const override { \
        return Type::StaticType();                       \
    }                                                    \
                                                         \
  private:

// In the source file, in the type's namespace: registers the type by its name.
#define ENGINE_REGISTER_COMPONENT(Type)                                                        \
    const ::engine::TypeInfo& Type::StaticType() {                                             \
        static const ::engine::TypeInfo& info = ::engine::TypeRegistry::Register<Type>(#Type); \
        return info;                                                                           \
    }                                                                                          \
    [[maybe_unused]] static const ::engine::TypeInfo& registered_##Type = Type::StaticType();
