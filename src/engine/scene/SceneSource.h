#pragma once
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace engine {

// Another kind of file a scene may be written in, turned into the scene format as it is read. A scene
// name is looked for first as assets/scenes/<Name>.json, then in each source's folder in the order the
// sources were added.
struct SceneSource {
    std::string folder;     // under the assets folder
    std::string extension;  // with its dot
    // Fills `scene` ({"objects": [...]}) from the text of the file, or lists what is wrong with it, each
    // fault naming `shownName`.
    std::function<bool(const std::string& text, const std::string& shownName, const std::string& sceneName,
                       nlohmann::json& scene, std::vector<std::string>& errors)>
        translate;

    static void Add(SceneSource source);
    static const std::vector<SceneSource>& All();
};

}  // namespace engine
