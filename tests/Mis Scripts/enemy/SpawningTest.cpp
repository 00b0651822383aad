/*
 * Runs enemy spawning from end to end in a small test level and checks it through queue lengths,
 * the enemies in the world and log lines. A pooler keeps one queue of switched-off enemies for
 * each of two kinds, a spawn manager picks a point at a fitting distance and has an enemy placed
 * there, and a spawner asks the manager again and again at random intervals. Placing an enemy
 * shortens a queue, so the tests read the queues before and after. Further tests cover an entry
 * volume that switches on a waiting enemy, and seeded runs that must repeat exactly.
 */
#include <fstream>

#include "Mis Scripts/enemy/EnemyLevel.h"
#include "enemy/EnemyPooler.h"
#include "enemy/EnemySpawner.h"
#include "enemy/PlayerEntryDetector.h"
#include "enemy/SpawnManager.h"
#include "engine/scene/Template.h"
#include "items/PlayerItemHandler.h"

using namespace engine;

namespace {

// A level with a pooler of the two kinds (the same enemy under two names), a spawn manager whose
// points stand along +Z at the given distances from the player, and a spawner. The timings are long,
// so that the enemies placed neither kill nor vanish unless a test says.
struct Spawning : EnemyLevel {
    // Both kinds come from one enemy text, written out as two template files. The search includes
    // the "layer" key that follows the name, so the seven characters replaced are the object's
    // name and not the component type, which is also "Enemy".
    Spawning() {
        profile->normalTimeToKillPlayer = 1000;
        profile->normalMinTimeToDisappear = profile->normalMaxTimeToDisappear = 1000;
        for (const char* kind : {"first", "second"}) {
            std::string text = kEnemyText;
            text.replace(text.find("\"Enemy\", \"layer\""), 7, std::string("\"") + kind + "\"");
            // Paths inside the text must follow the new name, or the references would point at
            // nothing. The loop ends because neither "/first" nor "/second" contains "/Enemy".
            for (std::size_t at; (at = text.find("/Enemy")) != std::string::npos;)
                text.replace(at, 6, std::string("/") + kind);
            std::filesystem::create_directories(root / "assets" / "templates");
            std::ofstream(root / "assets" / "templates" / (std::string(kind) + ".json")) << text;
        }
        handler = player->AddComponent<PlayerItemHandler>();
    }
    // Loads the template file the constructor wrote for this kind. A failed load is reported with
    // its error but does not stop the test; the caller then gets null.
    std::shared_ptr<const Template> Kind(const char* name) {
        std::string error;
        auto made = Template::Load(root / "assets" / "templates" / (std::string(name) + ".json"), error);
        EXPECT_NE(made, nullptr) << error;
        return made;
    }
    // The object is built outside the world so that the templates and the size are set before
    // Attach. The pooler fills its queues as it joins the world: tests count the copies straight
    // after this call, without running a frame.
    EnemyPooler* Pooler(int size) {
        auto built = std::make_unique<SceneObject>("Pooler");
        auto* pooler = built->AddComponent<EnemyPooler>();
        pooler->enemyTemplate1 = Kind("first");
        pooler->enemyTemplate2 = Kind("second");
        pooler->poolSize = size;
        world.Attach(std::move(built));
        return pooler;
    }
    SpawnManager* Manager(std::vector<float> distances) {
        auto* manager = world.CreateObject("Manager")->AddComponent<SpawnManager>();
        for (float d : distances) {
            SceneObject* point = world.CreateObject("Point");
            // Points stand on the floor straight ahead: with the player at x 0 and z 0, a distance
            // of 7 gives (0, 0, 7).
            point->SetPosition(Feet() + glm::vec3(0, 0, d));
            manager->spawnPoints.push_back(point);
        }
        manager->playerCameraLook = look;
        manager->playerItemHandler = handler;
        return manager;
    }
    // The enemies of a kind switched on now.
    int Active(const char* name) {
        int n = 0;
        // Without a second argument the walk skips switched-off objects, which is what sets this
        // count apart from All. The name test yields 0 or 1, so it can be added directly. The
        // leading :: picks the component type over the fixture's own Enemy helper.
        world.ForEachObject([&](SceneObject& o) {
            n += o.Name() == name && o.GetComponent<::Enemy>();
            return true;
        });
        return n;
    }
    int All(const char* name) {
        int n = 0;
        // The final true makes the walk include switched-off objects, so enemies waiting in a
        // queue are counted too.
        world.ForEachObject(
            [&](SceneObject& o) {
                n += o.Name() == name && o.GetComponent<::Enemy>() != nullptr;
                return true;
            },
            true);
        return n;
    }
    // The floor under the player, where spawn points stand.
    glm::vec3 Feet() const { return {player->Position().x, 0, player->Position().z}; }
    PlayerItemHandler* handler = nullptr;
};

TEST_F(Spawning, APoolOfTenHoldsTwentySwitchedOffEnemiesAndHandsOutTheFirstKindOnly) {
    EnemyPooler* pooler = Pooler(10);
    EXPECT_EQ(All("first"), 10);
    EXPECT_EQ(All("second"), 10);
    EXPECT_EQ(Active("first") + Active("second"), 0);
    SpawnManager* manager = Manager({7});
    // Ten placings empty the first queue exactly, and the next one below has to fall back on a new
    // copy, taking the total from 10 to 11.
    for (int i = 0; i < 10; ++i) manager->SpawnEnemy(player->Position());
    EXPECT_EQ(pooler->Queued(true), 0u);
    EXPECT_EQ(pooler->Queued(false), 10u) << "without spawnBothTypes only the first kind";
    manager->SpawnEnemy(player->Position());
    EXPECT_EQ(All("first"), 11) << "an empty queue makes a new copy";
    EXPECT_EQ(Active("first"), 11);
    EXPECT_EQ(Active("second"), 0);
}

TEST_F(Spawning, BothKindsComeAtEvenOdds) {
    // With 40 of each kind, neither queue can run dry in 40 placings, so 40 minus the queue length
    // is exactly the number taken of that kind. Even odds give about 20 each with a spread of
    // about 3, which leaves the bound of 10 well below.
    EnemyPooler* pooler = Pooler(40);
    SpawnManager* manager = Manager({7});
    manager->spawnBothTypes = true;
    for (int i = 0; i < 40; ++i) manager->SpawnEnemy(player->Position());
    EXPECT_GT(40 - pooler->Queued(true), 10u);
    EXPECT_GT(40 - pooler->Queued(false), 10u);
}

TEST_F(Spawning, OnlyPointsWithinTheBandAreChosen) {
    struct Case {
        float distance;
        bool chosen;
    };
    // Both ends of the band belong to it: 5 and 10 are chosen, while a hundredth of a metre
    // outside either end is not.
    for (Case c : {Case{5, true}, Case{10, true}, Case{4.99f, false}, Case{10.01f, false}}) {
        // The pooler of the first case is used again, since a second one would remove itself.
        EnemyPooler* pooler = EnemyPooler::instance ? EnemyPooler::instance.Get() : Pooler(1);
        std::size_t before = pooler->Queued(true);
        SpawnManager* manager = Manager({c.distance});
        // Measured from the floor, where the points stand. From the player's own height of 1.05
        // the point at 10 would be about 10.05 away and fall outside the band.
        manager->SpawnEnemy(Feet());
        EXPECT_EQ(before - pooler->Queued(true), c.chosen ? 1u : 0u) << c.distance;
        if (c.chosen) {
            SceneObject* placed = nullptr;
            world.ForEachObject([&](SceneObject& o) {
                if (o.Name() == "first") placed = &o;
                return !placed;
            });
            ASSERT_NE(placed, nullptr);
            EXPECT_NEAR(glm::distance(placed->Position(), Feet()), c.distance, 1e-3f);
            // The pool holds a single enemy of this kind, so it is switched off and queued again
            // by hand. Otherwise the next case would start from an empty queue, get a new copy and
            // show no change in length.
            placed->SetActive(false);
            pooler->ReturnPooledEnemy(placed, true);
        }
        world.DestroyNow(&manager->Owner());
    }
}

TEST_F(Spawning, TheSpawnerWakesEveryTwoToFiveSecondsAndStopsPlacingAfterDeathOrWin) {
    EnemyPooler* pooler = Pooler(30);
    auto* spawner = world.CreateObject("Spawner")->AddComponent<EnemySpawner>();
    spawner->spawnManager = Manager({6, 7, 8});
    std::vector<float> times;
    float t = 0;
    std::size_t queued = pooler->Queued(true);
    while (times.size() < 6) {
        Frames(1);
        t += kFrame;
        // A changed queue length marks a placing. Nothing returns to the queue meanwhile, because
        // the fixture's enemies take 1000 seconds to vanish.
        if (pooler->Queued(true) != queued) times.push_back(t), queued = pooler->Queued(true);
    }
    // Starts at the second placing, as a gap needs two. The queue is read once a frame, so a
    // measured gap can be off by up to one frame at either end.
    for (std::size_t i = 1; i < times.size(); ++i) {
        EXPECT_GE(times[i] - times[i - 1], 2 - kFrame);
        EXPECT_LE(times[i] - times[i - 1], 5 + kFrame);
    }
    handler->hasWon = true;
    // Twelve seconds hold at least two wakes even at the longest wait of 5, so an unchanged queue
    // means that the spawner woke and placed nothing.
    RunFor(12);
    EXPECT_EQ(pooler->Queued(true), queued) << "won: nothing placed";
    EXPECT_TRUE(spawner->IsScheduled("TrySpawnEnemy")) << "yet it keeps waking";
    // The win is taken back first, so that death alone has to stop the placing.
    handler->hasWon = false;
    look->estoyMuerto = true;
    RunFor(12);
    EXPECT_EQ(pooler->Queued(true), queued) << "dead: nothing placed";
}

TEST_F(Spawning, AVanishedEnemyGoesBackToItsQueueAndComesBackAsANewApparition) {
    profile->normalMinTimeToDisappear = profile->normalMaxTimeToDisappear = 1;
    EnemyPooler* pooler = Pooler(1);
    SpawnManager* manager = Manager({6});
    // The wall at 3 m stands between the player and the spawn point at 6 m, and has to be there
    // before the enemy appears.
    SceneObject* wall = Box("Wall", {0, 1.5f, 3}, {4, 3, 0.2f});  // no first turn, unseen at once
    Steps(1);
    manager->SpawnEnemy(Feet());
    EXPECT_EQ(pooler->Queued(true), 0u);
    SceneObject* enemy = world.FindPath("/first");
    RunFor(1.2f);
    EXPECT_FALSE(enemy->ActiveSelf());
    EXPECT_EQ(pooler->Queued(true), 1u);
    // Placed again in the open: it makes its first turn as a new copy would.
    world.DestroyNow(wall);
    Steps(1);
    // No first turn has been logged so far, so the one counted below belongs to the second
    // apparition.
    EXPECT_EQ(Count("[info]  estoy en el primer giro"), 0);
    manager->SpawnEnemy(Feet());
    EXPECT_EQ(All("first"), 1) << "no new copy";
    Frames(1);
    EXPECT_EQ(Count("[info]  estoy en el primer giro"), 1);
    EXPECT_TRUE(Flag(enemy, "waitingForReaction"));
}

TEST_F(Spawning, ASecondPoolerGoesAndAPoolerWithoutTemplatesSaysSo) {
    EnemyPooler* first = Pooler(1);
    SceneObject* second = world.CreateObject("Second");
    second->AddComponent<EnemyPooler>();
    EXPECT_EQ(EnemyPooler::instance.Get(), first);
    EXPECT_EQ(world.FindPath("/Second"), nullptr);
    // Once the first pooler is gone its place as the instance is free, and the bare one can take
    // it instead of removing itself.
    world.DestroyNow(&first->Owner());
    int made = All("first");
    auto* bare = world.CreateObject("Bare")->AddComponent<EnemyPooler>();
    EXPECT_EQ(EnemyPooler::instance.Get(), bare);
    EXPECT_EQ(
        Count("[error] EnemyPooler on /Bare: enemyTemplate1 is not set; no enemy of that kind can be made."),
        1);
    Manager({6})->SpawnEnemy(player->Position());  // nothing to hand out, nothing placed
    EXPECT_EQ(All("first"), made);
}

TEST_F(Spawning, ASpawnerWithoutAManagerSaysSoAndKeepsWaking) {
    auto* spawner = world.CreateObject("Spawner")->AddComponent<EnemySpawner>();
    Frames(1);
    EXPECT_EQ(Count("[error] EnemySpawner on /Spawner: spawnManager is not set; no enemy will be placed."),
              1);
    // Longer than the longest wait of 5 seconds, so at least one wake has passed and the spawner
    // must have scheduled the next by itself.
    RunFor(6);
    EXPECT_TRUE(spawner->IsScheduled("TrySpawnEnemy"));
}

// An entry volume 4 m ahead with a front and a back enemy placed, switched off, beyond it.
struct EntryVolume : EnemyLevel {
    // The two enemies are renamed because the detector's fields are set by path, and both would
    // otherwise share one name. They are switched off before the detector is added, so that an
    // enemy found on later was switched on by the entry.
    EntryVolume() {
        front = Enemy({-1, 0, 9});
        front->SetName("Front");
        front->SetActive(false);
        back = Enemy({1, 0, 9});
        back->SetName("Back");
        back->SetActive(false);
        volume = Box("Entry", {0, 1, 4}, {3, 3, 1}, glm::vec3(0), false);
        detector = volume->AddComponent<PlayerEntryDetector>();
        SetField(*detector, "enemyFront", "/Front");
        SetField(*detector, "enemyBack", "/Back");
        SetField(*detector, "player", "/Player");
        Steps(1);
    }
    SceneObject *front = nullptr, *back = nullptr, *volume = nullptr;
    PlayerEntryDetector* detector = nullptr;
};

TEST_F(EntryVolume, ThePlayersEntrySwitchesTheFrontEnemyOnOnce) {
    EXPECT_EQ(Count("[warning] Collider is not set as trigger! Setting it to trigger."), 1);
    EXPECT_TRUE(volume->GetComponent<BoxCollider>()->isTrigger);
    player->SetPosition({0, 1.05f, 4});
    Steps(2);
    EXPECT_TRUE(front->ActiveSelf());
    EXPECT_FALSE(back->ActiveSelf());
    // Switched off by hand so that a second activation would show; the player then leaves the
    // volume and enters it again.
    front->SetActive(false);
    player->SetPosition({0, 1.05f, 0});
    Steps(2);
    player->SetPosition({0, 1.05f, 4});
    Steps(2);
    EXPECT_FALSE(front->ActiveSelf()) << "spent after the first entry";
}

}  // namespace

