/*
 * Checks the questions a PhysicsWorld answers about its colliders: nearest-hit rays, sphere casts,
 * lists of all hits, overlaps and the plain blocked-or-not ray. Most tests lay out a few cubes at
 * known distances and tell hits apart by key, with filters choosing layers and whether triggers
 * count. One test compares RayBlocked with Raycast over a large table instead of fixed answers.
 * Others check the revision count that lets callers keep cast results, and that unusable
 * descriptions and stale ids are refused.
 */
#include <gtest/gtest.h>

#include "engine/physics/PhysicsTestScene.h"

using namespace physics_test;

namespace {

// The faces lie 0.5 from the position, which the distances expected below build on. The layer is a
// bit number, matched by 1u << layer in a mask.
ColliderId OnLayer(PhysicsWorld& world, glm::vec3 position, uint64_t key, int layer, bool trigger = false) {
    ColliderDesc desc;
    desc.position = position;
    desc.key = key;
    desc.layer = layer;
    desc.isTrigger = trigger;
    return world.CreateCollider(desc);  // a unit cube
}

TEST(PhysicsQueries, RaycastFindsTheNearestHitWithinItsLength) {
    PhysicsWorld world;
    OnLayer(world, {5, 0, 0}, 1, 0);
    OnLayer(world, {8, 0, 0}, 2, 0);
    // The direction is brought to unit length, so the distance is in world units: the near face of
    // the cube at 5 is 4.5 away, not 1.5 lengths of this vector.
    auto hit = world.Raycast({0, 0, 0}, {3, 0, 0});  // any length of direction
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->key, 1u);
    EXPECT_NEAR(hit->distance, 4.5f, 1e-4f);
    EXPECT_NEAR(hit->point.x, 4.5f, 1e-4f);
    EXPECT_NEAR(hit->normal.x, -1.0f, 1e-4f);
    // The limits 4.4 and 4.6 lie either side of the face at 4.5, so a distance scaled wrongly
    // would fail one of them.
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {1, 0, 0}, 4.4f));
    EXPECT_TRUE(world.Raycast({0, 0, 0}, {1, 0, 0}, 4.6f));
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 0}));  // no direction, no hit
}

TEST(PhysicsQueries, LayerMasksChooseWhatCastsHit) {
    PhysicsWorld world;
    OnLayer(world, {3, 0, 0}, 1, kIgnoreRaycastLayer);
    ColliderId middle = OnLayer(world, {6, 0, 0}, 2, 9);
    OnLayer(world, {9, 0, 0}, 3, 0);
    // The cubes stand in a row, so the answer is the nearest one whose layer is in the mask. The
    // mask of all layers includes the layer that default casts leave out, hence key 1 there and
    // key 2 for the default.
    struct Case {
        uint32_t mask;
        uint64_t want;  // 0: nothing
    } cases[] = {
        {kDefaultRaycastLayers, 2},
        {1u << kIgnoreRaycastLayer, 1},
        {1u << 0, 3},
        {1u << 9 | 1u << 0, 2},
        {kAllLayers, 1},
        {1u << 4, 0},
    };
    for (const Case& c : cases) {
        auto hit = world.Raycast({0, 0, 0}, {1, 0, 0}, kUnlimitedDistance, {c.mask});
        // A miss is turned into 0, which works because no cube here has that key.
        EXPECT_EQ(hit ? hit->key : 0u, c.want) << "mask " << c.mask;
        auto sphere = world.SphereCast({0, 0, 0}, 0.2f, {1, 0, 0}, kUnlimitedDistance, {c.mask});
        EXPECT_EQ(sphere ? sphere->key : 0u, c.want) << "sphere, mask " << c.mask;
    }
    // The sphere reaches from x 2 to 10 and touches all three cubes. Key 1 is missing because its
    // layer is not in the mask, not because it is out of reach.
    EXPECT_EQ(world.OverlapSphere({6, 0, 0}, 4, {1u << 9 | 1u << 0}), (std::vector<uint64_t>{2, 3}));

    world.SetColliderLayer(middle, kIgnoreRaycastLayer);  // moved out of the default casts' way
    EXPECT_EQ(world.Raycast({0, 0, 0}, {1, 0, 0})->key, 3u);
}

