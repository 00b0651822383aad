/*
 * Keeps the list of enabled lights and turns each into the plain record a frame draws from.
 * Position and direction are read from the owner at every call, while whether the light is fixed
 * is remembered from when it was enabled or started.
 */
#include "engine/render/Light.h"

#include "engine/anim/AnimationController.h"
#include "engine/physics/CharacterBody.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/LiveComponents.h"
#include "engine/scene/SceneObject.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Light)

void Light::Describe(Describer<Light>& d) {
    d.Field("lightType", &Light::lightType)
        .Field("colour", &Light::colour)
        .Field("intensity", &Light::intensity)
        .Field("range", &Light::range)
        .Field("spotAngle", &Light::spotAngle)
        .Field("castsShadows", &Light::castsShadows);
}

const std::vector<Light*>& Light::All() {
    return LiveComponents<Light>::All();
}

RenderLight Light::ToRenderLight() const {
    RenderLight light;
    light.type = lightType;
    light.position = Owner().Position();
    light.direction = Owner().Forward();
    light.colour = colour;
    light.intensity = intensity;
    light.range = range;
    light.spotAngle = spotAngle;
    light.castsShadows = castsShadows;
    light.fixed = fixed_;
    return light;
}

// A camera, character body, rigid body or animation controller found by any of these searches
// makes the light a moving one. One added after the start goes unnoticed until the light is
// enabled again.
void Light::FindWhetherFixed() {
    const SceneObject& object = Owner();
    fixed_ = !object.GetComponentInParent<Camera>() && !object.GetComponentInParent<CharacterBody>() &&
             !object.GetComponentInParent<RigidBody>() && !object.GetComponentInParent<AnimationController>();
}

// The flag is set before the light joins the list, so whoever reads the list finds it worked out.
void Light::OnEnabled() {
    FindWhetherFixed();
    LiveComponents<Light>::Add(*this);
}

void Light::OnStarted() {
    FindWhetherFixed();
}

void Light::OnDisabled() {
    LiveComponents<Light>::Remove(*this);
}

}  // namespace engine
