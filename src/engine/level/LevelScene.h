#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

class LevelBuild;

// Turns a level file into its scene: the merged surfaces of every storey (LevelGeometry objects), a
// volume in every pit, a moonlight inside every window, the level's template in every doorway that has
// one, and the level's objects, each placed at the cells of the plan its "at" names. Scene names are
// looked for in assets/levels/ after assets/scenes/.
class LevelScene {
  public:
    // False, with every fault named by the file and the place, when the level cannot be made.
    static bool Translate(const std::string& levelName, nlohmann::json& scene,
                          std::vector<std::string>& errors);

  private:
    static void Compose(const std::string& levelName, const LevelBuild& build, nlohmann::json& scene,
                        std::vector<std::string>& errors);
};

}  // namespace engine
