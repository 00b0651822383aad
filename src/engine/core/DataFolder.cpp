/*
 * Works out where the player's files go and makes that folder. Default only builds a path and
 * creates nothing, so a caller has to pass the result to Create before writing there; Create
 * reports failure through FAULT.
 */
#include "engine/core/DataFolder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {
namespace {
constexpr const char* kGameFolderName = "tocadiscos";

// An environment variable that holds an absolute path; relative ones are ignored, as the XDG rules ask.
std::filesystem::path AbsoluteFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return {};
    std::filesystem::path path(value);
    // An empty value is not absolute, so a variable that is set but empty counts as unset.
    return path.is_absolute() ? path : std::filesystem::path();
}

std::filesystem::path HomeFolder() {
    std::filesystem::path home = AbsoluteFromEnvironment("HOME");
    if (!home.empty()) return home;
    if (const passwd* account = getpwuid(getuid()); account != nullptr && account->pw_dir != nullptr)
        return account->pw_dir;
    return {};
}
}  // namespace

std::filesystem::path DataFolder::Default() {
    std::filesystem::path dataHome = AbsoluteFromEnvironment("XDG_DATA_HOME");
    if (!dataHome.empty()) return dataHome / kGameFolderName;
    std::filesystem::path home = HomeFolder();
    if (!home.empty()) return home / ".local" / "share" / kGameFolderName;
    std::error_code error;
    // If the current folder cannot be read either, current_path gives an empty path and the
    // fallback is the relative tocadiscos-data.
    std::filesystem::path fallback = std::filesystem::current_path(error) / "tocadiscos-data";
    Log::Warning("No home folder found; the player's data goes to " + fallback.string());
    return fallback;
}

bool DataFolder::Create(const std::filesystem::path& folder, std::string& fault) {
    std::filesystem::path made;
    // Walks down from the top: /home/ana/x tries /, /home, /home/ana, then /home/ana/x. A trailing
    // slash yields an empty last part, which is skipped.
    for (const auto& part : folder.lexically_normal()) {
        made /= part;
        if (part.empty() || ::mkdir(made.c_str(), 0700) == 0 || errno == EEXIST) continue;
        fault = made.string() + ": " + std::strerror(errno);
        return false;
    }
    std::error_code error;
    // EEXIST also comes back for a plain file, so only this check proves that a folder is there.
    if (std::filesystem::is_directory(folder, error)) return true;
    fault = folder.string() + ": " + (error ? error.message() : "not a folder");
    return false;
}

}  // namespace engine
