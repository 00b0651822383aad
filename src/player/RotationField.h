#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec4.hpp>

#include "engine/scene/FieldTraits.h"

// Rotations held as fields (a turn's target): [x, y, z, w] in files, (x, y, z, w) as text, read and
// written through the four-number vector form.
template <>
struct engine::FieldTraits<glm::quat> {
    using Components = FieldTraits<glm::vec4>;
    static glm::vec4 ToComponents(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
    static glm::quat FromComponents(const glm::vec4& v) { return glm::quat(v.w, v.x, v.y, v.z); }

    static std::string TypeName() { return "a rotation (a list of 4 numbers x, y, z, w)"; }
    static void Read(glm::quat& q, const nlohmann::json& j, DataReader& r) {
        glm::vec4 v = ToComponents(q);
        Components::Read(v, j, r);
        q = FromComponents(v);
    }
    static std::string ToText(const glm::quat& q) { return Components::ToText(ToComponents(q)); }
    static bool FromText(glm::quat& q, std::string_view t, std::string& e) {
        glm::vec4 v;
        if (!Components::FromText(v, t, e)) return false;
        q = FromComponents(v);
        return true;
    }
    static void Copy(const glm::quat& from, glm::quat& to, const CopyMap&) { to = from; }
};
