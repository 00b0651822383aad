#pragma once
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Component;
class Scene;
class World;
struct TypeInfo;

// A thing in a scene: a name, a tag, a layer, an active flag, a place in the transform hierarchy and
// the components that give it behaviour. Axes: +X right, +Y up, +Z forward; angles in degrees.
class SceneObject : public Object {
  public:
    explicit SceneObject(std::string name = "Object");
    ~SceneObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    int Layer() const { return layer_; }
    void SetLayer(int layer);

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // Transform: local values relative to the parent, world values derived from them.
    const glm::vec3& LocalPosition() const { return localPosition_; }
    const glm::quat& LocalRotation() const { return localRotation_; }
    const glm::vec3& LocalScale() const { return localScale_; }
    void SetLocalPosition(const glm::vec3& p);
    void SetLocalRotation(const glm::quat& r);
    void SetLocalScale(const glm::vec3& s);
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 Position() const;
    glm::quat Rotation() const;
    glm::vec3 EulerAngles() const;
    glm::vec3 LossyScale() const;
    void SetPosition(const glm::vec3& p);
    void SetRotation(const glm::quat& r);
    void SetEulerAngles(const glm::vec3& degrees);
    void Translate(const glm::vec3& worldOffset) { SetPosition(Position() + worldOffset); }
    void LookAt(const glm::vec3& worldPoint, const glm::vec3& up = {0, 1, 0});

    glm::vec3 Forward() const;
    glm::vec3 Right() const;
    glm::vec3 Up() const;
    const glm::mat4& WorldMatrix() const;
    // Grows whenever the world pose may have changed (this object or one above it moved), so a
    // follower can tell in one compare whether to look again.
    std::uint64_t TransformVersion() const { return transformVersion_; }
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& world) const;

    // Hierarchy.
    SceneObject* Parent() const { return parent_; }
    SceneObject& Root();
    void SetParent(SceneObject* parent, bool keepWorldPose = true);
    std::size_t ChildCount() const { return children_.size(); }
    SceneObject* Child(std::size_t index) const {
        return index < children_.size() ? children_[index].get() : nullptr;
    }
    // Makes a tree built apart (by a loader or a copy) a child of this object, bringing it to life when
    // this object is alive in the world.
    SceneObject* AdoptChild(std::unique_ptr<SceneObject> child);
    SceneObject* FindChild(std::string_view name) const;       // a direct child
    SceneObject* FindDescendant(std::string_view path) const;  // "Head/Camera"
    bool IsDescendantOf(const SceneObject& other) const;
    std::string Path() const;  // "/Player/Head"
    Scene* OwnerScene() const;

    // Components.
    template <class T>
    T* AddComponent();
    Component* AddComponent(const TypeInfo& type);
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    Component* GetComponent(const TypeInfo& type) const;
    Component* GetComponent(std::string_view typeName) const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    bool IsAttached() const { return attached_; }

  private:
    friend class World;
    friend class Component;
    friend class ObjectsByLayer;

    void MarkTransformDirty();
    void UpdateActivation();
    void SetAttachedTree(bool attached, Scene* scene);
    // Visits matching components depth first until the visitor returns false; false when it stopped.
    template <class T, class F>
    bool VisitComponents(bool includeInactive, F&& f) const;

    std::string name_, tag_ = "Untagged";
    int layer_ = 0;
    int layerSlot_ = -1;  // place in the list of its layer while active in the hierarchy
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool attached_ = false;  // in a scene of the running world: lifecycle points are called
    bool destroying_ = false;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1, 0, 0, 0};
    glm::vec3 localScale_{1.0f};
    mutable glm::mat4 world_{1.0f};
    mutable bool worldDirty_ = true;
    std::uint64_t transformVersion_ = 0;
    static inline std::uint64_t transformChanges_ = 0;
    SceneObject* parent_ = nullptr;
    Scene* scene_ = nullptr;  // roots only
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

// Euler angles in degrees, applied Z, then X, then Y (yaw last), read back within [0, 360).
glm::quat QuatFromEuler(const glm::vec3& degrees);
glm::vec3 EulerFromQuat(const glm::quat& rotation);

}  // namespace engine

#include "engine/scene/Component.h"

namespace engine {

template <class T>
T* SceneObject::AddComponent() {
    return static_cast<T*>(AddComponent(T::StaticType()));
}

template <class T>
T* SceneObject::GetComponent() const {
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && t->IsAlive()) return t;
    return nullptr;
}

template <class T, class F>
bool SceneObject::VisitComponents(bool includeInactive, F&& f) const {
    if (!includeInactive && !activeInHierarchy_ && attached_) return true;
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && t->IsAlive())
            if (!f(t)) return false;
    for (auto& child : children_)
        if (!child->VisitComponents<T>(includeInactive, f)) return false;
    return true;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    VisitComponents<T>(includeInactive, [&](T* t) {
        found = t;
        return false;
    });
    return found;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    VisitComponents<T>(includeInactive, [&](T* t) {
        found.push_back(t);
        return true;
    });
    return found;
}

template <class T>
T* SceneObject::GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}

}  // namespace engine
