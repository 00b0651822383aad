#pragma once
#include <glm/vec3.hpp>

#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

class Collider;

// Makes the collider of its object a body that falls, is pushed and pushes others; a kinematic body is
// moved only by its object and pushes what it meets.
class RigidBody : public Component {
    ENGINE_COMPONENT(RigidBody)
  public:
    float mass = 1;
    bool useGravity = true;
    bool isKinematic = false;
    bool detectCollisions = true;
    bool isDebris = false;  // a piece of something broken: it never meets another piece

    glm::vec3 Velocity() const;
    void SetVelocity(const glm::vec3& velocity);
    glm::vec3 AngularVelocity() const;
    void SetAngularVelocity(const glm::vec3& radiansPerSecond);
    void SetKinematic(bool kinematic);
    void SetUseGravity(bool use);
    void SetDetectCollisions(bool detect);
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddExplosionForce(float force, const glm::vec3& centre, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);
    bool IsSleeping() const;
    void WakeUp();

    // Gives the collider its body; called when either comes to life.
    void Attach(Collider& collider);
    bool IsAttached() const { return attached_.IsSet(); }

    void OnEnabled() override;
    void OnDisabled() override;
    static void Describe(Describer<RigidBody>& d);

  private:
    ColliderId Body() const;
    ColliderId attached_;
};

}  // namespace engine
