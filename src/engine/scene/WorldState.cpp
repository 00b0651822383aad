/*
 * Writes a world out as text and folds that text into a 64-bit hash. Text visits the objects and,
 * for each living component, AppendFields follows the field descriptions of its type. Numbers from
 * transforms and numbers found inside field texts both end in AppendNumber, so one rounding rule
 * covers them. Hash runs over the bytes of Text and HashText prints Hash, so a change to the
 * layout of the text, even a single space, changes the hashes too.
 */
#include "engine/scene/WorldState.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeInfo.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

// A minus sign counts only with a digit right after it, so a lone dash in a text is copied as it
// is.
bool StartsNumber(const std::string& text, std::size_t i) {
    char c = text[i];
    if (std::isdigit(static_cast<unsigned char>(c))) return true;
    return c == '-' && i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1]));
}

// 1.0000001 becomes "1.000"; -0.0004 rounds to negative zero, which compares equal to 0 and is
// replaced by the positive one.
void AppendNumber(std::string& out, double value) {
    double rounded = std::round(value / WorldState::kPrecision) * WorldState::kPrecision;
    if (rounded == 0) rounded = 0;  // no "-0.000"
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.3f", rounded);
    out += buffer;
}

// Every number of a shown value rounded to the precision and written with as many decimals, whole
// ones too (a float that is 1 on one build may be 1.0000001 on another); a number that is part of a
// word (the 1 of "Escena1") is left as it stands.
void AppendRounded(std::string& out, const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        // Looks at the source character just before: in "1-2" the dash follows a digit and is
        // copied, then the 2 follows a dash and is a number again, giving "1.000-2.000".
        bool inWord = i > 0 && (std::isalnum(static_cast<unsigned char>(text[i - 1])) || text[i - 1] == '_');
        if (inWord || !StartsNumber(text, i)) {
            out += text[i++];
            continue;
        }
        char* end = nullptr;
        AppendNumber(out, std::strtod(text.c_str() + i, &end));
        // strtod also takes an exponent, so "1e-05" is one number. StartsNumber has promised at
        // least one digit, so the index moves forward and the loop ends.
        i = static_cast<std::size_t>(end - text.c_str());
    }
}

void AppendFields(std::string& out, const StructInfo& info, const void* holder, const std::string& prefix) {
    for (const FieldInfo& field : info.fields) {
        if (field.recordInfo) {
            // A nested record adds its name to the prefix, so field y of record a is written as
            // "a.y".
            AppendFields(out, *field.recordInfo(), field.record(const_cast<void*>(holder)),
                         prefix + field.name + ".");
            continue;
        }
        out += "  " + prefix + field.name + " = ";
        AppendRounded(out, field.toText(holder));
        out += "\n";
    }
}

std::string Numbers(std::initializer_list<float> values) {
    std::string out;
    for (float v : values) {
        AppendNumber(out, v);
        out += " ";
    }
    return out;
}

}  // namespace

std::string WorldState::Text(const World& world) {
    std::string out;
    world.ForEachObject(
        [&](SceneObject& o) {
            const glm::vec3& p = o.LocalPosition();
            const glm::quat& r = o.LocalRotation();
            const glm::vec3& s = o.LocalScale();
            out += o.Path() + " tag=" + o.Tag() + " layer=" + std::to_string(o.Layer()) +
                   (o.ActiveSelf() ? " on" : " off") + "\n";
            out += " at " + Numbers({p.x, p.y, p.z}) + "turned " + Numbers({r.w, r.x, r.y, r.z}) + "scaled " +
                   Numbers({s.x, s.y, s.z}) + "\n";
            for (auto& component : o.Components()) {
                if (!component->IsAlive()) continue;
                const TypeInfo& type = component->GetType();
                out += " " + type.name + (component->Enabled() ? "" : " (off)") + "\n";
                AppendFields(out, type, static_cast<const void*>(component.get()), "");
            }
            return true;
        },
        true);
    return out;
}

std::uint64_t WorldState::Hash(const World& world) {
    std::uint64_t hash = 14695981039346656037ull;
    // Reading unsigned bytes keeps the hash independent of whether plain char is signed, which
    // matters for names outside ASCII.
    for (unsigned char c : Text(world)) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

std::string WorldState::HashText(const World& world) {
    // Sixteen digits and the terminating zero; a small hash is padded with leading zeros.
    char buffer[17];
    std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(Hash(world)));
    return buffer;
}

}  // namespace engine
