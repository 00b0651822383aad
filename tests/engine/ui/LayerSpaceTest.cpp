/*
 * Checks that LayerSpace converts between screen, world and local points for a rectangle on a
 * layer, and that off any layer it returns false and changes nothing.
 */
#include <gtest/gtest.h>

#include "engine/scene/World.h"
#include "engine/ui/LayerSpace.h"
#include "engine/ui/UILayer.h"
#include "engine/ui/UIRect.h"

using namespace engine;

namespace {

TEST(LayerSpace, ConvertsOnALayerInItsUnitsAndFailsOffAnyLayer) {
    World world;
    SceneObject* layer = world.CreateObject("Layer");
    layer->AddComponent<UILayer>()->referenceResolution = {640, 360};  // 2 pixels a unit
    layer->AddComponent<UIRect>()->Stretch();
    SceneObject* o = world.CreateObject("Box", layer);
    auto* box = o->AddComponent<UIRect>();
    box->anchorMin = box->anchorMax = {0, 0};
    box->pivot = {0, 0};
    box->anchoredPosition = {50, 50};  // pivot at (100, 100) pixels

    glm::vec3 world3;
    ASSERT_TRUE(LayerSpace::ScreenToWorld(*box, {300, 400}, world3));
    EXPECT_EQ(world3, glm::vec3(300, 400, 0));  // a layer's plane is the screen
    glm::vec2 local;
    ASSERT_TRUE(LayerSpace::ScreenToLocal(*box, {120, 90}, local));
    // Offsets from the pivot are halved into units: (120 - 100) / 2 = 10 and (90 - 100) / 2 = -5.
    EXPECT_EQ(local, glm::vec2(10, -5));
    ASSERT_TRUE(LayerSpace::LocalToWorld(*box, local, world3));
    EXPECT_EQ(world3, glm::vec3(120, 90, 0));

    ASSERT_TRUE(LayerSpace::PlacePivotAt(*box, {300, 200, 0}));
    // The anchor is the layer's zero corner, so the pixel point (300, 200) becomes (150, 100) in
    // units.
    EXPECT_EQ(box->anchoredPosition, glm::vec2(150, 100));
    EXPECT_EQ(box->PivotPoint(), glm::vec2(300, 200));

    SceneObject* loose = world.CreateObject("Loose");
    auto* off = loose->AddComponent<UIRect>();
    off->anchoredPosition = {7, 7};
    // The outputs start at -1, a value none of the calls below would produce by converting (1, 1),
    // so a write by a failed call would show.
    glm::vec3 untouched{-1};
    glm::vec2 untouchedLocal{-1};
    EXPECT_FALSE(LayerSpace::ScreenToWorld(*off, {1, 1}, untouched));
    EXPECT_FALSE(LayerSpace::ScreenToLocal(*off, {1, 1}, untouchedLocal));
    EXPECT_FALSE(LayerSpace::LocalToWorld(*off, {1, 1}, untouched));
    EXPECT_FALSE(LayerSpace::PlacePivotAt(*off, {1, 1, 0}));
    EXPECT_EQ(untouched, glm::vec3(-1));
    EXPECT_EQ(untouchedLocal, glm::vec2(-1));
    EXPECT_EQ(off->anchoredPosition, glm::vec2(7, 7));
}

}  // namespace
