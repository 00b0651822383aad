#pragma once
#include <glm/vec3.hpp>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class CharacterMotor;

// The upright capsule of something that walks: moved by displacements with collision, it slides along
// walls, climbs slopes up to its limit and steps up to its step offset, and says where it touched.
// Its fields may be changed at any time (crouching halves the height); the next move takes them in.
class CharacterBody : public Collider {
    ENGINE_COMPONENT(CharacterBody)
  public:
    float height = 2;
    float radius = 0.5f;
    float slopeLimit = 45;
    float stepOffset = 0.3f;
    float skinWidth = 0.02f;

    // Moves by the displacement as far as the level allows, and moves the object with it. A move, or a
    // place given by hand, that is not a finite number is refused (with one warning for the body), so
    // the capsule stays where it was.
    CollisionFlags Move(const glm::vec3& displacement);
    bool IsGrounded() const { return flags_.below; }
    CollisionFlags Flags() const { return flags_; }
    glm::vec3 Velocity() const { return velocity_; }
    Bounds WorldBounds() const;

    void SyncToPhysics() override;
    void SyncFromPhysics() override {}
    bool VisitedEachStep() const override { return true; }  // its fields may change at any time
    static void Describe(Describer<CharacterBody>& d);

  protected:
    void Shape(ColliderDesc&) const override {}
    bool Register() override;
    void Unregister() override;

  private:
    // The motor of this body's capsule, looked up by its id; null while it has none.
    CharacterMotor* Motor() const;
    void PushSettings(CharacterMotor& motor);
    bool Refuses(const glm::vec3& value, const char* what);
    bool warnedNotFinite_ = false;
    CollisionFlags flags_;
    glm::vec3 velocity_{0.0f};
};

}  // namespace engine
