/*
 * Binds a call written in a scene file to a component and runs it by name later. Read checks the
 * shape of the JSON, keeps the operation and its arguments, and queues the target until the reader
 * resolves paths. Invoke picks the operation anew through ChooseOperation on each run, since the
 * values of an event are not known at load.
 */
#include "engine/scene/OperationCall.h"

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeInfo.h"

namespace engine {

bool OperationCall::Invoke(std::span<const std::string> eventArgs) const {
    Component* c = target.Get();
    if (!c) {
        Log::Error("The object that \"" + operation + "\" was to be called on is gone.");
        return false;
    }
    // Arguments fixed in the file win over those of the event. Only the event's may be dropped, so
    // a slider's value can still fire an operation that takes none.
    CallArguments given{fixedArgs ? std::span<const std::string>(args) : eventArgs, nullptr, !fixedArgs};
    auto [op, arguments] = ChooseOperation(c->GetType(), operation, given);
    std::string error;
    if (!op) error = c->GetType().name + " has no operation \"" + operation + "\" for these arguments";
    if (op && op->invoke(static_cast<void*>(c), *c, arguments, error)) return true;
    Log::Error("Calling " + c->GetType().name + "." + operation + " failed: " + error);
    return false;
}

OperationChoice ChooseOperation(const StructInfo& type, std::string_view name, const CallArguments& given) {
    const OperationInfo* exact = type.FindOperation(name, static_cast<int>(given.words.size()));
    // With the words "Hello" and "World", an operation taking one text gets "Hello World", unless
    // another one takes two arguments. The returned span points at the caller's string, which must
    // outlive the choice.
    if (given.wholeText)
        for (auto& op : type.operations)
            if (op.name == name && op.parameterTypes.size() == 1 &&
                op.parameterTypes[0] == FieldTraits<std::string>::TypeName() && (!exact || exact == &op))
                return {&op, std::span<const std::string>(given.wholeText, 1)};
    if (exact) return {exact, given.words};
    if (given.mayDrop) return {type.FindOperation(name, 0), {}};
    return {};
}

std::string ArgumentCounts(const StructInfo& type, std::string_view name) {
    std::string counts;
    for (auto& op : type.operations)
        if (op.name == name)
            counts += (counts.empty() ? "" : " or ") + std::to_string(op.parameterTypes.size());
    return counts;
}

void FieldTraits<OperationCall>::Read(OperationCall& v, const nlohmann::json& j, DataReader& r) {
    if (!j.is_object() || !j.contains("target") || !j.contains("call") || !j["call"].is_string() ||
        !j["target"].is_string())
        return r.Fail("expected " + TypeName() + ", found " + JsonText::Excerpt(j));
    for (auto& [key, value] : j.items())
        if (key != "target" && key != "call" && key != "args")
            r.Fail("unknown key \"" + JsonText::Cut(key) + "\" in a call");
    v.operation = j["call"].get<std::string>();
    v.args.clear();
    v.fixedArgs = j.contains("args");
    if (v.fixedArgs) {
        if (!j["args"].is_array()) return r.Fail("\"args\" must be a list");
        // Strings lose their quotes and other values keep their JSON form: 3 becomes "3" and true
        // becomes "true".
        for (auto& a : j["args"]) v.args.push_back(a.is_string() ? a.get<std::string>() : a.dump());
    }
    r.ResolveLater(j["target"].get<std::string>(), [&v](SceneObject* object, std::string_view type,
                                                        std::string& error) {
        for (auto& c : object->Components()) {
            if (!type.empty() && c->GetType().name != type) continue;
            const StructInfo& info = c->GetType();
            // The first component that fits is taken. Fixed arguments must match an operation now,
            // while for an event the name is enough because the count comes with the firing.
            if (v.fixedArgs ? ChooseOperation(info, v.operation, {v.args}).operation != nullptr
                            : info.FindOperation(v.operation) != nullptr) {
                v.target = c.get();
                return true;
            }
        }
        error = "\"" + object->Path() + (type.empty() ? std::string() : ":" + std::string(type)) +
                "\" has no operation \"" + JsonText::Cut(v.operation) + "\"" +
                (v.fixedArgs ? " taking " + std::to_string(v.args.size()) + " argument(s)" : std::string());
        return false;
    });
}

std::string FieldTraits<OperationCall>::ToText(const OperationCall& v) {
    return field_text::PathOf(v.target.Get()) + "." + v.operation;
}

void FieldTraits<OperationCall>::Copy(const OperationCall& from, OperationCall& to, const CopyMap& copies) {
    to = from;
    // Must follow the assignment, which has just set the original's target.
    FieldTraits<Ref<Component>>::Copy(from.target, to.target, copies);
}

}  // namespace engine