namespace {

// When and where the spawner of a fresh level places its first enemies, under a seed.
struct SpawnRecord {
    std::vector<int> frames;
    std::vector<glm::vec3> places;
    // Compares frames and positions exactly, without a tolerance: the same seed has to give the
    // same floats.
    bool operator==(const SpawnRecord&) const = default;
};

struct SeededSpawns : Spawning {
    // Plays one complete run under a seed, then removes what it built and puts the player back, so
    // that runs in the same world start alike and can be compared.
    SpawnRecord Run(std::uint32_t seed) {
        Random::Seed(seed);
        EnemyPooler* pooler = Pooler(10);
        auto* spawner = world.CreateObject("Spawner")->AddComponent<EnemySpawner>();
        SpawnManager* manager = Manager({5, 6, 7, 8, 9, 10});
        manager->spawnBothTypes = true;
        spawner->spawnManager = manager;
        SpawnRecord record;
        // Two queues of 10 make 20 at the start. A different sum marks a placing of either kind.
        std::size_t queued = 20;
        // Ends after four placings, or after 2000 frames if fewer come.
        for (int frame = 0; record.frames.size() < 4 && frame < 2000; ++frame) {
            Frames(1);
            if (pooler->Queued(true) + pooler->Queued(false) == queued) continue;
            queued = pooler->Queued(true) + pooler->Queued(false);
            record.frames.push_back(frame);
            world.ForEachObject([&](SceneObject& o) {
                if (o.GetComponent<::Enemy>() && !Of(&o).primerGiro) record.places.push_back(o.Position());
                return true;
            });
        }
        std::vector<SceneObject*> made;
        world.ForEachObject(
            [&](SceneObject& o) {
                if (o.GetComponent<::Enemy>()) made.push_back(&o);
                return true;
            },
            true);
        // The enemies are collected first and destroyed after the walk, so the walk does not lose
        // objects under it. Queued ones are included, or they would pile up from run to run.
        for (SceneObject* o : made) world.DestroyNow(o);
        for (Component* c : std::initializer_list<Component*>{spawner, manager, pooler})
            world.DestroyNow(&c->Owner());
        // Spawn distances are measured from the player, so the next run needs the same position;
        // the quaternion (1, 0, 0, 0) is no rotation.
        player->SetPosition({0, 1.05f, 0});
        player->SetRotation(glm::quat(1, 0, 0, 0));
        Steps(1);
        return record;
    }
};

TEST_F(SeededSpawns, TheSeedFixesWhenAndWhereEnemiesCome) {
    SpawnRecord first = Run(7), again = Run(7), other = Run(8);
    // Makes sure that the comparisons below are between real records and not between two empty
    // ones.
    ASSERT_EQ(first.frames.size(), 4u);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
}

}  // namespace
