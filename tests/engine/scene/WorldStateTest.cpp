/*
 * Checks two views of a World's state: a readable text and a hash for noticing change. StateScene
 * builds the same small world each time, with a probe component whose described fields cover a
 * number, a text, a vector and a nested record. The text is searched for expected pieces; the hash
 * is taken before and after one change and compared.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "engine/scene/WorldState.h"

using namespace engine;

namespace {

// Reached through the probe's tuning field, so its value appears in the text under the joined name
// tuning.reach.
struct StateTuning {
    float reach = 1.5f;
    static void Describe(Describer<StateTuning>& d) { d.Field("reach", &StateTuning::reach); }
};

class StateProbe : public Component {
    ENGINE_COMPONENT(StateProbe)
  public:
    int count = 3;
    std::string label = "Escena1";
    glm::vec3 aim{0.25f, 0, -1};
    StateTuning tuning;
    static void Describe(Describer<StateProbe>& d) {
        d.Field("count", &StateProbe::count)
            .Field("label", &StateProbe::label)
            .Field("aim", &StateProbe::aim)
            .Field("tuning", &StateProbe::tuning);
    }
};
ENGINE_REGISTER_COMPONENT(StateProbe)

// A root with a child carrying the probe, and an inactive object.
struct StateScene {
    StateScene() {
        SceneObject* root = world.CreateObject("Root");
        child = world.CreateObject("Child", root);
        probe = child->AddComponent<StateProbe>();
        hidden = world.CreateObject("Hidden");
        hidden->SetActive(false);
    }
    World world;
    // These point to objects the world owns and are valid only as long as it lives.
    SceneObject *child, *hidden;
    StateProbe* probe;
};

TEST(WorldState, TheTextNamesObjectsTransformsAndEveryDescribedField) {
    StateScene scene;
    std::string text = WorldState::Text(scene.world);
    // The pieces are looked for separately, so their order is not checked. Whole numbers get three
    // decimals as well: count 3 reads 3.000. The line breaks in some pieces pin the end of a line,
    // so a longer value would not match.
    for (const char* part :
         {"/Root tag=", "/Root/Child tag=", "/Hidden tag=", " off\n", " StateProbe\n", "  count = 3.000\n",
          "  label = Escena1\n", "  aim = (0.250, 0.000, -1.000)\n", "  tuning.reach = 1.500\n"})
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
}

// What moves the hash: any change to the state beyond the rounding, and nothing below it.
TEST(WorldState, TheHashFollowsTheStateToItsPrecision) {
    // Each case makes one change and says whether the hash has to move. The first changes nothing,
    // which shows that hashing the same state twice gives the same result.
    struct Case {
        const char* change;
        std::function<void(StateScene&)> apply;
        bool changesHash;
    };
    const Case cases[] = {
        {"nothing", [](StateScene&) {}, false},
        {"a move far below the precision",
         [](StateScene& t) {
             // 0.00001 disappears when rounded to the three decimals the text shows.
             t.child->SetLocalPosition({1e-5f, 0, 0});
         },
         false},
        {"a move of a centimetre",
         [](StateScene& t) {
             // 0.01 survives that rounding as 0.010, so it counts as a change.
             t.child->SetLocalPosition({0.01f, 0, 0});
         },
         true},
        {"a turn",
         [](StateScene& t) {
             t.child->SetLocalEulerAngles({0, 5, 0});
         },
         true},
        {"a scale",
         [](StateScene& t) {
             t.child->SetLocalScale({2, 1, 1});
         },
         true},
        {"an inactive object's move",
         [](StateScene& t) {
             // Being switched off does not take an object out of the state: its transform still
             // counts.
             t.hidden->SetLocalPosition({0, 1, 0});
         },
         true},
        {"a whole number", [](StateScene& t) { t.probe->count = 4; }, true},
        {"a text", [](StateScene& t) { t.probe->label = "Escena2"; }, true},
        {"a vector", [](StateScene& t) { t.probe->aim.z = -0.9f; }, true},
        {"a record's field", [](StateScene& t) { t.probe->tuning.reach = 2; }, true},
        {"a component switched off", [](StateScene& t) { t.probe->SetEnabled(false); }, true},
        {"an object switched off", [](StateScene& t) { t.child->SetActive(false); }, true},
    };
    for (const Case& c : cases) {
        // A new scene for each case keeps earlier changes from adding up, and both hashes come
        // from that same world.
        StateScene fresh;
        std::uint64_t before = WorldState::Hash(fresh.world);
        c.apply(fresh);
        EXPECT_EQ(WorldState::Hash(fresh.world) != before, c.changesHash) << c.change;
    }
}

}  // namespace
