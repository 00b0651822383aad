#pragma once
#include <iosfwd>

namespace engine {

// Builds every scene of assets/scenes and every template of assets/templates as the game would, without
// entering any, and lists every fault found ("fault: FILE: where: what") with a closing summary line.
class AssetCheck {
  public:
    // The number of faults; 0 when everything builds.
    static int Run(std::ostream& out);
};

}  // namespace engine
