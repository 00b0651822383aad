#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/scene/FrameSystem.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

using Journal = std::vector<std::string>;

// Writes each point of the frame it is called at, under its name.
class Recording : public FrameSystem {
  public:
    Recording(World& world, FramePhase phase, std::string name, Journal& journal)
        : FrameSystem(world, phase), name_(std::move(name)), journal_(journal) {}
    void BeforeFrame() override { journal_.push_back("before " + name_); }
    void PhysicsStep(float) override { journal_.push_back("step " + name_); }
    void AfterFrame() override { journal_.push_back("after " + name_); }
    void Draw() override { journal_.push_back("draw " + name_); }

  private:
    std::string name_;
    Journal& journal_;
};

// The systems run in the order of their phases at every point of the frame, whatever the order they
// were made in; two of one phase keep the order they were made in; a destroyed one leaves the frame.
TEST(FrameSystems, RunInTheOrderOfTheirPhases) {
    Time::Reset();
    World world;
    Journal journal;
    std::vector<std::unique_ptr<Recording>> systems;
    auto make = [&](FramePhase phase, const char* name) {
        systems.push_back(std::make_unique<Recording>(world, phase, name, journal));
    };
    make(FramePhase::Drawing, "drawing");
    make(FramePhase::Sound, "sound");
    make(FramePhase::Input, "input");
    make(FramePhase::Ads, "ads");
    make(FramePhase::Physics, "physics");
    make(FramePhase::Scenes, "scenes");
    make(FramePhase::UserInterface, "interface");
    make(FramePhase::Input, "second input");

    world.Frame(Time::kFixedStep);  // one physics step
    std::vector<std::string> order = {"scenes",  "input", "second input", "interface",
                                      "physics", "sound", "ads",          "drawing"};
    Journal expected;
    for (const char* point : {"before ", "step ", "after ", "draw "})
        for (auto& name : order) expected.push_back(point + name);
    EXPECT_EQ(journal, expected);

    journal.clear();
    systems.erase(systems.begin() + 2);  // the first input system
    world.Frame(0);
    EXPECT_EQ(journal,
              (Journal{"before scenes",      "before second input", "before interface", "before physics",
                       "before sound",       "before ads",          "before drawing",   "after scenes",
                       "after second input", "after interface",     "after physics",    "after sound",
                       "after ads",          "after drawing",       "draw scenes",      "draw second input",
                       "draw interface",     "draw physics",        "draw sound",       "draw ads",
                       "draw drawing"}));
}

}  // namespace
