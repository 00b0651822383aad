#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

// One surface of one storey of a level file, merged: when created it hands its object's MeshRenderer the
// drawn mesh of its part and its object's MeshCollider the solid triangles (part 0 carries them all).
// The level's scene is made with these from the level file (LevelScene.h); a level that cannot be
// built or a surface it does not have is logged and leaves the object bare.
class LevelGeometry : public Component {
    ENGINE_COMPONENT(LevelGeometry)
  public:
    std::string level;  // the level file's name under assets/levels/
    int storey = 0;
    std::string surface;  // "wall", "floor", "ceiling", "stairs", "window" or "furniture"
    int part = 0;

    void OnCreated() override;
    static void Describe(Describer<LevelGeometry>& d);
};

}  // namespace engine