TEST(PhysicsQueries, TriggersCountAsTheWorldSettingOrTheQuerySays) {
    PhysicsWorld world;
    OnLayer(world, {3, 0, 0}, 1, 0, true);
    OnLayer(world, {6, 0, 0}, 2, 0);
    // The trigger stands before the solid cube, so 1 means triggers counted and 2 means the cast
    // went through.
    auto nearest = [&](QueryTriggers triggers) {
        auto hit = world.Raycast({0, 0, 0}, {1, 0, 0}, kUnlimitedDistance, {kDefaultRaycastLayers, triggers});
        return hit ? hit->key : 0u;
    };
    EXPECT_TRUE(world.QueriesHitTriggers());
    EXPECT_EQ(nearest(QueryTriggers::UseGlobal), 1u);
    EXPECT_EQ(nearest(QueryTriggers::Ignore), 2u);
    // Changes the answer for UseGlobal alone: Hit and Ignore in a query override the world's
    // setting.
    world.SetQueriesHitTriggers(false);
    EXPECT_EQ(nearest(QueryTriggers::UseGlobal), 2u);
    EXPECT_EQ(nearest(QueryTriggers::Hit), 1u);
    EXPECT_EQ(world.SphereCast({0, 0, 0}, 0.2f, {1, 0, 0})->key, 2u);
    // Both cubes are 1 unit from the centre and well within reach, so the setting alone keeps key
    // 1 out of the list.
    EXPECT_EQ(world.OverlapSphere({4.5f, 0, 0}, 2), (std::vector<uint64_t>{2}));
    EXPECT_EQ(world.OverlapSphere({4.5f, 0, 0}, 2, {kAllLayers, QueryTriggers::Hit}),
              (std::vector<uint64_t>{1, 2}));
}

TEST(PhysicsQueries, CastsFromInsideACollideSkipIt) {
    // The controller's ground probe starts inside its own capsule and must find the floor.
    PhysicsWorld world;
    Floor(world);
    CharacterMotor* body = Standing(world);
    // Starts at the body's own position, 1 over the floor. A cast that counted the shape it starts
    // in would return the body's key, 7, instead of the floor's.
    auto ground = world.Raycast(body->Position(), {0, -1, 0}, 1.5f);
    ASSERT_TRUE(ground);
    EXPECT_EQ(ground->key, 1000u);
    EXPECT_NEAR(ground->distance, 1.0f, 1e-4f);
    // Room to stand: a sphere of the body's radius cast up from its middle finds nothing above...
    EXPECT_FALSE(world.SphereCast(body->WorldBounds().center, body->Radius(), {0, 1, 0}, 1.5f));
    // ...until a ceiling is there, 2.5 over the floor.
    Box(world, {0, 3, 0}, {2, 0.5f, 2}, 5);
    auto ceiling = world.SphereCast(body->WorldBounds().center, body->Radius(), {0, 1, 0}, 1.5f);
    ASSERT_TRUE(ceiling);
    EXPECT_EQ(ceiling->key, 5u);
    // The distance is how far the sphere's centre travels, not how far away the touched point is.
    // The ceiling's underside is 1.5 over the start and the sphere touches it with its top, so 1.5
    // less a radius of 0.5 leaves 1.0.
    EXPECT_NEAR(ceiling->distance, 1.0f, 0.01f);
    EXPECT_NEAR(ceiling->normal.y, -1.0f, 1e-3f);
    EXPECT_NEAR(ceiling->point.y, 2.5f, 0.01f);
}

