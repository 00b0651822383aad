/*
 * Checks that ad answers and events raised on other threads wait until the world's next frame and
 * then run on the main thread. The fake provider answers each request from a thread of its own,
 * and AdDelivery, tied to the fixture's world, holds the callbacks until Frame() runs them.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/ads/AdDelivery.h"
#include "engine/ads/FakeAdProvider.h"
#include "engine/core/Time.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

struct AdDeliveryTest : ::testing::Test {
    AdDeliveryTest() { Time::Reset(); }
    World world;
    // Built from the world, so it is declared after it. The provider comes later still and is
    // destroyed first, joining its threads while the delivery exists.
    AdDelivery delivery{world};
    FakeAdProvider provider;
    std::thread::id mainThread = std::this_thread::get_id();
};

TEST_F(AdDeliveryTest, AnswersFromOtherThreadsRunOnTheMainThreadAtTheNextFrame) {
    std::vector<std::thread::id> ran;
    provider.Initialize([&] { ran.push_back(std::this_thread::get_id()); });
    std::shared_ptr<Interstitial> loaded;
    provider.LoadInterstitial("unit", AdRequest().AddKeyword("k"),
                              [&](std::shared_ptr<Interstitial> ad, std::optional<AdError>) {
                                  ran.push_back(std::this_thread::get_id());
                                  loaded = ad;
                              });
    provider.Join();  // the provider has answered, from its threads
    EXPECT_TRUE(ran.empty());
    world.Frame(0.01f);
    EXPECT_EQ(ran, (std::vector<std::thread::id>{mainThread, mainThread}));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(provider.keywords.back(), std::vector<std::string>{"k"});

    std::vector<std::string> heard;
    InterstitialEvents events;
    events.paid = [&](std::int64_t value, const std::string& code) {
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        heard.push_back(std::to_string(value) + " " + code);
    };
    loaded->SetEvents(events);
    auto* fake = static_cast<FakeInterstitial*>(loaded.get());
    // The thread is joined before the check, so the event has surely been reported and is only
    // waiting for a frame.
    std::thread([fake] { fake->ReportPaid(5000000000LL, "EUR"); }).join();
    EXPECT_TRUE(heard.empty());
    world.Frame(0.01f);
    EXPECT_EQ(heard, std::vector<std::string>{"5000000000 EUR"});
}

TEST_F(AdDeliveryTest, WhatADeliveredTaskPostsWaitsForTheNextFrame) {
    std::vector<int> order;
    // If one frame also ran what its tasks post, the first check would already find 1 and 2.
    AdDelivery::Post([&] {
        order.push_back(1);
        AdDelivery::Post([&] { order.push_back(2); });
    });
    world.Frame(0.01f);
    EXPECT_EQ(order, std::vector<int>{1});
    world.Frame(0.01f);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

}  // namespace
