#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// Values written as the log writes them: numbers in plain decimal, booleans True or False,
// vectors (x, y, z).
std::string ToText(bool value);
std::string ToText(int value);
std::string ToText(long long value);
std::string ToText(float value);
std::string ToText(double value);
std::string ToText(const glm::vec2& value);
std::string ToText(const glm::vec3& value);
inline std::string ToText(std::string_view value) {
    return std::string(value);
}
inline std::string ToText(const char* value) {
    return value;
}
inline std::string ToText(const std::string& value) {
    return value;
}

// Fills the numbered placeholders {0}, {1}, ... of a pattern in order.
std::string FormatText(std::string_view pattern, std::initializer_list<std::string> args);
template <class... Args>
std::string Format(std::string_view pattern, const Args&... args) {
    return FormatText(pattern, {ToText(args)...});
}

}  // namespace engine
