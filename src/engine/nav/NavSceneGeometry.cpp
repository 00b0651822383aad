/*
 * Walks the world's objects and sorts each enabled, solid collider into triangles or a ground
 * mark. The flag from markOf decides: zero sends a collider without a body to the solid geometry,
 * anything else turns its bounds into a mark. Mesh colliders go through AddMesh, while the simple
 * shapes are first reduced to a box by HalfExtents.
 */
#include "engine/nav/NavSceneGeometry.h"

#include <glm/common.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/CharacterBody.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace engine {
namespace {
constexpr float kMarkDepth = 0.5f;  // how far under a claimed object its mark reaches, to the floor

// The half sizes of a collider's box (a sphere or capsule as the box around it), in its object's axes.
bool HalfExtents(const Collider& collider, glm::vec3& half) {
    // A mirrored object has a negative scale, which would otherwise give negative half sizes.
    glm::vec3 scale = glm::abs(collider.Owner().LossyScale());
    if (auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        half = box->size * scale * 0.5f;
    } else if (auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
        half = glm::vec3(sphere->radius * glm::max(scale.x, glm::max(scale.y, scale.z)));
    } else if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
        float radius = capsule->radius * glm::max(scale.x, scale.z);
        // The height counts the round ends, so half of it is never less than the radius: radius
        // 0.5 and height 0.6 at scale 1 give 0.5, not 0.3.
        half = {radius, glm::max(capsule->height * scale.y * 0.5f, radius), radius};
    } else {
        return false;
    }
    return true;
}

// Without bounds the mesh's triangles join the geometry; with bounds only the box is widened
// around the vertices and no triangle is added.
void AddMesh(const MeshCollider& mesh, NavGeometry& geometry, NavMark* bounds) {
    const SceneObject& owner = mesh.Owner();
    glm::vec3 scale = owner.LossyScale(), position = owner.Position();
    glm::quat rotation = owner.Rotation();
    std::vector<glm::vec3> world;
    world.reserve(mesh.Vertices().size());
    for (const glm::vec3& v : mesh.Vertices()) world.push_back(position + rotation * (v * scale));
    if (!bounds) {
        geometry.AddTriangles(world, mesh.Indices());
        return;
    }
    for (const glm::vec3& v : world) {
        bounds->min = glm::min(bounds->min, v);
        bounds->max = glm::max(bounds->max, v);
    }
}
}  // namespace

NavGeometry NavSceneGeometry(const World& world,
                             const std::function<std::uint16_t(const SceneObject&)>& markOf, float margin) {
    NavGeometry geometry;
    world.ForEachObject([&](SceneObject& object) {
        for (const auto& component : object.Components()) {
            auto* collider = dynamic_cast<const Collider*>(component.get());
            if (!collider || !collider->Enabled() || collider->isTrigger ||
                dynamic_cast<const CharacterBody*>(collider))
                continue;
            // A claimed object marks the ground even when it moves (a crate); other bodies are left out.
            std::uint16_t flag = markOf(object);
            if (!flag && collider->AttachedBody()) continue;
            // The bounds start inside out, so the first mesh vertex replaces both ends; the box
            // branch overwrites them.
            NavMark mark{glm::vec3(1e30f), glm::vec3(-1e30f), flag};
            if (auto* mesh = dynamic_cast<const MeshCollider*>(collider)) {
                AddMesh(*mesh, geometry, flag ? &mark : nullptr);
            } else {
                glm::vec3 half;
                if (!HalfExtents(*collider, half)) continue;
                glm::quat rotation = object.Rotation();
                glm::vec3 centre = object.Position() + rotation * (collider->center * object.LossyScale());
                glm::vec3 x = rotation * glm::vec3(half.x, 0, 0), y = rotation * glm::vec3(0, half.y, 0),
                          z = rotation * glm::vec3(0, 0, half.z);
                if (!flag) {
                    geometry.AddBox(centre, x, y, z);
                    continue;
                }
                // Summing the absolute axes gives the upright box around a turned one: half sizes
                // of 1 turned 45 degrees about y reach about 1.41 across and still 1 up.
                glm::vec3 reach = glm::abs(x) + glm::abs(y) + glm::abs(z);
                mark.min = centre - reach;
                mark.max = centre + reach;
            }
            if (!flag) continue;
            // Only the lower end moves in height, so a mark whose bottom is at 0.2 reaches down to
            // -0.3 and its top stays.
            mark.min -= glm::vec3(margin, kMarkDepth, margin);
            mark.max += glm::vec3(margin, 0, margin);
            geometry.marks.push_back(mark);
        }
        return true;
    });
    return geometry;
}

}  // namespace engine
