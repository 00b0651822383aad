/*
 * Runs the game loop over two scenes of owned object trees and takes components through their
 * lifecycle. Activate calls OnCreated and OnEnabled and queues the first start; RunPendingStarts
 * calls OnStarted and puts the component in the tick lists that Frame walks. These handlers may
 * create, switch off or destroy things, so flags are set before a handler is called and checked
 * again after it. What is destroyed is marked dead and moved to the dead lists, to be freed later
 * by RunDestruction, ReplaceActiveScene or the destructor.
 */
#include "engine/scene/World.h"

#include <algorithm>
#include <chrono>

#include "engine/core/FrameStats.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeInfo.h"

namespace engine {
namespace {
constexpr int kMaxPhysicsStepsPerFrame = 8;  // past this a slow frame drops simulated time
}  // namespace

World::World() : active_(std::make_unique<Scene>("")), kept_(std::make_unique<Scene>("KeptAcrossLoads")) {}

// DestroyNow takes the root out of the list through Detach, so each list shrinks from the back,
// including roots that handlers add to it meanwhile.
World::~World() {
    for (Scene* scene : {active_.get(), kept_.get()})
        while (!scene->roots_.empty()) {
            SceneObject* root = scene->roots_.back().get();
            if (root->IsAlive())
                DestroyNow(root);
            else
                scene->roots_.pop_back();
        }
    deadComponents_.clear();
    deadObjects_.clear();
}

// --- tick lists ---

void World::TickList::Add(Component& c, int Component::*slot) {
    if (c.*slot >= 0) return;
    c.*slot = static_cast<int>(items.size());
    items.push_back(&c);
}

// Leaves a hole instead of erasing, so the other components' slots and the index of a running pass
// stay right. During a pass the hole waits for RunTicks to close it.
void World::TickList::Remove(Component& c, int Component::*slot) {
    if (c.*slot < 0) return;
    items[c.*slot] = nullptr;
    c.*slot = -1;
    ++holes;
    if (!iterating) Compact(slot);
}

// Closes the holes in one sweep and keeps the tick order: [A, null, C] becomes [A, C], and C's
// slot goes from 2 to 1.
void World::TickList::Compact(int Component::*slot) {
    if (holes == 0) return;
    std::size_t out = 0;
    for (Component* c : items)
        if (c) {
            c->*slot = static_cast<int>(out);
            items[out++] = c;
        }
    items.resize(out);
    holes = 0;
}

void World::Register(Component& c) {
    const TypeInfo& type = c.GetType();
    if (type.hasFrameTick) frameTicks_.Add(c, &Component::frameSlot_);
    if (type.hasPhysicsTick) physicsTicks_.Add(c, &Component::physicsSlot_);
}

void World::Unregister(Component& c) {
    frameTicks_.Remove(c, &Component::frameSlot_);
    physicsTicks_.Remove(c, &Component::physicsSlot_);
}

void World::RunTicks(TickList& list, int Component::*slot, void (Component::*tick)()) {
    // Walked by index, because a tick may append to the list and move its storage. A component
    // removed and added again during the pass gets a slot past `count`, so it also waits.
    list.iterating = true;
    // Components registered during the pass tick from the next pass on.
    std::size_t count = list.items.size();
    for (std::size_t i = 0; i < count; ++i)
        if (Component* c = list.items[i]) (c->*tick)();
    list.iterating = false;
    list.Compact(slot);
}

// --- lifecycle ---

void World::Activate(Component& c) {
    if (!c.owner_ || !c.owner_->activeInHierarchy_ || c.destroying_) return;
    Ref<Component> alive(&c);
    if (!c.created_) {
        c.created_ = true;
        c.OnCreated();
        // OnCreated may have destroyed the component or switched its object off, so the state is
        // read again.
        if (!alive || c.destroying_ || !c.owner_->activeInHierarchy_) return;
    }
    if (c.enabled_ && !c.live_) {
        c.live_ = true;
        c.OnEnabled();
        if (!alive || !c.live_) return;
        if (c.started_)
            Register(c);
        else
            pendingStarts_.push_back(alive);
    }
}

// live_ is cleared before OnDisabled, so a handler that switches the component off once more does
// not get a second OnDisabled.
void World::Deactivate(Component& c, bool objectSwitchedOff) {
    if (c.live_) {
        c.live_ = false;
        Unregister(c);
        c.OnDisabled();
    }
    // Disabling just the component does not stop its routines; switching off its object does.
    if (objectSwitchedOff) routines_.StopAll(&c);
}

// OnStarted may append to the list, and what it adds is started in this same pass. An entry is
// skipped when its component is gone, already started or switched off; a later Activate queues the
// last kind again.
void World::RunPendingStarts() {
    for (std::size_t i = 0; i < pendingStarts_.size(); ++i) {
        Component* c = pendingStarts_[i].Get();
        if (!c || c->started_ || !c->live_) continue;
        c->started_ = true;
        c->OnStarted();
        if (c->IsAlive() && c->live_) Register(*c);
    }
    pendingStarts_.clear();
}

// --- objects ---

SceneObject* World::Attach(std::unique_ptr<SceneObject> root, SceneObject* parent) {
    // Ownership moves to the parent's children or the active scene's roots, and the returned
    // pointer does not own. Under a parent that is itself not attached, the object is linked but
    // not brought to life.
    SceneObject* object = root.get();
    if (parent) {
        object->parent_ = parent;
        object->scene_ = nullptr;
        parent->children_.push_back(std::move(root));
    } else {
        object->parent_ = nullptr;
        object->scene_ = active_.get();
        active_->roots_.push_back(std::move(root));
    }
    object->MarkTransformDirty();
    bool attached = parent ? parent->attached_ : true;
    object->SetAttachedTree(attached, parent ? nullptr : active_.get());
    if (attached) object->UpdateActivation();
    return object;
}

SceneObject* World::CreateObject(std::string name, SceneObject* parent) {
    return Attach(std::make_unique<SceneObject>(std::move(name)), parent);
}

std::unique_ptr<SceneObject> World::CopyDetached(const SceneObject& original) {
    // Works in two passes: `build` makes the whole tree and notes each source with its copy, then
    // the fields are copied. A field may refer to an object later in the tree, so all copies must
    // exist first.
    CopyMap copies;
    std::vector<std::pair<const Component*, Component*>> components;
    auto build = [&](auto& self, const SceneObject& from) -> std::unique_ptr<SceneObject> {
        auto to = std::make_unique<SceneObject>(from.name_);
        to->tag_ = from.tag_;
        to->layer_ = from.layer_;
        to->activeSelf_ = from.activeSelf_;
        to->localPosition_ = from.localPosition_;
        to->localRotation_ = from.localRotation_;
        to->localScale_ = from.localScale_;
        copies[&from] = to.get();
        for (auto& c : from.components_) {
            if (!c->IsAlive()) continue;
            auto made = c->GetType().create();
            made->owner_ = to.get();
            made->enabled_ = c->enabled_;
            copies[c.get()] = made.get();
            components.emplace_back(c.get(), made.get());
            to->components_.push_back(std::move(made));
        }
        for (auto& child : from.children_) {
            if (!child->IsAlive()) continue;
            auto made = self(self, *child);
            made->parent_ = to.get();
            to->children_.push_back(std::move(made));
        }
        return to;
    };
    auto root = build(build, original);
    for (auto& [from, to] : components)
        for (auto& field : from->GetType().fields)
            field.copy(static_cast<const void*>(from), static_cast<void*>(to), copies);
    return root;
}

SceneObject* World::Copy(const SceneObject& original, SceneObject* parent) {
    return Attach(CopyDetached(original), parent);
}

SceneObject* World::Copy(const SceneObject& original, const glm::vec3& position, const glm::quat& rotation,
                         SceneObject* parent) {
    // The pose is set before Attach, so OnCreated already sees it. Under a parent it is made
    // local: with the parent turned 90 degrees and 120 asked for about the same axis, the local
    // turn is 30.
    auto copy = CopyDetached(original);
    if (parent) {
        copy->localPosition_ = parent->InverseTransformPoint(position);
        copy->localRotation_ = glm::inverse(parent->Rotation()) * rotation;
    } else {
        copy->localPosition_ = position;
        copy->localRotation_ = rotation;
    }
    return Attach(std::move(copy), parent);
}

void World::Destroy(SceneObject* object, float delay) {
    if (!object || !object->IsAlive()) return;
    if (delay > 0)
        delayedDestroys_.push({Time::GameClock() + delay, order_++, Ref<SceneObject>(object)});
    else
        destroyAtEnd_.emplace_back(object);
}

void World::Destroy(Component* component) {
    if (component && component->IsAlive()) destroyComponentsAtEnd_.emplace_back(component);
}

std::unique_ptr<SceneObject> World::Detach(SceneObject& object) {
    // Searched from the back: a scene is torn down from its last object, so each search ends at once.
    auto take = [&](std::vector<std::unique_ptr<SceneObject>>& list) -> std::unique_ptr<SceneObject> {
        auto found =
            std::find_if(list.rbegin(), list.rend(), [&](const auto& o) { return o.get() == &object; });
        if (found == list.rend()) return nullptr;
        auto owned = std::move(*found);
        // base() of a reverse iterator lies one past its element, hence the step first: for the
        // last of 3, next(found).base() is index 2.
        list.erase(std::next(found).base());
        return owned;
    };
    std::unique_ptr<SceneObject> owned;
    if (object.parent_)
        owned = take(object.parent_->children_);
    else if (object.scene_)
        owned = take(object.scene_->roots_);
    object.parent_ = nullptr;
    object.scene_ = nullptr;
    return owned;
}

void World::DestroyTree(SceneObject& object) {
    // A parent's components hear OnDestroyed before its children's. One that never had OnCreated
    // hears nothing, but destroying_ is still set so that Activate refuses it.
    for (auto& c : object.components_) {
        routines_.StopAll(c.get());
        if (c->created_ && !c->destroying_) {
            c->destroying_ = true;
            c->OnDestroyed();
        }
        c->destroying_ = true;
        Unregister(*c);
    }
    for (std::size_t i = 0; i < object.children_.size(); ++i) DestroyTree(*object.children_[i]);
}

void World::DestroyNow(SceneObject* object) {
    if (!object || !object->IsAlive() || object->destroying_) return;
    // Switched off first, so every live component hears it is disabled before it hears it is destroyed.
    object->destroying_ = true;
    object->UpdateActivation();
    DestroyTree(*object);
    // Done only after every OnDestroyed in the tree has run, so handlers still find the other
    // objects alive.
    auto markDead = [](auto& self, SceneObject& o) -> void {
        for (auto& c : o.components_) c->MarkDead();
        for (auto& child : o.children_) self(self, *child);
        o.MarkDead();
        o.attached_ = false;
    };
    markDead(markDead, *object);
    // Kept rather than freed, because a method of one of the tree's components may be what asked
    // for the destruction.
    if (auto owned = Detach(*object)) deadObjects_.push_back(std::move(owned));
}

void World::DestroyComponentNow(Component& c) {
    if (!c.IsAlive() || !c.owner_) return;
    Deactivate(c, true);
    if (c.created_ && !c.destroying_) {
        c.destroying_ = true;
        c.OnDestroyed();
    }
    c.destroying_ = true;
    Unregister(c);
    c.MarkDead();
    auto& list = c.owner_->components_;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == &c) {
            deadComponents_.push_back(std::move(*it));
            list.erase(it);
            break;
        }
}

