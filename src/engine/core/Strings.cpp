/*
 * Looks up the game's texts in the current language, falling back to English and then to the key
 * itself. One shared state holds both tables, the assets folder they came from and the listeners.
 * Choosing a language stores its index, reloads the tables and then calls the listeners. A lookup
 * also reloads them, without calling listeners, when nothing is loaded yet or the assets root has
 * changed.
 */
#include "engine/core/Strings.h"

#include <algorithm>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/StoredSettings.h"
#include "engine/core/StringTable.h"

namespace engine {
namespace {
// The position in this list is what gets stored, "es" as 1, so reordering it would change the
// meaning of settings already saved; a new language goes at the end.
constexpr const char* kLanguages[] = {"en", "es"};
constexpr const char* kEnglish = kLanguages[0];

struct State {
    std::string language = kEnglish;
    std::shared_ptr<const StringTable> chosen, english;
    std::filesystem::path loadedFrom;  // the assets folder the tables came from
    bool loaded = false;
    std::vector<std::pair<int, std::function<void()>>> listeners;
    int nextListener = 1;
};
State& Current() {
    static State state;
    return state;
}

// A language without a table shows the keys; a table with a fault is reported.
std::shared_ptr<const StringTable> TableOf(std::string_view language) {
    std::string error;
    std::filesystem::path file;
    std::error_code ec;
    if (!Assets::Resolve(StringTable::kAssetFolder, language, StringTable::kAssetExtension, file, error) ||
        !std::filesystem::exists(file, ec))
        return nullptr;
    auto table = Assets::Get<StringTable>(std::string(language), error);
    if (!table)
        Log::Error("The texts of the language \"" + std::string(language) + "\" cannot be used: " + error);
    return table;
}

void Load(std::string_view language) {
    State& s = Current();
    s.language = language;
    s.english = TableOf(kEnglish);
    s.chosen = language == kEnglish ? s.english : TableOf(language);
    s.loadedFrom = Assets::Root();
    s.loaded = true;
}

void Use(std::string_view language) {
    Load(language);
    State& s = Current();
    // Walking a copy also means that a listener added or removed during this round counts only
    // from the next one.
    auto listeners = s.listeners;  // a listener may remove itself
    for (auto& [id, listener] : listeners) listener();
}
}  // namespace

std::span<const char* const> Strings::Languages() {
    return kLanguages;
}

void Strings::UseStoredLanguage() {
    int stored = StoredSettings::GetInt(kLanguageKey, 0);
    // A stored number outside the list, such as -1 or 2, gives English.
    Use(stored >= 0 && stored < static_cast<int>(std::size(kLanguages)) ? kLanguages[stored] : kEnglish);
}

bool Strings::SetLanguage(std::string_view language) {
    auto found = std::find(std::begin(kLanguages), std::end(kLanguages), language);
    if (found == std::end(kLanguages)) {
        Log::Warning("The game does not speak the language \"" + std::string(language) + "\".");
        return false;
    }
    StoredSettings::SetInt(kLanguageKey, static_cast<int>(found - std::begin(kLanguages)));
    StoredSettings::Flush();
    Use(language);
    return true;
}

const std::string& Strings::Language() {
    return Current().language;
}

// The result may refer to the key passed in or to a text inside a table that a later load can
// replace, so a caller that keeps it must copy it.
const std::string& Strings::Text(const std::string& key) {
    State& s = Current();
    // Texts asked for before the game chose its language, or from another assets folder, come from
    // the tables there.
    if (!s.loaded || s.loadedFrom != Assets::Root()) Load(std::string(s.language));
    for (const auto* table : {s.chosen.get(), s.english.get()})
        if (const std::string* text = table ? table->Find(key) : nullptr) return *text;
    return key;
}

int Strings::AddListener(std::function<void()> listener) {
    State& s = Current();
    s.listeners.emplace_back(s.nextListener, std::move(listener));
    return s.nextListener++;
}

void Strings::RemoveListener(int id) {
    std::erase_if(Current().listeners, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace engine
