/*
 * Turns a type's member pointers into lists of type-erased functions that read, show, set and copy
 * fields, and that run operations from text arguments. A type's Describe calls Field, Property,
 * Operation and Inherit on a Describer, which adds the entries to the StructInfo it was built
 * with. Conversion is left to FieldTraits. The stored functions capture member pointers and
 * callables, not the Describer, so it may go once Describe returns. They take the object as a void
 * pointer, which Self turns back into the described type.
 */
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTraits.h"
#include "engine/scene/TypeInfo.h"

namespace engine {

class Component;

// How an operation's argument is held while it is converted from text: a text view is held as a text.
template <class A>
using ArgumentValue =
    std::conditional_t<std::is_same_v<std::decay_t<A>, std::string_view>, std::string, std::decay_t<A>>;

// A value an operation gives back that can be shown as a field's value is.
template <class R>
concept Showable = !std::is_void_v<R> && requires(const std::decay_t<R>& value) {
    { FieldTraits<std::decay_t<R>>::ToText(value) } -> std::convertible_to<std::string>;
};

// Collects the fields and named operations of a component type or tuning record, once:
//   static void Describe(Describer<GameManager>& d) {
//       d.Field("pointsForWinEasy", &GameManager::pointsForWinEasy);
//       d.Operation("ResetPoints", &GameManager::ResetPoints);
//   }
template <class T>
class Describer {
  public:
    explicit Describer(StructInfo& info) : info_(info) {}

