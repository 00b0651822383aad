/*
 * Merges two copies of the built-in sphere, shifted to either side along X, into one mesh.
 */
#include "engine/render/EyePairMesh.h"

namespace engine {

MeshData BuildEyePair() {
    const MeshData eye = BuildMesh(MeshShape::Sphere);
    MeshData pair;
    for (float side : {-0.8f, 0.8f}) {
        // Each copy's indices count from zero, so they are moved past the vertices already stored.
        auto first = static_cast<std::uint16_t>(pair.vertices.size());
        for (MeshVertex v : eye.vertices) {
            v.position.x += side;
            pair.vertices.push_back(v);
        }
        for (std::uint16_t index : eye.indices)
            pair.indices.push_back(static_cast<std::uint16_t>(first + index));
    }
    return pair;
}

}  // namespace engine
