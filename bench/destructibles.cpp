// What breaking boxes costs: 50 of the game's crates broken by one burst into 400 debris bodies that
// tumble and settle on the physics, then despawn. Prints the physics frame (one fixed step of 0.02 s
// each, with its volume and contact callbacks) while the level stands still, the frame of the burst,
// the steps while the debris settles, and the still frame again once the pieces are gone. Then the
// player's two probe rays per frame among the crates. Microseconds.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <numeric>
#include <vector>

#include "destructibles/DestructibleObject.h"
#include "destructibles/Explosion.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullSoundDevice.h"
#include "engine/core/Assets.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "items/PlayerItemHandler.h"

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {
constexpr float kStep = Time::kFixedStep;

double Microseconds(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

struct Figures {
    std::vector<double> samples;
    void Add(Clock::duration d) { samples.push_back(Microseconds(d)); }
    double Percentile(double p) {
        std::sort(samples.begin(), samples.end());
        return samples.empty() ? 0 : samples[std::size_t(p * double(samples.size() - 1))];
    }
    double Mean() const {
        return samples.empty() ? 0 : std::accumulate(samples.begin(), samples.end(), 0.0) / samples.size();
    }
    void Print(const char* what) {
        std::printf("%-44s mean %8.1f  p50 %8.1f  p99 %8.1f  max %8.1f us (%zu steps)\n", what, Mean(),
                    Percentile(0.5), Percentile(0.99), Percentile(1.0), samples.size());
    }
};

Figures Run(World& world, int steps) {
    Figures f;
    for (int i = 0; i < steps; ++i) {
        auto start = Clock::now();
        world.Frame(kStep);
        f.Add(Clock::now() - start);
    }
    return f;
}

int Awake(World& world) {
    int awake = 0;
    world.ForEachObject([&](SceneObject& o) {
        if (auto* body = o.GetComponent<RigidBody>(); body && !body->isKinematic && !body->IsSleeping())
            ++awake;
        return true;
    });
    return awake;
}
}  // namespace

int main() {
    Assets::SetRoot(TOCADISCOS_SOURCE_ASSETS);
    Random::Seed(1);
    World world;
    PhysicsSystem physics(world);
    AudioSystem audio(world, std::make_unique<NullSoundDevice>());
    std::string error;
    auto crate = Assets::Get<Template>("crate", error);
    if (!crate) {
        std::printf("%s\n", error.c_str());
        return 1;
    }
    SceneObject* floor = world.CreateObject("Floor");
    floor->SetPosition({0, -0.5f, 0});
    auto* ground = floor->AddComponent<BoxCollider>();
    ground->size = {200, 1, 200};
    ground->Rebuild();

    // 40 crates of nine pieces and 10 of four: 400 debris bodies, in a 10 x 5 grid.
    int pieces = 0;
    for (int i = 0; i < 50; ++i) {
        SceneObject* box =
            world.Copy(crate->Prototype(), {(i % 10) * 1.6f - 7.2f, 0.56f, (i / 10) * 1.6f - 3.2f},
                       glm::quat(1, 0, 0, 0));
        auto* breakable = box->GetComponent<DestructibleObject>();
        breakable->debrisAmount = i % 5 == 4 ? DebrisAmount::Low : DebrisAmount::High;
        breakable->despawnType = DespawnType::Timed;
        breakable->despawnPercentage = 100;
    }
    SceneObject* burstAt = world.CreateObject("Burst");
    burstAt->SetPosition({0, 0.3f, 0});
    auto* burst = burstAt->AddComponent<Explosion>();
    burst->radius = 12;
    burst->power = 300;
    // The player faces a wall a metre and a half away: the long ray hits it, the short one does not.
    SceneObject* wall = world.CreateObject("Wall");
    wall->SetPosition({0, 1, -5.5f});
    auto* wallShape = wall->AddComponent<BoxCollider>();
    wallShape->size = {4, 2, 1};
    wallShape->Rebuild();
    SceneObject* player = world.CreateObject("Player");
    player->SetPosition({0, 1, -7.5f});
    auto* probes = player->AddComponent<PlayerItemHandler>();
    world.Frame(kStep);
    world.ForEachObject(
        [&](SceneObject& o) {
            if (o.Name().starts_with("CrateDebris")) pieces += int(o.ChildCount());
            return true;
        },
        true);
    std::printf("50 crates, %d debris pieces made hidden at start\n", pieces);

    Run(world, 50);
    Run(world, 500).Print("still level (50 whole crates)");

    // The player's two rays ahead, against the crates' colliders (one hit a frame, one miss).
    probes->SetEnabled(false);
    constexpr int kProbes = 20000;
    auto start = Clock::now();
    for (int i = 0; i < kProbes; ++i) {
        probes->CheckProximityToDestructible();
        probes->CheckProximityToDoor();
    }
    std::printf("%-44s %8.2f us a frame (both rays)\n",
                "probes (the long ray hits a wall, the short one not)",
                Microseconds(Clock::now() - start) / kProbes);
    world.DestroyNow(player);

    start = Clock::now();
    burst->StartRoutine(burst->Explode());
    world.Frame(kStep);
    std::printf("%-44s %8.1f us\n", "frame of the burst (50 breaks, 400 pushes)",
                Microseconds(Clock::now() - start));

    Figures first = Run(world, 50);
    first.Print("debris flying (first second)");
    Figures settling;
    int steps = 0;
    while (Awake(world) > 0 && steps < 400) {
        auto s = Clock::now();
        world.Frame(kStep);
        settling.Add(Clock::now() - s);
        ++steps;
    }
    settling.Print("debris settling (until all asleep)");
    std::printf("awake bodies after %.1f s: %d\n", (50 + steps) * kStep, Awake(world));
    Run(world, 500).Print("debris at rest (400 sleeping bodies)");
    // The timed despawn takes the pieces ten seconds after the break.
    Run(world, std::max(0, int(10.5f / kStep) - 50 - steps - 500));
    int left = 0;
    world.ForEachObject([&](SceneObject& o) {
        if (o.Name().starts_with("CrateDebris")) left += int(o.ChildCount());
        return true;
    });
    std::printf("pieces left after the despawn: %d\n", left);
    Run(world, 500).Print("still level again (debris despawned)");
    return 0;
}
