#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/NamedEnumField.h"
#include "engine/scene/Describer.h"
#include "engine/scene/Template.h"

// How much debris a box breaks into, and how that debris goes again.
enum class DebrisAmount : int { Low = 0, Medium = 1, High = 2, Random = 3 };
enum class DespawnType : int { None = 0, Timed = 1, DistanceFromPlayer = 2 };

// One choice of debris: a label for the designer and the template copied.
struct DebrisTemplate {
    std::string name;
    std::shared_ptr<const engine::Template> debrisTemplate;
    static void Describe(engine::Describer<DebrisTemplate>& d) {
        d.Field("name", &DebrisTemplate::name).Field("template", &DebrisTemplate::debrisTemplate);
    }
};

namespace engine {
template <>
struct EnumNames<DebrisAmount> {
    static constexpr std::array<std::string_view, 4> names{"Low", "Medium", "High", "Random"};
};
template <>
struct EnumNames<DespawnType> {
    static constexpr std::array<std::string_view, 3> names{"None", "Timed", "DistanceFromPlayer"};
};
template <>
struct FieldTraits<DebrisAmount> : NamedEnumField<DebrisAmount> {};
template <>
struct FieldTraits<DespawnType> : NamedEnumField<DespawnType> {};
}  // namespace engine
