#include "engine/core/Assets.h"

#include <fstream>
#include <sstream>
#include <system_error>

namespace engine {
namespace {
std::vector<std::filesystem::path>& RootPaths() {
    static std::vector<std::filesystem::path> roots{std::filesystem::path()};
    return roots;
}

// Looks for the asset in one root. False with `escapes` set when the name leads out of that root.
bool ResolveIn(const std::filesystem::path& root, const std::filesystem::path& relative,
               const std::filesystem::path& folderPath, std::string_view extension,
               std::filesystem::path& file, bool& escapes) {
    std::error_code ec;
    std::filesystem::path withExtension = relative;
    withExtension += std::string(extension);
    // Links are followed before the check, so a link cannot lead out of the folder either.
    auto candidate = std::filesystem::weakly_canonical(root / folderPath / withExtension, ec);
    auto inside = std::filesystem::weakly_canonical(root, ec);
    auto rel = candidate.lexically_relative(inside);
    if (rel.empty() || *rel.begin() == "..") {
        escapes = true;
        return false;
    }
    if (!std::filesystem::is_regular_file(candidate, ec)) return false;
    file = candidate;
    return true;
}
}  // namespace

void Assets::SetRoot(const std::filesystem::path& root) {
    SetRoots({root});
}

void Assets::SetRoots(const std::vector<std::filesystem::path>& roots) {
    auto& kept = RootPaths();
    kept.clear();
    for (auto& root : roots) {
        std::error_code ec;
        auto canonical = std::filesystem::weakly_canonical(root, ec);
        kept.push_back(ec ? root : canonical);
    }
    if (kept.empty()) kept.emplace_back();
    Clear();
}

const std::filesystem::path& Assets::Root() {
    return RootPaths().front();
}

const std::vector<std::filesystem::path>& Assets::Roots() {
    return RootPaths();
}

std::filesystem::path Assets::RootOf(const std::filesystem::path& file) {
    for (auto& root : RootPaths()) {
        auto rel = file.lexically_relative(root);
        if (!rel.empty() && *rel.begin() != "..") return root;
    }
    return {};
}

bool Assets::ReadText(const std::filesystem::path& file, std::string& text, std::string& shown,
                      std::string& error) {
    shown = file.lexically_relative(RootOf(file)).string();
    std::ifstream in(file, std::ios::binary);
    if (!in) return error = shown + ": cannot be read", false;
    std::stringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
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
    if (!escapes && !relative.empty())
        for (auto& root : RootPaths())
            if (ResolveIn(root, relative, folderPath, extension, file, escapes)) return true;
    if (escapes || relative.empty()) {
        error = "the asset name \"" + std::string(name) + "\" leaves the assets folder";
        return false;
    }
    std::filesystem::path withExtension = relative;
    withExtension += std::string(extension);
    error = "no asset \"" + std::string(name) + "\" (looked for " + (folderPath / withExtension).string() +
            " in the assets folder)";
    return false;
}

}  // namespace engine
