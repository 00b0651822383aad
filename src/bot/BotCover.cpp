#include "bot/BotCover.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "enemy/Enemy.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneObject.h"

namespace {
constexpr float kRings[] = {1.5f, 3.0f, 4.5f, 6.0f};  // metres from the feet where places are tried
constexpr int kDirections = 16;                       // places tried on each ring
constexpr float kSnapReach = 1.0f;                    // how far off the mesh a tried place may lie
constexpr float kFarthestWay = 9.0f;  // a hiding place further than this along the way is no help
constexpr float kNoStep = 0.2f;       // a stretch of the way shorter than this, across, is no step
constexpr float kTowards = 0.1f;      // a step heading at a monster more than this (cosine) goes at it

float Across(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

// Whether a wall stands between the eyes and a point the monster's view test looks for.
bool Blocked(const glm::vec3& eyes, const glm::vec3& sight, const Enemy& monster) {
    glm::vec3 toward = sight - eyes;
    float distance = glm::length(toward);
    return distance >= 1e-3f &&
           engine::Physics::RayBlocked(eyes, toward / distance, distance, monster.obstacleLayer.mask);
}
}  // namespace

bool BotCover::HeadsAt(const glm::vec3& from, const glm::vec3& direction, const glm::vec3& monster) {
    glm::vec2 step(direction.x, direction.z), toward(monster.x - from.x, monster.z - from.z);
    if (glm::length(step) < 1e-4f || glm::length(toward) < 1e-4f) return false;
    return glm::dot(glm::normalize(step), glm::normalize(toward)) > kTowards;
}

bool BotCover::HiddenFrom(const glm::vec3& eyes, const Enemy& monster) {
    // The monster's face, and the parts its view test looks for.
    if (!Blocked(eyes, monster.AimPoint(), monster)) return false;
    const engine::SceneObject& body = monster.Owner();
    for (std::size_t i = 0; i < body.ChildCount(); ++i)
        if (const engine::SceneObject* part = body.Child(i);
            monster.targetLayer.Contains(part->Layer()) && !Blocked(eyes, part->Position(), monster))
            return false;
    return true;
}

bool BotCover::HiddenAt(const glm::vec3& eyes, const std::vector<const Enemy*>& monsters) {
    return std::all_of(monsters.begin(), monsters.end(),
                       [&](const Enemy* monster) { return HiddenFrom(eyes, *monster); });
}

bool BotCover::Find(const engine::NavMesh& mesh, const glm::vec3& feet, float eyeHeight,
                    const std::vector<const Enemy*>& monsters, std::uint16_t avoid, glm::vec3& place,
                    std::vector<glm::vec3>& way) {
    glm::vec3 up(0, eyeHeight, 0);
    if (HiddenAt(feet + up, monsters)) {
        place = feet;
        way.clear();
        return true;
    }
    float shortest = kFarthestWay;
    bool found = false;
    std::vector<glm::vec3> corners;
    for (float ring : kRings)
        for (int i = 0; i < kDirections; ++i) {
            float angle = glm::radians(360.0f * static_cast<float>(i) / kDirections);
            glm::vec3 tried = feet + ring * glm::vec3(std::sin(angle), 0, std::cos(angle)), onMesh;
            if (!mesh.Nearest(tried, kSnapReach, onMesh) || !HiddenAt(onMesh + up, monsters) ||
                !mesh.FindPath(feet, onMesh, avoid, corners))
                continue;
            // Never towards a monster: no stretch of the way heads at one (along a straight stretch a
            // monster only falls further behind, so its start tells).
            float length = 0;
            bool away = true;
            glm::vec3 from = feet;
            for (const glm::vec3& corner : corners) {
                // The way starts where the feet meet the mesh: that first hair of a stretch has no heading.
                if (Across(from, corner) > kNoStep)
                    for (const Enemy* monster : monsters)
                        if (HeadsAt(from, corner - from, monster->Owner().Position())) away = false;
                length += glm::distance(from, corner);
                from = corner;
            }
            if (away && length < shortest) {
                shortest = length;
                place = onMesh;
                way = corners;
                found = true;
            }
        }
    return found;
}
