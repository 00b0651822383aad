/*
 * Stands for its object in the physics world with a capsule motor instead of a plain collider.
 * Register creates the motor and later calls find it by id. Changed fields and hand-set places
 * flow to it in SyncToPhysics; Move sends the result back to the object. syncedPosition_ is the
 * place both sides last agreed on, so a difference from it reveals a hand placement.
 */
#include "engine/physics/CharacterBody.h"

#include "engine/core/Finite.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterMotor.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/SceneObject.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(CharacterBody)

void CharacterBody::Describe(Describer<CharacterBody>& d) {
    d.Inherit<Collider>()
        .Field("height", &CharacterBody::height)
        .Field("radius", &CharacterBody::radius)
        .Field("slopeLimit", &CharacterBody::slopeLimit)
        .Field("stepOffset", &CharacterBody::stepOffset)
        .Field("skinWidth", &CharacterBody::skinWidth)
        .Operation("IsGrounded", &CharacterBody::IsGrounded);
}

bool CharacterBody::Register() {
    PhysicsSystem* system = PhysicsSystem::Current();
    if (!system) return false;
    CharacterMotorDesc desc;
    desc.position = syncedPosition_ = Owner().Position();
    desc.height = height;
    desc.radius = radius;
    desc.center = center;
    desc.slopeLimit = slopeLimit;
    desc.stepOffset = stepOffset;
    desc.skinWidth = skinWidth;
    desc.layer = Owner().Layer();
    // The motor carries the key, so the key is taken first; if no motor comes of it, Remove takes
    // the registration back.
    desc.key = key_ = system->Add(*this);
    id_ = system->Physics().CreateCharacterMotor(desc);
    if (!id_.IsSet()) {
        system->Remove(key_);
        return false;
    }
    return true;
}

void CharacterBody::Unregister() {
    PhysicsSystem* system = PhysicsSystem::Current();
    if (!system || !id_.IsSet()) return;
    system->Physics().RemoveCharacterMotor(id_);
    system->Remove(key_);
    id_ = {};
}

CharacterMotor* CharacterBody::Motor() const {
    PhysicsSystem* system = PhysicsSystem::Current();
    return system && id_.IsSet() ? system->Physics().Motor(id_) : nullptr;
}

void CharacterBody::PushSettings(CharacterMotor& motor) {
    if (motor.Height() != height) motor.SetHeight(height);
    if (motor.Radius() != radius) motor.SetRadius(radius);
    if (motor.Center() != center) motor.SetCenter(center);
    if (motor.SlopeLimit() != slopeLimit) motor.SetSlopeLimit(slopeLimit);
    if (motor.StepOffset() != stepOffset) motor.SetStepOffset(stepOffset);
    if (motor.SkinWidth() != skinWidth) motor.SetSkinWidth(skinWidth);
}

void CharacterBody::SyncToPhysics() {
    CharacterMotor* motor = Motor();
    if (!motor) return;
    PushSettings(*motor);
    // Put somewhere by hand (a script, a respawn): the capsule goes there without collision.
    glm::vec3 position = Owner().Position();
    // A refused place leaves syncedPosition_ alone, so the capsule stays put and the next sync
    // tests the place again.
    if (position != syncedPosition_ && !Refuses(position, "a place"))
        motor->SetPosition(syncedPosition_ = position);
}

bool CharacterBody::Refuses(const glm::vec3& value, const char* what) {
    if (IsFinite(value)) return false;
    if (!warnedNotFinite_)
        Log::Warning(Format("CharacterBody of {0} refused {1} that is not a finite number: {2}",
                            Owner().Path(), what, value));
    warnedNotFinite_ = true;
    return true;
}

CollisionFlags CharacterBody::Move(const glm::vec3& displacement) {
    CharacterMotor* motor = Motor();
    // Without a motor, or on a refused move, the last move's flags come back and velocity_ keeps
    // its value.
    if (!motor || Refuses(displacement, "a move")) return flags_;
    // Must precede the move: it starts from a place set since the last sync, which SetPosition
    // below would otherwise overwrite.
    SyncToPhysics();
    flags_ = motor->Move(displacement, Time::DeltaTime());
    velocity_ = motor->Velocity();
    Owner().SetPosition(motor->Position());
    // Read back from the object, not the motor, so the next sync compares like with like and does
    // not take this move for a hand placement.
    syncedPosition_ = Owner().Position();
    return flags_;
}

Bounds CharacterBody::WorldBounds() const {
    CharacterMotor* motor = Motor();
    return motor ? motor->WorldBounds() : Bounds{};
}

}  // namespace engine
