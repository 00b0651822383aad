#include "engine/scene/ObjectsByLayer.h"

#include <array>

#include "engine/scene/SceneObject.h"

namespace engine {

namespace {
// Never destroyed, so that objects going at the very end of the program still find their lists.
std::array<std::vector<SceneObject*>, 32>& Lists() {
    static auto* lists = new std::array<std::vector<SceneObject*>, 32>;
    return *lists;
}
}  // namespace

const std::vector<SceneObject*>& ObjectsByLayer::On(int layer) {
    return Lists()[static_cast<std::size_t>(layer & 31)];
}

void ObjectsByLayer::Add(SceneObject& object) {
    auto& list = Lists()[static_cast<std::size_t>(object.layer_)];
    object.layerSlot_ = static_cast<int>(list.size());
    list.push_back(&object);
}

// Swapped with the last of its layer, so a removal costs the same in any level.
void ObjectsByLayer::Remove(SceneObject& object) {
    if (object.layerSlot_ < 0) return;
    auto& list = Lists()[static_cast<std::size_t>(object.layer_)];
    SceneObject* last = list.back();
    list[static_cast<std::size_t>(object.layerSlot_)] = last;
    last->layerSlot_ = object.layerSlot_;
    list.pop_back();
    object.layerSlot_ = -1;
}

}  // namespace engine
