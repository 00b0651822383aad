/*
 * Hands its own object to the world for removal after the given delay.
 */
#include "items/Items.h"

#include "engine/scene/World.h"

ENGINE_REGISTER_COMPONENT(Items)

void Items::DestroyObject(float destroyTimer) {
    engine::TheWorld().Destroy(&Owner(), destroyTimer);
}
