// Scene and template files: whatever the bytes, reading them gives objects or faults, and the objects
// read can be copied as a template is.
#include <string>

#include "engine/core/Assets.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/World.h"
#include "fuzz/FuzzFolder.h"
#include "fuzz/FuzzTarget.h"

TOCADISCOS_FUZZ_TARGET(SceneReader) {
    // Sounds and templates named by the bytes come from the shipped assets.
    static const bool rooted = (engine::Assets::SetRoot(fuzz::SourceAssets()), true);
    (void)rooted;
    engine::World world;  // a reference may name objects kept in the world
    auto result =
        engine::SceneLoader::LoadText(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json");
    for (const auto& root : result.roots) (void)engine::World::CopyDetached(*root);
    return 0;
}
