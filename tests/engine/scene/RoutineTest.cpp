/*
 * Tests coroutine routines and delayed calls by stepping a World through frames of a fixed length.
 * Stepper's routines append to steps as they progress, so the order and number of entries show
 * when each part ran. The fixture resets the clock, starts routines through the component and
 * advances time with Frames, so no test depends on real time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {
class Stepper : public Component {
    ENGINE_COMPONENT(Stepper)
  public:
    std::vector<std::string> steps;
    int calls = 0;

    // The mark is a by-value parameter, so the coroutine keeps its own copy and can still use it
    // after the wait, when the starting call is long over.
    Routine WaitThenMark(float seconds, std::string mark) {
        steps.push_back("begin " + mark);
        co_await Seconds(seconds);
        steps.push_back(mark);
    }
    Routine EveryFrame(int frames) {
        for (int i = 0; i < frames; ++i) {
            steps.push_back("frame " + std::to_string(Time::FrameCount()));
            co_await NextFrame();
        }
    }
    Routine Parent() {
        steps.push_back("parent begins");
        co_await WaitThenMark(0.05f, "child");
        steps.push_back("parent ends");
    }
    // Stopping does not cut the routine off in mid-step: it runs on to its next co_await and is
    // not resumed from there.
    Routine StopsItself() {
        steps.push_back("before");
        StopAllRoutines();
        co_await NextFrame();
        steps.push_back("never");
    }
    void Count() { ++calls; }
    // Schedule, IsScheduled and CancelScheduled find the method by this string, not by its C++
    // name.
    static void Describe(Describer<Stepper>& d) { d.Operation("Count", &Stepper::Count); }
};
ENGINE_REGISTER_COMPONENT(Stepper)

struct RoutineFixture : ::testing::Test {
    // Restarts the clock for each test; NextFrameResumesOncePerFrame relies on it to see frame 0
    // first.
    void SetUp() override { Time::Reset(); }
    void Frames(int n, float dt = 0.01f) {
        for (int i = 0; i < n; ++i) world.Frame(dt);
    }
    // The order of these three members matters: object is created in world and stepper on object,
    // and members are initialised as declared.
    World world;
    SceneObject* object = world.CreateObject("O");
    Stepper* stepper = object->AddComponent<Stepper>();
};

TEST_F(RoutineFixture, FirstStepRunsInsideTheStartingCall) {
    stepper->StartRoutine(stepper->WaitThenMark(0.03f, "done"));
    EXPECT_EQ(stepper->steps, std::vector<std::string>{"begin done"});
    // At 0.01 a frame, two frames make 0.02 of the 0.03 seconds; the third completes the wait.
    Frames(2);
    EXPECT_EQ(stepper->steps.size(), 1u);
    Frames(1);
    EXPECT_EQ(stepper->steps.back(), "done");
}

TEST_F(RoutineFixture, ScaledWaitsStandStillWhileTimeScaleIsZeroUnscaledDoNot) {
    stepper->StartRoutine(stepper->WaitThenMark(0.02f, "scaled"));
    // The stepper comes in as a parameter, not a capture. Parameters are copied into the
    // coroutine, while captures would stay in the lambda object and be lost if it died first.
    auto unscaled = [](Stepper* s) -> Routine {
        co_await UnscaledSeconds(0.02f);
        s->steps.push_back("unscaled");
    };
    stepper->StartRoutine(unscaled(stepper));
    Time::SetTimeScale(0);
    // Ten frames give 0.1 unscaled seconds, well past 0.02, but no scaled time at all.
    Frames(10);
    EXPECT_EQ(stepper->steps, (std::vector<std::string>{"begin scaled", "unscaled"}));
    Time::SetTimeScale(1);
    Frames(3);
    EXPECT_EQ(stepper->steps.back(), "scaled");
}

TEST_F(RoutineFixture, ZeroSecondWaitStillWaitsOneFrame) {
    stepper->StartRoutine(stepper->WaitThenMark(0.0f, "next"));
    EXPECT_EQ(stepper->steps.size(), 1u);
    Frames(1);
    EXPECT_EQ(stepper->steps.back(), "next");
}

TEST_F(RoutineFixture, NextFrameResumesOncePerFrame) {
    stepper->StartRoutine(stepper->EveryFrame(3));
    // Frame 0 is noted by the starting call and frames 1 and 2 by the first two resumes. The third
    // resume just ends the loop.
    Frames(3);
    EXPECT_EQ(stepper->steps, (std::vector<std::string>{"frame 0", "frame 1", "frame 2"}));
}

TEST_F(RoutineFixture, AwaitingAChildResumesWhenTheChildEnds) {
    stepper->StartRoutine(stepper->Parent());
    // Four frames make 0.04 of the child's 0.05 seconds, so neither child nor parent has gone on.
    Frames(4);
    EXPECT_EQ(stepper->steps.back(), "begin child");
    Frames(2);
    EXPECT_EQ(stepper->steps,
              (std::vector<std::string>{"parent begins", "begin child", "child", "parent ends"}));
}

TEST_F(RoutineFixture, StopByHandleStopAllAndSwitchingOffEndRoutines) {
    RoutineHandle a = stepper->StartRoutine(stepper->WaitThenMark(0.02f, "a"));
    stepper->StartRoutine(stepper->WaitThenMark(0.02f, "b"));
    stepper->StopRoutine(a);
    EXPECT_FALSE(stepper->IsRoutineRunning(a));
    Frames(3);
    EXPECT_EQ(stepper->steps.back(), "b");

    stepper->StartRoutine(stepper->WaitThenMark(0.02f, "c"));
    stepper->StopAllRoutines();
    // Started after StopAllRoutines, so d shows that the stop does not reach later routines;
    // switching the object off is what ends it. Switching back on does not revive it, and "begin
    // d" stays the last entry.
    stepper->StartRoutine(stepper->WaitThenMark(0.02f, "d"));
    object->SetActive(false);
    object->SetActive(true);
    Frames(3);
    EXPECT_EQ(stepper->steps.back(), "begin d");
    EXPECT_EQ(world.Routines().Count(), 0u);
}

TEST_F(RoutineFixture, RoutineStoppingItselfEndsAtItsNextWait) {
    stepper->StartRoutine(stepper->StopsItself());
    Frames(2);
    EXPECT_EQ(stepper->steps, std::vector<std::string>{"before"});
    EXPECT_EQ(world.Routines().Count(), 0u);
}

TEST_F(RoutineFixture, DestroyingTheObjectEndsItsRoutines) {
    stepper->StartRoutine(stepper->WaitThenMark(0.02f, "x"));
    world.DestroyNow(object);
    Frames(3);
    EXPECT_EQ(world.Routines().Count(), 0u);
}

TEST_F(RoutineFixture, RoutineCannotStartOnASwitchedOffObject) {
    object->SetActive(false);
    // The empty steps show that calling the coroutine function runs none of its body. That waits
    // for StartRoutine, which refuses here and returns a handle that tests false.
    EXPECT_FALSE(stepper->StartRoutine(stepper->WaitThenMark(0.02f, "x")));
    EXPECT_TRUE(stepper->steps.empty());
}

TEST_F(RoutineFixture, DelayedCallsByNameUseScaledTimeAndCanBeCancelled) {
    // 0.025 lies between frames: 0.02 after two is too early, and 0.03 after three is enough.
    stepper->Schedule("Count", 0.025f);
    Frames(2);
    EXPECT_EQ(stepper->calls, 0);
    EXPECT_TRUE(stepper->IsScheduled("Count"));
    Frames(1);
    EXPECT_EQ(stepper->calls, 1);
    stepper->Schedule("Count", 0.01f);
    stepper->CancelScheduled("Count");
    Frames(3);
    EXPECT_EQ(stepper->calls, 1);
    stepper->Schedule("NoSuchOperation", 0.01f);  // logged, nothing scheduled
    EXPECT_FALSE(stepper->IsScheduled("NoSuchOperation"));
}

}  // namespace

namespace {
// 0.02 has no exact binary form, so fifty of them added up may land just beside 1. The wait must
// still end on frame 50, neither one early nor one late.
TEST_F(RoutineFixture, OneSecondAtFiftyFramesASecondWakesOnTheFiftiethFrame) {
    stepper->StartRoutine(stepper->WaitThenMark(1.0f, "second"));
    Frames(49, 0.02f);
    EXPECT_EQ(stepper->steps.size(), 1u);
    Frames(1, 0.02f);
    EXPECT_EQ(stepper->steps.back(), "second");
}
}  // namespace
