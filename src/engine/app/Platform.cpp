/*
 * Holds the window backend's maker in a file-local pointer that starts null, so MakeWindowed fails
 * with a reason until one is registered; a maker that fails silently gets a general reason.
 */
#include "engine/app/Platform.h"

#include <utility>

namespace engine {
namespace {
Platform::Maker windowedMaker = nullptr;
}  // namespace

Platform::Maker Platform::SetWindowedMaker(Maker maker) {
    return std::exchange(windowedMaker, maker);
}

std::unique_ptr<Platform> Platform::MakeWindowed(const GameOptions& options, std::string& error) {
    if (!windowedMaker) {
        error = "this build has no window backend";
        return nullptr;
    }
    auto made = windowedMaker(options, error);
    if (!made && error.empty()) error = "the window could not be opened";
    return made;
}

}  // namespace engine
