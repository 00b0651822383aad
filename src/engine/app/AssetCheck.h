#pragma once
#include <iosfwd>
#include <string>
#include <vector>

namespace engine {

// Builds every scene of assets/scenes and every template of assets/templates as the game would, without
// entering any, and lists every fault found ("fault: FILE: where: what") with a closing summary line.
// Everything named *.json there is built, whatever it is, and each of the scenes the game cannot do
// without must be there.
class AssetCheck {
  public:
    // The number of faults; 0 when everything builds.
    static int Run(std::ostream& out, const std::vector<std::string>& neededScenes = {});
};

}  // namespace engine
