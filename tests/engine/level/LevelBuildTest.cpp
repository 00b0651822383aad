#include <gtest/gtest.h>

#include <algorithm>

#include "engine/level/LevelBuild.h"
#include "engine/level/LevelScene.h"
#include "engine/level/LevelWorld.h"
#include "engine/physics/CharacterBody.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"

namespace {
using namespace engine;

// Two rooms: a door between them, an open doorway to the outside in the east wall.
constexpr const char* kTwoRooms = R"({
  "cell": 1, "height": 3, "wallThickness": 0.2,
  "passages": { "D": { "template": "door", "name": "Puerta" } },
  "storeys": [ { "elevation": 0, "plan": [
    "#######",
    "#.....#",
    "#.....+",
    "#.....#",
    "###D###",
    "#.....#",
    "#######" ] } ] })";

TEST_F(LevelWorld, ARoomsWallsFloorAndCeilingAreOneMeshAndOneColliderEach) {
    Write("levels/Rooms.json", kTwoRooms);
    Write("templates/door.json", R"({"objects": [{"name": "Door", "components": [
        {"type": "BoxCollider", "size": [0.1, 2, 1], "center": [0, 1, 0]}]}]})");
    ASSERT_TRUE(Enter("Rooms")) << Logged();
    for (const char* surface : {"wall", "floor", "ceiling"}) {
        SceneObject* object = world.FindPath(std::string("/Casa/Planta0_") + surface);
        ASSERT_NE(object, nullptr) << surface;
        ASSERT_NE(object->GetComponent<MeshRenderer>(), nullptr);
        EXPECT_NE(object->GetComponent<MeshRenderer>()->GetCustomMesh(), nullptr) << surface;
        EXPECT_GT(object->GetComponent<MeshCollider>()->TriangleCount(), 0u) << surface;
    }
    EXPECT_EQ(world.FindPath("/Casa/Planta0_stairs"), nullptr);  // nothing of a kind the plan lacks

    std::vector<std::string> errors;
    auto build = LevelBuild::FromText(kTwoRooms, "Rooms.json", errors);
    ASSERT_TRUE(build);
    // Four outer runs and the middle wall, the east wall and the middle one cut at their doorways.
    EXPECT_EQ(build->Shapes().storeys[0][int(LevelSurface::Wall)].boxes.size(), 9u);
    EXPECT_EQ(build->Shapes().storeys[0][int(LevelSurface::Floor)].boxes.size(), 1u);
    EXPECT_EQ(build->Shapes().storeys[0][int(LevelSurface::Ceiling)].boxes.size(), 1u);

    // The doorway is open below the door height and closed by its lintel above; the wall beside is whole.
    EXPECT_GT(Hit({3, 1, 2.5f}, {1, 0, 0}).x, 100);
    EXPECT_NEAR(Hit({3, 2.6f, 2.5f}, {1, 0, 0}).x, 6.4f, 1e-3);
    EXPECT_NEAR(Hit({3, 1, 1.5f}, {1, 0, 0}).x, 6.4f, 1e-3);
    // The floor's top at 0, the ceiling's underside at the height.
    EXPECT_NEAR(Hit({2, 1, 2}, {0, -1, 0}).y, 0, 1e-3);
    EXPECT_NEAR(Hit({2, 1, 2}, {0, 1, 0}).y, 3, 1e-3);
    // The door's template stands in its doorway, facing along the passage.
    SceneObject* door = world.FindPath("/Puertas/Puerta1");
    ASSERT_NE(door, nullptr);
    EXPECT_NEAR(glm::length(door->Position() - glm::vec3(3.5f, 0, 4.5f)), 0, 1e-4);
    EXPECT_NEAR(Hit({3.5f, 1, 2}, {0, 0, 1}).z, 4.45f, 1e-3);
}

// Stairs climbing east from the ground to the floor above, and a body that walks up them.
constexpr const char* kStairs = R"({
  "cell": 1.5, "height": 3,
  "storeys": [
    { "elevation": 0, "plan": [
      "########",
      "#s>>>>.#",
      "########" ] },
    { "elevation": 3.2, "plan": [
      "########",
      "#.oooo.#",
      "########" ] } ],
  "objects": [ { "name": "Body", "at": "s", "position": [0, 1.1, 0],
                 "components": [ { "type": "CharacterBody", "height": 2, "radius": 0.4 } ] } ] })";

