#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"

// A world with physics whose assets folder is written by the test: level files, parts and templates.
struct LevelWorld : ::testing::Test {
    LevelWorld() {
        engine::Time::Reset();
        root = std::filesystem::temp_directory_path() /
               ("level-test-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
        std::filesystem::remove_all(root);
        for (const char* folder : {"scenes", "levels/parts", "templates"})
            std::filesystem::create_directories(root / folder);
        engine::Assets::SetRoot(root);
        sink = engine::Log::AddSink([this](engine::LogLevel level, std::string_view text) {
            lines.push_back(engine::Log::Line(level, text));
        });
    }
    ~LevelWorld() override {
        engine::Log::RemoveSink(sink);
        std::filesystem::remove_all(root);
    }
    void Write(const std::string& relative, const std::string& text) const {
        std::ofstream(root / relative) << text;
    }
    // Enters the level and runs a physics step, so its colliders stand in the world.
    bool Enter(const std::string& name) {
        bool entered = scenes.LoadNow(name);
        world.Frame(engine::Time::kFixedStep);
        return entered;
    }
    // Where a ray from `from` along `direction` first meets something solid; a point far off when it
    // meets nothing.
    glm::vec3 Hit(glm::vec3 from, glm::vec3 direction) const {
        engine::PhysicsHit hit;
        return engine::Physics::Raycast(from, direction, &hit, 100, engine::kDefaultRaycastLayers,
                                        engine::QueryTriggers::Ignore)
                   ? hit.point
                   : glm::vec3(1e6f);
    }
    std::string Logged() const {
        std::string all;
        for (auto& l : lines) all += l + "\n";
        return all;
    }

    static inline int serial = 0;
    std::filesystem::path root;
    std::vector<std::string> lines;
    int sink = 0;
    engine::World world;
    engine::SceneManager scenes{world};
    engine::PhysicsSystem physics{world};
};
