/*
 * Tests HandlerList by itself, then through the PointerRelay events that hand pointer input to
 * such lists. The first tests cover adding and removing from several threads, and a handler that
 * destroys the owner during a call. The relay tests send presses, moves and releases through an
 * EventSystem and compare the order in which handlers write to one shared list.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/HandlerList.h"
#include "engine/ui/PointerRelay.h"
#include "engine/ui/UIGraphic.h"
#include "engine/ui/UILayer.h"
#include "engine/ui/UIRect.h"

using namespace engine;

namespace {

TEST(HandlerList, AddsAndRemovesFromManyThreadsAtOnceWithoutLosingAny) {
    Object owner;
    HandlerList<int&> list;
    constexpr int kThreads = 8, kEach = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&list] {
            for (int i = 0; i < kEach; ++i) {
                list.Add([](int& n) { n += 1; });
                // Each of these is removed again by its id. One left behind would add 1000 to the
                // total, and a lost handler of the other kind would leave it short of 8 * 200 =
                // 1600.
                int passing = list.Add([](int& n) { n += 1000; });
                list.Remove(passing);
            }
        });
    for (auto& t : threads) t.join();
    int calls = 0;
    list.Call(owner, calls);
    EXPECT_EQ(calls, kThreads * kEach);
}

TEST(HandlerList, StopsOnceAHandlerHasDestroyedTheOwner) {
    World world;
    SceneObject* owner = world.CreateObject("Owner");
    HandlerList<> list;
    int later = 0;
    list.Add([&] { world.DestroyNow(owner); });
    list.Add([&] { ++later; });
    // The first handler destroys the owner while the list is being called, so the list has to
    // notice this before it goes on to the next handler. The list is a local here and outlives the
    // owner.
    list.Call(*owner);
    EXPECT_EQ(later, 0);
}

// A pad that takes touches over the whole screen through a relay.
struct RelayFixture : ::testing::Test {
    RelayFixture() { Time::Reset(); }
    World world;
    EventSystem events{world};
    // The initialiser uses world, so this member must stay declared after it.
    PointerRelay* relay = [this] {
        SceneObject* layer = world.CreateObject("Layer");
        layer->AddComponent<UILayer>();
        SceneObject* pad = world.CreateObject("Pad", layer);
        pad->AddComponent<UIRect>()->Stretch();
        pad->AddComponent<UIImage>();
        return pad->AddComponent<PointerRelay>();
    }();
};

TEST_F(RelayFixture, HandsEachEventToItsHandlersInOrderAndTakesNewOnesFromTheNextEvent) {
    std::vector<std::string> heard;
    // This handler adds another "down3" on every press. The first press adds one, which the second
    // press hears once; the one added by the second press is not heard in that same delivery.
    relay->pointerDown.Add([&](PointerEvent& e) {
        heard.push_back("down1 " + ToText(e.position));
        // Added during a delivery: heard from the next press on.
        relay->pointerDown.Add([&](PointerEvent&) { heard.push_back("down3"); });
    });
    relay->pointerDown.Add([&](PointerEvent&) { heard.push_back("down2"); });
    relay->drag.Add([&](PointerEvent& e) { heard.push_back("drag " + ToText(e.position)); });
    relay->pointerUp.Add([&](PointerEvent&) { heard.push_back("up"); });
    relay->endDrag.Add([&](PointerEvent&) { heard.push_back("end"); });

    events.PointerDown(0, {10, 20});
    events.PointerMove(0, {15, 20});
    events.PointerUp(0, {15, 20});
    world.Frame(1 / 60.f);
    // The release is told before the end of the drag.
    EXPECT_EQ(heard, (std::vector<std::string>{"down1 (10, 20)", "down2", "drag (15, 20)", "up", "end"}));

    heard.clear();
    events.PointerDown(0, {30, 30});
    events.PointerUp(0, {30, 30});  // no drag: no end of drag either
    world.Frame(1 / 60.f);
    EXPECT_EQ(heard, (std::vector<std::string>{"down1 (30, 30)", "down2", "down3", "up"}));
}

}  // namespace
