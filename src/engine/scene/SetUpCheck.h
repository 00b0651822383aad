#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;
class SceneObject;

// What a component needs from how it was set up, beyond what the file format can tell: a reference it
// cannot work without, a list entry left empty, a partner the scene must hold. A component type
// registers its check once; every scene and template built is checked, and each fault names the file,
// the object and the component. A fault of set-up does not keep a scene from being entered: the
// component goes on without what is missing, and says so when it starts.
class SetUpCheck {
  public:
    // The file being checked, for the partners a component looks for in its scene.
    class Place {
      public:
        Place(const std::vector<const SceneObject*>& roots, bool isTemplate)
            : roots_(roots), isTemplate_(isTemplate) {}
        bool IsTemplate() const { return isTemplate_; }
        // Whether any object of the file carries a component of that type.
        bool Holds(std::string_view typeName) const;

      private:
        const std::vector<const SceneObject*>& roots_;
        bool isTemplate_;
    };
    using Check = void (*)(const Component& component, const Place& place, std::vector<std::string>& faults);

    // Returns true, so that a type can register from a static initialiser.
    static bool Register(std::string_view typeName, Check check);
    // The faults of one built file, each as "FILE: /Path (Type): what".
    static std::vector<std::string> Run(const std::vector<const SceneObject*>& roots, const std::string& file,
                                        bool isTemplate);
    static std::vector<std::string> Run(const std::vector<std::unique_ptr<SceneObject>>& roots,
                                        const std::string& file);
};

}  // namespace engine
