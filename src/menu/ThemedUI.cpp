/*
 * Registers the themed component and describes its link to the theme.
 */
#include "menu/ThemedUI.h"

ENGINE_REGISTER_COMPONENT(ThemedUI)

void ThemedUI::Describe(engine::Describer<ThemedUI>& d) {
    d.Field("themeController", &ThemedUI::themeController);
}
