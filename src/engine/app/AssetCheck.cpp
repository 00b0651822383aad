#include "engine/app/AssetCheck.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SetUpCheck.h"
#include "engine/scene/Template.h"

namespace engine {
namespace {
// The names of everything called *.json in one assets folder, sorted so the listing is the same every
// time. What is no file (a folder, a FIFO, a link to nothing or in a loop) is listed too: building it
// names the fault. A folder that cannot be listed is a fault of its own.
std::vector<std::string> NamesIn(const char* folder, const std::function<void(const std::string&)>& report) {
    std::vector<std::string> names;
    std::error_code ec;
    std::filesystem::path path = Assets::Root() / folder;
    if (!std::filesystem::exists(path, ec)) return names;
    for (std::filesystem::directory_iterator entry(path, ec), end; !ec && entry != end; entry.increment(ec))
        if (entry->path().extension() == ".json") names.push_back(entry->path().stem().string());
    if (ec) report("the folder " + path.string() + " cannot be listed: " + ec.message());
    std::sort(names.begin(), names.end());
    return names;
}
}  // namespace

int AssetCheck::Run(std::ostream& out, const std::vector<std::string>& neededScenes) {
    int faults = 0;
    auto report = [&](const std::string& fault) {
        out << "fault: " << fault << "\n";
        ++faults;
    };
    std::error_code ec;
    if (!std::filesystem::is_directory(Assets::Root() / "scenes", ec))
        report("the assets folder " + Assets::Root().string() + " has no scenes folder");
    auto scenes = NamesIn("scenes", report);
    for (auto& needed : neededScenes)
        if (!std::binary_search(scenes.begin(), scenes.end(), needed))
            for (auto& fault : SceneManager::Check(needed)) report("the game needs it: " + fault);
    for (auto& name : scenes)
        for (auto& fault : SceneManager::Check(name)) report(fault);
    auto templates = NamesIn("templates", report);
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
