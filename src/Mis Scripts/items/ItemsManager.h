#pragma once
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

// The level's objective: how many CDs win it, whether they are all collected, and the keys in hand.
// One per level; a second one removes its own object.
class ItemsManager : public engine::Component {
    ENGINE_COMPONENT(ItemsManager)
  public:
    static inline engine::Ref<ItemsManager> instance;

    int cdsToWin = 5;
    bool allCDsCollected = false;

    void CheckCDsCollected();
    void AddKey();
    void RemoveKey();
    bool HasKey() const { return keysCollected > 0; }
    int GetKeysCount() const { return keysCollected; }

    void OnCreated() override;
    void OnStarted() override;
    static void Describe(engine::Describer<ItemsManager>& d);

  private:
    void RefreshHud() const;

    bool hasShownWinMessage = false;
    int keysCollected = 0;
};
