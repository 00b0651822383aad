/*
 * Passes a component's switching, timed routines and scheduled calls on to the current World,
 * which does the work; a component that is not on an active object keeps its enabled flag but
 * starts no routines.
 */
#include "engine/scene/Component.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeInfo.h"
#include "engine/scene/World.h"

namespace engine {

Component::~Component() = default;

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Set ahead of the World call, so code run from there sees the new value in Enabled().
    enabled_ = enabled;
    // On an inactive object, or with no owner, only the flag changes and the World is not told.
    if (!owner_ || !owner_->ActiveInHierarchy()) return;
    if (enabled)
        World::Current().Activate(*this);
    else
        World::Current().Deactivate(*this, false);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // enabled_ is not asked: a switched-off component on an active object can still start a
    // routine.
    if (!owner_ || !owner_->ActiveInHierarchy() || destroying_) {
        Log::Error("A timed routine of " + GetType().name + " cannot start: its scene object \"" +
                   (owner_ ? owner_->Name() : std::string()) + "\" is switched off.");
        return {};
    }
    return World::Current().Routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    World::Current().Routines().Stop(handle);
}
void Component::StopAllRoutines() {
    World::Current().Routines().StopAll(this);
}
bool Component::IsRoutineRunning(RoutineHandle handle) const {
    return World::Current().Routines().IsRunning(handle);
}

void Component::Schedule(std::string_view operation, float delay) {
    World::Current().ScheduleCall(*this, operation, delay);
}
void Component::CancelScheduled(std::string_view operation) {
    World::Current().CancelCalls(*this, operation);
}
bool Component::IsScheduled(std::string_view operation) const {
    return World::Current().HasCall(*this, operation);
}

}  // namespace engine
