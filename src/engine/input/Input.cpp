/*
 * Answers what fingers, keys and axes are doing, from one static state that InputSystem fills. The
 * lookups search short lists by id or name and leave that state as it is. A key is listed only
 * from when it goes down until it is let go, so a name not found reads as not held, not down and
 * not up.
 */
#include "engine/input/Input.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {
namespace {
// Only the asked name is lowered, since the stored one already is: "Left Shift" finds "left
// shift". Other than A to Z, characters must match exactly.
bool SameName(std::string_view lowerName, std::string_view asked) {
    return std::equal(lowerName.begin(), lowerName.end(), asked.begin(), asked.end(), [](char a, char b) {
        return a == (b >= 'A' && b <= 'Z' ? static_cast<char>(b - 'A' + 'a') : b);
    });
}
}  // namespace

Input::State Input::state_;

// The result points into the list of fingers, which the next frame changes, so it must not be kept
// beyond this one.
const Finger* Input::FindFinger(int id) {
    for (auto& finger : state_.fingers)
        if (finger.id == id) return &finger;
    return nullptr;
}

const Input::KeyState* Input::FindKey(std::string_view name) {
    for (auto& key : state_.keys)
        if (SameName(key.name, name)) return &key;
    return nullptr;
}

bool Input::GetKey(std::string_view name) {
    const KeyState* key = FindKey(name);
    return key && key->held;
}

bool Input::GetKeyDown(std::string_view name) {
    const KeyState* key = FindKey(name);
    return key && key->wentDown;
}

bool Input::GetKeyUp(std::string_view name) {
    const KeyState* key = FindKey(name);
    return key && key->cameUp;
}

float Input::GetAxis(std::string_view name) {
    if (name == "Mouse X") return state_.mouseMotion.x;
    if (name == "Mouse Y") return state_.mouseMotion.y;
    // Axis names, unlike key names, must match in case too.
    for (auto& [axis, value] : state_.axes)
        if (axis == name) return value;
    if (name.starts_with("gamepad ")) return 0;  // a pad not plugged in, or not moved yet
    // Asked for every frame by whoever misspelt it: said once.
    static std::vector<std::string> warned;
    if (std::find(warned.begin(), warned.end(), name) == warned.end()) {
        warned.emplace_back(name);
        Log::Warning("There is no input axis \"" + std::string(name) + "\"; it reads 0.");
    }
    return 0;
}

}  // namespace engine
