/*
 * Reads one JSON file into a table of texts by key, named after the file without its extension.
 * Load gives either a whole table or null with the fault in error, so a single value that is not a
 * string rejects the file.
 */
#include "engine/core/StringTable.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace engine {

std::shared_ptr<StringTable> StringTable::Load(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be read";
        return nullptr;
    }
    // With exceptions turned off, broken JSON comes back as a discarded value, tested below.
    nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        error = file.string() + ": expected one object of texts by key ({\"menu.play\": \"Play\"})";
        return nullptr;
    }
    auto table = std::make_shared<StringTable>();
    table->name_ = file.stem().string();
    for (auto& [key, text] : json.items()) {
        if (!text.is_string()) {
            error = file.string() + ": " + key + ": expected a text, found " + text.dump();
            return nullptr;
        }
        table->texts_.emplace(key, text.get<std::string>());
    }
    return table;
}

const std::string* StringTable::Find(std::string_view key) const {
    auto it = texts_.find(key);
    return it == texts_.end() ? nullptr : &it->second;
}

}  // namespace engine
