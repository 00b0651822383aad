#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/ads/AdDelivery.h"
#include "engine/ads/AdProvider.h"
#include "engine/ads/LocalAdProvider.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullSoundDevice.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/StoredSettings.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIRect.h"

// A running game for the flow between scenes: a world with its scene manager, event system, silent
// sound and ad delivery, scenes written to a temporary assets folder, stored settings in a temporary data
// folder, the local ad provider, and every log line kept.
struct FlowWorld : ::testing::Test {
    static constexpr float kFrame = 1.0f / 60.0f;

    FlowWorld() {
        engine::Time::Reset();
        engine::Random::Seed(1);
        root = std::filesystem::temp_directory_path() /
               ("flow-test-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "assets" / "scenes");
        engine::Assets::SetRoot(root / "assets");
        engine::StoredSettings::Open(DataFolder());
        engine::AdProvider::Install(std::make_unique<engine::LocalAdProvider>());
        sink = engine::Log::AddSink([this](engine::LogLevel level, std::string_view text) {
            lines.push_back(engine::Log::Line(level, text));
        });
    }
    ~FlowWorld() override {
        engine::Log::RemoveSink(sink);
        std::filesystem::remove_all(root);
    }

    std::filesystem::path DataFolder() const { return root / "data"; }
    void WriteScene(const std::string& name, const std::string& json) {
        std::ofstream(root / "assets" / "scenes" / (name + ".json")) << json;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kFrame);
    }
    // A finger pressed and lifted at the centre of a UI element, delivered in one frame.
    void Press(const std::string& path) {
        engine::SceneObject* target = world.FindPath(path);
        ASSERT_NE(target, nullptr) << path;
        glm::vec2 centre = target->GetComponent<engine::UIRect>()->Rect().Center();
        events.PointerDown(0, centre);
        events.PointerUp(0, centre);
        Frames(1);
    }
    // Frames until about that many seconds of unscaled time have passed.
    void RunFor(float seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5f)); }

    int Count(std::string_view line) const {
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
    bool Logged(std::string_view line) const { return Count(line) > 0; }
    // The lines that start with the given level tag, in order.
    std::vector<std::string> LinesStarting(std::string_view prefix) const {
        std::vector<std::string> found;
        for (auto& l : lines)
            if (l.starts_with(prefix)) found.push_back(l);
        return found;
    }

    static inline int serial = 0;
    std::filesystem::path root;
    std::vector<std::string> lines;
    int sink = 0;
    engine::World world;
    engine::SceneManager scenes{world};
    engine::EventSystem events{world};
    engine::AudioSystem audio{world, std::make_unique<engine::NullSoundDevice>()};
    engine::AdDelivery ads{world};
};
