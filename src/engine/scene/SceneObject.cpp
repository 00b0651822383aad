/*
 * Keeps a tree of objects in which each one owns its children and components, and derives world
 * poses and the active state from the parent chain. Local setters only mark the subtree dirty;
 * WorldMatrix recomputes on the next read. Activation flows the other way round, pushed down the
 * tree at once, with the world running the component callbacks. Changes to an attached tree go
 * through the current World, while detached trees are linked directly.
 */
#include "engine/scene/SceneObject.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/scene/ObjectsByLayer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TypeInfo.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"

namespace engine {

SceneObject::SceneObject(std::string name) : name_(std::move(name)) {}
SceneObject::~SceneObject() {
    ObjectsByLayer::Remove(*this);
}

void SceneObject::SetLayer(int layer) {
    // Layers run from 0 to 31, so -3 becomes 0 and 40 becomes 31.
    layer = layer < 0 ? 0 : layer > 31 ? 31 : layer;
    if (layer == layer_) return;
    // Only objects active in the hierarchy are listed by layer, and the removal has to happen
    // while layer_ still names the old list.
    if (activeInHierarchy_) ObjectsByLayer::Remove(*this);
    layer_ = layer;
    if (activeInHierarchy_) ObjectsByLayer::Add(*this);
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (attached_) UpdateActivation();
}

void SceneObject::UpdateActivation() {
    bool now = activeSelf_ && (!parent_ || parent_->activeInHierarchy_) && attached_ && !destroying_;
    // An unchanged state ends the walk here, as the children depend on this object only through
    // its activeInHierarchy_.
    if (now == activeInHierarchy_) return;
    // The flag and the layer list are updated before any callback runs, so callbacks see the new
    // state.
    activeInHierarchy_ = now;
    if (now)
        ObjectsByLayer::Add(*this);
    else
        ObjectsByLayer::Remove(*this);
    World& world = World::Current();
    // Index loops: a callback may add components or children.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (now)
            world.Activate(*c);
        else
            world.Deactivate(*c, true);
        // The nested call has already brought the rest of the components and the children in line
        // with the newer state; going on would undo that.
        if (activeInHierarchy_ != now) return;  // a callback switched the object back
    }
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->UpdateActivation();
}

// Sets flags only and calls no lifecycle point. The scene pointer is stored at the root alone, so
// OwnerScene climbs to find it.
void SceneObject::SetAttachedTree(bool attached, Scene* scene) {
    attached_ = attached;
    if (!parent_) scene_ = scene;
    for (auto& child : children_) child->SetAttachedTree(attached, nullptr);
}

Scene* SceneObject::OwnerScene() const {
    const SceneObject* root = this;
    while (root->parent_) root = root->parent_;
    return root->scene_;
}

SceneObject& SceneObject::Root() {
    SceneObject* root = this;
    while (root->parent_) root = root->parent_;
    return *root;
}

// --- transform ---

void SceneObject::MarkTransformDirty() {
    // A dirty object's whole subtree is dirty already, and each of them changed version when it
    // became dirty: reading a pose cleans it, so a follower that read it since saw that version.
    if (worldDirty_) return;
    worldDirty_ = true;
    // The counter is shared by all objects, so each marking gets a number not used before.
    transformVersion_ = ++transformChanges_;
    for (auto& child : children_) child->MarkTransformDirty();
}

// Cleaning an object cleans its ancestors first, which keeps the rule MarkTransformDirty relies
// on: nothing below a dirty object is clean. Scale applies first, then rotation, then translation.
// Local (1, 0, 0) under an unrotated parent at (5, 0, 0) with scale 2 lands at (7, 0, 0).
const glm::mat4& SceneObject::WorldMatrix() const {
    if (worldDirty_) {
        glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                          glm::scale(glm::mat4(1.0f), localScale_);
        world_ = parent_ ? parent_->WorldMatrix() * local : local;
        worldDirty_ = false;
    }
    return world_;
}

void SceneObject::SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    MarkTransformDirty();
}
void SceneObject::SetLocalRotation(const glm::quat& r) {
    // Rotation() and the matrix conversion expect a unit quaternion.
    localRotation_ = glm::normalize(r);
    MarkTransformDirty();
}
void SceneObject::SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    MarkTransformDirty();
}
glm::vec3 SceneObject::LocalEulerAngles() const {
    return EulerFromQuat(localRotation_);
}
void SceneObject::SetLocalEulerAngles(const glm::vec3& degrees) {
    SetLocalRotation(QuatFromEuler(degrees));
}

glm::vec3 SceneObject::Position() const {
    return glm::vec3(WorldMatrix()[3]);
}
glm::quat SceneObject::Rotation() const {
    // Composed from the quaternions rather than taken from the matrix, where scale is mixed in.
    // Normalizing stops rounding error from building up along a deep chain.
    return parent_ ? glm::normalize(parent_->Rotation() * localRotation_) : localRotation_;
}
glm::vec3 SceneObject::EulerAngles() const {
    return EulerFromQuat(Rotation());
}
glm::vec3 SceneObject::LossyScale() const {
    // Multiplies per axis and leaves rotations out: (2, 1, 1) over (3, 1, 1) gives (6, 1, 1).
    return parent_ ? parent_->LossyScale() * localScale_ : localScale_;
}

void SceneObject::SetPosition(const glm::vec3& p) {
    // Undoes the parent's matrix: world (7, 0, 0) under an unrotated parent at (5, 0, 0) with
    // scale 2 is stored as (1, 0, 0).
    SetLocalPosition(parent_ ? glm::vec3(glm::inverse(parent_->WorldMatrix()) * glm::vec4(p, 1.0f)) : p);
}
void SceneObject::SetRotation(const glm::quat& r) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->Rotation()) * r : r);
}
void SceneObject::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(QuatFromEuler(degrees));
}

