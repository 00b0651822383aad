#pragma once
#include <memory>
#include <type_traits>

namespace engine {

// Anything a Ref can point at. Its liveness record outlives it: once the object is destroyed the
// record reads empty, so every Ref to it reads empty too.
class Object {
  public:
    struct Liveness {
        Object* target;
    };

    Object() : liveness_(std::make_shared<Liveness>(Liveness{this})) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { liveness_->target = nullptr; }

    bool IsAlive() const { return liveness_->target != nullptr; }
    const std::shared_ptr<Liveness>& LivenessRecord() const { return liveness_; }

  private:
    friend class World;  // the world ends objects when it destroys them, before it frees them
    void MarkDead() { liveness_->target = nullptr; }

  private:
    std::shared_ptr<Liveness> liveness_;
};

// A reference to a scene object or component that reads as empty once its target is destroyed.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : liveness_(target ? target->LivenessRecord() : nullptr), target_(target) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const { return liveness_ && liveness_->target ? target_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { *this = Ref(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

  private:
    std::shared_ptr<Object::Liveness> liveness_;
    T* target_ = nullptr;
};

}  // namespace engine