    template <class M>
    Describer& Field(std::string_view name, M T::*member) {
        using Traits = FieldTraits<M>;
        FieldInfo f;
        f.name = std::string(name);
        f.typeName = Traits::TypeName();
        f.read = [member](void* o, const nlohmann::json& j, DataReader& r) {
            Traits::Read(Self(o)->*member, j, r);
        };
        f.toText = [member](const void* o) { return Traits::ToText(Self(o)->*member); };
        f.fromText = [member](void* o, std::string_view t, std::string& e) {
            return Traits::FromText(Self(o)->*member, t, e);
        };
        f.copy = [member](const void* from, void* to, const CopyMap& m) {
            Traits::Copy(Self(from)->*member, Self(to)->*member, m);
        };
        // A member whose type has its own Describe is a nested record. Its description is fetched
        // through a function, so it is built when first asked for and not while the outer type is
        // being described.
        if constexpr (requires(Describer<M> & d) { M::Describe(d); }) {
            f.recordInfo = [] { return &RecordInfo<M>(); };
            f.record = [member](void* o) -> void* { return &(Self(o)->*member); };
        }
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // A value the component works out rather than keeps (whether an emitter is playing): the driver
    // reads it, and sets it when there is a setter; scene files and template copies leave it alone.
    template <class V>
    Describer& Property(std::string_view name, V (T::*get)() const) {
        // The empty setter is what makes fromText refuse the value as read-only.
        return AddProperty<std::decay_t<V>>(
            name, [get](const T& t) { return (t.*get)(); }, nullptr);
    }
    // The same for a value of the whole game rather than of one component.
    template <class V, class S>
    Describer& Property(std::string_view name, V (*get)(), void (*set)(S)) {
        return AddProperty<std::decay_t<V>>(
            name, [get](const T&) { return get(); }, [set](T&, const std::decay_t<V>& v) { set(v); });
    }

    template <class R, class... Args>
    Describer& Operation(std::string_view name, R (T::*fn)(Args...)) {
        return AddOperation<R, Args...>(
            name, [fn](T& t, auto&&... a) { return (t.*fn)(std::forward<decltype(a)>(a)...); });
    }
    template <class R, class... Args>
    Describer& Operation(std::string_view name, R (T::*fn)(Args...) const) {
        return AddOperation<R, Args...>(
            name, [fn](T& t, auto&&... a) { return (t.*fn)(std::forward<decltype(a)>(a)...); });
    }

    // Takes in the fields and operations of a base type.
    template <class B>
    Describer& Inherit() {
        // The base writes into the same StructInfo, so its entries land where Inherit is called:
        // ahead of the type's own if it is called first.
        Describer<B> base(info_);
        B::Describe(base);
        return *this;
    }

    // For a component type the void pointer must have been made from a Component*, not from a T*:
    // with multiple inheritance the two addresses can differ, and the cast through Component makes
    // the adjustment. For a record it must point to the record itself.
    static T* Self(void* o) {
        if constexpr (std::is_base_of_v<Component, T>)
            return static_cast<T*>(static_cast<Component*>(o));
        else
            return static_cast<T*>(o);
    }
    static const T* Self(const void* o) { return Self(const_cast<void*>(o)); }

  private:
    template <class V>
    Describer& AddProperty(std::string_view name, std::function<V(const T&)> get,
                           std::function<void(T&, const V&)> set) {
        using Traits = FieldTraits<V>;
        FieldInfo f;
        f.name = std::string(name);
        f.typeName = Traits::TypeName();
        // Naming a property in a file is recorded as a fault rather than passed over.
        f.read = [name = f.name](void*, const nlohmann::json&, DataReader& r) {
            r.Fail("\"" + name + "\" is worked out by the game and is not set in a file");
        };
        f.toText = [get](const void* o) { return Traits::ToText(get(*Self(o))); };
        f.fromText = [set](void* o, std::string_view t, std::string& e) {
            if (!set) return e = "it can be read, not set", false;
            // Converted in full before the setter is called, so bad text leaves the object as it
            // was.
            V value{};
            if (!Traits::FromText(value, t, e)) return false;
            set(*Self(o), value);
            return true;
        };
        f.copy = [](const void*, void*, const CopyMap&) {};
        info_.fields.push_back(std::move(f));
        return *this;
    }

    template <class R, class... Args, class Call>
    Describer& AddOperation(std::string_view name, Call call) {
        OperationInfo op;
        op.name = std::string(name);
        // A std::string_view parameter is listed under std::string's type name, since that is what
        // holds it.
        op.parameterTypes = {FieldTraits<ArgumentValue<Args>>::TypeName()...};
        op.givesValue = Showable<R>;
        op.run = [call](void* o, Component& self, std::span<const std::string> args, std::string& error,
                        std::optional<std::string>& returned) {
            if (args.size() != sizeof...(Args)) {
                error = "takes " + std::to_string(sizeof...(Args)) + " argument(s), got " +
                        std::to_string(args.size());
                return false;
            }
            // Owns the converted arguments until run returns. An operation that takes a
            // std::string_view looks into this text, so it must copy what it keeps for later.
            std::tuple<ArgumentValue<Args>...> values;
            bool ok = true;
            std::size_t i = 0;
            // The fold runs left to right and stops converting at the first failure: for "3", "x",
            // "5" into three ints, the failure is that of "x" and "5" is not looked at. The
            // operation is called only once every argument has converted, so a bad one has no
            // effect on the object.
            std::apply(
                [&](auto&... v) {
                    ((ok = ok && FieldTraits<std::decay_t<decltype(v)>>::FromText(v, args[i++], error)), ...);
                },
                values);
            if (!ok) return false;
            std::apply(
                [&](auto&... v) {
                    // A Routine is handed to the component to start, under StartRoutine's own
                    // conditions; the handle is not kept.
                    if constexpr (std::is_same_v<R, Routine>)
                        self.StartRoutine(call(*Self(o), v...));
                    else if constexpr (Showable<R>)
                        returned = FieldTraits<std::decay_t<R>>::ToText(call(*Self(o), v...));
                    else
                        call(*Self(o), v...);
                },
                values);
            return true;
        };
        info_.operations.push_back(std::move(op));
        return *this;
    }

    StructInfo& info_;
};

template <class R>
const StructInfo& RecordInfo() {
    // Built once, on the first call, and kept for the rest of the program, so callers may hold the
    // reference.
    static const StructInfo info = [] {
        StructInfo built;
        Describer<R> d(built);
        R::Describe(d);
        return built;
    }();
    return info;
}

}  // namespace engine
