#include "engine/render/LightSelection.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace engine {

float LightRelevance(const RenderLight& light, const glm::vec3& cameraPosition) {
    float strength = light.intensity * std::max({light.colour.r, light.colour.g, light.colour.b});
    if (!light.enabled || strength <= 0) return 0;
    if (light.type == LightType::Directional) return 1e6f + strength;
    if (light.range <= 0) return 0;
    // A light whose reach the camera stands in counts in full; one further away less and less, as
    // what it lights shrinks on screen.
    float outside = std::max(0.0f, glm::distance(light.position, cameraPosition) - light.range) / light.range;
    return strength / (1 + outside * outside);
}

void SelectLights(const std::vector<RenderLight>& lights, const glm::vec3& cameraPosition, int limit,
                  std::vector<int>& chosen) {
    chosen.clear();
    for (int i = 0; i < int(lights.size()); ++i)
        if (LightRelevance(lights[i], cameraPosition) > 0) chosen.push_back(i);
    auto moreRelevant = [&](int a, int b) {
        return LightRelevance(lights[a], cameraPosition) > LightRelevance(lights[b], cameraPosition);
    };
    std::size_t kept = std::min<std::size_t>(chosen.size(), std::max(0, limit));
    std::partial_sort(chosen.begin(), chosen.begin() + kept, chosen.end(), moreRelevant);
    chosen.resize(kept);
}

}  // namespace engine
