#pragma once
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;
class Object;
class DataReader;

// Source objects of a copy mapped to their copies, so references inside a copied template point into
// the copy.
using CopyMap = std::unordered_map<const Object*, Object*>;

// One described field of a component or tuning record. `object` is the record that holds the field.
struct FieldInfo {
    std::string name;
    std::string typeName;  // as error messages name it: "a whole number", "a reference", ...
    std::function<void(void* object, const nlohmann::json& value, DataReader& reader)> read;
    std::function<std::string(const void* object)> toText;
    std::function<bool(void* object, std::string_view text, std::string& error)> fromText;
    std::function<void(const void* from, void* to, const CopyMap& copies)> copy;
    // For a tuning record: its own fields, and the record inside the holder ("headBob.amount").
    std::function<const struct StructInfo*()> recordInfo;
    std::function<void*(void* object)> record;
};

// One named operation. Arguments arrive as texts and are converted to the operation's parameters.
struct OperationInfo {
    std::string name;
    std::vector<std::string> parameterTypes;
    bool givesValue = false;  // it gives a value back, which `run` shows
    // Runs it; `returned` is given the value it gives back, as the log shows values, when it gives one.
    std::function<bool(void* object, Component& self, std::span<const std::string> args, std::string& error,
                       std::optional<std::string>& returned)>
        run;

    // Runs it, for its effect alone.
    bool invoke(void* object, Component& self, std::span<const std::string> args, std::string& error) const {
        std::optional<std::string> ignored;
        return run(object, self, args, error, ignored);
    }
};

// The fields and operations of a component type or tuning record, described once by its Describe.
struct StructInfo {
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;

    const FieldInfo* FindField(std::string_view name) const;
    // With arity -1 the first operation of that name; otherwise the one taking that many arguments.
    const OperationInfo* FindOperation(std::string_view name, int arity = -1) const;
};

struct TypeInfo : StructInfo {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    std::function<bool(const Component&)> isInstance;
    bool hasFrameTick = false;
    bool hasPhysicsTick = false;
};

}  // namespace engine
