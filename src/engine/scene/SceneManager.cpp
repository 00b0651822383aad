/*
 * Turns a scene name into detached objects and swaps them into the world only when the build had
 * no faults. LoadScene and LoadSceneAsync merely record a request, which AfterFrame carries out,
 * while LoadNow does the work at once. Each of these routes ends in Enter, the one place here that
 * replaces the active scene. Building, checking and asking for a scene share one lookup order: its
 * own file first, then the other sources as listed.
 */
#include "engine/scene/SceneManager.h"

#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneSource.h"
#include "engine/scene/SetUpCheck.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

// The scene's own file, else the first other source that has a file of that name.
SceneLoader::Result BuildScene(const std::string& name) {
    SceneLoader::Result result;
    std::string text, shown, error;
    std::filesystem::path file;
    if (SceneLoader::SceneFile(name, file, error)) {
        // Once the scene's own file is found the choice is final: a read failure is reported and
        // no other source is tried.
        if (!Assets::ReadText(file, text, shown, error))
            result.errors.push_back(error);
        else
            result = SceneLoader::LoadText(text, shown);
        return result;
    }
    for (const SceneSource& source : SceneSource::All()) {
        // Kept apart from error, which must still hold why the scene's own file was not found for
        // the message at the end.
        std::string ignored;
        if (!Assets::Resolve(source.folder, name, source.extension, file, ignored)) continue;
        if (!Assets::ReadText(file, text, shown, error)) {
            result.errors.push_back(error);
            return result;
        }
        nlohmann::json scene;
        if (!source.translate(text, shown, name, scene, result.errors)) {
            // Ok() looks only at the error list, so a translation that fails without giving a
            // reason must add one or the empty result would pass as a good scene.
            if (result.errors.empty()) result.errors.push_back(shown + ": cannot be made into a scene");
            return result;
        }
        return SceneLoader::LoadDocument(scene, shown);
    }
    result.errors.push_back("Scene \"" + name + "\" cannot be loaded: " + error);
    return result;
}

// The scene file as set-up faults name it, from the assets folder: its own, or the first other source's.
std::string SetUpFile(const std::string& name) {
    std::filesystem::path file;
    std::string ignored;
    if (!SceneLoader::SceneFile(name, file, ignored))
        for (const SceneSource& source : SceneSource::All())
            if (Assets::Resolve(source.folder, name, source.extension, file, ignored))
                return source.folder + "/" + name + source.extension;
    return "scenes/" + name + ".json";
}
}  // namespace

SceneManager::SceneManager(World& world) : FrameSystem(world, FramePhase::Scenes), world_(world) {}

SceneManager::~SceneManager() = default;

const std::string& SceneManager::ActiveSceneName() const {
    return world_.ActiveScene().Name();
}

SceneLoader::Result SceneManager::Build(const std::string& name) {
    return BuildScene(name);
}

bool SceneManager::HasScene(const std::string& name, std::string& error) {
    std::filesystem::path file;
    if (SceneLoader::SceneFile(name, file, error)) return true;
    // The caller's error keeps the reason given for the scene's own file; failed source lookups do
    // not overwrite it.
    std::string ignored;
    for (const SceneSource& source : SceneSource::All())
        if (Assets::Resolve(source.folder, name, source.extension, file, ignored)) return true;
    return false;
}

std::vector<std::string> SceneManager::SceneNames() {
    std::vector<std::pair<std::string, std::string>> kinds{{"scenes", ".json"}};
    for (const SceneSource& source : SceneSource::All()) kinds.push_back({source.folder, source.extension});
    // The set both sorts and merges: Level1.json in the scenes folder of two roots gives a single
    // "Level1".
    std::set<std::string> names;
    for (auto& root : Assets::Roots())
        for (auto& [folder, extension] : kinds) {
            // With an error code, a root that lacks this folder yields an empty iteration instead
            // of an exception.
            std::error_code ec;
            for (auto& entry : std::filesystem::directory_iterator(root / folder, ec))
                if (entry.is_regular_file() && entry.path().extension() == extension)
                    names.insert(entry.path().stem().string());
        }
    return {names.begin(), names.end()};
}

std::vector<std::string> SceneManager::Check(const std::string& name) {
    auto built = Build(name);
    if (!built.Ok()) return built.errors;
    return SetUpCheck::Run(SetUpFile(name), built.roots, SetUpCheck::Scope::Scene);
}

// Takes the build result by value because its roots are moved into the world. Build faults refuse
// the scene before the current one is touched, whereas set-up faults are only logged as warnings.
bool SceneManager::Enter(const std::string& name, SceneLoader::Result built) {
    if (!built.Ok()) {
        for (auto& e : built.errors) Log::Error(e);
        Log::Error("Scene \"" + name + "\" was not entered; the game stays in \"" + ActiveSceneName() +
                   "\".");
        return false;
    }
    // Must run before the roots are moved out below, since the check reads them.
    for (auto& fault : SetUpCheck::Run(SetUpFile(name), built.roots, SetUpCheck::Scope::Scene))
        Log::Warning(fault);
    world_.ReplaceActiveScene(name);
    for (auto& root : built.roots) world_.Attach(std::move(root));
    return true;
}

void SceneManager::LoadScene(const std::string& name) {
    // There is one slot, so a second call in the same frame replaces the first.
    pendingLoad_ = name;
    hasPendingLoad_ = true;
}

bool SceneManager::LoadNow(const std::string& name) {
    return Enter(name, Build(name));
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<SceneLoadOperation>();
    op->name_ = name;
    asyncLoads_.push_back(op);
    return op;
}

void SceneManager::Advance(SceneLoadOperation& op) {
    // One stage a frame: read the file, build the objects, then wait to be let in.
    if (op.stage_ == 0) {
        op.built_ = BuildScene(op.name_);
        op.stage_ = 1;
        op.progress_ = 0.9f;
        return;
    }
    // A failed build waits here too; its faults are logged and Failed() is set only once
    // activation is allowed.
    if (!op.allowActivation) return;
    bool entered = Enter(op.name_, std::move(op.built_));
    op.failed_ = !entered;
    op.progress_ = 1.0f;
    op.done_ = true;
}

void SceneManager::AfterFrame() {
    // Indexed because entering a scene can run code that queues another load, and growing the
    // vector would invalidate iterators. The operations themselves stay put behind their shared
    // pointers.
    for (std::size_t i = 0; i < asyncLoads_.size(); ++i) Advance(*asyncLoads_[i]);
    std::erase_if(asyncLoads_, [](const auto& op) { return op->IsDone(); });
    if (hasPendingLoad_) {
        // Cleared before loading, so that a LoadScene made while the new scene is entered survives
        // until the next AfterFrame.
        hasPendingLoad_ = false;
        LoadNow(pendingLoad_);
    }
}

}  // namespace engine
