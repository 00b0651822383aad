#pragma once
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/RenderFrame.h"
#include "engine/scene/Component.h"
#include "engine/scene/NamedEnumField.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

// How scene files and the driver name the values.
template <>
struct EnumNames<FogMode> {
    static constexpr std::array<std::string_view, 4> names{"Off", "Linear", "Exponential",
                                                           "ExponentialSquared"};
};
template <>
struct FieldTraits<FogMode> : NamedEnumField<FogMode> {};

// The light and air of a scene, one per scene: the light everything gets from nowhere in
// particular, the fog that swallows what is far away, and the colour of the screen when no camera
// draws (a camera clears to its own colour). Without one the scene is lit by a faint grey and has no fog.
class SceneLighting : public Component {
    ENGINE_COMPONENT(SceneLighting)
  public:
    glm::vec3 ambientColour{0.04f};
    FogMode fogMode = FogMode::Off;
    glm::vec3 fogColour{0};
    float fogStart = 0, fogEnd = 50;  // linear fog: metres from the camera where it begins and is full
    float fogDensity = 0.05f;         // exponential fogs
    glm::vec4 clearColour{0, 0, 0, 1};

    // The scene lighting in force: the first one switched on, or null.
    static SceneLighting* Current();
    // Sets the frame's ambient light and fog, and its clear colour when no camera draws.
    void ApplyTo(RenderFrame& frame) const;

    void OnEnabled() override;
    void OnDisabled() override;
    static void Describe(Describer<SceneLighting>& d);
};

}  // namespace engine