void World::KeepAcrossLoads(SceneObject* object) {
    if (!object || !object->IsAlive()) return;
    // The whole tree moves, not just the given object: for /Player/Head, Player and all under it
    // are kept.
    SceneObject& root = object->Root();
    if (root.scene_ == kept_.get()) return;
    auto owned = Detach(root);
    if (!owned) return;
    root.scene_ = kept_.get();
    kept_->roots_.push_back(std::move(owned));
}

void World::Reparent(SceneObject& object, SceneObject* parent, bool keepWorldPose) {
    // Read first, because Detach clears the parent and scene links.
    glm::vec3 position = object.Position();
    glm::quat rotation = object.Rotation();
    Scene* scene = object.OwnerScene();
    auto owned = Detach(object);
    if (!owned) return;
    if (parent) {
        object.parent_ = parent;
        parent->children_.push_back(std::move(owned));
    } else {
        object.scene_ = scene ? scene : active_.get();
        object.scene_->roots_.push_back(std::move(owned));
    }
    object.MarkTransformDirty();
    // The world pose can only be put back once the new parent is linked. Scale is not adjusted;
    // without keepWorldPose the local values stay as they were.
    if (keepWorldPose) {
        object.SetPosition(position);
        object.SetRotation(rotation);
    }
    bool attached = parent ? parent->attached_ : true;
    object.SetAttachedTree(attached, object.scene_);
    object.UpdateActivation();
}

