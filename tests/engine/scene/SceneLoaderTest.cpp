/*
 * Feeds JSON scenes and templates to the loader and checks the objects built from them or the
 * wording of the faults. Holder has a field of each kind the tests load, from plain numbers to
 * references, calls and templates. Some tests pass text straight to SceneLoader::LoadText, while
 * others write files under a temporary assets root and go through Assets or SceneManager. In the
 * loading tests a fault refuses the whole scene or template, and what was loaded before stays in
 * place.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/OperationCall.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

// Nested inside Holder, so that a record within a component is loaded by its own description and
// its faults get a longer path, such as tuning.amont.
struct Tuning {
    float amount = 1;
    int count = 2;
    static void Describe(Describer<Tuning>& d) {
        d.Field("amount", &Tuning::amount).Field("count", &Tuning::count);
    }
};

class Holder : public Component {
    ENGINE_COMPONENT(Holder)
  public:
    int number = 0;
    float speed = 0;
    bool flag = false;
    std::string label;
    glm::vec3 offset{0};
    Tuning tuning;
    // In JSON these are path strings: "/B/Child" names an object, and "/B:Holder" the component of
    // that type on an object.
    Ref<SceneObject> other;
    Ref<Holder> partner;
    std::vector<Ref<SceneObject>> points;
    std::vector<OperationCall> onPoke;
    std::shared_ptr<const Template> spawn;
    int pokes = 0;
    // Left out of Describe, so a scene cannot set it; a changed value proves that Say really ran.
    std::string lastWord;
    void Poke() { ++pokes; }
    void Say(std::string word) { lastWord = word; }
    // The strings are the keys a scene may use. A key missing here is a fault, as the "sped" case
    // shows, so renaming one breaks the scenes that use it.
    static void Describe(Describer<Holder>& d) {
        d.Field("number", &Holder::number)
            .Field("speed", &Holder::speed)
            .Field("flag", &Holder::flag)
            .Field("label", &Holder::label)
            .Field("offset", &Holder::offset)
            .Field("tuning", &Holder::tuning)
            .Field("other", &Holder::other)
            .Field("partner", &Holder::partner)
            .Field("points", &Holder::points)
            .Field("onPoke", &Holder::onPoke)
            .Field("spawn", &Holder::spawn)
            .Operation("Poke", &Holder::Poke)
            .Operation("Say", &Holder::Say);
    }
};
ENGINE_REGISTER_COMPONENT(Holder)

struct AssetsFolder : ::testing::Test {
    // The process id keeps test processes running at the same time out of each other's folders.
    // Tests within one process share the path, which is why TearDown removes it. Both subfolders
    // must exist before Write, since opening an output file creates no folders.
    void SetUp() override {
        root = std::filesystem::temp_directory_path() / ("loader-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "scenes");
        std::filesystem::create_directories(root / "templates");
        Assets::SetRoot(root);
        Time::Reset();
    }
    void TearDown() override { std::filesystem::remove_all(root); }
    void Write(const std::string& relative, const std::string& text) {
        // The temporary stream is closed at the end of this statement, so the text is fully
        // written before a test loads the file.
        std::ofstream(root / relative) << text;
    }
    std::filesystem::path root;
};

TEST_F(AssetsFolder, BuildsObjectsFieldsReferencesAndCalls) {
    World world;
    // A refers to B and its child before the text reaches them, and B is inactive. References must
    // therefore be resolved after all objects are built, whatever their order or state.
    auto result = SceneLoader::LoadText(R"({ "objects": [
      { "name": "A", "tag": "Player", "layer": 8, "position": [1, 2, 3], "rotation": [0, 90, 0],
        "components": [ { "type": "Holder", "number": 7, "speed": 2.5, "flag": true, "label": "hola",
                          "offset": [0, 1, 0], "tuning": { "amount": 3 },
                          "other": "/B/Child", "partner": "/B:Holder", "points": ["/B", "/B/Child"],
                          "onPoke": [ { "target": "/B:Holder", "call": "Say", "args": ["adiós"] } ] } ] },
      { "name": "B", "active": false, "components": [ { "type": "Holder" } ],
        "children": [ { "name": "Child" } ] } ] })",
                                        "test.json");
    // The message is evaluated just when the check fails, so front() is not called on the empty
    // list of a good load.
    ASSERT_TRUE(result.Ok()) << result.errors.front();
    // The roots come in file order and are owned by the result until Attach takes them over.
    SceneObject* a = world.Attach(std::move(result.roots[0]));
    SceneObject* b = world.Attach(std::move(result.roots[1]));
    auto* h = a->GetComponent<Holder>();
    EXPECT_EQ(h->number, 7);
    EXPECT_EQ(h->speed, 2.5f);
    EXPECT_TRUE(h->flag);
    EXPECT_EQ(h->label, "hola");
    EXPECT_EQ(h->tuning.amount, 3.0f);
    EXPECT_EQ(h->tuning.count, 2);  // untouched fields keep the constructor's value
    EXPECT_EQ(a->Tag(), "Player");
    EXPECT_EQ(a->Layer(), 8);
    // The angle is compared with a tolerance because turning it into a rotation and back loses a
    // little accuracy.
    EXPECT_NEAR(a->EulerAngles().y, 90, 1e-3);
    EXPECT_FALSE(b->ActiveSelf());
    EXPECT_EQ(h->other.Get(), b->FindChild("Child"));
    EXPECT_EQ(h->partner.Get(), b->GetComponent<Holder>());
    ASSERT_EQ(h->points.size(), 2u);
    EXPECT_EQ(h->points[1].Get(), b->FindChild("Child"));
    ASSERT_EQ(h->onPoke.size(), 1u);
    // The call reaches b although b is switched off, and Invoke reports true when it was made.
    EXPECT_TRUE(h->onPoke[0].Invoke());
    EXPECT_EQ(b->GetComponent<Holder>()->lastWord, "adiós");
}

TEST_F(AssetsFolder, EveryFaultIsReportedWithFilePlaceAndWhat) {
    struct Case {
        const char* json;
        const char* expected;
    } cases[] = {
        {R"({"objects": [ {"name": "A", "components": [ {"type": "Nope"} ]} ]})",
         "bad.json: objects[0].components[0]: unknown component type \"Nope\""},
        {R"({"objects": [ {"name": "A", "components": [ {"type": "Holder", "sped": 1} ]} ]})",
         "bad.json: objects[0].components[0].sped: unknown field \"sped\" of Holder"},
        {R"({"objects": [ {"name": "A", "components": [ {"type": "Holder", "number": "seven"} ]} ]})",
         "bad.json: objects[0].components[0].number: expected a whole number, found \"seven\""},
        {R"({"objects": [ {"name": "A", "components": [ {"type": "Holder", "other": "/Nobody"} ]} ]})",
         "bad.json: objects[0].components[0].other: no object at \"/Nobody\" (a dangling reference)"},
        {R"({"objects": [ {"name": "A", "components": [ {"type": "Holder", "spawn": "../../etc/passwd"} ]} ]})",
         "bad.json: objects[0].components[0].spawn: the asset name \"../../etc/passwd\" leaves the assets "
         "folder"},
        {R"({"objects": [ {"name": "A", "components": [ {"type": "Holder", "tuning": {"amont": 1}} ]} ]})",
         "bad.json: objects[0].components[0].tuning.amont: unknown field \"amont\""},
        {R"({"objects": [ {"name": "A", "components": [ {"type": "Holder",
            "onPoke": [ {"target": "/A", "call": "Dance"} ]} ]} ]})",
         "bad.json: objects[0].components[0].onPoke[0]: \"/A\" has no operation \"Dance\""},
        {R"({"objects": [ {"name": "A", "colour": 1} ]})",
         "bad.json: objects[0].colour: unknown key \"colour\""},
        {"{\"objects\": [ {\"name\": \"A\",\n  } ]}", "bad.json: line 2, column 3: broken JSON"},
        // Numbers beyond what a field holds are faults, not wrapped or infinite values.
        {R"({"objects": [ {"name": "A", "components": [ {"type": "Holder", "number": 2147483648} ]} ]})",
         "bad.json: objects[0].components[0].number: 2147483648 is out of the range of a whole number"},
        {R"({"objects": [ {"name": "A", "components": [ {"type": "Holder", "number": -2147483649} ]} ]})",
         "bad.json: objects[0].components[0].number: -2147483649 is out of the range of a whole number"},
        {R"({"objects": [ {"name": "A", "components": [ {"type": "Holder", "number": 1e19} ]} ]})",
         "bad.json: objects[0].components[0].number: 1e+19 is out of the range of a whole number"},
        {R"({"objects": [ {"name": "A", "components": [ {"type": "Holder", "number": 2.5} ]} ]})",
         "bad.json: objects[0].components[0].number: expected a whole number, found 2.5"},
        {R"({"objects": [ {"name": "A", "components": [ {"type": "Holder", "speed": -1e39} ]} ]})",
         "bad.json: objects[0].components[0].speed: -1e+39 is out of the range of a number"},
        {R"({"objects": [ {"name": "A", "position": [0, 1e39, 0]} ]})",
         "bad.json: objects[0].position[1]: 1e+39 is out of the range of a number"},
        {R"({"objects": [ {"name": "A", "layer": 1e400} ]})",
         "bad.json: line 1, column 38: the number 1e400 is out of range"},
    };
    for (auto& c : cases) {
        World world;
        auto result = SceneLoader::LoadText(c.json, "bad.json");
        ASSERT_FALSE(result.Ok()) << c.json;
        // Object A is well formed in several cases, yet no partly built root is handed out.
        EXPECT_TRUE(result.roots.empty());
        // Searching backwards from position 0 can match only at the very start, so this tests for
        // a prefix. The message may go on after the expected words.
        EXPECT_EQ(result.errors.front().rfind(c.expected, 0), 0u) << result.errors.front();
    }
}

TEST_F(AssetsFolder, HostileFilesAreShortFaultsNotCrashes) {
    // Wraps the text from the inside out, one parent for each pass: with depth 2 the inner object
    // becomes the child of a child of the single root.
    auto nested = [](int depth, const std::string& inner) {
        std::string text = inner;
        for (int i = 0; i < depth; ++i) text = "{\"name\": \"N\", \"children\": [" + text + "]}";
        return "{\"objects\": [" + text + "]}";
    };
    // 1 << 20 is 1,048,576 characters. Used as a value, key, type or path, it must be shortened in
    // the message, where just its first letters are looked for.
    const std::string huge(1 << 20, 'x');
    struct Case {
        const char* name;
        std::string json;
        const char* fault;
    } cases[] = {
        {"objects nested 13000 deep", nested(13000, "{\"name\": \"Leaf\"}"), "nested deeper than 100 levels"},
        {"a value nested 58000 deep",
         R"({"objects": [{"name": "A", "tag": )" + std::string(58000, '[') + std::string(58000, ']') + "}]}",
         "nested deeper than 100 levels"},
        {"a 1 MB value where a number belongs", R"({"objects": [{"name": "A", "layer": ")" + huge + "\"}]}",
         "expected a whole number, found \"xxx"},
        {"a 1 MB key", R"({"objects": [{"name": "A", ")" + huge + "\": 1}]}", "unknown key \"xxx"},
        {"a 1 MB component type",
         R"({"objects": [{"name": "A", "components": [{"type": ")" + huge + "\"}]}]}",
         "unknown component type \"xxx"},
        {"a 1 MB reference",
         R"({"objects": [{"name": "A", "components": [{"type": "Holder", "other": "/)" + huge + "\"}]}]}",
         "no object at \"/xxx"},
        {"a 1 MB string cut short", "{\"objects\": [\"" + huge, "broken JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        auto result = SceneLoader::LoadText(c.json, "bad.json");
        ASSERT_FALSE(result.Ok());
        // The fault may stand anywhere in the message, since the file name and place come first.
        // The printed part is cut so that a failure does not flood the test's output.
        EXPECT_NE(result.errors.front().find(c.fault), std::string::npos)
            << result.errors.front().substr(0, 400);
        // The bound holds for all reported errors, not just the first, so no message repeats the
        // megabyte it complains about.
        for (const std::string& error : result.errors) EXPECT_LT(error.size(), 400u);
    }
    // Nesting the game could use still loads.
    World world;
    // Each of the 40 parents adds an object and an array, the leaf one object and the outer text
    // two more: 40 * 2 + 1 + 2 = 83 levels, still under 100.
    EXPECT_TRUE(SceneLoader::LoadText(nested(40, "{\"name\": \"Leaf\"}"), "deep.json").Ok());
}

TEST_F(AssetsFolder, WhatIsNoFileInPlaceOfAnAssetIsNamedAsSuch) {
    // A relative link target is taken from the link's own folder, so this link leads to itself.
    // The next names a file that does not exist, which creating a link permits.
    std::filesystem::create_symlink("Loop.json", root / "scenes" / "Loop.json");
    std::filesystem::create_symlink("Nothing.json", root / "scenes" / "Dangling.json");
    std::filesystem::create_directory(root / "scenes" / "Folder.json");
    // Opening a FIFO for reading normally blocks until a writer appears, so its kind has to be
    // known before it is opened. Otherwise this test would hang instead of failing.
    ASSERT_EQ(mkfifo((root / "scenes" / "Fifo.json").c_str(), 0600), 0);
    struct Case {
        const char* scene;
        const char* fault;
    } cases[] = {
        {"Loop",
         "the asset \"Loop\" (scenes/Loop.json) cannot be followed: Too many levels of symbolic links"},
        {"Dangling", "the asset \"Dangling\" (scenes/Dangling.json) is a link to nothing"},
        {"Folder", "the asset \"Folder\" (scenes/Folder.json) is a folder, not a file"},
        {"Fifo", "the asset \"Fifo\" (scenes/Fifo.json) is a FIFO, not a file"},
        {"Missing", "no asset \"Missing\" (looked for scenes/Missing.json in the assets folder)"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> faults = SceneManager::Check(c.scene);
        ASSERT_EQ(faults.size(), 1u) << c.scene;
        // The whole text is compared, so each name yields exactly one fault, with the kind of
        // thing found in the file's place.
        EXPECT_EQ(faults[0], std::string("Scene \"") + c.scene + "\" cannot be loaded: " + c.fault);
    }
}

TEST_F(AssetsFolder, TemplateCopiesPointIntoTheCopyAndOutsideReferencesStay) {
    Write("templates/Pair.json", R"({ "objects": [ { "name": "Pair",
        "components": [ { "type": "Holder", "other": "/Pair/Inner", "partner": "/Pair/Inner:Holder" } ],
        "children": [ { "name": "Inner", "components": [ { "type": "Holder", "number": 5 } ] } ] } ] })");
    World world;
    std::string error;
    auto pair = Assets::Get<Template>("Pair", error);
    ASSERT_TRUE(pair) << error;
    // The quaternion's arguments are w, x, y, z, so (1, 0, 0, 0) means no rotation. The first copy
    // comes from the template's prototype, the second from that live copy, and both have to
    // redirect their inner references.
    SceneObject* first = world.Copy(pair->Prototype(), glm::vec3(1, 0, 0), glm::quat(1, 0, 0, 0));
    SceneObject* second = world.Copy(*first);
    for (SceneObject* copy : {first, second}) {
        auto* outer = copy->GetComponent<Holder>();
        // Comparing with this copy's own child catches a reference still aimed at the prototype's
        // child or, for second, at first's.
        EXPECT_EQ(outer->other.Get(), copy->FindChild("Inner"));
        EXPECT_EQ(outer->partner.Get(), copy->FindChild("Inner")->GetComponent<Holder>());
        EXPECT_EQ(outer->partner->number, 5);
    }
    // Copying without a position keeps that of the source, here the (1, 0, 0) given to first.
    EXPECT_EQ(second->Position(), glm::vec3(1, 0, 0));
    EXPECT_EQ(Assets::Get<Template>("Pair", error), pair);  // loaded once
    // Loading this template needs the template itself, which would recurse without end if the
    // loader did not notice it.
    Write("templates/Loop.json",
          R"({ "objects": [ { "name": "L", "components": [ { "type": "Holder", "spawn": "Loop" } ] } ] })");
    EXPECT_FALSE(Assets::Get<Template>("Loop", error));
    EXPECT_NE(error.find("contains itself"), std::string::npos) << error;
}

TEST_F(AssetsFolder, BadSceneIsNotEnteredAndTheGameStaysWhereItWas) {
    Write("scenes/Good.json",
          R"({ "objects": [ { "name": "G", "components": [ { "type": "Holder" } ] } ] })");
    Write("scenes/Bad.json",
          R"({ "objects": [ { "name": "B", "components": [ { "type": "Holder", "flag": 3 } ] } ] })");
    World world;
    SceneManager scenes(world);
    std::vector<std::string> errors;
    // The sink writes to errors by reference, so it must be removed while that vector is alive.
    // The text arrives as a view and is copied into a string, which can be kept after the call.
    int sink = Log::AddSink([&](LogLevel level, std::string_view text) {
        if (level == LogLevel::Error) errors.emplace_back(text);
    });
    ASSERT_TRUE(scenes.LoadNow("Good"));
    scenes.LoadScene("Bad");
    // LoadScene is given a frame to act before the result is examined, whereas LoadNow above
    // reports its outcome directly.
    world.Frame(0.01f);
    Log::RemoveSink(sink);
    EXPECT_EQ(scenes.ActiveSceneName(), "Good");
    EXPECT_TRUE(world.FindPath("/G"));
    // One bad scene gives two errors. The first names the fault and its place; of the second, only
    // its presence is checked.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "scenes/Bad.json: objects[0].components[0].flag: expected true or false, found 3");
    // A name that climbs out of the scenes folder is refused, and so is one without a file.
    EXPECT_FALSE(scenes.LoadNow("../Good"));
    EXPECT_FALSE(scenes.LoadNow("Missing"));
}

TEST_F(AssetsFolder, BackgroundLoadHoldsAtNineTenthsUntilActivationIsAllowed) {
    Write("scenes/Next.json", R"({ "objects": [ { "name": "N" } ] })");
    World world;
    SceneManager scenes(world);
    auto op = scenes.LoadSceneAsync("Next");
    // Set before any frame runs, so the load has no chance to activate the scene first.
    op->allowActivation = false;
    for (int i = 0; i < 5; ++i) world.Frame(0.01f);
    // 0.9 is the mark of a scene held back from activation. Code waiting for IsDone would wait
    // forever unless allowActivation is set again; after that, one frame completes the load.
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    EXPECT_FALSE(op->IsDone());
    EXPECT_NE(scenes.ActiveSceneName(), "Next");
    op->allowActivation = true;
    world.Frame(0.01f);
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(scenes.ActiveSceneName(), "Next");
}

}  // namespace
