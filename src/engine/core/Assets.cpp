#include "engine/core/Assets.h"

#include <system_error>

namespace engine {
namespace {
std::filesystem::path& RootPath() {
    static std::filesystem::path root;
    return root;
}
}  // namespace

void Assets::SetRoot(const std::filesystem::path& root) {
    std::error_code ec;
    auto canonical = std::filesystem::weakly_canonical(root, ec);
    RootPath() = ec ? root : canonical;
    Clear();
}

const std::filesystem::path& Assets::Root() {
    return RootPath();
}

std::map<std::string, std::shared_ptr<const void>>& Assets::Cache() {
    static std::map<std::string, std::shared_ptr<const void>> cache;
    return cache;
}

void Assets::Clear() {
    Cache().clear();
}

bool Assets::Resolve(std::string_view folder, std::string_view name, std::string_view extension,
                     std::filesystem::path& file, std::string& error) {
    std::filesystem::path relative{std::string(name)};
    bool escapes = name.empty() || relative.is_absolute() || relative.has_root_name();
    for (auto& part : relative)
        if (part == "..") escapes = true;
    // Names are taken relative to their kind's folder; "sounds/scream" and "scream" both name a sound.
    std::filesystem::path folderPath{std::string(folder)};
    if (!escapes && !relative.empty() && *relative.begin() == folderPath)
        relative = relative.lexically_relative(folderPath);
    std::error_code ec;
    std::filesystem::path withExtension = relative;
    withExtension += std::string(extension);
    // Links are followed before the check, so a link cannot lead out of the folder either.
    auto candidate = std::filesystem::weakly_canonical(Root() / folderPath / withExtension, ec);
    auto inside = std::filesystem::weakly_canonical(Root(), ec);
    auto rel = candidate.lexically_relative(inside);
    if (escapes || rel.empty() || *rel.begin() == "..") {
        error = "the asset name \"" + std::string(name) + "\" leaves the assets folder";
        return false;
    }
    if (!std::filesystem::is_regular_file(candidate, ec)) {
        error = "no asset \"" + std::string(name) + "\" (looked for " +
                (folderPath / withExtension).string() + " in the assets folder)";
        return false;
    }
    file = candidate;
    return true;
}

}  // namespace engine
