/*
 * Finds fields and operations by searching the lists from the front, so the first match wins; null
 * means there is none.
 */
#include "engine/scene/TypeInfo.h"

namespace engine {

const FieldInfo* StructInfo::FindField(std::string_view name) const {
    for (auto& f : fields)
        if (f.name == name) return &f;
    return nullptr;
}

const OperationInfo* StructInfo::FindOperation(std::string_view name, int arity) const {
    for (auto& op : operations)
        if (op.name == name && (arity < 0 || static_cast<int>(op.parameterTypes.size()) == arity)) return &op;
    return nullptr;
}

}  // namespace engine
