#include "engine/ads/AdUnitSetting.h"

#include <cstdlib>

namespace engine {
namespace {
constexpr const char* kEnvironmentName = "TOCADISCOS_AD_UNIT";
}

std::string AdUnitSetting::Configured() {
    const char* value = std::getenv(kEnvironmentName);
    return value ? value : "";
}

std::string AdUnitSetting::HowToSet() {
    return std::string("set one on the AdsManager in the scene or start the game with ") + kEnvironmentName +
           "=ID in its environment";
}

}  // namespace engine
