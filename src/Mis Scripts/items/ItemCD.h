#pragma once
#include "engine/scene/TypeRegistry.h"
#include "items/Pickup.h"

// A CD to play on the record player; counted without a message.
class ItemCD : public Pickup {
    ENGINE_COMPONENT(ItemCD)
  public:
    static void Describe(engine::Describer<ItemCD>& d) { d.Inherit<Pickup>(); }

  protected:
    void Count(PlayerItemHandler& handler) override;
};
