/*
 * Stores all parameters as floats in one list, built once from the declared names, and hands out
 * indexes into it as slots. The game sets values by name, while animations look a slot up once and
 * then read or consume it directly. The list does not grow after it is built, so a slot stays
 * valid for the life of the controller.
 */
#include "engine/anim/AnimationController.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(AnimationController)

void AnimationController::Describe(Describer<AnimationController>& d) {
    d.Field("bools", &AnimationController::bools)
        .Field("floats", &AnimationController::floats)
        .Field("triggers", &AnimationController::triggers)
        .Operation("SetBool", &AnimationController::SetBool)
        .Operation("GetBool", &AnimationController::GetBool)
        .Operation("SetFloat", &AnimationController::SetFloat)
        .Operation("GetFloat", &AnimationController::GetFloat)
        .Operation("SetTrigger", &AnimationController::SetTrigger)
        .Operation("ResetTrigger", &AnimationController::ResetTrigger);
}

// Slots follow the order bools, floats, triggers: with two bools, one float and one trigger, the
// bools get 0 and 1, the float 2 and the trigger 3. The flag keeps a second call from adding them
// again.
void AnimationController::Build() {
    if (built_) return;
    built_ = true;
    for (auto& n : bools) values_.push_back({n, Kind::Bool});
    for (auto& n : floats) values_.push_back({n, Kind::Float});
    for (auto& n : triggers) values_.push_back({n, Kind::Trigger});
}

void AnimationController::OnCreated() {
    Build();
}

int AnimationController::Find(std::string_view name, Kind kind) const {
    // Another component may ask before OnCreated has run here, so the list is built on demand,
    // even from a const call.
    const_cast<AnimationController*>(this)->Build();
    // Name and kind must both match, so a bool and a trigger may share a name; of two equal
    // entries the first is used.
    for (std::size_t i = 0; i < values_.size(); ++i)
        if (values_[i].name == name && values_[i].kind == kind) return static_cast<int>(i);
    return -1;
}

AnimationController::Parameter* AnimationController::Slot(std::string_view name, Kind kind) {
    int slot = Find(name, kind);
    if (slot >= 0) return &values_[slot];
    // Indexed by Kind, so the order must match the enum.
    static const char* kinds[] = {"bool", "float", "trigger"};
    Log::Warning("The animation controller of \"" + Owner().Path() + "\" has no " +
                 kinds[static_cast<int>(kind)] + " parameter \"" + std::string(name) + "\".");
    return nullptr;
}

void AnimationController::SetBool(std::string name, bool value) {
    if (auto* p = Slot(name, Kind::Bool)) p->value = value ? 1.0f : 0.0f;
}
bool AnimationController::GetBool(std::string_view name) const {
    // Reading goes through Find rather than Slot: a missing parameter reads as false without a
    // warning.
    int slot = Find(name, Kind::Bool);
    return slot >= 0 && values_[slot].value != 0;
}
void AnimationController::SetFloat(std::string name, float value) {
    if (auto* p = Slot(name, Kind::Float)) p->value = value;
}
float AnimationController::GetFloat(std::string_view name) const {
    return Value(Find(name, Kind::Float));
}
void AnimationController::SetTrigger(std::string name) {
    if (auto* p = Slot(name, Kind::Trigger)) p->value = 1;
}
void AnimationController::ResetTrigger(std::string name) {
    if (auto* p = Slot(name, Kind::Trigger)) p->value = 0;
}
bool AnimationController::IsTriggerSet(std::string_view name) const {
    return Value(Find(name, Kind::Trigger)) != 0;
}

// Clears the trigger as it is read, so when several animations share one, the first to ask takes
// it and the others see it unset. A slot of -1 gives false.
bool AnimationController::ConsumeTrigger(int slot) {
    if (slot < 0 || values_[slot].value == 0) return false;
    values_[slot].value = 0;
    return true;
}

}  // namespace engine
