/*
 * Finds asset files by name across an ordered list of root folders and holds the cache of loaded
 * assets. Resolve checks and normalizes a name, then asks ResolveIn about each root in turn until
 * one has a regular file; failing that, it builds one message from what the roots reported. The
 * roots and the cache are shared by the whole program without locking, and changing the roots
 * empties the cache.
 */
#include "engine/core/Assets.h"

#include <algorithm>
#include <set>
#include <system_error>

#include "engine/core/JsonText.h"
#include "engine/core/TextFile.h"

namespace engine {
namespace {
std::vector<std::filesystem::path>& RootPaths() {
    static std::vector<std::filesystem::path> roots{std::filesystem::path()};
    return roots;
}

// What one root holds under an asset's name.
enum class Found { File, Nothing, Escapes, Other };

// Looks for the asset in one root; `why` says what stands there when it is no file.
Found ResolveIn(const std::filesystem::path& root, const std::filesystem::path& withExtension,
                std::filesystem::path& file, std::string& why) {
    // Links are followed before the check, so a link cannot lead out of the folder either.
    std::error_code ec;
    // Only the part of the path that exists has to resolve, so a missing asset is no error here
    // and comes out as Nothing below.
    auto candidate = std::filesystem::weakly_canonical(root / withExtension, ec);
    if (ec) {
        why = "cannot be followed: " + ec.message();
        return Found::Other;
    }
    auto inside = std::filesystem::weakly_canonical(root, ec);
    auto rel = candidate.lexically_relative(inside);
    // With the root /data/assets, a candidate /data/other.json gives "../other.json" and is
    // refused. An empty result means the two paths cannot be related at all.
    if (rel.empty() || *rel.begin() == "..") return Found::Escapes;
    auto status = std::filesystem::status(candidate, ec);
    if (status.type() == std::filesystem::file_type::regular) {
        file = candidate;
        return Found::File;
    }
    // This looks at the name itself without following a link, which tells a link whose target is
    // missing from a name that is not there.
    auto own = std::filesystem::symlink_status(root / withExtension, ec);
    if (own.type() == std::filesystem::file_type::not_found || own.type() == std::filesystem::file_type::none)
        return Found::Nothing;
    why = status.type() == std::filesystem::file_type::not_found
              ? std::string("is a link to nothing")
              : "is " + std::string(TextFile::KindOf(status.type())) + ", not a file";
    return Found::Other;
}
}  // namespace

void Assets::SetRoot(const std::filesystem::path& root) {
    SetRoots({root});
}

std::vector<std::filesystem::path> Assets::SplitFolderList(std::string_view list) {
    std::vector<std::filesystem::path> folders;
    // The bound is <= so that a trailing empty name is kept: "a:" gives "a" and "", "a::b" gives
    // three entries, and an empty list gives one empty path.
    for (std::size_t start = 0; start <= list.size();) {
        std::size_t end = std::min(list.find(':', start), list.size());
        folders.emplace_back(list.substr(start, end - start));
        start = end + 1;
    }
    return folders;
}

void Assets::SetRoots(const std::vector<std::filesystem::path>& roots) {
    auto& kept = RootPaths();
    kept.clear();
    for (auto& root : roots) {
        std::error_code ec;
        // Roots are stored in canonical form because RootOf compares paths by their text, and
        // Resolve hands out canonical files.
        auto canonical = std::filesystem::weakly_canonical(root, ec);
        kept.push_back(ec ? root : canonical);
    }
    // The list must never be empty, as Root takes its first element unchecked. The cache is
    // cleared because the same name may now lead to another file.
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

std::vector<std::string> Assets::NamesIn(std::string_view folder, std::string_view extension,
                                         std::vector<std::string>& faults) {
    // The set both sorts the names and drops those that several roots share.
    std::set<std::string> names;
    for (auto& root : RootPaths()) {
        std::error_code ec;
        std::filesystem::path path = root / std::string(folder);
        if (!std::filesystem::exists(path, ec)) continue;
        // The error_code forms report a failed listing instead of throwing, and names gathered
        // before the failure are kept. Only the last extension is cut: "door.open.json" is listed
        // as "door.open".
        for (std::filesystem::directory_iterator entry(path, ec), end; !ec && entry != end;
             entry.increment(ec))
            if (entry->path().extension() == extension) names.insert(entry->path().stem().string());
        if (ec) faults.push_back("the folder " + path.string() + " cannot be listed: " + ec.message());
    }
    return {names.begin(), names.end()};
}

bool Assets::ReadText(const std::filesystem::path& file, std::string& text, std::string& shown,
                      std::string& error) {
    // Set before the read, so the caller has the name on success too, for its own messages.
    shown = file.lexically_relative(RootOf(file)).string();
    std::string fault;
    if (TextFile::Read(file, text, fault) == TextFile::Outcome::Read) return true;
    error = shown + ": cannot be read: " + fault;
    return false;
}

// Assets are held without their type. Get puts the asset type's folder in the key, so its cast
// back is right only while no two types share a folder.
std::map<std::string, std::shared_ptr<const void>>& Assets::Cache() {
    static std::map<std::string, std::shared_ptr<const void>> cache;
    return cache;
}

void Assets::Clear() {
    // This drops the cache's own references; an asset still held elsewhere lives on.
    Cache().clear();
}

bool Assets::Resolve(std::string_view folder, std::string_view name, std::string_view extension,
                     std::filesystem::path& file, std::string& error) {
    std::filesystem::path relative{std::string(name)};
    bool escapes = name.empty() || relative.is_absolute() || relative.has_root_name();
    // Any ".." is refused, even in "a/../b", which would stay inside the folder.
    for (auto& part : relative)
        if (part == "..") escapes = true;
    // Names are taken relative to their kind's folder; "sounds/scream" and "scream" both name a sound.
    std::filesystem::path folderPath{std::string(folder)};
    if (!escapes && !relative.empty() && *relative.begin() == folderPath)
        relative = relative.lexically_relative(folderPath);
    if (relative.empty()) escapes = true;
    std::filesystem::path withExtension = folderPath / relative;
    // The extension is appended rather than replaced, so "door.open" becomes "door.open.json" and
    // not "door.json".
    withExtension += std::string(extension);
    std::string shown = withExtension.string();
    std::string why;  // the first root's account of what stands in the file's place
    if (!escapes)
        for (auto& root : RootPaths()) {
            std::string rootWhy;
            Found found = ResolveIn(root, withExtension, file, rootWhy);
            if (found == Found::File) return true;
            // An escape in one root does not end the search, since a later root may still hold the
            // file. It matters only when none does, and then its message comes before the others.
            if (found == Found::Escapes) escapes = true;
            if (found == Found::Other && why.empty()) why = rootWhy;
        }
    if (escapes)
        error = "the asset name \"" + JsonText::Cut(name) + "\" leaves the assets folder";
    else if (!why.empty())
        error = "the asset \"" + JsonText::Cut(name) + "\" (" + JsonText::Cut(shown) + ") " + why;
    else
        error = "no asset \"" + JsonText::Cut(name) + "\" (looked for " + JsonText::Cut(shown) +
                " in the assets folder)";
    return false;
}

}  // namespace engine