// --- finding ---

void World::ForEachObject(const std::function<bool(SceneObject&)>& visit, bool includeInactive) const {
    auto walk = [&](auto& self, SceneObject& o) -> bool {
        if (!o.IsAlive() || (!includeInactive && !o.activeInHierarchy_)) return true;
        if (!visit(o)) return false;
        for (std::size_t i = 0; i < o.children_.size(); ++i)
            if (!self(self, *o.children_[i])) return false;
        return true;
    };
    for (Scene* scene : {active_.get(), kept_.get()})
        for (std::size_t i = 0; i < scene->roots_.size(); ++i)
            if (!walk(walk, *scene->roots_[i])) return;
}

SceneObject* World::FindWithTag(std::string_view tag) const {
    SceneObject* found = nullptr;
    ForEachObject([&](SceneObject& o) {
        if (o.tag_ == tag) found = &o;
        return found == nullptr;
    });
    return found;
}

SceneObject* World::FindPath(std::string_view path) const {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    if (path.empty()) return nullptr;
    // "Player/Head" gives the root name Player and the rest Head; without a slash the rest is
    // empty and the root itself is the answer.
    auto slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (Scene* scene : {active_.get(), kept_.get()})
        for (auto& root : scene->roots_)
            if (root->IsAlive() && root->name_ == rootName)
                if (SceneObject* found = rest.empty() ? root.get() : root->FindDescendant(rest)) return found;
    return nullptr;
}

