#include "engine/physics/CharacterBody.h"

#include <cmath>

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
    desc.key = key_ = system->Add(*this);
    motor_ = system->Physics().CreateCharacterMotor(desc);
    if (!motor_) {
        system->Remove(key_);
        return false;
    }
    id_ = motor_->Collider();
    return true;
}

void CharacterBody::Unregister() {
    PhysicsSystem* system = PhysicsSystem::Current();
    if (!system || !motor_) return;
    system->Physics().RemoveCharacterMotor(motor_);
    system->Remove(key_);
    motor_ = nullptr;
    id_ = {};
}

void CharacterBody::PushSettings() {
    if (motor_->Height() != height) motor_->SetHeight(height);
    if (motor_->Radius() != radius) motor_->SetRadius(radius);
    if (motor_->Center() != center) motor_->SetCenter(center);
    if (motor_->SlopeLimit() != slopeLimit) motor_->SetSlopeLimit(slopeLimit);
    if (motor_->StepOffset() != stepOffset) motor_->SetStepOffset(stepOffset);
    if (motor_->SkinWidth() != skinWidth) motor_->SetSkinWidth(skinWidth);
}

void CharacterBody::SyncToPhysics() {
    if (!motor_) return;
    PushSettings();
    // Put somewhere by hand (a script, a respawn): the capsule goes there without collision.
    glm::vec3 position = Owner().Position();
    if (position != syncedPosition_ && !Refuses(position, "a place"))
        motor_->SetPosition(syncedPosition_ = position);
}

bool CharacterBody::Refuses(const glm::vec3& value, const char* what) {
    if (std::isfinite(value.x) && std::isfinite(value.y) && std::isfinite(value.z)) return false;
    if (!warnedNotFinite_)
        Log::Warning(Format("CharacterBody of {0} refused {1} that is not a finite number: {2}",
                            Owner().Path(), what, value));
    warnedNotFinite_ = true;
    return true;
}

CollisionFlags CharacterBody::Move(const glm::vec3& displacement) {
    if (!motor_ || Refuses(displacement, "a move")) return flags_;
    SyncToPhysics();
    flags_ = motor_->Move(displacement, Time::DeltaTime());
    velocity_ = motor_->Velocity();
    Owner().SetPosition(motor_->Position());
    syncedPosition_ = Owner().Position();
    return flags_;
}

Bounds CharacterBody::WorldBounds() const {
    return motor_ ? motor_->WorldBounds() : Bounds{};
}

}  // namespace engine
