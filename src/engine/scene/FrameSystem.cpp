/*
 * Registers each system with its World, which must outlive it: the destructor calls RemoveSystem.
 */
#include "engine/scene/FrameSystem.h"

#include "engine/scene/World.h"

namespace engine {

FrameSystem::FrameSystem(World& world, FramePhase phase) : frameWorld_(world), phase_(phase) {
    frameWorld_.AddSystem(this);
}

FrameSystem::~FrameSystem() {
    frameWorld_.RemoveSystem(this);
}

}  // namespace engine
