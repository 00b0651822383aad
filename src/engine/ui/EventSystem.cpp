/*
 * Routes pointer input to the components that handle it. PointerDown, PointerMove and PointerUp
 * only append to a queue, which BeforeFrame drains through Deliver. A press finds its target with
 * HitTest and TargetFor and is stored under the pointer's id, so later moves and the release go to
 * that target wherever the pointer has gone. Targets are held by Ref and tested before use,
 * because a handler may destroy them.
 */
#include "engine/ui/EventSystem.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIGraphic.h"
#include "engine/ui/UILayer.h"
#include "engine/ui/UIRect.h"

namespace engine {
namespace {

// Whether the groups above a graphic let it take touches at all.
bool BlocksTouches(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->Parent())
        if (auto* group = o->GetComponent<CanvasGroup>(); group && group->Enabled() && !group->blocksTouches)
            return false;
    return true;
}

// Unlike BlocksTouches, this does not affect the hit test: a graphic under a group that is not
// interactable still takes the hit, but TargetFor finds no target, so the press does not fall
// through to what lies beneath.
bool Interactable(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->Parent())
        if (auto* group = o->GetComponent<CanvasGroup>(); group && group->Enabled() && !group->interactable)
            return false;
    return true;
}

// Visits an object before its children, in child order, and lets each match overwrite the last, so
// the element drawn last wins. An inactive object cuts off its whole subtree, but a child may be
// hit outside its parent's rectangle.
void FindTopmost(SceneObject& object, glm::vec2 p, UIGraphic*& topmost) {
    if (!object.ActiveInHierarchy()) return;
    for (auto& c : object.Components()) {
        auto* graphic = dynamic_cast<UIGraphic*>(c.get());
        if (!graphic || !graphic->IsActiveAndEnabled() || !graphic->touchTarget) continue;
        auto* rect = object.GetComponent<UIRect>();
        if (rect && rect->Rect().Contains(p) && BlocksTouches(object))
            topmost = graphic;  // drawn later: on top
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) FindTopmost(*object.Child(i), p, topmost);
}
}  // namespace

EventSystem::EventSystem(World& world) : FrameSystem(world, FramePhase::UserInterface), world_(world) {}

EventSystem::~EventSystem() = default;

void EventSystem::PointerDown(int id, glm::vec2 p) {
    queue_.push_back({Kind::Down, id, p});
}
void EventSystem::PointerMove(int id, glm::vec2 p) {
    queue_.push_back({Kind::Move, id, p});
}
void EventSystem::PointerUp(int id, glm::vec2 p) {
    queue_.push_back({Kind::Up, id, p});
}

UIGraphic* EventSystem::HitTest(glm::vec2 p) const {
    const auto& layers = UILayer::Sorted();
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        UIGraphic* topmost = nullptr;
        FindTopmost((*it)->Owner(), p, topmost);
        if (topmost) return topmost;
    }
    return nullptr;
}

// Climbs from the graphic, so a press on a label inside a button reaches the button. Components
// that refuse pointers are passed over and the climb goes on; owner is written only on success.
PointerTarget* EventSystem::TargetFor(UIGraphic& hit, Ref<Component>& owner) const {
    if (!Interactable(hit.Owner())) return nullptr;
    for (SceneObject* o = &hit.Owner(); o; o = o->Parent()) {
        for (auto& c : o->Components()) {
            auto* target = dynamic_cast<PointerTarget*>(c.get());
            if (target && c->IsActiveAndEnabled() && target->AcceptsPointer()) {
                owner = c.get();
                return target;
            }
        }
        if (o->GetComponent<UILayer>()) break;  // a press never leaves its layer
    }
    return nullptr;
}

bool EventSystem::IsPointerOnElement(int id) const {
    auto it = presses_.find(id);
    // A press that found no target is stored too, so having an entry is not enough.
    return it != presses_.end() && it->second.target;
}

void EventSystem::Deliver(const Queued& q) {
    if (q.kind == Kind::Down) {
        Press press;
        press.event.pointerId = q.id;
        press.event.position = press.event.pressPosition = q.position;
        if (UIGraphic* hit = HitTest(q.position)) press.handler = TargetFor(*hit, press.target);
        // Stored before the handler runs, so IsPointerOnElement already answers true inside
        // OnPointerDown.
        auto& stored = presses_[q.id] = press;
        if (stored.target) stored.handler->OnPointerDown(stored.event);
        return;
    }
    auto it = presses_.find(q.id);
    if (it == presses_.end()) return;
    Press& press = it->second;
    // Must come before the position is overwritten: a move from x = 100 to 104 gives a delta of 4.
    press.event.delta = q.position - press.event.position;
    press.event.position = q.position;
    press.event.used = false;
    bool live = static_cast<bool>(press.target);
    if (q.kind == Kind::Move) {
        // There is no drag threshold: the first movement that is not zero starts the drag.
        if (live && press.event.delta != glm::vec2(0)) {
            press.dragging = true;
            press.handler->OnDrag(press.event);
        }
        return;
    }
    // The copy lets the entry go before handlers run, so the pointer no longer counts as held
    // during its own release.
    Press ended = press;
    presses_.erase(it);
    if (!live) return;
    ended.handler->OnPointerUp(ended.event);
    if (ended.target) {
        Ref<Component> releasedOn;
        // The click compares target components, not graphics, so releasing over another child of
        // the same button still clicks. A drag does not rule out the click; OnEndDrag then follows
        // it.
        if (UIGraphic* hit = HitTest(q.position);
            hit && TargetFor(*hit, releasedOn) && releasedOn == ended.target)
            ended.handler->OnPointerClick(ended.event);
    }
    if (ended.target && ended.dragging) ended.handler->OnEndDrag(ended.event);
}

void EventSystem::BeforeFrame() {
    // Events queued by a handler land in the other vector, so they wait for the next frame and
    // cannot disturb this loop.
    delivering_.swap(queue_);
    for (auto& q : delivering_) Deliver(q);
    delivering_.clear();
}

}  // namespace engine
