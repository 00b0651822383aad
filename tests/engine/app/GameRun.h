#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/MovedByHand.h"
#include "engine/scene/TypeRegistry.h"

// Components for running whole games in tests: a probe with fields, a tuning record and operations
// for the driver to reach, and a keeper that makes an object kept across loads in its first frame.
struct DriverTestTuning {
    float amount = 0.5f;
    int steps = 2;
    static void Describe(engine::Describer<DriverTestTuning>& d);
};

class DriverTestProbe : public engine::Component, public engine::MovedByHand {
    ENGINE_COMPONENT(DriverTestProbe)
  public:
    int points = 0;
    bool ready = false;
    std::string label = "start";
    glm::vec3 offset{0};
    DriverTestTuning tuning;
    std::string said;
    int movedByHand = 0;
    int keyDownFrames = 0;
    float mouseSeen = 0;

    void AddPoints(int n);
    void AddPoints(int a, int b) { AddPoints(a + b); }
    void Say(std::string text);
    int PointsTimes(int n) const { return points * n; }
    glm::vec3 Offset() const { return offset; }
    void Leave();
    void GoTo(std::string scene);
    void Roll();
    engine::Routine Later();

    void OnFrame() override;
    void OnMovedByHand() override { ++movedByHand; }
    static void Describe(engine::Describer<DriverTestProbe>& d);
};

class DriverTestKeeper : public engine::Component {
    ENGINE_COMPONENT(DriverTestKeeper)
  public:
    void OnStarted() override;
};

// A game run in this process on an assets folder of its own, headless unless told otherwise.
struct GameRun : ::testing::Test {
    struct Result {
        int status = -1;
        std::string out, err;
        bool Shows(const std::string& text) const { return out.find(text) != std::string::npos; }
    };

    void SetUp() override;
    void TearDown() override;
    void Write(const std::string& relative, const std::string& text) const;
    // The menu and a level of probes, a button and a cover over it.
    void WriteStandardScenes() const;
    Result Run(const std::string& script, std::vector<std::string> args = {}) const;
    Result RunArgs(std::vector<std::string> args) const;
    static std::vector<std::string> DriverLines(const std::string& out);

    std::filesystem::path root, assets, data;
};
