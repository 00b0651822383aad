#include "engine/core/JsonText.h"

#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>

namespace engine {
namespace {

bool IsNumberCharacter(char c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

bool IsHugeNumber(std::string_view token) {
    std::string copy(token);
    return std::isinf(std::strtod(copy.c_str(), nullptr));
}

// What a scan of the text outside its strings finds first: a number no double holds, or nesting past
// the limit. A text that is not JSON may fool the scan; the parser then refuses it anyway.
struct ScanFault {
    std::size_t begin = 0, length = 0;
    bool tooDeep = false;
};

// Calls onHuge(begin, length) for every huge number, and stops when it returns false; stops at the
// first nesting past the limit too when asked to.
template <class OnHuge>
std::optional<ScanFault> Scan(std::string_view text, bool limitNesting, OnHuge onHuge) {
    bool inString = false;
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > JsonText::kDeepestNesting && limitNesting) return ScanFault{i, 1, true};
        } else if (c == ']' || c == '}') {
            --depth;
        } else if (IsNumberCharacter(c)) {
            std::size_t end = i;
            while (end < text.size() && IsNumberCharacter(text[end])) ++end;
            if (IsHugeNumber(text.substr(i, end - i)) && !onHuge(i, end - i)) return ScanFault{i, end - i};
            i = end - 1;
        }
    }
    return std::nullopt;
}

std::size_t CharacterBoundary(std::string_view text, std::size_t at) {
    while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
    return at;
}
}  // namespace

bool JsonText::Parse(std::string_view text, nlohmann::json& document, std::string& fault) {
    auto stopAtFirst = [](std::size_t, std::size_t) { return false; };
    if (std::optional<ScanFault> found = Scan(text, true, stopAtFirst)) {
        fault = LineAndColumn(text, found->begin) + ": ";
        if (found->tooDeep)
            fault += "nested deeper than " + std::to_string(kDeepestNesting) + " levels";
        else
            fault += "the number " + Cut(text.substr(found->begin, found->length)) + " is out of range";
        return false;
    }
    try {
        document = nlohmann::json::parse(text);
        return true;
    } catch (const nlohmann::json::parse_error& error) {
        fault = BrokenAt(text, error.byte, error.what());
    } catch (const nlohmann::json::exception& error) {
        fault = std::string("broken JSON: ") + error.what();
    }
    return false;
}

std::string JsonText::QuoteHugeNumbers(std::string_view text) {
    std::string quoted;
    std::size_t copied = 0;
    Scan(text, false, [&](std::size_t begin, std::size_t length) {
        quoted.append(text.substr(copied, begin - copied)).append("\"");
        quoted.append(text.substr(begin, length)).append("\"");
        copied = begin + length;
        return true;
    });
    return quoted.append(text.substr(copied));
}

std::string JsonText::BrokenAt(std::string_view text, std::size_t byte, std::string_view what) {
    // The library counts bytes from 1 and opens with its own heading, then its place: both go.
    if (auto detail = what.find("syntax error"); detail != std::string_view::npos) what = what.substr(detail);
    // What the library last read is part of its message, and may be a whole file.
    return LineAndColumn(text, byte ? byte - 1 : 0) + ": broken JSON: " + Cut(what, 4 * kLongestExcerpt);
}

std::string JsonText::Excerpt(const nlohmann::json& value) {
    return Cut(value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

std::string JsonText::Cut(std::string_view text, std::size_t longest) {
    if (text.size() <= longest) return std::string(text);
    return std::string(text.substr(0, CharacterBoundary(text, longest))) + "...";
}

std::string JsonText::LineAndColumn(std::string_view text, std::size_t byte) {
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace engine
