/*
 * Prints a fault line for each problem found in the scenes and templates, closes with a summary
 * and returns the number of faults. Scenes are checked through SceneManager. Templates are fetched
 * through Assets: one that builds goes on to SetUpCheck, and one that fails has its error text
 * split into lines. Both paths end in one local reporter, which keeps the printed lines and the
 * returned count in step.
 */
#include "engine/app/AssetCheck.h"

#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SetUpCheck.h"
#include "engine/scene/Template.h"

namespace engine {
namespace {
// The names of the .json files of one folder in every assets folder, sorted so the listing is the same
// every time.
std::vector<std::string> NamesIn(const char* folder) {
    std::set<std::string> names;
    for (auto& root : Assets::Roots()) {
        std::error_code ec;
        // With the error code, a root that lacks this folder gives an empty loop instead of an
        // exception. The set keeps a name once even when several roots hold it.
        for (auto& entry : std::filesystem::directory_iterator(root / folder, ec))
            if (entry.is_regular_file() && entry.path().extension() == ".json")
                names.insert(entry.path().stem().string());
    }
    return {names.begin(), names.end()};
}
}  // namespace

int AssetCheck::Run(std::ostream& out) {
    int faults = 0;
    auto report = [&](const std::string& fault) {
        out << "fault: " << fault << "\n";
        ++faults;
    };
    std::error_code ec;
    if (!std::filesystem::is_directory(Assets::Root() / "scenes", ec))
        report("the assets folder " + Assets::Root().string() + " has no scenes folder");
    auto scenes = SceneManager::SceneNames();
    for (auto& name : scenes)
        for (auto& fault : SceneManager::Check(name)) report(fault);
    auto templates = NamesIn("templates");
    for (auto& name : templates) {
        std::string error;
        if (auto built = Assets::Get<Template>(name, error)) {
            for (auto& fault : SetUpCheck::Run(std::string(Template::kAssetFolder) + "/" + name + ".json",
                                               {&built->Prototype()}, SetUpCheck::Scope::Template))
                report(fault);
            continue;
        }
        // A template's faults come joined, one a line.
        for (std::size_t start = 0; start <= error.size();) {
            // For "a\nb" the first pass finds the break at 1, reports "a" and moves start to 2;
            // the second finds no break, reports "b" and leaves. An empty error still goes round
            // once, so a template that failed to build counts as at least one fault.
            auto end = error.find('\n', start);
            report(error.substr(start, end == std::string::npos ? end : end - start));
            if (end == std::string::npos) break;
            start = end + 1;
        }
    }
    out << "check-assets: " << scenes.size() << " scene(s) and " << templates.size() << " template(s) in "
        << Assets::Root().string() << ", " << faults << " fault(s)\n";
    return faults;
}

}  // namespace engine
