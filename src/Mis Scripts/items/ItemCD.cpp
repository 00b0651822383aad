/*
 * Adds a collected CD to the player's item handler.
 */
#include "items/ItemCD.h"

#include "items/PlayerItemHandler.h"

ENGINE_REGISTER_COMPONENT(ItemCD)

void ItemCD::Count(PlayerItemHandler& handler) {
    handler.CollectCD();
}
