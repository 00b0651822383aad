/*
 * Adds a collected crowbar to the player's item handler, then announces it.
 */
#include "items/ItemFierro.h"

#include "items/PlayerItemHandler.h"

ENGINE_REGISTER_COMPONENT(ItemFierro)

void ItemFierro::Count(PlayerItemHandler& handler) {
    handler.CollectFierro();
    Announce("You have picked up a crowbar");
}
