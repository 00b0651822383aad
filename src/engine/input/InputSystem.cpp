/*
 * Gathers what is fed between frames and turns it into the state that Input shows. Finger and key
 * calls only add to a queue; BeforeFrame first ages the state of the last frame, then applies the
 * queue in order and passes finger events on to the event system. What must wait goes back into
 * the queue for the next frame. Mouse movement and position are kept beside the queue, while
 * SetAxis writes into the state at once.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"

namespace engine {
namespace {
std::string LowerCase(std::string_view name) {
    std::string lower(name);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}
}  // namespace

InputSystem::InputSystem(World& world) : FrameSystem(world, FramePhase::Input), world_(world) {}

InputSystem::~InputSystem() {
    Input::state_ = Input::State{};  // nothing held survives the game that fed it
}

void InputSystem::FingerDown(int id, glm::vec2 position) {
    queue_.push_back({Kind::FingerDown, id, position, {}});
}
void InputSystem::FingerMove(int id, glm::vec2 position) {
    queue_.push_back({Kind::FingerMove, id, position, {}});
}
void InputSystem::FingerUp(int id, glm::vec2 position) {
    queue_.push_back({Kind::FingerUp, id, position, {}});
}
// The name is lowered here because Input compares against stored names that are already in lower
// case.
void InputSystem::KeyDown(std::string_view name) {
    queue_.push_back({Kind::KeyDown, 0, {}, LowerCase(name)});
}
void InputSystem::KeyUp(std::string_view name) {
    queue_.push_back({Kind::KeyUp, 0, {}, LowerCase(name)});
}
// Added up, so several reports between two frames count as one movement; BeforeFrame hands over
// the sum and starts again from zero.
void InputSystem::MouseMove(glm::vec2 motion) {
    mouseMotion_ += motion;
}

void InputSystem::MousePosition(glm::vec2 position) {
    mousePosition_ = position;
    // Without the button held there is no finger on the screen to move, only a pointer.
    if (mouseButtonHeld_ && !hasTouchScreen_) FingerMove(Input::kMouseFinger, position);
}

void InputSystem::MouseButtonDown(glm::vec2 position) {
    mousePosition_ = position;
    mouseButtonHeld_ = true;
    if (!hasTouchScreen_) FingerDown(Input::kMouseFinger, position);
}

void InputSystem::MouseButtonUp(glm::vec2 position) {
    mousePosition_ = position;
    // A release whose press was never seen lifts no finger. The flag is cleared only afterwards,
    // since this test needs it.
    if (mouseButtonHeld_ && !hasTouchScreen_) FingerUp(Input::kMouseFinger, position);
    mouseButtonHeld_ = false;
}

// Tells whether two events concern the same finger or the same key. The kinds are compared first
// because key events also carry a finger number, 0, which would otherwise match the real finger 0.
bool InputSystem::SameSource(const Fed& a, const Fed& b) const {
    bool aKey = a.kind == Kind::KeyDown || a.kind == Kind::KeyUp;
    bool bKey = b.kind == Kind::KeyDown || b.kind == Kind::KeyUp;
    if (aKey != bKey) return false;
    return aKey ? a.key == b.key : a.finger == b.finger;
}

void InputSystem::SetAxis(std::string_view name, float value) {
    for (auto& [axis, held] : Input::state_.axes)
        if (axis == name) {
            held = value;
            return;
        }
    Input::state_.axes.emplace_back(std::string(name), value);
}

void InputSystem::Apply(const Fed& fed) {
    auto& state = Input::state_;
    EventSystem* events = EventSystem::Current();
    auto finger = std::find_if(state.fingers.begin(), state.fingers.end(),
                               [&](const Finger& f) { return f.id == fed.finger; });
    switch (fed.kind) {
        case Kind::FingerDown:
            // An id still in the list is started afresh in its old place, so no finger is listed
            // twice.
            if (finger == state.fingers.end()) finger = state.fingers.insert(state.fingers.end(), Finger{});
            *finger = Finger{fed.finger, fed.position, glm::vec2(0), FingerPhase::Began};
            // The state is changed before the event system hears of it, so a handler that asks
            // Input finds the finger as it is now.
            if (events) events->PointerDown(fed.finger, fed.position);
            return;
        case Kind::FingerMove:
        case Kind::FingerUp:
            if (finger == state.fingers.end()) return;  // never came down: nothing to move or lift
            // Added up because several moves may come in one frame: from x 10 to 13 and then to 18
            // gives 3 + 5 = 8. The old position is needed here, so it is overwritten only
            // afterwards.
            finger->delta += fed.position - finger->position;
            finger->position = fed.position;
            if (fed.kind == Kind::FingerUp) {
                finger->phase = FingerPhase::Ended;
                if (events) events->PointerUp(fed.finger, fed.position);
            } else {
                // A finger that began in this frame stays Began even if it moves, so its start can
                // be seen for the whole frame. A move of no distance leaves a resting finger
                // Stationary.
                if (finger->phase == FingerPhase::Stationary && finger->delta != glm::vec2(0))
                    finger->phase = FingerPhase::Moved;
                if (events) events->PointerMove(fed.finger, fed.position);
            }
            return;
        case Kind::KeyDown:
        case Kind::KeyUp: {
            auto key = std::find_if(state.keys.begin(), state.keys.end(),
                                    [&](const Input::KeyState& k) { return k.name == fed.key; });
            bool down = fed.kind == Kind::KeyDown;
            if (key == state.keys.end()) {
                // The release of a key that is not listed has nothing to end.
                if (!down) return;
                key = state.keys.insert(state.keys.end(), Input::KeyState{fed.key});
            }
            if (down == key->held) return;  // a held key sent again by the system's key repeat
            key->held = down;
            (down ? key->wentDown : key->cameUp) = true;
            if (down) state.anyKeyDown = true;
            return;
        }
    }
}

void InputSystem::BeforeFrame() {
    auto& state = Input::state_;
    // Lifted fingers, and the released keys below, stayed listed for one frame so that their end
    // could be read. They go before new events are applied, or an end would show twice.
    std::erase_if(state.fingers, [](const Finger& f) { return f.phase == FingerPhase::Ended; });
    for (auto& f : state.fingers) {
        f.phase = FingerPhase::Stationary;
        f.delta = glm::vec2(0);
    }
    std::erase_if(state.keys, [](const Input::KeyState& k) { return !k.held; });
    // These flags hold for one frame only; held stays until the key comes up.
    for (auto& k : state.keys) k.wentDown = k.cameUp = false;
    state.anyKeyDown = false;
    state.mouseMotion = mouseMotion_;
    mouseMotion_ = glm::vec2(0);
    state.mousePosition = mousePosition_;

    // Swapping takes over the waiting events without copying them and lets the lists keep their
    // memory from frame to frame.
    applying_.swap(queue_);
    queue_.clear();
    changed_.clear();
    heldBack_.clear();
    for (auto& fed : applying_) {
        auto same = [&](const Fed& other) { return SameSource(fed, other); };
        // A second change of one finger or key waits for the next frame, and so does all that follows it.
        bool waits = std::any_of(heldBack_.begin(), heldBack_.end(), same) ||
                     (IsChange(fed.kind) && std::any_of(changed_.begin(), changed_.end(), same));
        // A key pressed, released and pressed again between two frames is spread over three: down
        // now, up in the next frame, down in the one after. The last press waits because the
        // release before it does, which keeps their order.
        if (waits) {
            heldBack_.push_back(std::move(fed));
            continue;
        }
        // Noted even though it is applied now, so that a later change of the same finger or key in
        // this queue is held back.
        if (IsChange(fed.kind)) changed_.push_back(fed);
        Apply(fed);
    }
    applying_.clear();
    // The events held back become the start of the new queue, ahead of what is fed before the next
    // frame.
    queue_.swap(heldBack_);
}

}  // namespace engine
