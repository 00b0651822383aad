#pragma once
#include <span>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/FieldTraits.h"

namespace engine {

class Component;

// An operation of another component named in a scene file, as a button's click or a slider's change:
//   { "target": "/Canvas/Menu:MainMenu", "call": "LoadLevel", "args": ["Escena1"] }
// Without "args", the value of the event that fires it (a slider's value) is passed when the operation
// takes one argument.
struct OperationCall {
    Ref<Component> target;
    std::string operation;
    std::vector<std::string> args;
    bool fixedArgs = false;

    // Runs the call; false (and logged) when the target is gone or the call is impossible.
    bool Invoke(std::span<const std::string> eventArgs = {}) const;
};

template <>
struct FieldTraits<OperationCall> {
    static std::string TypeName() { return "a call ({\"target\": \"/Path:Type\", \"call\": \"Operation\"})"; }
    static void Read(OperationCall& v, const nlohmann::json& j, DataReader& r);
    static std::string ToText(const OperationCall& v);
    static bool FromText(OperationCall&, std::string_view, std::string& e) {
        return e = "a call cannot be set from text", false;
    }
    static void Copy(const OperationCall& from, OperationCall& to, const CopyMap& copies);
};

}  // namespace engine
