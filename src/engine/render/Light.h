#pragma once
#include <glm/vec3.hpp>
#include <vector>

#include "engine/render/RenderFrame.h"
#include "engine/scene/Component.h"
#include "engine/scene/NamedEnumField.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

// How scene files and the driver name the values.
template <>
struct EnumNames<LightType> {
    static constexpr std::array<std::string_view, 3> names{"Directional", "Point", "Spot"};
};
template <>
struct FieldTraits<LightType> : NamedEnumField<LightType> {};

// A lamp: lights from its object's position (point and spot) and along its object's +Z (spot and
// directional). Switching the component or its object off puts it out.
class Light : public Component {
    ENGINE_COMPONENT(Light)
  public:
    LightType lightType = LightType::Point;  // "type" names the component in scene files
    glm::vec3 colour{1};
    float intensity = 1;
    float range = 10;           // point and spot: the light fades smoothly to nothing at this distance
    float spotAngle = 30;       // spot: the full angle of the cone, degrees
    bool castsShadows = false;  // spot and directional; the most relevant such light gets the one map

    // The enabled lights, in the order they were switched on.
    static const std::vector<Light*>& All();
    // This light as the frame takes it, from its object's pose of the moment.
    RenderLight ToRenderLight() const;

    void OnEnabled() override;
    void OnStarted() override;
    void OnDisabled() override;
    static void Describe(Describer<Light>& d);

  private:
    // Whether its object or a parent carries what moves objects in play (a camera, a body, an
    // animation): worked out when it is switched on and again as it starts, once its scene is whole.
    void FindWhetherFixed();

    bool fixed_ = false;
};

}  // namespace engine
