#pragma once
#include <array>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/core/JsonText.h"
#include "engine/scene/FieldTraits.h"

namespace engine {

// The names an enumeration is written with in scene files and by the driver, in the order of its
// values; specialised beside the component that describes a field of it:
//   template <> struct EnumNames<LightType> {
//       static constexpr std::array<std::string_view, 3> names{"Directional", "Point", "Spot"};
//   };
//   template <> struct FieldTraits<LightType> : NamedEnumField<LightType> {};
template <class E>
struct EnumNames;

// A field holding one of the names of its enumeration: an unknown name is a fault of the file that
// names it.
template <class E>
struct NamedEnumField {
    static constexpr auto& kNames = EnumNames<E>::names;

    static std::string TypeName() {
        std::string text = "one of";
        for (std::size_t i = 0; i < kNames.size(); ++i) text += (i ? ", " : " ") + std::string(kNames[i]);
        return text;
    }
    static bool Parse(std::string_view name, E& v) {
        for (std::size_t i = 0; i < kNames.size(); ++i)
            if (kNames[i] == name) return v = E(i), true;
        return false;
    }
    static std::string_view Name(E v) {
        auto index = std::size_t(v);
        return index < kNames.size() ? kNames[index] : std::string_view("?");
    }
    static void Read(E& v, const nlohmann::json& j, DataReader& r) {
        if (!j.is_string() || !Parse(j.get<std::string>(), v))
            r.Fail("expected " + TypeName() + ", found " + JsonText::Excerpt(j));
    }
    static std::string ToText(const E& v) { return std::string(Name(v)); }
    static bool FromText(E& v, std::string_view t, std::string& e) {
        return Parse(t, v) || (e = "expected " + TypeName(), false);
    }
    static void Copy(const E& from, E& to, const CopyMap&) { to = from; }
};

}  // namespace engine
