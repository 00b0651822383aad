#pragma once
#include "engine/scene/TypeRegistry.h"
#include "items/Pickup.h"

// A key for one locked door.
class ItemKey : public Pickup {
    ENGINE_COMPONENT(ItemKey)
  public:
    static void Describe(engine::Describer<ItemKey>& d) { d.Inherit<Pickup>(); }

  protected:
    void Count(PlayerItemHandler& handler) override;
};
