/*
 * Loads small scenes from text, presses their restart button and checks that the active scene is
 * replaced by a fresh copy. A tag set on a live object is the evidence: it is gone once the scene
 * has been built again from its file.
 */
#include "Mis Scripts/FlowWorld.h"
#include "death/RestartScene.h"

using namespace engine;

namespace {

struct RestartSceneTest : FlowWorld {
    // Both scenes have the same content, so only the active scene's name can tell which one was
    // loaded again.
    RestartSceneTest() {
        for (const char* name : {"Escena2", "Escena3"})
            WriteScene(name, R"({ "objects": [
                { "name": "Canvas", "components": [ { "type": "UILayer" } ], "children": [
                  { "name": "Restart", "components": [ { "type": "UIRect" }, { "type": "UIImage" },
                                                       { "type": "Button" } ] } ] },
                { "name": "Restarter", "components": [
                  { "type": "RestartScene", "restartButton": "/Canvas/Restart:Button" } ] } ] })");
    }
};

TEST_F(RestartSceneTest, TheButtonLoadsWhicheverSceneIsActiveAgain) {
    for (const char* name : {"Escena2", "Escena3"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(scenes.LoadNow(name));
        Frames(1);
        // A mark on the scene as it is; a fresh copy of the scene does not carry it.
        world.FindPath("/Restarter")->SetTag("Played");
        Press("/Canvas/Restart");
        EXPECT_EQ(scenes.ActiveSceneName(), name);
        ASSERT_NE(world.FindPath("/Restarter"), nullptr);
        EXPECT_EQ(world.FindWithTag("Played"), nullptr);
        // Gives the fresh copy a frame to start before its button is pressed.
        Frames(1);
        world.FindPath("/Restarter")->SetTag("Played");
        Press("/Canvas/Restart");  // and the fresh scene's button works again
        EXPECT_EQ(world.FindWithTag("Played"), nullptr);
    }
    EXPECT_TRUE(LinesStarting("[error]").empty());
}

TEST_F(RestartSceneTest, WithoutAButtonItSaysSoAndDoesNothingElse) {
    world.CreateObject("Restarter")->AddComponent<RestartScene>();
    // The second frame would show a repeated message, since the whole log is compared.
    Frames(2);
    EXPECT_EQ(lines, std::vector<std::string>{"[error] Restart Button is not assigned!"});
}

}  // namespace
