#pragma once
#include "engine/core/Ref.h"
#include "engine/scene/World.h"

// Makes `self` the live instance of its kind unless a live one exists already; a later copy removes
// its whole object at once, so nothing finds it instead of the live one. True when `self` is live.
template <class T>
bool ClaimSingleInstance(engine::Ref<T>& instance, T& self) {
    if (instance && instance.Get() != &self) {
        engine::TheWorld().DestroyNow(&self.Owner());
        return false;
    }
    instance = &self;
    return true;
}
