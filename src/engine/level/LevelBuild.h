#pragma once
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/level/LevelMeshes.h"
#include "engine/level/LevelPlan.h"
#include "engine/level/LevelShapes.h"
#include "engine/render/CustomMesh.h"

namespace engine {

// A level file read and built once: its plan, its shapes and the meshes of every surface of every
// storey, kept in the assets' cache so that entering the level again builds nothing.
class LevelBuild {
  public:
    static constexpr const char* kAssetFolder = "levels";
    static constexpr const char* kAssetExtension = ".json";
    static std::shared_ptr<LevelBuild> Load(const std::filesystem::path& file, std::string& error);
    static std::shared_ptr<LevelBuild> FromText(const std::string& text, const std::string& shownName,
                                                std::vector<std::string>& errors);

    const std::string& Name() const { return name_; }
    const LevelPlan& Plan() const { return plan_; }
    const LevelShapes& Shapes() const { return shapes_; }
    // Null past the storeys, surfaces or parts there are.
    const SurfaceMeshes* Meshes(int storey, LevelSurface surface) const;
    std::shared_ptr<const CustomMesh> Part(int storey, LevelSurface surface, int part) const;

  private:
    struct Surface {
        SurfaceMeshes meshes;
        std::vector<std::shared_ptr<const CustomMesh>> parts;
    };
    std::string name_;
    LevelPlan plan_;
    LevelShapes shapes_;
    std::vector<std::array<Surface, kLevelSurfaceCount>> storeys_;
};

}  // namespace engine
