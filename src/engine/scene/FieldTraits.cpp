/*
 * Converts field values to and from text and JSON, and finds the objects and components that
 * references name. The Parse functions take text; the Read functions take JSON and explain a
 * refusal in fault. Success is told by the return value alone: some Parse functions have already
 * written to out when they fail, while the Read functions leave it untouched.
 */
#include "engine/scene/FieldTraits.h"

#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "engine/core/Text.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeInfo.h"
#include "engine/scene/World.h"

namespace engine {

// The engine:: is needed: inside the struct the member ToText hides the free function of that
// name.
std::string FieldTraits<int>::ToText(const int& v) {
    return engine::ToText(v);
}
std::string FieldTraits<float>::ToText(const float& v) {
    return engine::ToText(v);
}
template <int N, class V>
std::string VectorFieldTraits<N, V>::ToText(const V& v) {
    std::string out = "(";
    for (int i = 0; i < N; ++i) out += (i ? ", " : "") + engine::ToText(v[i]);
    return out + ")";
}
// The body of ToText is in this file, so each size used elsewhere has to be instantiated here.
template struct VectorFieldTraits<2, glm::vec2>;
template struct VectorFieldTraits<3, glm::vec3>;
template struct VectorFieldTraits<4, glm::vec4>;

namespace field_text {

// Gives a view into the same text, so that text must outlive the result.
static std::string_view Trim(std::string_view t) {
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t' || t.back() == '\r')) t.remove_suffix(1);
    return t;
}

bool ParseInt(std::string_view text, int& out) {
    text = Trim(text);
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The end check refuses "12abc", though out then already holds 12. from_chars takes "-5" but
    // not "+5".
    return ec == std::errc() && p == text.data() + text.size() && !text.empty();
}

bool ParseFloat(std::string_view text, float& out) {
    text = Trim(text);
    if (text.empty()) return false;
    // strtof needs a terminated text, which a view does not promise.
    std::string copy(text);
    char* end = nullptr;
    out = std::strtof(copy.c_str(), &end);
    // isfinite refuses "inf", "nan" and values too large, such as "1e50", which strtof turns into
    // infinity.
    return end == copy.c_str() + copy.size() && std::isfinite(out);
}

bool ReadInt(const nlohmann::json& j, int& out, std::string& fault) {
    // A float with no fraction passes: 3.0 is read as 3, while 3.5 is refused.
    if (!j.is_number() || (j.is_number_float() && j.get<double>() != std::trunc(j.get<double>()))) {
        fault = "expected " + FieldTraits<int>::TypeName() + ", found " + JsonText::Excerpt(j);
        return false;
    }
    // Compared as what they are: a double would round 2^63 and beyond, and an int64 cast would wrap.
    bool fits = j.is_number_unsigned()  ? j.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX)
                : j.is_number_integer() ? j.get<std::int64_t>() >= INT_MIN && j.get<std::int64_t>() <= INT_MAX
                                        : j.get<double>() >= INT_MIN && j.get<double>() <= INT_MAX;
    if (!fits) {
        fault = JsonText::Excerpt(j) + " is out of the range of a whole number (" + std::to_string(INT_MIN) +
                " to " + std::to_string(INT_MAX) + ")";
        return false;
    }
    out = j.is_number_float() ? static_cast<int>(j.get<double>()) : static_cast<int>(j.get<std::int64_t>());
    return true;
}

bool ReadFloat(const nlohmann::json& j, float& out, std::string& fault) {
    if (!j.is_number()) {
        fault = "expected " + FieldTraits<float>::TypeName() + ", found " + JsonText::Excerpt(j);
        return false;
    }
    double value = j.get<double>();
    // Checked before narrowing, since casting a double beyond float's range is undefined: 1e39 is
    // refused here.
    if (!std::isfinite(value) || std::fabs(value) > FLT_MAX) {
        fault = JsonText::Excerpt(j) + " is out of the range of a number (about -3.4e38 to 3.4e38)";
        return false;
    }
    out = static_cast<float>(value);
    return true;
}

bool ParseBool(std::string_view text, bool& out) {
    text = Trim(text);
    if (text == "True" || text == "true" || text == "1" || text == "on") return out = true, true;
    if (text == "False" || text == "false" || text == "0" || text == "off") return out = false, true;
    return false;
}

// Brackets and commas become spaces, so "(1, 2, 3)" and "1 2 3" read alike. With a count of 3, "1
// 2" fails at the missing third and "1 2 3 4" at the final check, by which time out has been
// written.
bool ParseFloats(std::string_view text, float* out, int count) {
    std::string cleaned;
    for (char c : text) cleaned += (c == '(' || c == ')' || c == ',' || c == '[' || c == ']') ? ' ' : c;
    std::string_view rest = cleaned;
    for (int i = 0; i < count; ++i) {
        rest = Trim(rest);
        auto space = rest.find_first_of(" \t");
        if (!ParseFloat(rest.substr(0, space), out[i])) return false;
        rest = space == std::string_view::npos ? std::string_view{} : rest.substr(space);
    }
    return Trim(rest).empty();
}

SceneObject* FindObject(std::string_view path) {
    World* world = World::CurrentOrNull();
    return world ? world->FindPath(path) : nullptr;
}

Component* FindComponent(SceneObject& object, std::string_view typeName, bool (*isWanted)(const Component&),
                         std::string& error) {
    for (auto& c : object.Components()) {
        if (!c->IsAlive() || !isWanted(*c)) continue;
        // An empty name takes the first living component that passes isWanted; otherwise the name
        // must match exactly, so a base type's name does not find a derived one.
        if (typeName.empty() || c->GetType().name == typeName) return c.get();
    }
    std::string wanted = typeName.empty()
                             ? std::string("component of the wanted type")
                             : std::string("component ").append(typeName).append(" of the wanted type");
    error.assign("\"").append(object.Path()).append("\" has no ").append(wanted);
    return nullptr;
}

std::string PathOf(const SceneObject* object) {
    return object ? object->Path() : "None";
}
// Gives "path:Type", the form that DataReader::ResolveAll splits. The component must have an
// owner.
std::string PathOf(const Component* c) {
    return c ? c->Owner().Path() + ":" + c->GetType().name : "None";
}

}  // namespace field_text
}  // namespace engine
