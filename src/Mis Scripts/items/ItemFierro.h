#pragma once
#include "engine/scene/TypeRegistry.h"
#include "items/Pickup.h"

// A crowbar, one box broken with it.
class ItemFierro : public Pickup {
    ENGINE_COMPONENT(ItemFierro)
  public:
    static void Describe(engine::Describer<ItemFierro>& d) { d.Inherit<Pickup>(); }

  protected:
    void Count(PlayerItemHandler& handler) override;
};
