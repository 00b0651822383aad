#include "engine/scene/SceneManager.h"

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/TextFile.h"
#include "engine/scene/SetUpCheck.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

bool ReadSceneText(const std::string& name, std::string& text, std::string& shown, std::string& error) {
    std::filesystem::path file;
    if (!SceneLoader::SceneFile(name, file, error)) return false;
    shown = file.lexically_relative(Assets::Root()).string();
    std::string fault;
    if (TextFile::Read(file, text, fault) == TextFile::Outcome::Read) return true;
    error = shown + ": cannot be read: " + fault;
    return false;
}
}  // namespace

SceneManager::SceneManager(World& world) : FrameSystem(world, FramePhase::Scenes), world_(world) {}

SceneManager::~SceneManager() = default;

const std::string& SceneManager::ActiveSceneName() const {
    return world_.ActiveScene().Name();
}

SceneLoader::Result SceneManager::Build(const std::string& name) {
    std::string text, shown, error;
    if (!ReadSceneText(name, text, shown, error)) {
        SceneLoader::Result failed;
        failed.errors.push_back("Scene \"" + name + "\" cannot be loaded: " + error);
        return failed;
    }
    return SceneLoader::LoadText(text, shown);
}

namespace {
// The scene file as set-up faults name it, from the assets folder.
std::string SetUpFile(const std::string& name) {
    return "scenes/" + name + ".json";
}
}  // namespace

std::vector<std::string> SceneManager::Check(const std::string& name) {
    auto built = Build(name);
    if (!built.Ok()) return built.errors;
    return SetUpCheck::Run(SetUpFile(name), built.roots, SetUpCheck::Scope::Scene);
}

bool SceneManager::Enter(const std::string& name, SceneLoader::Result built) {
    if (!built.Ok()) {
        for (auto& e : built.errors) Log::Error(e);
        Log::Error("Scene \"" + name + "\" was not entered; the game stays in \"" + ActiveSceneName() +
                   "\".");
        return false;
    }
    for (auto& fault : SetUpCheck::Run(SetUpFile(name), built.roots, SetUpCheck::Scope::Scene))
        Log::Warning(fault);
    world_.ReplaceActiveScene(name);
    for (auto& root : built.roots) world_.Attach(std::move(root));
    return true;
}

void SceneManager::LoadScene(const std::string& name) {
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
        std::string shown, error;
        if (!ReadSceneText(op.name_, op.text_, shown, error)) {
            op.built_.errors.push_back("Scene \"" + op.name_ + "\" cannot be loaded: " + error);
        } else {
            op.built_ = SceneLoader::LoadText(op.text_, shown);
            op.text_.clear();
        }
        op.stage_ = 1;
        op.progress_ = 0.9f;
        return;
    }
    if (!op.allowActivation) return;
    bool entered = Enter(op.name_, std::move(op.built_));
    op.failed_ = !entered;
    op.progress_ = 1.0f;
    op.done_ = true;
}

void SceneManager::AfterFrame() {
    for (std::size_t i = 0; i < asyncLoads_.size(); ++i) Advance(*asyncLoads_[i]);
    std::erase_if(asyncLoads_, [](const auto& op) { return op->IsDone(); });
    if (hasPendingLoad_) {
        hasPendingLoad_ = false;
        LoadNow(pendingLoad_);
    }
}

}  // namespace engine
