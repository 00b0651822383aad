/*
 * Drives complete headless games with small scripts and checks the exit status, the driver's own
 * lines and the game's log. Each test writes the standard scenes and passes a script to
 * GameRun::Run; the probe component then shows what the commands did. Status 0 means the script
 * finished or the game quit normally, 1 that an expectation or a wait failed, and 2 that a line
 * was malformed or named something that does not exist. Frames advance game time by 1/60 second,
 * so the printed times can be compared exactly.
 */
#include <gtest/gtest.h>

#include "engine/app/GameRun.h"

namespace {

using Lines = std::vector<std::string>;

TEST_F(GameRun, ReadsWritesAndCallsThroughTheReflectionTables) {
    WriteStandardScenes();
    // Both Probe and its child Body carry the component, and an address with only the type reaches
    // Probe. The offset check passes with 3.00001 against 3, so numbers are compared with a
    // tolerance, and True matches true. A # after a command starts a comment, while the spaces
    // inside the text given to Say are kept. The points go 0, 5, then 5 + 2 + 3 = 10.
    Result r = Run(R"(# fields, records and operations of the probe
get :DriverTestProbe.points
set :DriverTestProbe.tuning.amount 0.25
get /Probe:DriverTestProbe.tuning.amount
get /Probe/Body:DriverTestProbe.label
set :DriverTestProbe.offset 1 2 3
expect :DriverTestProbe.offset (1, 2, 3.00001)
set :DriverTestProbe.ready True
expect :DriverTestProbe.ready true
call :DriverTestProbe.AddPoints 5
call :DriverTestProbe.AddPoints 2 3   # the two-argument form
expect :DriverTestProbe.points 10
call :DriverTestProbe.Say hello to you   all
get :DriverTestProbe.said
)");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(DriverLines(r.out), (Lines{
                                      "value :DriverTestProbe.points = 0",
                                      "value /Probe:DriverTestProbe.tuning.amount = 0.25",
                                      "value /Probe/Body:DriverTestProbe.label = body",
                                      "value :DriverTestProbe.said = hello to you   all",
                                  }));
    // Searching for the three lines as one string also proves their order and that nothing was
    // logged between them.
    EXPECT_TRUE(r.Shows("[info] Points now 5\n[info] Points now 10\n[info] Said: hello to you   all\n"));
}

TEST_F(GameRun, PlacesTurnsAndSwitchesObjects) {
    WriteStandardScenes();
    // Place and turn each count as one move by hand, and the child is told as well, hence 2 on
    // both. An offset after @ follows the world axes: Keeper goes to (4, 5, 6) + (0, 1, 0) = (4,
    // 6, 6) and then turns towards (4, 5, 7). That direction is (0, -1, 1), a pitch of 45 and a
    // yaw of 0; had Probe's 90 degree turn been applied to the offset, the yaw would differ.
    Result r = Run(R"(where /Probe
place /Probe 4 5 6
turn /Probe 0 90 0
where /Probe
expect /Probe:DriverTestProbe.movedByHand 2
expect /Probe/Body:DriverTestProbe.movedByHand 2
place /Keeper @/Probe 0 1 0
turn /Keeper @/Probe 0 0 1
where /Keeper
switch /Probe off
where :DriverTestProbe
)");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(DriverLines(r.out), (Lines{
                                      "where /Probe = (1, 2, 3) (0, 0, 0)",
                                      "where /Probe = (4, 5, 6) (0, 90, 0)",
                                      "where /Keeper = (4, 6, 6) (45, 0, 0)",
                                      "where :DriverTestProbe = (4, 5, 6) (0, 90, 0)",
                                  }));
}

}  // namespace

namespace {

TEST_F(GameRun, StartingInASceneGoesThroughOneFrameOfTheMenu) {
    WriteStandardScenes();
    // The Keeper exists only in the menu, so its log line and the object it kept prove that the
    // menu ran before Level. The clock shows the price: one frame, 1/60 = 0.0167 seconds.
    Result r = Run(R"(expect-scene Level
expect-log Keeper started
where /Kept
print-time
get :DriverTestProbe.label
switch /On off
get :DriverTestProbe.label
)",
                   {"--scene", "Level"});
    EXPECT_EQ(r.status, 0) << r.out;
    // A type names an active object first, and an inactive one only when no active one carries it.
    EXPECT_EQ(DriverLines(r.out), (Lines{
                                      "where /Kept = (0, 0, 0) (0, 0, 0)",
                                      "time game=0.0167 unscaled=0.0167 frame=1 scene=Level",
                                      "value :DriverTestProbe.label = on",
                                      "value :DriverTestProbe.label = off",
                                  }));
}

