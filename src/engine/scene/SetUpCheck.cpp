#include "engine/scene/SetUpCheck.h"

#include <map>

#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeInfo.h"

namespace engine {

namespace {
std::map<std::string, SetUpCheck::Check, std::less<>>& Checks() {
    static std::map<std::string, SetUpCheck::Check, std::less<>> checks;
    return checks;
}

template <class Visit>
void VisitTree(const SceneObject& object, Visit& visit) {
    visit(object);
    for (std::size_t i = 0; i < object.ChildCount(); ++i) VisitTree(*object.Child(i), visit);
}
}  // namespace

bool SetUpCheck::Place::Holds(std::string_view typeName) const {
    bool found = false;
    auto visit = [&](const SceneObject& o) { found = found || o.GetComponent(typeName) != nullptr; };
    for (const SceneObject* root : roots_) VisitTree(*root, visit);
    return found;
}

bool SetUpCheck::Register(std::string_view typeName, Check check) {
    Checks()[std::string(typeName)] = check;
    return true;
}

std::vector<std::string> SetUpCheck::Run(const std::vector<std::unique_ptr<SceneObject>>& roots,
                                         const std::string& file) {
    std::vector<const SceneObject*> plain;
    for (auto& root : roots) plain.push_back(root.get());
    return Run(plain, file, false);
}

std::vector<std::string> SetUpCheck::Run(const std::vector<const SceneObject*>& roots,
                                         const std::string& file, bool isTemplate) {
    std::vector<std::string> faults;
    Place place(roots, isTemplate);
    auto visit = [&](const SceneObject& object) {
        for (auto& component : object.Components()) {
            const std::string& type = component->GetType().name;
            auto check = Checks().find(type);
            if (check == Checks().end()) continue;
            std::vector<std::string> found;
            check->second(*component, place, found);
            for (auto& fault : found)
                faults.push_back(file + ": " + object.Path() + " (" + type + "): " + fault);
        }
    };
    for (const SceneObject* root : roots) VisitTree(*root, visit);
    return faults;
}

}  // namespace engine