// The blocking test answers as the nearest-hit cast does, over a table of rays through a room of
// every kind of collider: still boxes (before and after they settle in the broadphase's tree of
// still things), a rotated box, a mesh, a trigger, other layers, a switched-off box, a falling body
// and a character body; rays from inside shapes, too short, of no length and not numbers.
TEST(PhysicsQueries, RayBlockedAnswersAsRaycastDoes) {
    PhysicsWorld world;
    Floor(world);
    Box(world, {0, 1, 3}, {2, 1, 0.1f}, 1);
    Box(world, {-3, 1, 0}, {0.2f, 1, 0.2f}, 2, glm::angleAxis(0.7f, glm::normalize(glm::vec3(1, 1, 0))));
    OnLayer(world, {3, 1, 0}, 3, 5);
    OnLayer(world, {0, 1, -3}, 4, 0, true);
    // The cube is made first and then switched off. One of the ray origins, (2, 1, -2), is its
    // very centre, so a collider wrongly left in would show.
    world.SetColliderEnabled(OnLayer(world, {2, 1, -2}, 5, 0), false);
    ColliderDesc mesh;
    mesh.shape = ColliderShape::Mesh;
    mesh.meshVertices = {{-1, 0, 0}, {1, 0, 0}, {0, 2, 0}};
    mesh.meshIndices = {0, 1, 2};
    mesh.position = {0, 0, -5};
    mesh.key = 6;
    world.CreateCollider(mesh);
    Ball(world, {-2, 4, -2}, 7);
    // Stands exactly on the ray origin (2, 1, 2), which gives rays that start inside a character
    // body.
    Standing(world, {2, 1, 2});

    const glm::vec3 directions[] = {{0, 0, 1}, {0, 0, -1},    {1, 0, 0},         {-1, 0, 0}, {0, -1, 0},
                                    {1, 1, 1}, {-1, 0.2f, 1}, {0.3f, -1, -0.5f}, {1, 0, -1}, {0, 0, 0}};
    // Zero and not-a-number lengths have no fixed answer here: what counts is that both calls
    // treat them alike.
    const float lengths[] = {0.5f, 2.5f, 12, kUnlimitedDistance, 0, std::nanf("")};
    const QueryFilter filters[] = {{},
                                   {kAllLayers, QueryTriggers::Hit},
                                   {kAllLayers, QueryTriggers::Ignore},
                                   {1u << 5, QueryTriggers::UseGlobal},
                                   {0, QueryTriggers::Hit}};
    int blocked = 0, open = 0;
    // The first pass runs before any step and the second after five, when the ball has also fallen
    // a little. Each pass takes 30 origins, 10 directions, 6 lengths and 5 filters: 9000 rays.
    for (int settled = 0; settled < 2; ++settled) {
        for (int x = -4; x <= 4; x += 2)
            for (int z = -6; z <= 4; z += 2)
                for (const glm::vec3& direction : directions)
                    for (float length : lengths)
                        for (const QueryFilter& filter : filters) {
                            glm::vec3 origin(float(x), 1.0f, float(z));
                            bool nearest = world.Raycast(origin, direction, length, filter).has_value();
                            ASSERT_EQ(world.RayBlocked(origin, direction, length, filter), nearest)
                                << "from " << x << " 1 " << z << " towards " << direction.x << " "
                                << direction.y << " " << direction.z << " over " << length << " mask "
                                << filter.layerMask << " triggers " << int(filter.triggers) << " settled "
                                << settled;
                            ++(nearest ? blocked : open);
                        }
        for (int i = 0; i < 5; ++i) world.Step(kStep);
    }
    // Agreement means little if nearly all rays miss or nearly all hit, so both outcomes must
    // occur often.
    EXPECT_GT(blocked, 500);
    EXPECT_GT(open, 500);
}

// Kept answers are as good as new while the count stands: it moves with every change a cast could
// see, and never repeats another world's.
TEST(PhysicsQueries, TheRevisionMovesWithEveryChangeACastCouldSee) {
    PhysicsWorld world;
    std::vector<uint64_t> seen{world.Revision()};
    // Compares with the last count recorded and then records the new one. It asks for a different
    // count, not a larger one, as a kept answer needs no more than that.
    auto changed = [&](const char* what) {
        EXPECT_NE(world.Revision(), seen.back()) << what;
        seen.push_back(world.Revision());
    };
    ColliderId box = Box(world, {0, 1, 0}, {1, 1, 1}, 1);
    changed("made");
    world.SetColliderPose(box, {0, 2, 0}, {1, 0, 0, 0});
    changed("moved");
    // The same pose again must leave the count alone, or callers that set poses every frame would
    // lose their kept answers for nothing.
    world.SetColliderPose(box, {0, 2, 0}, {1, 0, 0, 0});
    EXPECT_EQ(world.Revision(), seen.back()) << "put where it was";
    world.SetColliderLayer(box, 4);
    changed("another layer");
    world.SetColliderEnabled(box, false);
    changed("switched off");
    // No trigger exists in this world, but the setting decides what casts may hit, so it counts as
    // a change.
    world.SetQueriesHitTriggers(false);
    changed("triggers left out");
    world.Step(kStep);
    changed("a step");
    CharacterMotor* walker = Standing(world);
    changed("a character body made");
    walker->SetPosition({3, 1, 0});
    changed("a character body moved");
    world.SetColliderEnabled(box, true);
    changed("switched on");
    world.RemoveCollider(box);
    changed("removed");

    // Nothing has been done to this world, just like the first one when its count was first read.
    // The two must still differ, so that an answer kept for one world is never taken for
    // another's.
    PhysicsWorld next;
    for (uint64_t count : seen) EXPECT_NE(next.Revision(), count) << "another world's count";
}

