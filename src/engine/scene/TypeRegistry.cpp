/*
 * Owns the component types in a map sorted by name. Entries are never removed or replaced, so the
 * references and pointers given out stay valid.
 */
#include "engine/scene/TypeRegistry.h"

#include <map>

#include "engine/core/Log.h"

namespace engine {
namespace {
std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>>& Types() {
    static std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> types;
    return types;
}
}  // namespace

// When a name is taken, the earlier type stays and is returned, and the new one is dropped.
const TypeInfo& TypeRegistry::Add(std::unique_ptr<TypeInfo> type) {
    auto& slot = Types()[type->name];
    if (slot) {
        Log::Error("Component type \"" + type->name + "\" is registered twice.");
        return *slot;
    }
    slot = std::move(type);
    return *slot;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    auto it = Types().find(name);
    return it == Types().end() ? nullptr : it->second.get();
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> all;
    for (auto& [name, type] : Types()) all.push_back(type.get());
    return all;
}

}  // namespace engine
