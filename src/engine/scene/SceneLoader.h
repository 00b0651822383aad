#pragma once
#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/scene/SceneObject.h"

namespace engine {

// Builds scene objects from a scene or template file. The objects are built detached: nothing of
// their lifecycle has run, and the world brings them to life when they are attached. Every fault is
// collected with the file, the place in it and what is wrong, so one pass reports them all.
//
//   { "objects": [ { "name": "Player", "tag": "Player", "layer": 8, "active": true,
//                    "position": [0, 1, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//                    "components": [ { "type": "FP_Controller", "enabled": true, "walkSpeed": 6 } ],
//                    "children": [ ... ] } ] }
class SceneLoader {
  public:
    struct Result {
        std::vector<std::unique_ptr<SceneObject>> roots;
        std::vector<std::string> errors;
        bool Ok() const { return errors.empty(); }
    };

    static Result LoadFile(const std::filesystem::path& file, const std::string& shownName);
    static Result LoadText(const std::string& text, const std::string& shownName);
    // Parses a file's text; a fault names the file, the line and the column.
    static bool ParseJson(const std::string& text, const std::string& shownName, nlohmann::json& doc,
                          std::string& error);
    // A scene already parsed, or made by a translation of another kind of file (SceneSource.h).
    static Result LoadDocument(const nlohmann::json& doc, const std::string& shownName);

    // The scene file of a scene name, inside the assets folder.
    static bool SceneFile(const std::string& sceneName, std::filesystem::path& file, std::string& error);
};

}  // namespace engine
