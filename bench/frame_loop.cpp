// Prints the cost of the frame loop in microseconds per frame for scenes of many objects.
#include <chrono>
#include <cstdio>
#include <functional>

#include "engine/core/Time.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {
// Each scenario fills a fresh world through a callback, runs ten untimed frames, then averages the
// wall time of 2000 more, so scenarios differ only in their objects and what those carry.
class Ticking : public Component {
    ENGINE_COMPONENT(Ticking)
  public:
    void OnFrame() override {}
};
ENGINE_REGISTER_COMPONENT(Ticking)

class Idle : public Component {
    ENGINE_COMPONENT(Idle)
  public:
    // The wait outlasts the run: 2010 frames of 1/60 s advance about 33.5 s, so the routine stays
    // suspended throughout.
    Routine LongWait() { co_await Seconds(1.0e6f); }
};
ENGINE_REGISTER_COMPONENT(Idle)

double MicrosecondsPerFrame(World& world, int frames) {
    for (int i = 0; i < 10; ++i) world.Frame(1.0f / 60);  // starts and first ticks out of the way
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) world.Frame(1.0f / 60);
    auto end = std::chrono::steady_clock::now();
    // frames must be above zero; 5000 us over 2000 frames gives 2.5.
    return std::chrono::duration<double, std::micro>(end - start).count() / frames;
}

void Scenario(const char* name, int objects, const std::function<void(SceneObject&)>& fill) {
    Time::Reset();
    World world;
    for (int i = 0; i < objects; ++i) fill(*world.CreateObject("O"));
    std::printf("%-52s %9.2f us/frame\n", name, MicrosecondsPerFrame(world, 2000));
}
}  // namespace

int main() {
    Scenario("empty world", 0, [](SceneObject&) {});
    Scenario("10000 objects, a frame tick that does nothing", 10000,
             [](SceneObject& o) { o.AddComponent<Ticking>(); });
    // The next scenario adds only a started routine to this one, so the difference between them is
    // the cost of waiting.
    Scenario("10000 objects, a component with no frame tick", 10000,
             [](SceneObject& o) { o.AddComponent<Idle>(); });
    Scenario("10000 routines waiting for seconds", 10000, [](SceneObject& o) {
        auto* idle = o.AddComponent<Idle>();
        idle->StartRoutine(idle->LongWait());
    });
    return 0;
}
