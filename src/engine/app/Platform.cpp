#include "engine/app/Platform.h"

namespace engine {
namespace {
Platform::Maker windowedMaker = nullptr;
}  // namespace

void Platform::SetWindowedMaker(Maker maker) {
    windowedMaker = maker;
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