TEST_F(LevelWorld, StairsRiseEvenlyToTheFloorAboveAndABodyWalksUpThem) {
    Write("levels/Stairs.json", kStairs);
    ASSERT_TRUE(Enter("Stairs")) << Logged();
    // The flight runs from x = 3 to x = 9 and rises 3.2 over it; nothing covers it from above.
    for (float x : {3.75f, 6.0f, 8.25f})
        EXPECT_NEAR(Hit({x, 6, 2.25f}, {0, -1, 0}).y, 3.2f * (x - 3) / 6, 0.02f) << x;
    EXPECT_NEAR(Hit({9.75f, 6, 2.25f}, {0, -1, 0}).y, 3.2f, 1e-3);
    // The ground floor's ceiling beside the stairs is the underside of the floor above.
    EXPECT_NEAR(Hit({2.25f, 1, 2.25f}, {0, 1, 0}).y, 3.0f, 1e-3);
    EXPECT_NEAR(Hit({2.25f, 4, 2.25f}, {0, 1, 0}).y, 6.2f, 1e-3);

    SceneObject* body = world.FindPath("/Body");
    ASSERT_NE(body, nullptr);
    auto* character = body->GetComponent<CharacterBody>();
    for (int step = 0; step < 300 && body->Position().x < 10.2f; ++step) {
        character->Move({3 * Time::kFixedStep, -2 * Time::kFixedStep, 0});
        world.Frame(Time::kFixedStep);
    }
    EXPECT_GT(body->Position().x, 9.5f);
    EXPECT_NEAR(body->Position().y, 3.2f + 1.0f, 0.15f);
}

// A flight climbing east through a hall, with floor beside the opening on the storey above: one body
// starts on the top landing close to the opening's north edge, another on the floor north of it.
constexpr const char* kStairwell = R"({
  "cell": 1.5, "height": 3,
  "storeys": [
    { "elevation": 0, "plan": [
      "##########",
      "#........#",
      "#.>>>>>>.#",
      "#........#",
      "##########" ] },
    { "elevation": 3.2, "plan": [
      "##########",
      "#...u....#",
      "#.oooooot#",
      "#........#",
      "##########" ] } ],
  "objects": [
    { "name": "Down", "at": "t", "position": [0, 1.1, -0.35],
      "components": [ { "type": "CharacterBody", "height": 2, "radius": 0.5 } ] },
    { "name": "Along", "at": "u", "position": [0, 1.1, 0],
      "components": [ { "type": "CharacterBody", "height": 2, "radius": 0.5 } ] } ] })";

TEST_F(LevelWorld, AParapetGuardsTheOpeningOverStairsButItsTopAndABodyGoingDownBesideItKeepsToTheSteps) {
    Write("levels/Stairwell.json", kStairwell);
    ASSERT_TRUE(Enter("Stairwell")) << Logged();
    // Down the flight 0.4 from the floor's edge above, as near as the bot's way runs: the body keeps
    // to the steps and does not rest on the edge.
    SceneObject* down = world.FindPath("/Down");
    ASSERT_NE(down, nullptr);
    float highest = 0;
    for (int step = 0; step < 400 && down->Position().x > 4; ++step) {
        down->GetComponent<CharacterBody>()->Move({-3 * Time::kFixedStep, -2 * Time::kFixedStep, 0});
        world.Frame(Time::kFixedStep);
        float x = down->Position().x;
        if (x > 4 && x < 11) highest = std::max(highest, down->Position().y - 1 - 3.2f * (x - 3) / 9);
    }
    EXPECT_LT(down->Position().x, 4.5f);
    EXPECT_LT(highest, 0.2f) << "the feet stood that high over the steps";

    // Walking at the opening from the floor beside it stops at the parapet.
    SceneObject* along = world.FindPath("/Along");
    ASSERT_NE(along, nullptr);
    for (int step = 0; step < 120; ++step) {
        along->GetComponent<CharacterBody>()->Move({0, -2 * Time::kFixedStep, 3 * Time::kFixedStep});
        world.Frame(Time::kFixedStep);
    }
    EXPECT_NEAR(along->Position().y, 3.2f + 1.0f, 0.15f);
    EXPECT_LT(along->Position().z, 2.4f);

    // The low wall runs along the opening's north side and across its west end, and nothing stands
    // where the flight comes up at its east end.
    EXPECT_NEAR(Hit({5.25f, 3.7f, 1.5f}, {0, 0, 1}).z, 2.85f, 1e-3);
    EXPECT_GT(Hit({5.25f, 4.5f, 1.5f}, {0, 0, 1}).z, 5) << "a parapet, not a wall to the ceiling";
    EXPECT_NEAR(Hit({13.5f, 3.7f, 3.75f}, {-1, 0, 0}).x, 3.0f, 1e-3);
}

// A room with a pit, a window and three cells marked 'a'; `more` adds to its objects.
std::string MarksLevel(const std::string& more) {
    return R"({
      "cell": 1, "wallThickness": 0.2,
      "moonlight": { "name": "Luna", "components": [ { "type": "Light", "intensity": 0.5 } ] },
      "pitVolume": [ { "type": "SphereCollider", "isTrigger": true } ],
      "storeys": [ { "elevation": 0, "plan": [
        "#####W####",
        "#a..__.a.#",
        "#..a__...#",
        "##########" ] } ],
      "objects": [ { "name": "Puntos", "children": [ { "name": "Punto", "at": "a", "position": [0, 0.5, 0] } ] })" +
           more + "] }";
}

