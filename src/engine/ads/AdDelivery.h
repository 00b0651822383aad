#pragma once
#include <functional>
#include <vector>

#include "engine/core/CurrentInstance.h"
#include "engine/scene/FrameSystem.h"

namespace engine {

class World;

// Brings what an ad provider reports (load results, ad events) to the main thread. A provider may
// answer from threads of its own; its answers wait in a locked queue and run at the start of the next
// frame, so the game's handlers never race with the frame that shows an ad. The application adds one
// beside its scene manager and event system.
class AdDelivery : public FrameSystem {
  public:
    explicit AdDelivery(World& world);
    ~AdDelivery() override;  // what is still queued is dropped with the world it was meant for
    static AdDelivery* Current() { return CurrentInstance<AdDelivery>::Get(); }

    // From any thread.
    static void Post(std::function<void()> task);

    // Runs what was posted before this frame began; what those tasks post waits for the next frame.
    void BeforeFrame() override;

  private:
    World& world_;
    std::vector<std::function<void()>> running_;
    CurrentInstance<AdDelivery> current_{this};  // the last member
};

}  // namespace engine
