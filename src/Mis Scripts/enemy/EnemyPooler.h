#pragma once
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Template.h"
#include "engine/scene/TypeRegistry.h"

// Keeps switched-off copies of the level's two enemy kinds ready in two queues, made when the pooler
// is created. An empty queue hands out a fresh copy. A vanished enemy comes back to the back of its
// queue, so a long level holds a bounded number of enemies.
class EnemyPooler : public engine::Component {
    ENGINE_COMPONENT(EnemyPooler)
  public:
    static inline engine::Ref<EnemyPooler> instance;

    std::shared_ptr<const engine::Template> enemyTemplate1;
    std::shared_ptr<const engine::Template> enemyTemplate2;
    int poolSize = 10;

    // An enemy of the first kind (true) or the second, switched on where it was left.
    engine::SceneObject* GetPooledEnemy(bool isType1);
    void ReturnPooledEnemy(engine::SceneObject* enemy, bool isType1);
    // Puts an enemy this pooler handed out back in its queue; false for any other object.
    bool TakeBack(engine::SceneObject* enemy);
    std::size_t Queued(bool isType1) const { return (isType1 ? enemyPool1 : enemyPool2).size(); }

    void OnCreated() override;
    static void Describe(engine::Describer<EnemyPooler>& d);

  private:
    void InitializePools();
    engine::SceneObject* MakeCopy(const std::shared_ptr<const engine::Template>& enemyTemplate, bool isType1);

    // Queues, front first; a few copies each, so taking from the front costs next to nothing.
    std::vector<engine::Ref<engine::SceneObject>> enemyPool1, enemyPool2;
    // Every copy made, with its kind, so that a vanished one can find its queue again.
    struct Made {
        engine::Ref<engine::SceneObject> enemy;
        bool isType1;
    };
    std::vector<Made> made_;
};
