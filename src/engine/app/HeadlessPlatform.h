#pragma once
#include "engine/app/Platform.h"

namespace engine {

// No window, no sound device: the player does nothing (the script driver feeds input instead), frames
// are shown nowhere and there is nothing to take a picture of. The screen is 1280 x 720 unless the
// run chose another size, so layouts can be checked at any shape without a window.
class HeadlessPlatform : public Platform {
  public:
    explicit HeadlessPlatform(int width = 1280, int height = 720);
    bool HasWindow() const override { return false; }
    bool PollEvents(InputSystem&) override { return true; }
    void Present() override {}
    bool Screenshot(const std::filesystem::path& file, std::string& error) override;
};

}  // namespace engine