void SceneObject::LookAt(const glm::vec3& worldPoint, const glm::vec3& up) {
    glm::vec3 dir = worldPoint - Position();
    // A target at the object's own position gives no direction, so the rotation is kept.
    if (glm::length(dir) < 1e-6f) return;
    dir = glm::normalize(dir);
    // An up nearly parallel to the view would make the cross product vanish. Looking straight up
    // with the default up uses +Z instead, giving right (-1, 0, 0) and up (0, 0, 1).
    glm::vec3 upAxis = std::abs(glm::dot(dir, glm::normalize(up))) > 0.9999f ? glm::vec3(0, 0, 1) : up;
    // Rotation taking +Z to dir with +Y kept as near to up as it can be.
    glm::vec3 right = glm::normalize(glm::cross(upAxis, dir));
    glm::vec3 newUp = glm::cross(dir, right);
    SetRotation(glm::quat_cast(glm::mat3(right, newUp, dir)));
}

glm::vec3 SceneObject::Forward() const {
    return Rotation() * glm::vec3(0, 0, 1);
}
glm::vec3 SceneObject::Right() const {
    return Rotation() * glm::vec3(1, 0, 0);
}
glm::vec3 SceneObject::Up() const {
    return Rotation() * glm::vec3(0, 1, 0);
}
glm::vec3 SceneObject::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(WorldMatrix() * glm::vec4(local, 1.0f));
}
glm::vec3 SceneObject::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(glm::inverse(WorldMatrix()) * glm::vec4(world, 1.0f));
}
glm::vec3 SceneObject::TransformDirection(const glm::vec3& local) const {
    return Rotation() * local;
}
glm::vec3 SceneObject::InverseTransformDirection(const glm::vec3& world) const {
    return glm::inverse(Rotation()) * world;
}

glm::quat QuatFromEuler(const glm::vec3& d) {
    glm::vec3 r = glm::radians(d);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

// Inverts QuatFromEuler by reading the matrix of Y * X * Z. Pitch comes from an arcsine and stays
// within 90 degrees of level, so the same rotation may read back as other angles: (100, 0, 0)
// returns about (80, 180, 180).
glm::vec3 EulerFromQuat(const glm::quat& q) {
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));  // m[column][row]
    // Rounding can push the value slightly past 1, for which asin gives NaN.
    float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx), y, z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down, yaw and roll turn about the same axis, so the whole turn is
        // given to yaw.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    auto wrap = [](float radians) {
        float deg = std::fmod(glm::degrees(radians), 360.0f);
        if (deg < 0) deg += 360.0f;
        // Values a hair below a full turn, or near zero, become exactly 0; -90 reads as 270.
        if (deg >= 359.9999f) deg = 0;
        return std::abs(deg) < 1e-4f ? 0.0f : deg;
    };
    return {wrap(x), wrap(y), wrap(z)};
}

// --- hierarchy ---

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPose) {
    if (parent == parent_) return;
    // A cycle would make every walk up the parents, such as Root(), endless.
    if (parent && (parent == this || parent->IsDescendantOf(*this))) {
        Log::Error("SceneObject \"" + name_ + "\" cannot be put under its own descendant.");
        return;
    }
    World::Current().Reparent(*this, parent, keepWorldPose);
}

SceneObject* SceneObject::AdoptChild(std::unique_ptr<SceneObject> child) {
    // An attached parent hands the child to the world, which runs its lifecycle; otherwise only
    // the links are made and activation waits until the tree is attached.
    if (attached_) return World::Current().Attach(std::move(child), this);
    child->parent_ = this;
    child->scene_ = nullptr;
    child->MarkTransformDirty();
    children_.push_back(std::move(child));
    return children_.back().get();
}

SceneObject* SceneObject::FindChild(std::string_view name) const {
    for (auto& c : children_)
        if (c->name_ == name && c->IsAlive()) return c.get();
    return nullptr;
}

// Takes one name per step: "Head/Camera" finds "Head", then "Camera" below it. Each step follows
// the first living match without going back to try a namesake. An empty path returns this object.
SceneObject* SceneObject::FindDescendant(std::string_view path) const {
    const SceneObject* at = this;
    while (at && !path.empty()) {
        auto slash = path.find('/');
        at = at->FindChild(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(at);
}

bool SceneObject::IsDescendantOf(const SceneObject& other) const {
    for (const SceneObject* p = parent_; p; p = p->parent_)
        if (p == &other) return true;
    return false;
}

std::string SceneObject::Path() const {
    return (parent_ ? parent_->Path() : std::string()) + "/" + name_;
}

// --- components ---

Component* SceneObject::AddComponent(const TypeInfo& type) {
    auto component = type.create();
    Component* c = component.get();
    // The owner and the list entry are in place before activation, so callbacks can already reach
    // the object and its components. On an inactive object, UpdateActivation activates the
    // component later.
    c->owner_ = this;
    components_.push_back(std::move(component));
    if (activeInHierarchy_) World::Current().Activate(*c);
    return c;
}

Component* SceneObject::GetComponent(const TypeInfo& type) const {
    for (auto& c : components_)
        if (c->IsAlive() && type.isInstance(*c)) return c.get();
    return nullptr;
}

Component* SceneObject::GetComponent(std::string_view typeName) const {
    const TypeInfo* type = TypeRegistry::Find(typeName);
    return type ? GetComponent(*type) : nullptr;
}

}  // namespace engine
