#pragma once
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace engine {

class StringTable;

// What the game shows in words, in the player's language: a text is found by its key in the table of
// that language, else in the English one, else the key itself is shown. The messages the game gives
// in English are their own keys, so they read the same in English whether a table lists them or not,
// and the log, which writes them as they are, never changes with the language.
//
// The language is stored under "Language" as its place in Languages(): 0 English (the default),
// 1 Spanish.
class Strings {
  public:
    static constexpr const char* kLanguageKey = "Language";

    // "en", "es": the languages the game speaks.
    static std::span<const char* const> Languages();
    // As the game starts: the stored language (English when none is stored or it is not one of them).
    static void UseStoredLanguage();
    // Switches to a language, stores it and tells the listeners; false, with a warning, for a language
    // the game does not speak.
    static bool SetLanguage(std::string_view language);
    static const std::string& Language();

    static const std::string& Text(const std::string& key);

    // Called after every change of language, so shown texts follow it.
    static int AddListener(std::function<void()> listener);
    static void RemoveListener(int id);
};

}  // namespace engine
