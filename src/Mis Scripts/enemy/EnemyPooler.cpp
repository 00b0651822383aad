/*
 * Fills two queues with inactive enemy copies when the component is created, hands copies out from
 * the front and takes them back at the end. Both ways into a queue switch the copy off first, and
 * the way out switches it on. Every copy is also recorded with its kind in made_, so TakeBack can
 * choose the queue from the object alone.
 */
#include "enemy/EnemyPooler.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(EnemyPooler)

void EnemyPooler::Describe(Describer<EnemyPooler>& d) {
    d.Field("enemyTemplate1", &EnemyPooler::enemyTemplate1)
        .Field("enemyTemplate2", &EnemyPooler::enemyTemplate2)
        .Field("poolSize", &EnemyPooler::poolSize)
        .Field("enemyPool1", &EnemyPooler::enemyPool1)
        .Field("enemyPool2", &EnemyPooler::enemyPool2)
        .Operation("InitializePools", &EnemyPooler::InitializePools);
}

void EnemyPooler::OnCreated() {
    // A second pooler destroys its own owner and must return at once: the first stays the
    // instance, and no second set of copies is made.
    if (instance && instance.Get() != this) {
        TheWorld().DestroyNow(&Owner());
        return;
    }
    instance = this;
    if (!enemyTemplate1 || !enemyTemplate2)
        Log::Error("EnemyPooler on " + Owner().Path() + ": enemyTemplate" + (enemyTemplate1 ? "2" : "1") +
                   " is not set; no enemy of that kind can be made.");
    InitializePools();
}

void EnemyPooler::InitializePools() {
    enemyPool1.clear();
    enemyPool2.clear();
    for (int i = 0; i < poolSize; ++i) {
        // A missing template gives null, so that kind's queue stays empty while the other still
        // fills.
        if (SceneObject* enemy = MakeCopy(enemyTemplate1, true)) {
            enemy->SetActive(false);
            enemyPool1.push_back(enemy);
        }
        if (SceneObject* enemy = MakeCopy(enemyTemplate2, false)) {
            enemy->SetActive(false);
            enemyPool2.push_back(enemy);
        }
    }
}

SceneObject* EnemyPooler::MakeCopy(const std::shared_ptr<const Template>& enemyTemplate, bool isType1) {
    if (!enemyTemplate) return nullptr;
    const SceneObject& prototype = enemyTemplate->Prototype();
    SceneObject* enemy = TheWorld().Copy(prototype, prototype.Position(), prototype.Rotation());
    made_.push_back({enemy, isType1});
    return enemy;
}

SceneObject* EnemyPooler::GetPooledEnemy(bool isType1) {
    auto& pool = isType1 ? enemyPool1 : enemyPool2;
    SceneObject* enemy = nullptr;
    while (!enemy && !pool.empty()) {
        enemy = pool.front().Get();  // a copy destroyed meanwhile is passed over
        pool.erase(pool.begin());
    }
    // A fresh copy joins a queue only when it is returned, so demand can push the number of copies
    // past poolSize.
    if (!enemy) enemy = MakeCopy(isType1 ? enemyTemplate1 : enemyTemplate2, isType1);
    if (enemy) enemy->SetActive(true);
    return enemy;
}

void EnemyPooler::ReturnPooledEnemy(SceneObject* enemy, bool isType1) {
    if (!enemy) return;
    enemy->SetActive(false);
    (isType1 ? enemyPool1 : enemyPool2).push_back(enemy);
}

bool EnemyPooler::TakeBack(SceneObject* enemy) {
    for (const Made& m : made_)
        if (m.enemy.Get() == enemy) {
            ReturnPooledEnemy(enemy, m.isType1);
            return true;
        }
    return false;
}
