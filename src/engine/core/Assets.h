#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The game's data folders (assets/, and before it any folder of test data) and a cache of what has
// been loaded from them. An asset is looked for in each folder in turn. An asset type names
// its folder and file extension and knows how to load itself:
//   static constexpr const char* kAssetFolder = "sounds";
//   static constexpr const char* kAssetExtension = ".json";
//   static std::shared_ptr<T> Load(const std::filesystem::path& file, std::string& error);
//   const std::string& Name() const;
class Assets {
  public:
    static void SetRoot(const std::filesystem::path& root);
    static void SetRoots(const std::vector<std::filesystem::path>& roots);
    // The folders of a list separated by ':', in order (an empty name stays in, for the caller to refuse).
    static std::vector<std::filesystem::path> SplitFolderList(std::string_view list);
    // The first folder searched; the others are searched after it in order.
    static const std::filesystem::path& Root();
    static const std::vector<std::filesystem::path>& Roots();
    // The folder of `file` among the roots, for naming it in messages (empty when none holds it).
    static std::filesystem::path RootOf(const std::filesystem::path& file);
    // The names (without the extension) of everything called *`extension` in one folder of every root,
    // sorted and each once. What is no file (a folder, a FIFO, a link to nothing or in a loop) is listed
    // too, so that building it names the fault; a folder that cannot be listed adds a line to `faults`.
    static std::vector<std::string> NamesIn(std::string_view folder, std::string_view extension,
                                            std::vector<std::string>& faults);
    // The whole text of an asset's file, and its name as messages show it (relative to its folder).
    static bool ReadText(const std::filesystem::path& file, std::string& text, std::string& shown,
                         std::string& error);
    // The file of an asset by name, refusing names that would leave the assets folder.
    static bool Resolve(std::string_view folder, std::string_view name, std::string_view extension,
                        std::filesystem::path& file, std::string& error);

    template <class A>
    static std::shared_ptr<const A> Get(const std::string& name, std::string& error);
    static void Clear();

  private:
    static std::map<std::string, std::shared_ptr<const void>>& Cache();
};

template <class A>
std::shared_ptr<const A> Assets::Get(const std::string& name, std::string& error) {
    std::string key = std::string(A::kAssetFolder) + "/" + name;
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) return std::static_pointer_cast<const A>(it->second);
    std::filesystem::path file;
    if (!Resolve(A::kAssetFolder, name, A::kAssetExtension, file, error)) return nullptr;
    std::shared_ptr<const A> loaded = A::Load(file, error);
    if (loaded) cache[key] = loaded;
    return loaded;
}

}  // namespace engine
