#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

class RigidBody;

// A shape of a scene object in the physics world: solid, or a trigger volume that reports objects
// entering and leaving it. It takes its object's layer and world pose; a collider on an object that
// moves follows it at the next physics step, and one moved by hand stays where it was put.
class Collider : public Component {
  public:
    bool isTrigger = false;
    glm::vec3 center{0.0f};

    ColliderId Id() const { return id_; }
    std::uint64_t Key() const { return key_; }
    RigidBody* AttachedBody() const;
    // The body that moves this collider, told by the body itself when it attaches and leaves.
    void SetMovingBody(RigidBody* body);
    // Takes in changed shape fields (size, radius, trigger flag, layer) by making the collider anew.
    void Rebuild();

    // Before a step: passes on a move of its object. After: takes the pose a falling body was left at.
    virtual void SyncToPhysics();
    virtual void SyncFromPhysics();
    // Visited every step, rather than only after its object moved.
    virtual bool VisitedEachStep() const { return movingBody_.Get() != nullptr; }
    void OnMoved() override;
    void SyncMove();  // the step's visit of a still collider whose object moved

    void OnEnabled() override;
    void OnDisabled() override;
    static void Describe(Describer<Collider>& d);

  protected:
    virtual void Shape(ColliderDesc& desc) const = 0;
    virtual bool Register();
    virtual void Unregister();
    ColliderId id_;
    std::uint64_t key_ = 0;
    glm::vec3 syncedPosition_{0.0f};
    glm::quat syncedRotation_{1, 0, 0, 0};
    std::uint64_t syncedVersion_ = ~std::uint64_t(0);
    Ref<RigidBody> movingBody_;
    bool moveQueued_ = false;
};

class BoxCollider : public Collider {
    ENGINE_COMPONENT(BoxCollider)
  public:
    glm::vec3 size{1.0f};
    static void Describe(Describer<BoxCollider>& d);

  protected:
    void Shape(ColliderDesc& desc) const override;
};

class SphereCollider : public Collider {
    ENGINE_COMPONENT(SphereCollider)
  public:
    float radius = 0.5f;
    static void Describe(Describer<SphereCollider>& d);

  protected:
    void Shape(ColliderDesc& desc) const override;
};

class CapsuleCollider : public Collider {
    ENGINE_COMPONENT(CapsuleCollider)
  public:
    float radius = 0.5f;
    float height = 2.0f;
    static void Describe(Describer<CapsuleCollider>& d);

  protected:
    void Shape(ColliderDesc& desc) const override;
};

}  // namespace engine
