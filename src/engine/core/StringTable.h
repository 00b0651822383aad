#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// The texts of one language, assets/strings/<language>.json: one object of texts by key,
//   { "menu.play": "Play", "You have picked up a key": "Has recogido una llave" }
// A file with a fault is not used, and the fault is reported with the file and the key.
class StringTable {
  public:
    static constexpr const char* kAssetFolder = "strings";
    static constexpr const char* kAssetExtension = ".json";
    static std::shared_ptr<StringTable> Load(const std::filesystem::path& file, std::string& error);

    const std::string& Name() const { return name_; }
    // Null when the table has no text for the key.
    const std::string* Find(std::string_view key) const;
    const std::map<std::string, std::string, std::less<>>& Texts() const { return texts_; }

  private:
    std::string name_;
    std::map<std::string, std::string, std::less<>> texts_;
};

}  // namespace engine
