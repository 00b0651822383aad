/*
 * Reads a template file through SceneLoader and keeps its single object as a detached prototype.
 * Load caches nothing: each call reads the file again, and on failure it returns null with the
 * reason in `error`.
 */
#include "engine/scene/Template.h"

#include <set>

#include "engine/core/Assets.h"
#include "engine/scene/SceneLoader.h"

namespace engine {

std::shared_ptr<Template> Template::Load(const std::filesystem::path& file, std::string& error) {
    // A template that names itself, directly or through others, would never finish loading.
    static std::set<std::filesystem::path> loading;
    if (!loading.insert(file).second) {
        error = "the template " + file.stem().string() + " contains itself";
        return nullptr;
    }
    auto relative = file.lexically_relative(Assets::RootOf(file)).string();
    auto result = SceneLoader::LoadFile(file, relative);
    // Taken out before the result is looked at, so a template that failed to load can be tried
    // again without being reported as containing itself.
    loading.erase(file);
    if (!result.Ok()) {
        error = result.errors.front();
        for (std::size_t i = 1; i < result.errors.size(); ++i) error += "\n" + result.errors[i];
        return nullptr;
    }
    if (result.roots.size() != 1) {
        error =
            relative + ": a template holds exactly one object, it has " + std::to_string(result.roots.size());
        return nullptr;
    }
    auto made = std::make_shared<Template>();
    made->name_ = file.stem().string();
    made->prototype_ = std::move(result.roots.front());
    return made;
}

}  // namespace engine
