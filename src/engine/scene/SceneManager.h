#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/CurrentInstance.h"
#include "engine/scene/FrameSystem.h"
#include "engine/scene/SceneLoader.h"

namespace engine {

class World;

// A scene being loaded in the background. Progress climbs to 0.9 while the scene is read and built,
// and stays there until activation is allowed; the scene is entered at the end of a frame after that.
class SceneLoadOperation {
  public:
    float Progress() const { return progress_; }
    bool IsDone() const { return done_; }
    bool Failed() const { return failed_; }
    bool allowActivation = true;
    const std::string& SceneName() const { return name_; }

  private:
    friend class SceneManager;
    std::string name_;
    SceneLoader::Result built_;
    int stage_ = 0;
    float progress_ = 0;
    bool done_ = false, failed_ = false;
};

// Loads scenes by name from assets/scenes/<Name>.json. A scene with any fault is not entered: every
// fault is logged with the file, the place and what is wrong, and the game stays where it was.
class SceneManager : public FrameSystem {
  public:
    explicit SceneManager(World& world);
    ~SceneManager() override;
    static SceneManager* Current() { return CurrentInstance<SceneManager>::Get(); }

    // A plain load: the new scene replaces the current one at the end of this frame.
    void LoadScene(const std::string& name);
    // At once, outside the frame's callbacks (start of the game, tests). False when not entered.
    bool LoadNow(const std::string& name);
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name);

    const std::string& ActiveSceneName() const;
    void Quit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

    // Builds a scene as a load would, without entering it; the faults found, if any.
    static std::vector<std::string> Check(const std::string& name);
    // Whether there is a file for the scene, its own or another source's; the reason when there is none.
    static bool HasScene(const std::string& name, std::string& error);
    // The names of every scene there is a file for, in every assets folder and every scene source, sorted.
    static std::vector<std::string> SceneNames();

    void AfterFrame() override;

  private:
    static SceneLoader::Result Build(const std::string& name);
    bool Enter(const std::string& name, SceneLoader::Result built);
    void Advance(SceneLoadOperation& op);

    World& world_;
    std::string pendingLoad_;
    bool hasPendingLoad_ = false;
    std::vector<std::shared_ptr<SceneLoadOperation>> asyncLoads_;
    bool quitRequested_ = false;
    CurrentInstance<SceneManager> current_{this};  // the last member
};

}  // namespace engine
