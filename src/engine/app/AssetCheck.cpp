#include "engine/app/AssetCheck.h"

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SetUpCheck.h"
#include "engine/scene/Template.h"

namespace engine {

int AssetCheck::Run(std::ostream& out, const std::vector<std::string>& neededScenes) {
    int faults = 0;
    auto report = [&](const std::string& fault) {
        out << "fault: " << fault << "\n";
        ++faults;
    };
    std::error_code ec;
    if (!std::filesystem::is_directory(Assets::Root() / "scenes", ec))
        report("the assets folder " + Assets::Root().string() + " has no scenes folder");
    std::vector<std::string> listing;
    auto scenes = SceneManager::SceneNames(listing);
    auto templates = Assets::NamesIn(Template::kAssetFolder, ".json", listing);
    for (auto& fault : listing) report(fault);
    for (auto& needed : neededScenes)
        if (!std::binary_search(scenes.begin(), scenes.end(), needed))
            for (auto& fault : SceneManager::Check(needed)) report("the game needs it: " + fault);
    for (auto& name : scenes)
        for (auto& fault : SceneManager::Check(name)) report(fault);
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
