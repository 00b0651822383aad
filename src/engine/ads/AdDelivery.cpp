/*
 * Carries callbacks from any thread to the main thread through one process-wide queue behind a
 * mutex, emptied at the start of a frame.
 */
#include "engine/ads/AdDelivery.h"

#include <mutex>

#include "engine/scene/World.h"

namespace engine {
namespace {
struct PostedTasks {
    std::mutex lock;
    std::vector<std::function<void()>> tasks;
};
PostedTasks& Posted() {
    static PostedTasks posted;
    return posted;
}
}  // namespace

AdDelivery::AdDelivery(World& world) : FrameSystem(world, FramePhase::Ads), world_(world) {}

AdDelivery::~AdDelivery() {
    // Declared outside the locked block, so the dropped tasks are destroyed after the mutex is
    // free.
    std::vector<std::function<void()>> dropped;
    {
        std::lock_guard guard(Posted().lock);
        dropped.swap(Posted().tasks);
    }
}

void AdDelivery::Post(std::function<void()> task) {
    std::lock_guard guard(Posted().lock);
    Posted().tasks.push_back(std::move(task));
}

void AdDelivery::BeforeFrame() {
    {
        std::lock_guard guard(Posted().lock);
        running_.swap(Posted().tasks);
    }
    // Runs unlocked: a task that calls Post would otherwise lock the mutex twice.
    for (auto& task : running_) task();
    running_.clear();
}

}  // namespace engine
