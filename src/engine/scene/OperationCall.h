#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/FieldTraits.h"

namespace engine {

class Component;
struct OperationInfo;
struct StructInfo;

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

// The arguments a call brings, and how they may be taken.
struct CallArguments {
    std::span<const std::string> words;      // one argument a word
    const std::string* wholeText = nullptr;  // all of them as one text, for an operation taking one text
    bool mayDrop = false;                    // an event's value, left out for an operation taking none
};
struct OperationChoice {
    const OperationInfo* operation = nullptr;
    std::span<const std::string> arguments;  // what it is given
};

// The one rule that picks which of the operations called `name` runs: the one taking as many arguments as
// given. An operation taking one text takes the whole text in place of the words, unless another takes
// exactly as many words; arguments that may be dropped are, for an operation taking none.
OperationChoice ChooseOperation(const StructInfo& type, std::string_view name, const CallArguments& given);
// The numbers of arguments the operations called `name` take: "1 or 2".
std::string ArgumentCounts(const StructInfo& type, std::string_view name);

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
