#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Describer.h"
#include "engine/scene/TypeInfo.h"

namespace engine {

// Every component type, by name: what scene files, templates and the script driver create and reach.
class TypeRegistry {
  public:
    template <class T>
    static const TypeInfo& Register(const char* name);
    static const TypeInfo* Find(std::string_view name);
    static std::vector<const TypeInfo*> All();

  private:
    static const TypeInfo& Add(std::unique_ptr<TypeInfo> type);
};

template <class T>
const TypeInfo& TypeRegistry::Register(const char* name) {
    auto type = std::make_unique<TypeInfo>();
    type->name = name;
    type->create = [] { return std::unique_ptr<Component>(new T()); };
    type->isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    // Only types that declare a tick of their own are put in the tick lists.
    type->hasFrameTick = !std::is_same_v<decltype(&T::OnFrame), void (Component::*)()>;
    type->hasPhysicsTick = !std::is_same_v<decltype(&T::OnPhysics), void (Component::*)()>;
    Describer<T> describer(*type);
    if constexpr (requires { T::Describe(describer); }) T::Describe(describer);
    return Add(std::move(type));
}

}  // namespace engine
