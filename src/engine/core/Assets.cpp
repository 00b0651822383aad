#include "engine/core/Assets.h"

#include <system_error>

#include "engine/core/JsonText.h"
#include "engine/core/TextFile.h"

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
    std::filesystem::path withExtension = relative;
    withExtension += std::string(extension);
    std::string shown = (folderPath / withExtension).string();
    auto named = [&] { return "the asset \"" + JsonText::Cut(name) + "\" (" + JsonText::Cut(shown) + ")"; };
    if (escapes) {
        error = "the asset name \"" + JsonText::Cut(name) + "\" leaves the assets folder";
        return false;
    }
    // Links are followed before the check, so a link cannot lead out of the folder either.
    std::error_code ec;
    auto candidate = std::filesystem::weakly_canonical(Root() / folderPath / withExtension, ec);
    if (ec) {
        error = named() + " cannot be followed: " + ec.message();
        return false;
    }
    auto inside = std::filesystem::weakly_canonical(Root(), ec);
    auto rel = candidate.lexically_relative(inside);
    if (rel.empty() || *rel.begin() == "..") {
        error = "the asset name \"" + JsonText::Cut(name) + "\" leaves the assets folder";
        return false;
    }
    auto status = std::filesystem::status(candidate, ec);
    if (status.type() == std::filesystem::file_type::regular) {
        file = candidate;
        return true;
    }
    auto own = std::filesystem::symlink_status(Root() / folderPath / withExtension, ec);
    if (own.type() == std::filesystem::file_type::not_found || own.type() == std::filesystem::file_type::none)
        error = "no asset \"" + JsonText::Cut(name) + "\" (looked for " + JsonText::Cut(shown) +
                " in the assets folder)";
    else if (status.type() == std::filesystem::file_type::not_found)
        error = named() + " is a link to nothing";
    else
        error = named() + " is " + TextFile::KindOf(status.type()) + ", not a file";
    return false;
}

}  // namespace engine
