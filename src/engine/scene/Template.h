#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "engine/scene/SceneObject.h"

namespace engine {

// A template (assets/templates/<name>.json, the scene file format with one object): what spawners,
// pools and breakables copy. It is built once, never brought to life, and each copy is made from it.
class Template {
  public:
    static constexpr const char* kAssetFolder = "templates";
    static constexpr const char* kAssetExtension = ".json";
    static std::shared_ptr<Template> Load(const std::filesystem::path& file, std::string& error);

    const std::string& Name() const { return name_; }
    const SceneObject& Prototype() const { return *prototype_; }

  private:
    std::string name_;
    std::unique_ptr<SceneObject> prototype_;
};

}  // namespace engine