TEST_F(GameRun, WaitsRunFramesOfGameTimeAndEachWaitLogLooksPastTheLastMatch) {
    WriteStandardScenes();
    // Three frames plus 0.5 seconds, which is 30 frames, give frame 33 and 0.55 seconds. Later
    // takes 60 frames more, so the first wait-log ends at frame 93. The next two calls both log at
    // frame 153, and each wait-log takes one of those lines without running further frames. All
    // three lines are then used up, so the last wait finds nothing new in Level and runs into its
    // limit.
    Result r = Run(R"(frames 3
wait 0.5
print-time
call :DriverTestProbe.Later
wait-log Later came
print-time
call :DriverTestProbe.Later
call :DriverTestProbe.Later
wait-log Later came
wait-log Later came
print-time
expect-log-count 3 Later came
call :DriverTestProbe.GoTo Level
wait-scene Level
limit 0.5
wait-log Later came
)");
    // A wait that times out counts as a failed expectation, hence 1 and not 2.
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_EQ(DriverLines(r.out),
              (Lines{
                  "time game=0.55 unscaled=0.55 frame=33 scene=Menu",
                  "time game=1.55 unscaled=1.55 frame=93 scene=Menu",
                  "time game=2.55 unscaled=2.55 frame=153 scene=Menu",
                  "driver: line 16: wait-log Later came failed: a log line containing it did not come within "
                  "0.5 seconds (the active scene is \"Level\")",
              }));
}

TEST_F(GameRun, AFailedExpectationEndsTheRunWithWhatWasSeen) {
    WriteStandardScenes();
    struct Case {
        const char* script;
        const char* said;
    };
    const Case cases[] = {
        {"expect :DriverTestProbe.points 3",
         "line 1: expect :DriverTestProbe.points 3 failed: the value is 0"},
        {"expect :DriverTestProbe.offset (0, 0)", "failed: the value is (0, 0, 0)"},
        {"expect-log nothing like this",
         "line 1: expect-log nothing like this failed: no log line contains it"},
        {"frames 1\nexpect-no-log Keeper",
         "line 2: expect-no-log Keeper failed: the log shows \"[info] Keeper started\""},
        {"frames 2\nexpect-log-count 2 Keeper started", "failed: 1 log line(s) contain it"},
        {"expect-scene Level", "line 1: expect-scene Level failed: the active scene is \"Menu\""},
        {"call :DriverTestProbe.Leave\nframes 2\nexpect-scene Menu", "line 2: the game ended here"},
        {"limit 0\nwait-scene Level",
         "line 2: wait-scene Level failed: the scene did not come within 0 seconds"},
        {"call :DriverTestProbe.Leave\nwait-log never",
         "failed: the game ended before a log line containing it came"},
        {"expect-hash 0123456789abcdef", "line 1: expect-hash 0123456789abcdef failed: the hash is "},
    };
    for (auto& c : cases) {
        // Each case starts a new game on the same scene files, so nothing a script changes in the
        // game carries over to the next.
        Result r = Run(c.script);
        EXPECT_EQ(r.status, 1) << c.script << "\n" << r.out;
        EXPECT_TRUE(r.Shows("driver: ")) << r.out;
        EXPECT_TRUE(r.Shows(c.said)) << c.script << "\n" << r.out;
    }
    // Quitting is a normal end: by the game on the last line, or by the script.
    EXPECT_EQ(Run("call :DriverTestProbe.Leave\nframes 5").status, 0);
    // The line after quit would fail if it were reached, so status 0 shows that it is not run.
    EXPECT_EQ(Run("quit\nexpect-scene Nowhere").status, 0);
}

