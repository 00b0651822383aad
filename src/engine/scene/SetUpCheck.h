#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/SceneObject.h"

namespace engine {

// Rules a scene's set-up keeps beyond what its fields' types say: a pickup needs its sound, a level
// needs its HUD. The game registers them once; the scene manager checks every scene it enters and
// logs each broken rule as a warning (the scene is still entered: a component missing a partner says
// so and carries on), and --check-assets lists them as faults of scenes and templates. Each fault
// names the file and the object: "scenes/Level.json: /Items/CD1: ItemCD has no collectSound".
class SetUpCheck {
  public:
    enum class Scope { Template, Scene };

    class Report {
      public:
        Report(std::string file, Scope scope) : file_(std::move(file)), scope_(scope) {}
        Scope GetScope() const { return scope_; }
        void Fault(const SceneObject& object, const std::string& what);
        void Fault(const std::string& what);  // about the whole file
        std::vector<std::string>& Faults() { return faults_; }

      private:
        std::string file_;
        Scope scope_;
        std::vector<std::string> faults_;
    };

    // Called once for every object of the file, parents before children.
    using ObjectRule = std::function<void(const SceneObject& object, Report& report)>;
    // Called once for the file's top-level objects together.
    using FileRule = std::function<void(const std::vector<const SceneObject*>& roots, Report& report)>;

    static void AddObjectRule(ObjectRule rule);
    static void AddFileRule(FileRule rule);

    static std::vector<std::string> Run(const std::string& file, const std::vector<const SceneObject*>& roots,
                                        Scope scope);
    static std::vector<std::string> Run(const std::string& file,
                                        const std::vector<std::unique_ptr<SceneObject>>& roots, Scope scope);
};

// Whether any of the file's objects, switched on or off, carries a T: for the rules about partners.
template <class T>
bool AnyHolds(const std::vector<const SceneObject*>& roots) {
    for (const SceneObject* root : roots)
        if (root->GetComponent<T>() || root->GetComponentInChildren<T>(true)) return true;
    return false;
}

}  // namespace engine
