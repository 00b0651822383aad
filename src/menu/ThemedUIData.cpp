/*
 * Registers the theme record and describes its two colours by name.
 */
#include "menu/ThemedUIData.h"

ENGINE_REGISTER_COMPONENT(ThemedUIData)

void ThemedUIData::Describe(engine::Describer<ThemedUIData>& d) {
    d.Field("currentColor", &ThemedUIData::currentColor).Field("textColor", &ThemedUIData::textColor);
}
