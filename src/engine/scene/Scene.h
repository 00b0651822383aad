#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/SceneObject.h"

namespace engine {

// A loaded scene: its name and the root objects it owns. The world holds the active scene and the
// scene of objects kept across scene loads.
class Scene {
  public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::vector<std::unique_ptr<SceneObject>>& Roots() const { return roots_; }
    SceneObject* FindRoot(std::string_view name) const {
        for (auto& r : roots_)
            if (r->Name() == name && r->IsAlive()) return r.get();
        return nullptr;
    }

  private:
    friend class World;
    std::string name_;
    std::vector<std::unique_ptr<SceneObject>> roots_;
};

}  // namespace engine
