/*
 * Reads the ad unit id from the options of the running game and words the hint for setting one.
 */
#include "engine/ads/AdUnitSetting.h"

#include "engine/app/GameOptions.h"

namespace engine {

std::string AdUnitSetting::Configured() {
    return GameOptions::Current().adUnit;
}

std::string AdUnitSetting::HowToSet() {
    return "set one on the AdsManager in the scene, or start the game with --ad-unit ID or with "
           "TOCADISCOS_AD_UNIT=ID in its environment";
}

}  // namespace engine
