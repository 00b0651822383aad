#pragma once
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"
#include "menu/ThemedUIData.h"

// Something of the menu coloured from the shared theme. The colouring runs when it is created and on
// every frame, so a change of the theme shows at once.
class ThemedUI : public engine::Component {
    ENGINE_COMPONENT(ThemedUI)
  public:
    engine::Ref<ThemedUIData> themeController;

    virtual void OnSkinUI() {}

    void OnCreated() override { OnSkinUI(); }
    void OnFrame() override { OnSkinUI(); }
    static void Describe(engine::Describer<ThemedUI>& d);
};
