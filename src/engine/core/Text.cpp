/*
 * Turns values into the text the log writes and puts such texts into patterns. Each ToText
 * overload picks the conversion for its type: floats and doubles share one template, and vectors
 * join the texts of their components. Format in the header converts its arguments this way and
 * hands the strings to FormatText.
 */
#include "engine/core/Text.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace engine {
namespace {
template <class F>
std::string Shortest(F value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0) return "0";  // no "-0"
    char buffer[64];
    // With no precision given, to_chars writes the fewest digits that still read back as the same
    // value.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (ec != std::errc()) return "0";
    return std::string(buffer, end);
}
}  // namespace

std::string ToText(bool value) {
    return value ? "True" : "False";
}
std::string ToText(int value) {
    return std::to_string(value);
}
std::string ToText(long long value) {
    return std::to_string(value);
}
// Not passed on to the double overload, because the fewest digits depend on the type: 0.1f gives
// "0.1", but widened to a double it would give "0.10000000149011612".
std::string ToText(float value) {
    return Shortest(value);
}
std::string ToText(double value) {
    return Shortest(value);
}
namespace {
template <int N, class V>
std::string Tuple(const V& v) {
    std::string out = "(";
    for (int i = 0; i < N; ++i) {
        if (i) out.append(", ");
        out.append(ToText(v[i]));
    }
    return out.append(")");
}
}  // namespace

std::string ToText(const glm::vec2& v) {
    return Tuple<2>(v);
}
std::string ToText(const glm::vec3& v) {
    return Tuple<3>(v);
}

// The pattern is gone through once and inserted text is not searched again, so an argument that
// itself holds "{0}" comes out unchanged.
std::string FormatText(std::string_view pattern, std::initializer_list<std::string> args) {
    std::vector<const std::string*> list;
    for (auto& a : args) list.push_back(&a);
    std::string out;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{') {
            size_t close = pattern.find('}', i);
            if (close != std::string_view::npos && close > i + 1) {
                size_t index = 0;
                auto digits = pattern.substr(i + 1, close - i - 1);
                auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
                // Only a whole number that names a given argument is replaced; otherwise the brace
                // is copied like any character. With one argument "a", "{0} {1} {x}" becomes "a
                // {1} {x}".
                if (ec == std::errc() && p == digits.data() + digits.size() && index < list.size()) {
                    out += *list[index];
                    i = close;
                    continue;
                }
            }
        }
        out += pattern[i];
    }
    return out;
}

}  // namespace engine