TEST(PhysicsQueries, RaycastAllListsEachColliderOnceNearestFirst) {
    PhysicsWorld world;
    ColliderDesc ground;
    ground.shape = ColliderShape::Mesh;  // a two-triangle square, hit once as one collider
    ground.meshVertices = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    ground.meshIndices = {0, 1, 2, 0, 2, 3};
    ground.key = 9;
    ground.position = {0, -2, 0};
    // Made before the cubes but farthest along the ray, so the list below shows that distance
    // decides the order, not creation.
    ASSERT_TRUE(world.CreateCollider(ground).IsSet());
    OnLayer(world, {0, 2, 0}, 1, 0);
    OnLayer(world, {0, 0, 0}, 2, 0);
    std::vector<RaycastHit> hits = world.RaycastAll({0, 5, 0}, {0, -1, 0}, 10);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].key, 1u);
    EXPECT_EQ(hits[1].key, 2u);
    EXPECT_EQ(hits[2].key, 9u);
    // From y 5 down to the mesh at y -2. The cubes' tops at 2.5 and 0.5 come before it.
    EXPECT_NEAR(hits[2].distance, 7.0f, 1e-4f);
    EXPECT_NEAR(hits[2].normal.y, 1.0f, 1e-4f);
    // Across the shared edge of the two triangles the mesh is still one hit.
    EXPECT_EQ(world.RaycastAll({2, 5, 2}, {0, -1, 0}, 10).size(), 1u);
}

TEST(PhysicsQueries, OverlapSphereListsTouchedCollidersInIdOrder) {
    PhysicsWorld world;
    OnLayer(world, {2, 0, 0}, 30, 0);
    OnLayer(world, {-2, 0, 0}, 10, 0);
    OnLayer(world, {0, 0, 5}, 20, 0);
    // The order follows creation, so key 30 comes before 10. The near faces are 1.5 away, between
    // the two radii tried, while the third cube's face is 4.5 away.
    EXPECT_EQ(world.OverlapSphere({0, 0, 0}, 1.6f), (std::vector<uint64_t>{30, 10}));
    EXPECT_TRUE(world.OverlapSphere({0, 0, 0}, 1.4f).empty());
}

TEST(PhysicsQueries, BadRequestsAreRefusedNotObeyed) {
    PhysicsWorld world;
    ColliderDesc flat;
    // A box with no height has no volume. Refusal is shown by an id that is not set, so callers
    // have to check IsSet.
    flat.halfExtents = {1, 0, 1};
    EXPECT_FALSE(world.CreateCollider(flat).IsSet());
    ColliderDesc badLayer;
    // A layer is one bit of a 32-bit mask, so 31 is the highest that a mask can name.
    badLayer.layer = 32;
    EXPECT_FALSE(world.CreateCollider(badLayer).IsSet());
    ColliderDesc badMesh;
    badMesh.shape = ColliderShape::Mesh;
    badMesh.meshVertices = {{0, 0, 0}};
    // Index 1 points past the single vertex.
    badMesh.meshIndices = {0, 0, 1};
    EXPECT_FALSE(world.CreateCollider(badMesh).IsSet());

    ColliderId cube = OnLayer(world, {0, 0, 0}, 1, 0);
    // From here the id is stale. Calls with it must leave the world unchanged and return false or
    // 0, and the final ray finds nothing where the cube was.
    world.RemoveCollider(cube);
    world.SetColliderPose(cube, {1, 1, 1}, glm::quat(1, 0, 0, 0));  // logged, nothing happens
    EXPECT_FALSE(world.AddRigidBody(cube, {}));
    EXPECT_EQ(world.ColliderKey(cube), 0u);
    EXPECT_FALSE(world.Raycast({0, 5, 0}, {0, -1, 0}));
}

}  // namespace
