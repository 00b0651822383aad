/*
 * Base fixture for tests that work on the shipped menu. Graphics quality, sound channels and
 * listener volume are static state, so they are reset both before and after each test and no
 * choice leaks into the next. A test stores its settings first and then calls EnterMenu; At, Shown
 * and TextOf look objects up by their scene path and report that path when a lookup fails.
 */
#pragma once
#include <string>

#include "Mis Scripts/FlowWorld.h"
#include "engine/audio/SoundChannels.h"
#include "engine/audio/SoundListener.h"
#include "engine/render/GraphicsQuality.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UIGraphic.h"
#include "menu/UIMenuManager.h"

// The shipped menu scene, entered with stored settings chosen by the test.
struct MenuWorld : FlowWorld {
    MenuWorld() {
        engine::Assets::SetRoot(TOCADISCOS_SOURCE_ASSETS);
        engine::GraphicsQuality::Reset();
        engine::SoundChannels::Reset();
        engine::SoundListener::SetVolume(1);
    }
    ~MenuWorld() override {
        engine::GraphicsQuality::Reset();
        engine::SoundChannels::Reset();
        engine::SoundListener::SetVolume(1);
    }

    // Saves the settings as a previous run would have left them, then enters the menu.
    UIMenuManager& EnterMenu() {
        // Open reads the file again, so values the test has just set must be written out first.
        EXPECT_TRUE(engine::StoredSettings::Flush());
        engine::StoredSettings::Open(DataFolder());
        EXPECT_TRUE(scenes.LoadNow("Menu"));
        Frames(1);
        return *world.FindFirst<UIMenuManager>();
    }
    template <class T>
    T& At(const std::string& path) {
        engine::SceneObject* object = world.FindPath(path);
        EXPECT_NE(object, nullptr) << path;
        T* found = object ? object->GetComponent<T>() : nullptr;
        EXPECT_NE(found, nullptr) << path;
        return *found;
    }
    bool Shown(const std::string& path) {
        engine::SceneObject* object = world.FindPath(path);
        EXPECT_NE(object, nullptr) << path;
        // An object that is active itself but lies under a hidden parent counts as not shown.
        return object && object->ActiveInHierarchy();
    }
    const std::string& TextOf(const std::string& path) { return At<engine::UIText>(path).text; }
};