// --- scenes ---

void World::ReplaceActiveScene(std::string name) {
    while (!active_->roots_.empty()) {
        SceneObject* root = active_->roots_.back().get();
        if (root->IsAlive())
            DestroyNow(root);
        else
            active_->roots_.pop_back();
    }
    // Freed at once, not in RunDestruction, so no method of an old scene's component may be
    // running when this is called.
    deadComponents_.clear();
    deadObjects_.clear();
    active_->name_ = std::move(name);
    ++scenesEntered_;
}

// --- frame ---

void World::AddSystem(FrameSystem* system) {
    // After every system of its phase or an earlier one: the list stays in frame order.
    auto after = std::upper_bound(systems_.begin(), systems_.end(), system->Phase(),
                                  [](FramePhase phase, const FrameSystem* s) { return phase < s->Phase(); });
    systems_.insert(after, system);
}
void World::RemoveSystem(FrameSystem* system) {
    std::erase(systems_, system);
}

void World::ScheduleCall(Component& component, std::string_view operation, float delay) {
    if (!component.GetType().FindOperation(operation, 0)) {
        Log::Error("Cannot schedule \"" + std::string(operation) + "\": " + component.GetType().name +
                   " has no such operation.");
        return;
    }
    // A negative delay counts as zero. The order number makes calls due at the same time run in
    // the order they were scheduled.
    calls_.push_back({Time::GameClock() + std::max(delay, 0.0f), order_++, Ref<Component>(&component),
                      std::string(operation)});
    std::push_heap(calls_.begin(), calls_.end(), std::greater<DelayedCall>());
}

void World::CancelCalls(const Component& component, std::string_view operation) {
    std::erase_if(calls_, [&](const DelayedCall& call) {
        return call.component.Get() == &component && (operation.empty() || call.operation == operation);
    });
    // Erasing from the middle breaks the heap order, and RunDelayedCalls needs the earliest call
    // in front.
    std::make_heap(calls_.begin(), calls_.end(), std::greater<DelayedCall>());
}

bool World::HasCall(const Component& component, std::string_view operation) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const DelayedCall& call) {
        return call.component.Get() == &component && (operation.empty() || call.operation == operation);
    });
}

