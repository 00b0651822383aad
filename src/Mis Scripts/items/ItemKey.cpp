/*
 * Adds a collected key to the player's item handler, then announces it.
 */
#include "items/ItemKey.h"

#include "items/PlayerItemHandler.h"

ENGINE_REGISTER_COMPONENT(ItemKey)

void ItemKey::Count(PlayerItemHandler& handler) {
    handler.CollectLlave();
    Announce("You have picked up a key");
}
