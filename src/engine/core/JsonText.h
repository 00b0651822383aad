#pragma once
#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace engine {

// JSON from files a person may have broken or made hostile: parsing never throws, a fault names the
// line and column, and values quoted in messages are cut to a short prefix.
class JsonText {
  public:
    // Deeper nesting is refused: the readers of scenes, templates and sounds walk what they read
    // recursively, and no file of the game comes near this.
    static constexpr int kDeepestNesting = 100;
    // How much of a value a message quotes.
    static constexpr std::size_t kLongestExcerpt = 60;

    // Parses TEXT into DOCUMENT; on a fault (broken JSON, a number beyond the range of doubles,
    // nesting deeper than kDeepestNesting) fills FAULT with "line L, column C: what" and returns false.
    static bool Parse(std::string_view text, nlohmann::json& document, std::string& fault);

    // TEXT with each number too large for a double (1e400) written as a string of its digits. The JSON
    // library stops at such a number; a reader that skips bad values one by one can then name the key.
    static std::string QuoteHugeNumbers(std::string_view text);

    // A value as JSON, cut as Cut cuts a text.
    static std::string Excerpt(const nlohmann::json& value);
    // TEXT cut to kLongestExcerpt (or LONGEST) bytes on a character boundary, with "..." when cut.
    static std::string Cut(std::string_view text, std::size_t longest = kLongestExcerpt);

    // "line L, column C" of a byte offset into TEXT.
    static std::string LineAndColumn(std::string_view text, std::size_t byte);
    // The fault of a parse error of the JSON library: "line L, column C: broken JSON: what".
    static std::string BrokenAt(std::string_view text, std::size_t byte, std::string_view what);
};

}  // namespace engine