void World::RunDelayedCalls() {
    double now = Time::GameClock();
    // If order_ is 5 here, calls 3 and 4 can run, while one they schedule gets 5 and ends the loop
    // on reaching the front. Otherwise a call that reschedules itself without delay would keep the
    // frame from ending.
    std::uint64_t lastOrder = order_;  // calls scheduled by these calls wait for a later frame
    while (!calls_.empty() && calls_.front().at <= now + Time::kTimerTolerance &&
           calls_.front().order < lastOrder) {
        std::pop_heap(calls_.begin(), calls_.end(), std::greater<DelayedCall>());
        DelayedCall call = std::move(calls_.back());
        calls_.pop_back();
        Component* c = call.component.Get();
        if (!c) continue;
        std::string error;
        if (const OperationInfo* op = c->GetType().FindOperation(call.operation, 0))
            if (!op->invoke(static_cast<void*>(c), *c, {}, error)) Log::Error(error);
    }
}

void World::RunDestruction() {
    double now = Time::GameClock();
    while (!delayedDestroys_.empty() && delayedDestroys_.top().at <= now + Time::kTimerTolerance) {
        Ref<SceneObject> object = delayedDestroys_.top().object;
        delayedDestroys_.pop();
        DestroyNow(object.Get());
    }
    // Handlers may mark more for destruction, so each list is moved to a local one before it is
    // walked, and the loop repeats until both are empty, all within this frame.
    while (!destroyAtEnd_.empty() || !destroyComponentsAtEnd_.empty()) {
        auto objects = std::move(destroyAtEnd_);
        destroyAtEnd_.clear();
        for (auto& o : objects) DestroyNow(o.Get());
        auto components = std::move(destroyComponentsAtEnd_);
        destroyComponentsAtEnd_.clear();
        for (auto& c : components)
            if (Component* live = c.Get()) DestroyComponentNow(*live);
    }
    deadComponents_.clear();
    deadObjects_.clear();
}

void World::Frame(float unscaledDelta) {
    using Clock = std::chrono::steady_clock;
    const auto started = Clock::now();
    Time::BeginFrame(unscaledDelta);
    // What a scene load made is started before the frame's input, so a touch given before the first
    // frame finds the controls ready for it; what the input itself switches on starts right after.
    RunPendingStarts();
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->BeforeFrame();
    RunPendingStarts();
    physicsDebt_ += Time::DeltaTime();
    const auto physicsStarted = Clock::now();
    int steps = 0;
    constexpr double kStep = Time::kFixedStep;
    // The slack lets rounded frame times that add up to just under a step still count as one. With
    // 2.5 steps owed, 2 run and 0.5 is carried over.
    while (physicsDebt_ >= kStep - 1e-7 && steps < kMaxPhysicsStepsPerFrame) {
        physicsDebt_ -= kStep;
        ++steps;
        Time::SetInPhysicsStep(true);
        RunTicks(physicsTicks_, &Component::physicsSlot_, &Component::OnPhysics);
        for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->PhysicsStep(Time::kFixedStep);
        Time::SetInPhysicsStep(false);
        // What this step made is started now, so it can tick in the next step or in this frame's
        // OnFrame.
        RunPendingStarts();
    }
    // With 10.5 steps owed, 8 run and the remaining 2.5 are cut to 1, so a slow frame does not
    // pile work onto the following ones.
    if (steps == kMaxPhysicsStepsPerFrame) physicsDebt_ = std::min(physicsDebt_, kStep);
    const auto physicsEnded = Clock::now();
    RunTicks(frameTicks_, &Component::frameSlot_, &Component::OnFrame);
    routines_.ResumeDue(Time::FrameCount(), Time::GameClock(), Time::UnscaledClock());
    RunDelayedCalls();
    RunDestruction();
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->AfterFrame();
    // Measured before Draw, so drawing counts as neither; Logic is the rest, with the systems'
    // BeforeFrame and AfterFrame included.
    const std::chrono::duration<double> physics = physicsEnded - physicsStarted, all = Clock::now() - started;
    FrameStats::Add(FrameStats::Physics, physics.count());
    FrameStats::Add(FrameStats::Logic, all.count() - physics.count());
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->Draw();
}

}  // namespace engine
