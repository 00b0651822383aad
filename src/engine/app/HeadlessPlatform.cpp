/*
 * Sets the screen size as it is built, and answers a screenshot request with a reason, not a
 * picture.
 */
#include "engine/app/HeadlessPlatform.h"

#include "engine/core/Screen.h"

namespace engine {

HeadlessPlatform::HeadlessPlatform(int width, int height) {
    Screen::SetSize(width, height);
}

bool HeadlessPlatform::Screenshot(const std::filesystem::path&, std::string& error) {
    error = "no window (headless run)";
    return false;
}

}  // namespace engine
