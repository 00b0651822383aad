/*
 * Registers the tooltip and describes the text it carries.
 */
#include "menu/Tooltip.h"

ENGINE_REGISTER_COMPONENT(Tooltip)

void Tooltip::Describe(engine::Describer<Tooltip>& d) {
    d.Field("text", &Tooltip::text);
}
