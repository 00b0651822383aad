#pragma once
#include "engine/physics/PhysicsTypes.h"

namespace engine {

struct PhysicsBackend;
struct SweepHit;

class PhysicsWorld;

// An upright capsule moved by displacements with collision, for the player and anything that walks.
// It slides along walls, walks up slopes up to its slope limit and onto steps up to its step offset,
// slides down steeper ground and keeps a skin-width gap to what it touches. Triggers never push it
// but still see it. Its collider (Collider()) carries its key and layer and is what casts hit; the
// world's collider calls switch it off and on or change its layer.
class CharacterMotor {
  public:
    CharacterMotor(PhysicsBackend& backend, ColliderId collider, const CharacterMotorDesc& desc);

    // Moves by the displacement as far as the level allows; dt (the time the move stands for) gives
    // the velocity. Returns where the capsule touched on the way.
    CollisionFlags Move(const glm::vec3& displacement, float dt);
    // Puts the body somewhere without collision, as when a script places the owner.
    void SetPosition(const glm::vec3& position);

    glm::vec3 Position() const { return m_position; }
    glm::vec3 Velocity() const { return m_velocity; }  // displacement made by the last move / its dt
    CollisionFlags Flags() const { return m_flags; }   // of the last move
    bool IsGrounded() const { return m_flags.below; }
    ColliderId Collider() const { return m_collider; }
    Bounds WorldBounds() const;

    float Height() const { return m_height; }
    float Radius() const { return m_radius; }
    glm::vec3 Center() const { return m_center; }
    // Resizing keeps the position; a capsule that grew into something is pushed out by the next move.
    void SetHeight(float height);
    void SetRadius(float radius);
    void SetCenter(const glm::vec3& center);
    float SlopeLimit() const { return m_slopeLimit; }
    void SetSlopeLimit(float degrees);
    float StepOffset() const { return m_stepOffset; }
    void SetStepOffset(float stepOffset);
    float SkinWidth() const { return m_skinWidth; }
    void SetSkinWidth(float skinWidth);

  private:
    friend class PhysicsWorld;
    // The world's search after each step: the volumes the capsule is in and the bodies it touches.
    void ReportTouches();

    enum class Pass { Up, Side, Down };
    struct PassResult {
        bool hit = false;
        bool walkableLanding = false;
        glm::vec3 landing{0.0f};  // where it stood down, when it did
    };

    PassResult Slide(glm::vec3& position, const glm::vec3& displacement, Pass pass, CollisionFlags& flags);
    CollisionFlags MoveWithStep(glm::vec3& position, const glm::vec3& displacement, bool stepUp,
                                bool& stepFailed);
    void PushOutOfSolids(glm::vec3& position);
    bool Sweep(const glm::vec3& position, const glm::vec3& direction, float length, SweepHit& hit);
    float HalfHeight() const;
    bool IsWalkable(const glm::vec3& normal) const;
    bool StandsOnWalkableGround(const SweepHit& hit);
    void RebuildShape();
    void PlaceCollider();

    PhysicsBackend& m_backend;
    ColliderId m_collider;
    glm::vec3 m_position;
    glm::vec3 m_velocity{0.0f};
    CollisionFlags m_flags;
    float m_height;
    float m_radius;
    glm::vec3 m_center;
    float m_slopeLimit;
    float m_minWalkableNormalY;
    float m_stepOffset;
    float m_skinWidth;
};

}  // namespace engine
