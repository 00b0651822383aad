/*
 * Builds a level in stages: text becomes a checked plan, the plan becomes shapes, and the shapes
 * become meshes stored by storey and surface number. Load reads a file and passes its text to
 * FromText, which also works without a file but leaves the name empty. Meshes and Part then look
 * up the results and own the range checks for their callers.
 */
#include "engine/level/LevelBuild.h"

#include "engine/core/Assets.h"

namespace engine {

std::shared_ptr<LevelBuild> LevelBuild::FromText(const std::string& text, const std::string& shownName,
                                                 std::vector<std::string>& errors) {
    auto build = std::make_shared<LevelBuild>();
    if (!LevelPlan::Read(text, shownName, build->plan_, errors)) return nullptr;
    build->shapes_ = LevelShapes::Build(build->plan_);
    build->storeys_.resize(build->shapes_.storeys.size());
    for (std::size_t s = 0; s < build->storeys_.size(); ++s)
        for (int k = 0; k < kLevelSurfaceCount; ++k) {
            Surface& surface = build->storeys_[s][k];
            surface.meshes = SurfaceMeshes::Build(build->shapes_.storeys[s][k]);
            // Moving hollows out each MeshData, so drawn meshes come from Part, while Meshes still
            // serves the solid triangles.
            for (MeshData& part : surface.meshes.parts)
                surface.parts.push_back(CustomMesh::Make(std::move(part)));
            surface.meshes.parts.clear();  // the shared meshes hold them now
        }
    return build;
}

std::shared_ptr<LevelBuild> LevelBuild::Load(const std::filesystem::path& file, std::string& error) {
    std::string text, shown;
    if (!Assets::ReadText(file, text, shown, error)) return nullptr;
    std::vector<std::string> errors;
    auto build = FromText(text, shown, errors);
    if (!build) {
        // Joins the faults with line breaks between them: two faults a and b append as a, a line
        // break, then b.
        for (std::size_t i = 0; i < errors.size(); ++i) error += (i ? "\n" : "") + errors[i];
        return nullptr;
    }
    build->name_ = file.stem().string();
    return build;
}

const SurfaceMeshes* LevelBuild::Meshes(int storey, LevelSurface surface) const {
    if (storey < 0 || storey >= int(storeys_.size()) || int(surface) < 0 ||
        int(surface) >= kLevelSurfaceCount)
        return nullptr;
    return &storeys_[storey][int(surface)].meshes;
}

std::shared_ptr<const CustomMesh> LevelBuild::Part(int storey, LevelSurface surface, int part) const {
    // Meshes has already checked storey and surface, so only the part number is left to check.
    if (!Meshes(storey, surface)) return nullptr;
    auto& parts = storeys_[storey][int(surface)].parts;
    return part >= 0 && part < int(parts.size()) ? parts[part] : nullptr;
}

}  // namespace engine
