#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/scene/FieldTraits.h"

namespace engine {

// A set of physics layers (bit n for layer n), as casts and searches take it. Files list the layer
// numbers, [8, 9]; as text it is the mask's number.
struct LayerSet {
    std::uint32_t mask = 0;
    bool Contains(int layer) const { return layer >= 0 && layer < 32 && (mask >> layer) & 1u; }
};

template <>
struct FieldTraits<LayerSet> {
    static std::string TypeName() { return "a list of layer numbers from 0 to 31"; }
    static void Read(LayerSet& v, const nlohmann::json& j, DataReader& r) {
        v.mask = 0;
        if (!j.is_array()) return r.Fail("expected " + TypeName() + ", found " + j.dump());
        for (auto& layer : j) {
            if (!layer.is_number_integer() || layer.get<int>() < 0 || layer.get<int>() > 31)
                return r.Fail("expected " + TypeName() + ", found " + j.dump());
            v.mask |= 1u << layer.get<int>();
        }
    }
    static std::string ToText(const LayerSet& v) { return std::to_string(v.mask); }
    static bool FromText(LayerSet& v, std::string_view t, std::string& e) {
        int mask = 0;
        if (!field_text::ParseInt(t, mask)) return e = "expected a layer mask (a whole number)", false;
        v.mask = static_cast<std::uint32_t>(mask);
        return true;
    }
    static void Copy(const LayerSet& from, LayerSet& to, const CopyMap&) { to = from; }
};

}  // namespace engine
