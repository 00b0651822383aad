#pragma once
#include <glm/vec3.hpp>
#include <vector>

#include "engine/render/RenderFrame.h"

namespace engine {

// How much a light matters to what the camera sees: directional lights first, then by intensity,
// falling off with how far the camera is outside the light's range. Zero for a light switched off
// or too weak to show.
float LightRelevance(const RenderLight& light, const glm::vec3& cameraPosition);

// Fills `chosen` with the indices of at most `limit` lights, the most relevant first. `chosen`
// keeps its capacity from frame to frame.
void SelectLights(const std::vector<RenderLight>& lights, const glm::vec3& cameraPosition, int limit,
                  std::vector<int>& chosen);

}  // namespace engine
