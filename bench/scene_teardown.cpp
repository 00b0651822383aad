// Prints how long leaving a scene takes for scenes of many objects, as roots or under one parent: the
// time of a scene change must grow with the number of objects, not with its square.
#include <chrono>
#include <cstdio>
#include <memory>

#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {
double MillisecondsToLeave(int objects, bool underOneParent) {
    Time::Reset();
    World world;
    world.ReplaceActiveScene("Many");
    SceneObject* parent = underOneParent ? world.CreateObject("Parent") : nullptr;
    for (int i = 0; i < objects; ++i) world.CreateObject("O", parent);
    world.Frame(1.0f / 60);
    auto start = std::chrono::steady_clock::now();
    world.ReplaceActiveScene("Next");
    auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(end - start).count();
}
}  // namespace

int main() {
    for (int objects : {50000, 100000, 200000})
        for (bool underOneParent : {false, true})
            std::printf("%6d objects %-18s %9.1f ms to leave the scene\n", objects,
                        underOneParent ? "under one parent" : "at the top",
                        MillisecondsToLeave(objects, underOneParent));
    return 0;
}
