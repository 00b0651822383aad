/*
 * Moves objects through layer changes, switching, destruction, attaching and copying, and asks
 * ObjectsByLayer::On what a layer's list holds along the way. On takes a layer and no world, so
 * its lists are not tied to the World a test creates. Sizes are therefore compared with a count
 * taken before the test's own objects exist, not with zero.
 */
#include "engine/scene/ObjectsByLayer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

bool Listed(SceneObject* object, int layer) {
    const auto& list = ObjectsByLayer::On(layer);
    return std::find(list.begin(), list.end(), object) != list.end();
}

TEST(ObjectsByLayer, ListsTheActiveObjectsOfALayerAsTheySwitchMoveAndGo) {
    World world;
    std::size_t before = ObjectsByLayer::On(9).size();
    SceneObject* parent = world.CreateObject("Parent");
    SceneObject* a = world.CreateObject("A", parent);
    SceneObject* b = world.CreateObject("B");
    a->SetLayer(9);
    b->SetLayer(9);
    EXPECT_TRUE(Listed(a, 9));
    EXPECT_TRUE(Listed(b, 9));
    EXPECT_FALSE(Listed(a, 0));
    parent->SetActive(false);
    EXPECT_FALSE(Listed(a, 9)) << "switched off with its parent";
    EXPECT_TRUE(Listed(b, 9)) << "the last one moved into the place left";
    parent->SetActive(true);
    EXPECT_TRUE(Listed(a, 9));
    a->SetLayer(4);
    EXPECT_FALSE(Listed(a, 9));
    EXPECT_TRUE(Listed(a, 4));
    world.DestroyNow(b);
    // Of the two objects put on layer 9, a has moved to layer 4 and b is destroyed: before + 2 -
    // 2.
    EXPECT_EQ(ObjectsByLayer::On(9).size(), before);
    auto detached = std::make_unique<SceneObject>("Apart");
    detached->SetLayer(9);
    EXPECT_FALSE(Listed(detached.get(), 9)) << "not in the world";
    SceneObject* attached = world.Attach(std::move(detached));
    EXPECT_TRUE(Listed(attached, 9));
    SceneObject* copy = world.Copy(*attached);
    EXPECT_TRUE(Listed(copy, 9));
}

TEST(ObjectsByLayer, TheWorldsEndEmptiesTheLists) {
    std::size_t before = ObjectsByLayer::On(9).size();
    {
        // The inner scope ends the world before the last check, with its five objects still on
        // layer 9.
        World world;
        for (int i = 0; i < 5; ++i) world.CreateObject("O")->SetLayer(9);
        EXPECT_EQ(ObjectsByLayer::On(9).size(), before + 5);
    }
    EXPECT_EQ(ObjectsByLayer::On(9).size(), before);
}

}  // namespace
