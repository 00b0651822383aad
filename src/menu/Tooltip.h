#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

// What a control of the menu does, in a line, for players who switch tooltips on.
class Tooltip : public engine::Component {
    ENGINE_COMPONENT(Tooltip)
  public:
    std::string text;

    static void Describe(engine::Describer<Tooltip>& d);
};