TEST_F(LevelWorld, PitsWindowsAndMarksPlaceTheirObjects) {
    // Marks are numbered row by row, and "Punto*" in a list is every one of them.
    Write("levels/Marks.json", MarksLevel(R"(, { "name": "Lista", "components": [
        { "type": "Anything", "points": ["/Puntos/Punto*", "/Puntos/Punto*:Light"] } ] })"));
    nlohmann::json scene;
    std::vector<std::string> errors;
    ASSERT_TRUE(LevelScene::Translate("Marks", scene, errors)) << (errors.empty() ? "" : errors[0]);
    EXPECT_EQ(scene["objects"].back()["components"][0]["points"],
              nlohmann::json({"/Puntos/Punto1", "/Puntos/Punto2", "/Puntos/Punto3", "/Puntos/Punto1:Light",
                              "/Puntos/Punto2:Light", "/Puntos/Punto3:Light"}));

    Write("levels/Marks.json", MarksLevel(""));
    Assets::Clear();
    ASSERT_TRUE(Enter("Marks")) << Logged();
    SceneObject* third = world.FindPath("/Puntos/Punto3");
    ASSERT_NE(third, nullptr);
    EXPECT_NEAR(glm::length(third->Position() - glm::vec3(3.5f, 0.5f, 2.5f)), 0, 1e-4);
    // The pit has no floor down to its bottom, and a volume that kills below the floor.
    EXPECT_NEAR(Hit({4.5f, 1, 1.5f}, {0, -1, 0}).y, -4.0f, 1e-3);
    SceneObject* fall = world.FindPath("/Caidas/Caida1");
    ASSERT_NE(fall, nullptr);
    EXPECT_NEAR(fall->Position().y, -2.6f, 1e-4);
    EXPECT_NE(fall->GetComponent<SphereCollider>(), nullptr);
    // The window's moonlight stands inside the house, halfway up the opening.
    SceneObject* moon = world.FindPath("/Lunas/Luna1");
    ASSERT_NE(moon, nullptr);
    EXPECT_NEAR(glm::length(moon->Position() - glm::vec3(5.5f, 1.5f, 0.65f)), 0, 1e-4);
}

TEST_F(LevelWorld, ABadLevelFileIsNamedWithItsFaultAndNeverEntered) {
    Write("levels/parts/loop.json", R"({"objects": [{"include": "loop"}]})");
    const std::string room = R"("storeys": [{"plan": ["#####", "#.a.#", "#####"]}])";
    struct Case {
        std::string text, fault;
    };
    const std::vector<Case> cases = {
        {"{ \"cell\": ", "levels/Bad.json: line 1, column 11: broken JSON"},
        {"{}", "levels/Bad.json: storeys: expected a list of storeys"},
        {R"({"storeys": [{"plan": ["#Q#"]}]})", "storeys[0].plan[0], column 2: unknown plan character 'Q'"},
        {R"({"colour": 1, )" + room + "}", "levels/Bad.json: colour: unknown key of a level"},
        {R"({"cell": -1, )" + room + "}", "cell: expected a number of metres of at least 0.5"},
        {R"({"storeys": [{"plan": ["...", ".D.", "..."]}]})",
         "a doorway 'D' needs wall on two opposite sides"},
        {R"({"storeys": [{"plan": ["#####", "#.>.#", "#####"]}]})", "stairs on the top storey lead nowhere"},
        {R"({"storeys": [{"plan": ["#.#", "#D#", "###"]}]})", "a doorway 'D' opens onto '#'"},
        {R"({"storeys": [{"plan": ["#####", "#.>.#", "#####"]}, {"elevation": 3.2, "plan": ["#####", "#.o.#", "#####"]}]})",
         "too steep to climb"},
        {R"({"objects": [{"name": "X", "at": "q"}], )" + room + "}",
         "objects[0].at: no cell of the plan is marked 'q'"},
        {R"({"objects": [{"name": 5, "at": "a"}], )" + room + "}",
         "levels/Bad.json: [json.exception.type_error"},
        {R"({"surfaces": {"wall": 5}, )" + room + "}", "levels/Bad.json: [json.exception"},
        {R"({"objects": [{"include": "loop"}], )" + room + "}", "includes nested too deep"},
        {R"({"objects": [{"name": "X", "template": "nothing"}], )" + room + "}", "no asset \"nothing\""},
        {R"({"objects": [{"name": "X", "components": [{"type": "Nothing"}]}], )" + room + "}",
         "unknown component type \"Nothing\""},
    };
    for (auto& c : cases) {
        Write("levels/Bad.json", c.text);
        Assets::Clear();
        lines.clear();
        EXPECT_FALSE(Enter("Bad")) << c.text;
        EXPECT_NE(Logged().find(c.fault), std::string::npos) << c.text << "\n" << Logged();
        EXPECT_NE(Logged().find("Scene \"Bad\" was not entered"), std::string::npos);
    }
}

}  // namespace
