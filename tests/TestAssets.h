#pragma once
#include <string>

// The assets folders a test run of the game searches: the test scenes of tests/assets, then the game's.
inline std::string TestAssetFolders() {
    return std::string(TOCADISCOS_SOURCE_ASSETS) + "/../tests/assets:" + TOCADISCOS_SOURCE_ASSETS;
}
