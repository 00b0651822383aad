/*
 * Exercises MeshRenderer directly, through its reflected operations and fields, and through scene
 * text. Components live on objects owned by a World, and FillDraw turns their current state into
 * the MeshDraw that the tests inspect. Reflection works on text and untyped pointers, which is why
 * the helpers take strings and convert through Component. The scene test also reads lights, fog
 * and particles to see that enum names in JSON reach their values.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Light.h"
#include "engine/render/LoggedLines.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SceneLighting.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {
// Finds the operation by name and argument count, then invokes it with its arguments as text.
// False means either that no such operation exists, in which case error stays as it was, or that
// the invocation itself failed.
bool Call(Component& component, const char* operation, std::vector<std::string> args, std::string& error) {
    const OperationInfo* op = component.GetType().FindOperation(operation, int(args.size()));
    if (!op) return false;
    return op->invoke(static_cast<void*>(&component), component, args, error);
}

// The field must be one that the component's type has, since the lookup result is used directly.
std::string FieldText(const Component& component, const char* field) {
    return component.GetType().FindField(field)->toText(static_cast<const void*>(&component));
}
}  // namespace

TEST(MeshRenderer, TheEmissionKeywordSwitchesTheGlowAndOtherKeywordsAreRefused) {
    World world;
    SceneObject* enemy = world.CreateObject("Enemy");
    auto* renderer = enemy->AddComponent<MeshRenderer>();
    // A colour alone does not switch the glow on: the keyword still reads as disabled on the next
    // line.
    renderer->emissionColour = {1, 0, 0};
    EXPECT_FALSE(renderer->IsKeywordEnabled("_EMISSION"));
    renderer->EnableKeyword("_EMISSION");
    EXPECT_TRUE(renderer->emission);
    EXPECT_TRUE(renderer->IsKeywordEnabled("_EMISSION"));
    MeshDraw draw;
    renderer->FillDraw(draw);
    EXPECT_TRUE(draw.material.emission);

    // Created only now, so that it holds nothing from the accepted keyword calls above.
    LoggedLines log;
    // The wrong case is refused with a logged line that names both the object's path and the
    // quoted keyword, and the glow stays as it was.
    renderer->DisableKeyword("_Emission");
    EXPECT_TRUE(renderer->emission) << "keywords are matched exactly";
    EXPECT_TRUE(log.Contains("/Enemy")) << log.Lines().size();
    EXPECT_TRUE(log.Contains("\"_Emission\""));
    EXPECT_FALSE(renderer->IsKeywordEnabled("_GLOW"));

    // As a wired call or the driver's "call" reaches it.
    std::string error;
    ASSERT_TRUE(Call(*renderer, "DisableKeyword", {"_EMISSION"}, error)) << error;
    EXPECT_FALSE(renderer->emission);
}

TEST(MeshRenderer, DrawsAtItsObjectsWorldMatrixAndAQuadFacesBackAlongMinusZ) {
    World world;
    SceneObject* parent = world.CreateObject("Shelf");
    parent->SetPosition({1, 2, 3});
    parent->SetEulerAngles({0, 45, 0});
    SceneObject* object = world.CreateObject("Crate", parent);
    object->SetLocalPosition({0, 0.5f, 0});
    object->SetLocalScale({2, 1, 0.5f});
    auto* renderer = object->AddComponent<MeshRenderer>();
    MeshDraw draw;
    renderer->FillDraw(draw);
    EXPECT_EQ(draw.model, object->WorldMatrix()) << "scale included";

    renderer->shape = MeshShape::Quad;
    object->SetLocalScale(glm::vec3(1));
    renderer->FillDraw(draw);
    // A w of 0 leaves the translation out, so this is the quad's local +Z turned into the world.
    // It comes out opposite to the object's Forward().
    glm::vec3 facing = glm::normalize(glm::vec3(draw.model * glm::vec4(0, 0, 1, 0)));
    EXPECT_NEAR(glm::dot(facing, -object->Forward()), 1, 1e-5);
    // Column 3 of the matrix holds the translation, which here includes the parent's position and
    // rotation.
    EXPECT_EQ(glm::vec3(draw.model[3]), object->Position());
}

TEST(MeshRenderer, SceneFilesNameShapesTexturesAndKindsAndBadNamesAreFaults) {
    World world;
    auto result = SceneLoader::LoadText(R"({ "objects": [
        { "name": "Room", "components": [
            { "type": "Light", "lightType": "Spot", "spotAngle": 50 },
            { "type": "SceneLighting", "fogMode": "ExponentialSquared", "fogDensity": 0.1 },
            { "type": "MeshRenderer", "shape": "Capsule", "texture": "Bricks", "textureTiling": [2, 3],
              "baseColour": [0.5, 0.4, 0.3, 1], "emission": true, "castsShadows": false },
            { "type": "ParticleEmitter", "blend": "Alpha", "rate": 5 } ] } ] })",
                                        "room.json");
    ASSERT_TRUE(result.Ok()) << result.errors[0];
    // Ownership of the loaded root moves to the world, so the components are looked up through the
    // pointer that Attach returns.
    SceneObject* room = world.Attach(std::move(result.roots[0]));
    auto* mesh = room->GetComponent<MeshRenderer>();
    EXPECT_EQ(mesh->shape, MeshShape::Capsule);
    EXPECT_EQ(mesh->texture, TextureKind::Bricks);
    EXPECT_EQ(mesh->textureTiling, glm::vec2(2, 3));
    EXPECT_FALSE(mesh->castsShadows);
    EXPECT_EQ(room->GetComponent<Light>()->lightType, LightType::Spot);
    EXPECT_EQ(room->GetComponent<SceneLighting>()->fogMode, FogMode::ExponentialSquared);
    EXPECT_EQ(room->GetComponent<ParticleEmitter>()->blend, ParticleBlend::Alpha);
    EXPECT_EQ(FieldText(*mesh, "shape"), "Capsule") << "the driver's get prints the name";

    std::string error;
    const FieldInfo* shape = mesh->GetType().FindField("shape");
    // The pointer becomes a Component pointer before it loses its type, as in Call and FieldText.
    // Going straight from MeshRenderer to void could give another address if Component were not at
    // its start.
    EXPECT_TRUE(shape->fromText(static_cast<void*>(static_cast<Component*>(mesh)), "Sphere", error));
    EXPECT_EQ(mesh->shape, MeshShape::Sphere);
    EXPECT_FALSE(shape->fromText(static_cast<void*>(static_cast<Component*>(mesh)), "Cube", error));
    EXPECT_NE(error.find("Box, Sphere, Cylinder, Capsule, Plane, Quad"), std::string::npos) << error;

    auto bad = SceneLoader::LoadText(R"({ "objects": [
        { "name": "Lamp", "components": [ { "type": "Light", "lightType": "Spot" },
                                          { "type": "MeshRenderer", "shape": "Cube" } ] } ] })",
                                     "bad.json");
    ASSERT_FALSE(bad.Ok());
    bool named = false;
    // One single message has to hold the file name, the field and the quoted value; finding them
    // spread over several errors is not enough.
    for (const std::string& e : bad.errors)
        named = named || (e.find("bad.json") != std::string::npos && e.find("shape") != std::string::npos &&
                          e.find("\"Cube\"") != std::string::npos);
    EXPECT_TRUE(named) << bad.errors[0];
}
