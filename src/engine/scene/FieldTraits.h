/*
 * Gives every kind of component field the same compile-time interface, so generic code can read it
 * from JSON, show it, set it from text and copy it. Read reports faults to the DataReader and
 * returns nothing, while FromText returns false and fills an error string. Vectors, lists and
 * records work through the traits of their parts, so nested data is handled by recursion, with
 * DataPlace marking the spot. References read from a file are only queued and get their targets
 * when the reader resolves them. Copy passes along a map from originals to copies, which the
 * reference traits use to redirect targets.
 */
#pragma once
#include <algorithm>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/JsonText.h"
#include "engine/core/Ref.h"
#include "engine/scene/DataReader.h"
#include "engine/scene/TypeInfo.h"

namespace engine {

class SceneObject;
class Component;
template <class T>
class Describer;

// How one kind of field is read from a file, shown, set from text and copied. Specialised below for
// every kind a component may describe.
template <class T, class Enable = void>
struct FieldTraits;

namespace field_text {
bool ParseInt(std::string_view text, int& out);
bool ParseFloat(std::string_view text, float& out);  // finite numbers only: no "nan", "inf" or 1e39
bool ParseBool(std::string_view text, bool& out);
bool ParseFloats(std::string_view text, float* out, int count);  // "(1, 2, 3)" or "1 2 3"
// A number of a file as an int or a float: false with FAULT for anything else, a fraction where a whole
// number belongs, or a number beyond the range of the kind.
bool ReadInt(const nlohmann::json& j, int& out, std::string& fault);
bool ReadFloat(const nlohmann::json& j, float& out, std::string& fault);
SceneObject* FindObject(std::string_view path);
// Finds the component named by type (or the first of T on the object) for a reference field.
Component* FindComponent(SceneObject& object, std::string_view typeName, bool (*isWanted)(const Component&),
                         std::string& error);
std::string PathOf(const SceneObject* object);
std::string PathOf(const Component* component);
}  // namespace field_text

template <>
struct FieldTraits<int> {
    // Worded to stand after "expected " in a message, as in "expected a whole number".
    static std::string TypeName() { return "a whole number"; }
    static void Read(int& v, const nlohmann::json& j, DataReader& r) {
        std::string fault;
        if (!field_text::ReadInt(j, v, fault)) r.Fail(fault);
    }
    static std::string ToText(const int& v);
    static bool FromText(int& v, std::string_view t, std::string& e) {
        // The comma expression runs only when parsing fails: it fills the error and makes the
        // whole result false.
        return field_text::ParseInt(t, v) || (e = "expected " + TypeName(), false);
    }
    static void Copy(const int& from, int& to, const CopyMap&) { to = from; }
};

template <>
struct FieldTraits<float> {
    static std::string TypeName() { return "a number"; }
    static void Read(float& v, const nlohmann::json& j, DataReader& r) {
        std::string fault;
        if (!field_text::ReadFloat(j, v, fault)) r.Fail(fault);
    }
    static std::string ToText(const float& v);
    static bool FromText(float& v, std::string_view t, std::string& e) {
        return field_text::ParseFloat(t, v) || (e = "expected " + TypeName(), false);
    }
    static void Copy(const float& from, float& to, const CopyMap&) { to = from; }
};

template <>
struct FieldTraits<bool> {
    static std::string TypeName() { return "true or false"; }
    static void Read(bool& v, const nlohmann::json& j, DataReader& r) {
        if (j.is_boolean())
            v = j.get<bool>();
        else
            r.Fail("expected " + TypeName() + ", found " + JsonText::Excerpt(j));
    }
    static std::string ToText(const bool& v) { return v ? "True" : "False"; }
    static bool FromText(bool& v, std::string_view t, std::string& e) {
        return field_text::ParseBool(t, v) || (e = "expected " + TypeName(), false);
    }
    static void Copy(const bool& from, bool& to, const CopyMap&) { to = from; }
};

template <>
struct FieldTraits<std::string> {
    // More than wording: ChooseOperation compares parameter types with this text to recognise an
    // operation that takes one text.
    static std::string TypeName() { return "a text"; }
    static void Read(std::string& v, const nlohmann::json& j, DataReader& r) {
        // A value of another kind leaves v as it was.
        if (j.is_string())
            v = j.get<std::string>();
        else
            r.Fail("expected " + TypeName() + ", found " + JsonText::Excerpt(j));
    }
    static std::string ToText(const std::string& v) { return v; }
    // Any text is accepted as it stands, including "" and "None", which clear a reference or an
    // asset field.
    static bool FromText(std::string& v, std::string_view t, std::string&) {
        v = std::string(t);
        return true;
    }
    static void Copy(const std::string& from, std::string& to, const CopyMap&) { to = from; }
};

// Vectors and colours: [x, y, z] in files, (x, y, z) as text.
template <int N, class V>
struct VectorFieldTraits {
    static std::string TypeName() { return "a list of " + std::to_string(N) + " numbers"; }
    static void Read(V& v, const nlohmann::json& j, DataReader& r) {
        // The length and the kind of all elements are checked before the first is stored, so a
        // list of the wrong shape leaves v untouched.
        if (!j.is_array() || j.size() != N ||
            !std::all_of(j.begin(), j.end(), [](auto& e) { return e.is_number(); }))
            return r.Fail("expected " + TypeName() + ", found " + JsonText::Excerpt(j));
        for (int i = 0; i < N; ++i) {
            DataPlace place(r, static_cast<std::size_t>(i));
            std::string fault;
            // Being a number is not enough: one beyond the range of a float is refused here. In
            // [0, 1e39, 2] the fault falls at index 1, while elements 0 and 2 are still read.
            if (!field_text::ReadFloat(j[i], v[i], fault)) r.Fail(fault);
        }
    }
    static std::string ToText(const V& v);
    static bool FromText(V& v, std::string_view t, std::string& e) {
        // Parsed into a local array first, so a text that is refused leaves v unchanged.
        float values[N];
        if (!field_text::ParseFloats(t, values, N)) return e = "expected " + TypeName(), false;
        for (int i = 0; i < N; ++i) v[i] = values[i];
        return true;
    }
    static void Copy(const V& from, V& to, const CopyMap&) { to = from; }
};
template <>
struct FieldTraits<glm::vec2> : VectorFieldTraits<2, glm::vec2> {};
template <>
struct FieldTraits<glm::vec3> : VectorFieldTraits<3, glm::vec3> {};
template <>
struct FieldTraits<glm::vec4> : VectorFieldTraits<4, glm::vec4> {};

// Rotations held as fields (a turn's target): [x, y, z, w] in files, (x, y, z, w) as text, read and
// written through the four-number vector form.
template <>
struct FieldTraits<glm::quat> {
    using Components = FieldTraits<glm::vec4>;
    static glm::vec4 ToComponents(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
    // The glm constructor takes w first, while files and the vec4 keep it last. [0, 0, 0, 1]
    // becomes quat(1, 0, 0, 0), the identity; passing the four in file order would give a
    // different rotation.
    static glm::quat FromComponents(const glm::vec4& v) { return glm::quat(v.w, v.x, v.y, v.z); }

    static std::string TypeName() { return "a rotation (a list of 4 numbers x, y, z, w)"; }
    static void Read(glm::quat& q, const nlohmann::json& j, DataReader& r) {
        // Starts from the present rotation, so that a refused list writes back what was there.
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

// References to scene objects and components: "/Path/To/Object" or "/Path:Type" in files; null is empty.
template <class T>
struct FieldTraits<Ref<T>> {
    static constexpr bool kIsObject = std::is_same_v<T, SceneObject>;
    static std::string TypeName() { return "a reference"; }
    // Handed to FindComponent as a plain function pointer, which lets that non-template search
    // test for T. The dynamic_cast also accepts classes derived from T.
    static bool IsWanted(const Component& c) {
        if constexpr (kIsObject)
            return false;
        else
            return dynamic_cast<const T*>(&c) != nullptr;
    }
    // Shared by the delayed lookup of Read and by FromText, so both keep the same rules: an object
    // reference refuses a ":Type" part, and a component reference without one leaves the choice to
    // FindComponent. For a component reference object must not be null, since it is dereferenced.
    static bool Assign(Ref<T>& v, SceneObject* object, std::string_view type, std::string& error) {
        if constexpr (kIsObject) {
            if (!type.empty()) return error = "a scene object is wanted here, not a component", false;
            v = object;
        } else {
            Component* c = field_text::FindComponent(*object, type, &IsWanted, error);
            if (!c) return false;
            // This cast is unchecked and relies on FindComponent returning only what IsWanted
            // accepted.
            v = static_cast<T*>(c);
        }
        return true;
    }
    static void Read(Ref<T>& v, const nlohmann::json& j, DataReader& r) {
        // Null clears the reference at once and queues nothing.
        if (j.is_null()) return v.Reset();
        if (!j.is_string())
            return r.Fail("expected a reference (\"/Path/To/Object\"), found " + JsonText::Excerpt(j));
        // The target may stand later in the file, so only the path is kept now. The lambda holds v
        // by reference: the field must stay at the same address until the reader resolves, so a
        // list of references must not be resized in between.
        r.ResolveLater(j.get<std::string>(),
                       [&v](SceneObject* object, std::string_view type, std::string& error) {
                           return Assign(v, object, type, error);
                       });
    }
    static std::string ToText(const Ref<T>& v) { return field_text::PathOf(v.Get()); }
    static bool FromText(Ref<T>& v, std::string_view t, std::string& e) {
        if (t == "None" || t.empty()) return v.Reset(), true;
        // "/Hall/Door:Lock" splits into the path "/Hall/Door" and the type "Lock". Without a colon
        // substr(0, npos) is the whole text; the type then needs its own npos test, because npos +
        // 1 wraps to 0 and would yield the whole text again.
        auto colon = t.find(':');
        SceneObject* object = field_text::FindObject(t.substr(0, colon));
        if (!object) return e = "no object at " + std::string(t.substr(0, colon)), false;
        return Assign(v, object, colon == std::string_view::npos ? std::string_view{} : t.substr(colon + 1),
                      e);
    }
    static void Copy(const Ref<T>& from, Ref<T>& to, const CopyMap& copies) {
        // A target that was copied too is replaced by its copy; any other is kept. If A is copied
        // with its child B, a reference from A to B leads to the new B, while one to an outside C
        // still leads to C.
        auto it = copies.find(static_cast<const Object*>(from.Get()));
        to = it == copies.end() ? from : Ref<T>(static_cast<T*>(it->second));
    }
};

// Assets under assets/: a sound clip, a template, ... named by their file name without extension.
template <class A>
struct FieldTraits<std::shared_ptr<const A>, std::void_t<decltype(A::kAssetFolder)>> {
    // kAssetFolder also selects this specialisation: a type without it does not match the void_t
    // above.
    static std::string TypeName() { return std::string("the name of an asset in ") + A::kAssetFolder; }
    static void Read(std::shared_ptr<const A>& v, const nlohmann::json& j, DataReader& r) {
        if (j.is_null()) return v.reset();
        if (!j.is_string()) return r.Fail("expected " + TypeName() + ", found " + JsonText::Excerpt(j));
        std::string error;
        // Stored before it is tested, so a failed lookup leaves the field empty instead of keeping
        // the earlier asset. FromText does the same.
        v = Assets::Get<A>(j.get<std::string>(), error);
        if (!v) r.Fail(error);
    }
    static std::string ToText(const std::shared_ptr<const A>& v) { return v ? v->Name() : "None"; }
    static bool FromText(std::shared_ptr<const A>& v, std::string_view t, std::string& e) {
        if (t == "None" || t.empty()) return v.reset(), true;
        v = Assets::Get<A>(std::string(t), e);
        return v != nullptr;
    }
    // Both fields then share one asset, which is const through either of them.
    static void Copy(const std::shared_ptr<const A>& from, std::shared_ptr<const A>& to, const CopyMap&) {
        to = from;
    }
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static std::string TypeName() { return "a list"; }
    static void Read(std::vector<T>& v, const nlohmann::json& j, DataReader& r) {
        if (!j.is_array()) return r.Fail("expected a list, found " + JsonText::Excerpt(j));
        // Clearing first makes every element a fresh default, so nothing of an old element shows
        // through where the file leaves a record's field out. All elements exist before the first
        // is read, which keeps the addresses held by queued references valid.
        v.clear();
        v.resize(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            DataPlace place(r, i);
            FieldTraits<T>::Read(v[i], j[i], r);
        }
    }
    static std::string ToText(const std::vector<T>& v) {
        std::string out = "[";
        for (std::size_t i = 0; i < v.size(); ++i) out += (i ? ", " : "") + FieldTraits<T>::ToText(v[i]);
        return out + "]";
    }
    static bool FromText(std::vector<T>&, std::string_view, std::string& e) {
        return e = "a list cannot be set from text", false;
    }
    static void Copy(const std::vector<T>& from, std::vector<T>& to, const CopyMap& copies) {
        // Elements beyond the length of from are dropped. The rest go one by one through their own
        // Copy, because assigning the whole list would leave its references on the originals.
        to.resize(from.size());
        for (std::size_t i = 0; i < from.size(); ++i) FieldTraits<T>::Copy(from[i], to[i], copies);
    }
};

// A small tuning record held inside a component, described by its own static Describe.
template <class R>
const StructInfo& RecordInfo();

// Chosen for a class whose static Describe accepts a Describer of it. A type with neither that nor
// a specialisation of its own meets the undefined primary template and does not compile.
template <class R>
    struct FieldTraits < R,
    std::enable_if_t < std::is_class_v<R>&& requires(Describer<R>& d) {
    R::Describe(d);
} >> {static std::string TypeName(){return "a record of fields";
}  // namespace engine
static void Read(R& v, const nlohmann::json& j, DataReader& r) {
    if (!j.is_object()) return r.Fail("expected " + TypeName() + ", found " + JsonText::Excerpt(j));
    const StructInfo& info = RecordInfo<R>();
    // Only keys present in the file are read, so a field left out keeps its default. An unknown
    // key is a fault but does not stop the others from being read.
    for (auto& [key, value] : j.items()) {
        DataPlace place(r, key);
        if (const FieldInfo* f = info.FindField(key))
            f->read(&v, value, r);
        else
            r.Fail("unknown field \"" + key + "\"");
    }
}
static std::string ToText(const R& v) {
    // Two bool fields a and b give "{a: True, b: False}", in the order of info.fields.
    std::string out = "{";
    const StructInfo& info = RecordInfo<R>();
    for (std::size_t i = 0; i < info.fields.size(); ++i)
        out += (i ? ", " : "") + info.fields[i].name + ": " + info.fields[i].toText(&v);
    return out + "}";
}
static bool FromText(R&, std::string_view, std::string& e) {
    return e = "set the record's fields one by one (record.field)", false;
}
static void Copy(const R& from, R& to, const CopyMap& copies) {
    // Goes by the described fields so that references inside the record are redirected as well; a
    // member that Describe leaves out is not copied.
    for (auto& f : RecordInfo<R>().fields) f.copy(&from, &to, copies);
}
}
;

}  // namespace engine
