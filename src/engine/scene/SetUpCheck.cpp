/*
 * Collects the faults of one file's object trees. The registered rules live in one list shared by
 * every Run. Run makes a Report, Visit hands it with each object to the object rules, and the file
 * rules then see all the roots together. A rule states a fault by writing to the Report, whose
 * list becomes the result.
 */
#include "engine/scene/SetUpCheck.h"

#include "engine/scene/SceneObject.h"

namespace engine {
namespace {
struct Rules {
    std::vector<SetUpCheck::ObjectRule> objects;
    std::vector<SetUpCheck::FileRule> files;
};
// Made on first use: rules are added by the game's static registrations, in any order.
Rules& TheRules() {
    static Rules rules;
    return rules;
}

void Visit(const SceneObject& object, SetUpCheck::Report& report) {
    for (auto& rule : TheRules().objects) rule(object, report);
    for (std::size_t i = 0; i < object.ChildCount(); ++i) Visit(*object.Child(i), report);
}
}  // namespace

void SetUpCheck::Report::Fault(const SceneObject& object, const std::string& what) {
    faults_.push_back(file_ + ": " + object.Path() + ": " + what);
}

void SetUpCheck::Report::Fault(const std::string& what) {
    faults_.push_back(file_ + ": " + what);
}

void SetUpCheck::AddObjectRule(ObjectRule rule) {
    TheRules().objects.push_back(std::move(rule));
}

void SetUpCheck::AddFileRule(FileRule rule) {
    TheRules().files.push_back(std::move(rule));
}

// No root may be null, since Visit takes each by reference. Faults() gives a reference, so without
// the move the list would be copied.
std::vector<std::string> SetUpCheck::Run(const std::string& file,
                                         const std::vector<const SceneObject*>& roots, Scope scope) {
    Report report(file, scope);
    for (const SceneObject* root : roots) Visit(*root, report);
    for (auto& rule : TheRules().files) rule(roots, report);
    return std::move(report.Faults());
}

// Lends the rules plain pointers; the caller keeps ownership.
std::vector<std::string> SetUpCheck::Run(const std::string& file,
                                         const std::vector<std::unique_ptr<SceneObject>>& roots,
                                         Scope scope) {
    std::vector<const SceneObject*> plain;
    for (auto& root : roots) plain.push_back(root.get());
    return Run(file, plain, scope);
}

}  // namespace engine