TEST_F(GameRun, ABadLineStopsTheRunWithItsLineNumber) {
    WriteStandardScenes();
    struct Case {
        const char* script;
        const char* said;
    };
    // The two groups differ in what can be known from the text alone. "get
    // Probe:DriverTestProbe.points" lacks the leading slash and is refused while reading, whereas
    // "get /Canvas:DriverTestProbe.points" is well formed and fails only when the driver looks for
    // the component.
    const Case cases[] = {
        // Read before the game starts.
        {"jump 3", "line 1: unknown command \"jump\""},
        {"wait soon", "line 1: wait: \"soon\" is not a number"},
        {"frames 2.5", "line 1: frames: \"2.5\" is not a whole number"},
        {"wait -1", "needs a number of seconds of 0 or more"},
        {"click Play", "line 1: click: \"Play\" is not a target"},
        {"get :DriverTestProbe", "is not an address"},
        {"get Probe:DriverTestProbe.points", "is not an address"},
        {"touch press 0 1 1", "is not down, move or up"},
        {"touch down 0 1", "touch needs y"},
        {"key press", "key needs a key name"},
        {"switch /Probe maybe", "is not on or off"},
        {"place /Probe 1 2", "place needs z"},
        {"where /Probe /Keeper", "unexpected \"/Keeper\" after the command"},
        {"call :DriverTestProbe.AddPoints \"1", "a quote is not closed"},
        {"expect-log-count many Keeper", "is not a whole number"},
        {"expect-hash", "line 1: expect-hash needs a hash"},
        {"hash now", "hash: unexpected \"now\" after the command"},
        // Found wrong when the line is reached.
        {"click /Nowhere", "line 1: click: no object at /Nowhere"},
        {"get :NoSuchType.x", "there is no component type \"NoSuchType\""},
        {"get :UIText.text", "no object in the loaded scenes carries a UIText"},
        {"get /Canvas:DriverTestProbe.points", "/Canvas has no DriverTestProbe"},
        {"get :DriverTestProbe.nothing", "DriverTestProbe has no field \"nothing\""},
        {"get :DriverTestProbe.points.x", "DriverTestProbe.points is not a record of fields"},
        {"set :DriverTestProbe.points many", ":DriverTestProbe.points cannot be set to \"many\""},
        {"set :DriverTestProbe.tuning 1", "set the record's fields one by one"},
        {"call :DriverTestProbe.Fly", "DriverTestProbe has no operation \"Fly\""},
        {"call :DriverTestProbe.AddPoints 1 2 3", "AddPoints takes 1 or 2 argument(s), not 3"},
        {"call :DriverTestProbe.AddPoints lots", "AddPoints: expected a whole number"},
        {"click /Probe", "/Probe is not a UI element"},
        {"touch down 0 @/Probe 0 0", "/Probe is not a UI element"},
        {"place /Probe @/Gone 0 0 0", "no object at /Gone"},
    };
    for (auto& c : cases) {
        Result r = Run(c.script);
        // Both groups end with 2, so a caller can tell a wrong script from a game that behaved
        // wrongly.
        EXPECT_EQ(r.status, 2) << c.script << "\n" << r.out;
        EXPECT_TRUE(r.Shows("driver: line ")) << r.out;
        EXPECT_TRUE(r.Shows(c.said)) << c.script << "\n" << r.out;
    }
    // The whole script is read first: a bad third line keeps the first from running.
    Result r = Run("call :DriverTestProbe.Say early\nframes 1\nwait soon\nbounce");
    EXPECT_EQ(r.status, 2);
    EXPECT_FALSE(r.Shows("Said: early"));
    // Reading goes on past the first bad line, so both mistakes are reported in one run.
    EXPECT_TRUE(r.Shows("driver: line 3:") && r.Shows("driver: line 4:")) << r.out;
}

TEST_F(GameRun, ClicksTouchesKeysAndTheMouseReachTheGame) {
    WriteStandardScenes();
    // An offset after @ counts from the element's centre, (200, 125): adding 150 gives x = 350,
    // beyond the right edge, and adding (90, 20) gives (290, 145), just inside and the same point
    // as the plain coordinates of the release. The field is set to "none" before each new try, so
    // an old "clicked" cannot pass for a new one. Q reaches a probe that asks for "q", and the
    // mouse moves add up to 4 + 1 = 5.
    Result r = Run(R"(click /Canvas/Play
expect :DriverTestProbe.said clicked
set :DriverTestProbe.said none
# the button spans 100..300 x 100..150: its centre plus 150 is off it
touch down 0 @/Canvas/Play 150 0
touch up 0 @/Canvas/Play 150 0
frames 2
expect :DriverTestProbe.said none
touch down 1 @/Canvas/Play 90 20
touch up 1 290 145
frames 2
expect :DriverTestProbe.said clicked
key press Q
frames 3
expect :DriverTestProbe.keyDownFrames 1
mouse 4 -2
mouse 1 0
frames 2
expect :DriverTestProbe.mouseSeen 5
set :DriverTestProbe.said none
switch /Canvas/Cover on
click /Canvas/Play
expect :DriverTestProbe.said none
screenshot shot.png
)");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(DriverLines(r.out),
              (Lines{
                  "driver: line 22: click /Canvas/Play: the press at (200, 125) lands on "
                  "/Canvas/Cover",
                  "driver: line 24: screenshot shot.png skipped: no window (headless run)",
              }));
}

}  // namespace

namespace {

TEST_F(GameRun, FrameStatsReportsThePartsOfTheLastFrames) {
    WriteStandardScenes();
    // The second request asks for far more frames than have run, to show that the report covers
    // just the 20 there are.
    Result r = Run("frames 20\nframe-stats 10\nframe-stats 1000\n");
    EXPECT_EQ(r.status, 0) << r.out;
    Lines lines = DriverLines(r.out);
    // A fatal check, since the lines below index both entries.
    ASSERT_EQ(lines.size(), 2u) << r.out;
    for (const char* part : {" logic p50=", " physics p50=", " building p50=", " frame p50="})
        EXPECT_NE(lines[0].find(part), std::string::npos) << part << " in " << lines[0];
    // Searching backwards from position 0 can match only at the start, so this tests the beginning
    // of the line.
    EXPECT_EQ(lines[0].rfind("frame-stats frames=10 ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(" drawing p50=0 p99=0 "), std::string::npos) << "headless draws nothing";
    EXPECT_EQ(lines[1].rfind("frame-stats frames=20 ", 0), 0u) << "no more than were run: " << lines[1];
}

}  // namespace
