// What still colliders cost a physics step: levels of 100 and of 5,000 box colliders that never move,
// stepped through the world's frame one fixed step at a time, with and without ten boxes moved by
// hand each step. Prints microseconds a step, the median of runs.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {
double MicrosecondsAStep(int still, bool someMove) {
    Time::Reset();
    World world;
    PhysicsSystem physics(world);
    std::vector<SceneObject*> moved;
    for (int i = 0; i < still; ++i) {
        SceneObject* box = world.CreateObject("Box");
        box->SetPosition({float(i % 100) * 3, 0, float(i / 100) * 3});
        box->AddComponent<BoxCollider>();
    }
    for (int i = 0; someMove && i < 10; ++i) {
        SceneObject* box = world.CreateObject("Moved");
        box->AddComponent<BoxCollider>();
        moved.push_back(box);
    }
    for (int i = 0; i < 50; ++i) world.Frame(Time::kFixedStep);
    std::vector<double> runs;
    const int steps = 2000;
    for (int run = 0; run < 5; ++run) {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < steps; ++i) {
            for (std::size_t m = 0; m < moved.size(); ++m)
                moved[m]->SetPosition({float(m) * 3, 5 + float(i % 7), -10});
            world.Frame(Time::kFixedStep);
        }
        runs.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() /
            steps);
    }
    std::nth_element(runs.begin(), runs.begin() + 2, runs.end());
    return runs[2];
}
}  // namespace

int main() {
    for (bool someMove : {false, true}) {
        double few = MicrosecondsAStep(100, someMove), many = MicrosecondsAStep(5000, someMove);
        std::printf("%-26s 100 still: %7.2f us a step   5,000 still: %7.2f us a step\n",
                    someMove ? "with 10 moved each step:" : "nothing moving:", few, many);
    }
    return 0;
}
