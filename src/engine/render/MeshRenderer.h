#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/render/CustomMesh.h"
#include "engine/render/RenderFrame.h"
#include "engine/scene/Component.h"
#include "engine/scene/NamedEnumField.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

// How scene files and the driver name the values.
template <>
struct EnumNames<MeshShape> {
    static constexpr std::array<std::string_view, kMeshShapeCount> names{
        "Box", "Sphere", "Cylinder", "Capsule", "Plane", "Quad", "EyePair"};
};
template <>
struct EnumNames<TextureKind> {
    static constexpr std::array<std::string_view, kTextureKindCount> names{"None",   "Checker", "Noise",
                                                                           "Bricks", "Planks",  "ScreamFace"};
};
template <>
struct FieldTraits<MeshShape> : NamedEnumField<MeshShape> {};
template <>
struct FieldTraits<TextureKind> : NamedEnumField<TextureKind> {};

// Draws one of the built-in shapes at its object's place, turn and scale, in its own material.
// Switching the component off hides the shape. Sizes as the renderer makes them: a 1 m box, a sphere
// 1 m across, cylinder and capsule 2 m tall standing on Y, a 10 x 10 m plane facing +Y, and a 1 x 1 m
// quad facing back along its object's -Z, towards a camera that looks at it along +Z.
class MeshRenderer : public Component {
    ENGINE_COMPONENT(MeshRenderer)
  public:
    static constexpr std::string_view kEmissionKeyword = "_EMISSION";

    MeshShape shape = MeshShape::Box;
    glm::vec4 baseColour{1};      // alpha is ignored: shapes are opaque
    glm::vec3 emissionColour{0};  // light the surface gives off itself, while emission is on
    bool emission = false;        // the "_EMISSION" keyword
    float specular = 0.2f;        // strength of the small highlight, 0 for a matte surface
    TextureKind texture = TextureKind::None;
    glm::vec2 textureTiling{1, 1};  // repeats over each box face, or over the whole plane
    bool castsShadows = true;

    // Material keywords switch parts of the shading: "_EMISSION" is the one there is. Another name is
    // logged and changes nothing.
    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;

    // Draws these vertices in place of the shape (a level's merged walls); null goes back to the shape.
    void SetCustomMesh(std::shared_ptr<const CustomMesh> mesh) { customMesh_ = std::move(mesh); }
    const CustomMesh* GetCustomMesh() const { return customMesh_.get(); }

    // The enabled renderers, in the order they were switched on.
    static const std::vector<MeshRenderer*>& All();
    // This renderer as the frame takes it, at its object's world matrix of the moment; still once
    // its object has kept its place, and the renderer its look, for kStillFrames frames.
    void FillDraw(MeshDraw& draw);
    static constexpr int kStillFrames = 30;

    void OnEnabled() override;
    void OnDisabled() override;
    static void Describe(Describer<MeshRenderer>& d);

  private:
    bool* Keyword(std::string_view keyword, const char* action);

    std::shared_ptr<const CustomMesh> customMesh_;
    std::uint64_t placeVersion_ = ~std::uint64_t(0);
    MeshDraw lastDraw_;
    std::int64_t changeFrame_ = 0;  // the frame the object was last seen moved or changed
};

}  // namespace engine
