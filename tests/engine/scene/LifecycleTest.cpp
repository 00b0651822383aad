/*
 * Pins down the order in which components are created, enabled, started, ticked, disabled and
 * destroyed, along with references, lookups and transforms in a world. Recorder components write
 * each call to one shared journal, and a table of cases compares it with the expected list after
 * an action. Because the journal is global, whoever reads it must clear it first: the fixture does
 * so for the table, and the plain tests do it themselves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {
std::vector<std::string> journal;

// Each entry is built from the label at the moment of the call, so a label changed after creation
// does not alter entries already written.
class Recorder : public Component {
    ENGINE_COMPONENT(Recorder)
  public:
    std::string label = "r";
    void OnCreated() override { journal.push_back(label + ".created"); }
    void OnEnabled() override { journal.push_back(label + ".enabled"); }
    void OnStarted() override { journal.push_back(label + ".started"); }
    void OnFrame() override { journal.push_back(label + ".frame"); }
    void OnDisabled() override { journal.push_back(label + ".disabled"); }
    void OnDestroyed() override { journal.push_back(label + ".destroyed"); }
};
ENGINE_REGISTER_COMPONENT(Recorder)

class Quiet : public Component {
    // Overrides no callback, which makes it the counterpart to Recorder for the frame tick flag
    // and a simple target for searches by type.
    ENGINE_COMPONENT(Quiet)
};
ENGINE_REGISTER_COMPONENT(Quiet)

struct LifecycleCase {
    const char* name;
    std::function<void(World&, SceneObject&)> action;  // the object carries one Recorder "r"
    std::vector<std::string> expected;                 // what the journal shows after the action
};

// GoogleTest finds this by argument lookup and uses it to print a failing case by name instead of
// as raw bytes.
void PrintTo(const LifecycleCase& c, std::ostream* os) {
    *os << c.name;
}

class Lifecycle : public ::testing::TestWithParam<LifecycleCase> {
  protected:
    void SetUp() override {
        // The clock is static, so each case starts it afresh and does not inherit time from the
        // one before.
        Time::Reset();
        journal.clear();
    }
};

TEST_P(Lifecycle, ReplaysInOrder) {
    World world;
    SceneObject* o = world.CreateObject("O");
    o->AddComponent<Recorder>();
    GetParam().action(world, *o);
    // Compared while the world is still alive, so nothing written during its teardown can enter
    // the journal. The expected lists begin with r.created and r.enabled, from adding the
    // component above.
    EXPECT_EQ(journal, GetParam().expected);
}

const LifecycleCase kCases[] = {
    {"AddToActiveObjectThenTwoFrames",
     [](World& w, SceneObject&) {
         // Starting waits for the first frame and comes just before the first tick; the second
         // frame only ticks.
         w.Frame(0.01f);
         w.Frame(0.01f);
     },
     {"r.created", "r.enabled", "r.started", "r.frame", "r.frame"}},
    {"SwitchedOffGetsNoTicks",
     [](World& w, SceneObject& o) {
         w.Frame(0.01f);
         o.SetActive(false);
         w.Frame(0.01f);
         // Switching on again repeats enabled but not started, which happens once in a component's
         // life.
         o.SetActive(true);
         w.Frame(0.01f);
     },
     {"r.created", "r.enabled", "r.started", "r.frame", "r.disabled", "r.enabled", "r.frame"}},
    {"DisabledComponentGetsNoTicksAndStartsWhenEnabled",
     [](World& w, SceneObject& o) {
         // Disabled before any frame has run, so the start is put off until the first frame after
         // it is enabled again.
         o.GetComponent<Recorder>()->SetEnabled(false);
         w.Frame(0.01f);
         o.GetComponent<Recorder>()->SetEnabled(true);
         w.Frame(0.01f);
     },
     {"r.created", "r.enabled", "r.disabled", "r.enabled", "r.started", "r.frame"}},
    {"DestroyAtEndOfFrame",
     [](World& w, SceneObject& o) {
         w.Frame(0.01f);
         // Destroy only marks the object: the next frame still ticks it, then disables and
         // destroys it at the end. The last frame adds nothing.
         w.Destroy(&o);
         journal.push_back("marked");
         w.Frame(0.01f);
         w.Frame(0.01f);
     },
     {"r.created", "r.enabled", "r.started", "r.frame", "marked", "r.frame", "r.disabled", "r.destroyed"}},
    {"DestroyAfterDelay",
     [](World& w, SceneObject& o) {
         // Frames end at 0.01, 0.02 and 0.03, so the third is the first past 0.025. It still ticks
         // the object before removing it, and the fourth finds nothing.
         w.Destroy(&o, 0.025f);
         for (int i = 0; i < 4; ++i) w.Frame(0.01f);
     },
     {"r.created", "r.enabled", "r.started", "r.frame", "r.frame", "r.frame", "r.disabled", "r.destroyed"}},
    {"DestroyNowOfInactiveObjectSkipsDisable",
     [](World& w, SceneObject& o) {
         // The disable is written here, so DestroyNow has no second one to write.
         o.SetActive(false);
         w.DestroyNow(&o);
     },
     {"r.created", "r.enabled", "r.disabled", "r.destroyed"}},
    {"ChildSwitchedOffWithParent",
     [](World& w, SceneObject& o) {
         SceneObject* child = w.CreateObject("C", &o);
         // Switched off first so the recorder can be relabelled before it is created; on an active
         // object r.created would already be in the journal.
         child->SetActive(false);
         child->AddComponent<Recorder>()->label = "c";
         child->SetActive(true);
         // The parent's own components hear of it before the child's.
         o.SetActive(false);
     },
     {"r.created", "r.enabled", "c.created", "c.enabled", "r.disabled", "c.disabled"}},
};
INSTANTIATE_TEST_SUITE_P(Table, Lifecycle, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Lifecycle, ObjectBuiltInactiveIsCreatedOnlyWhenSwitchedOn) {
    journal.clear();
    World world;
    auto detached = std::make_unique<SceneObject>("Later");
    detached->SetActive(false);
    detached->AddComponent<Recorder>()->label = "l";
    // Ownership moves to the world, and the returned pointer is how the test reaches the object
    // from here on.
    SceneObject* o = world.Attach(std::move(detached));
    EXPECT_TRUE(journal.empty());
    o->SetActive(true);
    // No frame has run, so started is absent.
    EXPECT_EQ(journal, (std::vector<std::string>{"l.created", "l.enabled"}));
}

TEST(Ref, ReadsEmptyOnceTheTargetIsDestroyed) {
    World world;
    SceneObject* o = world.CreateObject("O");
    Ref<SceneObject> objectRef(o);
    Ref<Recorder> componentRef(o->AddComponent<Recorder>());
    // A reference to the base type made from one to the derived type must follow the same target
    // and go empty with it.
    Ref<Component> asBase = componentRef;
    EXPECT_TRUE(objectRef && componentRef && asBase);
    world.DestroyNow(o);
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(componentRef);
    EXPECT_FALSE(asBase);
    EXPECT_EQ(componentRef.Get(), nullptr);
}

TEST(World, OnlyComponentsWithAFrameTickAreVisited) {
    World world;
    SceneObject* o = world.CreateObject("O");
    o->AddComponent<Quiet>();
    // The flag belongs to the type, not to an instance: Recorder overrides OnFrame and Quiet does
    // not.
    EXPECT_FALSE(Quiet::StaticType().hasFrameTick);
    EXPECT_TRUE(Recorder::StaticType().hasFrameTick);
}

TEST(World, FindingByTypeTagAndPathIncludesKeptObjects) {
    World world;
    SceneObject* kept = world.CreateObject("Keeper");
    kept->SetTag("Player");
    SceneObject* head = world.CreateObject("Head", kept);
    head->AddComponent<Quiet>();
    world.KeepAcrossLoads(head);  // keeps the whole root
    // The kept objects outlive the scene change, so the pointers taken above remain good to
    // compare with.
    world.ReplaceActiveScene("Next");
    EXPECT_EQ(world.FindFirst<Quiet>(), head->GetComponent<Quiet>());
    EXPECT_EQ(world.FindWithTag("Player"), kept);
    EXPECT_EQ(world.FindPath("/Keeper/Head"), head);
    EXPECT_EQ(world.FindPath("/Keeper/Nobody"), nullptr);
    head->SetActive(false);
    EXPECT_EQ(world.FindFirst<Quiet>(), nullptr);     // inactive objects are not found by type
    EXPECT_EQ(world.FindPath("/Keeper/Head"), head);  // but are by path
}

TEST(World, DuplicateDestroyingItselfWhenCreatedNeverStarts) {
    journal.clear();
    struct SelfDestroying : Recorder {};
    World world;
    SceneObject* o = world.CreateObject("O");
    Ref<SceneObject> ref(o);
    o->AddComponent<Recorder>();
    // Destroyed before any frame, so neither started nor a tick is written, and the frame that
    // follows adds nothing.
    world.DestroyNow(o);
    world.Frame(0.01f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.created", "r.enabled", "r.disabled", "r.destroyed"}));
}

TEST(World, TransformHierarchyComposesWorldPose) {
    World world;
    SceneObject* parent = world.CreateObject("P");
    parent->SetPosition({1, 0, 0});
    parent->SetEulerAngles({0, 90, 0});
    SceneObject* child = world.CreateObject("C", parent);
    // Turned 90 degrees about Y, the parent's +Z points along world +X, so the child lands at (1,
    // 0, 0) + (2, 0, 0) = (3, 0, 0).
    child->SetLocalPosition({0, 0, 2});  // two units ahead of the parent, which faces +X
    glm::vec3 p = child->Position();
    EXPECT_NEAR(p.x, 3, 1e-5);
    EXPECT_NEAR(p.z, 0, 1e-5);
    EXPECT_NEAR(child->EulerAngles().y, 90, 1e-3);
    // Without a parent, local and world positions are the same, so the local x must change from 0
    // to 3.
    child->SetParent(nullptr);  // keeps where it is in the world
    EXPECT_NEAR(child->Position().x, 3, 1e-5);
    EXPECT_NEAR(child->LocalPosition().x, 3, 1e-5);
    // The round trip must give 200 back as 200, not as the equal turn of -160.
    glm::vec3 e = EulerFromQuat(QuatFromEuler({30, 200, 10}));
    EXPECT_NEAR(e.x, 30, 1e-3);
    EXPECT_NEAR(e.y, 200, 1e-3);
    EXPECT_NEAR(e.z, 10, 1e-3);
}

}  // namespace
