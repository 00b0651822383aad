#pragma once
#include <string>

namespace engine {

// Why an ad could not be loaded or shown, in words fit for the log.
struct AdError {
    std::string description;
};

}  // namespace engine
