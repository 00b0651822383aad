/*
 * Connects an object in a scene to the built level: the described fields name a level, storey,
 * surface and part, and OnCreated looks them up and hands the results to the components beside it.
 * The level comes through Assets::Get, and a failed lookup is logged with the object's path.
 */
#include "engine/level/LevelGeometry.h"

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/level/LevelBuild.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(LevelGeometry)

void LevelGeometry::Describe(Describer<LevelGeometry>& d) {
    d.Field("level", &LevelGeometry::level)
        .Field("storey", &LevelGeometry::storey)
        .Field("surface", &LevelGeometry::surface)
        .Field("part", &LevelGeometry::part);
}

void LevelGeometry::OnCreated() {
    std::string error;
    auto build = Assets::Get<LevelBuild>(level, error);
    if (!build) {
        Log::Error("LevelGeometry on " + Owner().Path() + ": the level cannot be built: " + error);
        return;
    }
    // An unmatched name ends the search at kLevelSurfaceCount, a number Meshes answers with null,
    // so the lookup below is in range even before kind is tested.
    int kind = 0;
    while (kind < kLevelSurfaceCount && surface != LevelSurfaceName(LevelSurface(kind))) ++kind;
    const SurfaceMeshes* meshes = build->Meshes(storey, LevelSurface(kind));
    if (kind == kLevelSurfaceCount || !meshes) {
        Log::Error("LevelGeometry on " + Owner().Path() + ": the level " + level + " has no " + surface +
                   " on storey " + std::to_string(storey) + ".");
        return;
    }
    if (auto* renderer = Owner().GetComponent<MeshRenderer>())
        renderer->SetCustomMesh(build->Part(storey, LevelSurface(kind), part));
    if (auto* collider = Owner().GetComponent<MeshCollider>(); collider && part == 0)
        collider->SetTriangles(meshes->solidVertices, meshes->solidIndices);
}

}  // namespace engine
