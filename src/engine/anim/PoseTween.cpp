/*
 * Moves a progress value between 0 and 1 towards a goal taken from one controller parameter, and
 * blends the target's local pose by it. OnStarted resolves the controller, target and slot that
 * OnFrame relies on; without a controller or slot, OnFrame does nothing. The pose is written only
 * when progress changes, so a resting animation leaves its target free for others to move.
 */
#include "engine/anim/PoseTween.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(PoseTween)

void PoseTween::Describe(Describer<PoseTween>& d) {
    d.Field("controller", &PoseTween::controller)
        .Field("target", &PoseTween::target)
        .Field("parameter", &PoseTween::parameter)
        .Field("animatePosition", &PoseTween::animatePosition)
        .Field("animateRotation", &PoseTween::animateRotation)
        .Field("fromPosition", &PoseTween::fromPosition)
        .Field("toPosition", &PoseTween::toPosition)
        .Field("fromRotation", &PoseTween::fromRotation)
        .Field("toRotation", &PoseTween::toRotation)
        .Field("duration", &PoseTween::duration)
        .Field("returns", &PoseTween::returns)
        .Field("onArrived", &PoseTween::onArrived);
}

void PoseTween::OnStarted() {
    if (!controller) controller = Owner().GetComponentInParent<AnimationController>();
    if (!target) target = &Owner();
    if (!controller) {
        Log::Warning("The animation of \"" + Owner().Path() + "\" has no animation controller.");
        return;
    }
    using Kind = AnimationController::Kind;
    // Tried in this order, so a name declared as several kinds is read as a bool first, then a
    // float, then a trigger.
    for (Kind kind : {Kind::Bool, Kind::Float, Kind::Trigger})
        if ((slot_ = controller->Find(parameter, kind)) >= 0) {
            kind_ = kind;
            break;
        }
    if (slot_ < 0)
        Log::Warning("The animation of \"" + Owner().Path() + "\" reads a parameter \"" + parameter +
                     "\" that its controller does not have.");
    // Puts the target in its "from" pose at once, as progress starts at 0.
    Apply();
}

void PoseTween::OnFrame() {
    AnimationController* c = controller.Get();
    if (!c || slot_ < 0 || !target) return;
    using Kind = AnimationController::Kind;
    float goal;
    if (kind_ == Kind::Trigger) {
        if (c->ConsumeTrigger(slot_)) {
            playing_ = true;
            // A trigger set during play or on the way back starts again from the "from" pose.
            progress_ = 0;
            arrived_ = false;
        }
        // Once a play has ended, the goal is 0 to go back, or the current progress to stay put.
        goal = playing_ ? 1.0f : (returns ? 0.0f : progress_);
    } else {
        goal = std::clamp(c->Value(slot_), 0.0f, 1.0f);
        if (kind_ == Kind::Bool) goal = goal > 0 ? 1.0f : 0.0f;
    }
    // With a duration of 2 and a frame of 0.1 seconds the step is 0.05; a duration of 0 covers the
    // whole way in one frame.
    float step = duration > 0 ? Time::DeltaTime() / duration : 1.0f;
    float before = progress_;
    // The goal bounds the step, so progress cannot overshoot: 0.98 plus 0.05 towards 1 ends at 1.
    progress_ = goal > progress_ ? std::min(goal, progress_ + step) : std::max(goal, progress_ - step);
    if (progress_ != before) Apply();
    if (progress_ >= 1.0f && !arrived_) {
        arrived_ = true;
        playing_ = false;
        // A call may destroy this component, and the loop must then stop before it touches
        // onArrived again.
        Ref<PoseTween> alive(this);
        for (auto& call : onArrived) {
            call.Invoke();
            if (!alive) return;
        }
    } else if (progress_ < 1.0f && kind_ != Kind::Trigger) {
        // Leaving the end re-arms the arrival calls for a bool or float; a trigger re-arms them
        // only when it is consumed.
        arrived_ = false;
    }
}

void PoseTween::Apply() {
    SceneObject* t = target.Get();
    if (!t) return;
    if (animatePosition) t->SetLocalPosition(glm::mix(fromPosition, toPosition, progress_));
    // Slerp takes the shorter way round: from 0 to 270 degrees about one axis turns 90 degrees
    // backwards.
    if (animateRotation)
        t->SetLocalRotation(glm::slerp(QuatFromEuler(fromRotation), QuatFromEuler(toRotation), progress_));
}

}  // namespace engine
