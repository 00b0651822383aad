#pragma once
#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

class Enemy;
namespace engine {
class NavMesh;
}

// Where a careful player hides from monsters: a place near by, reached over the navigation mesh on a
// way that never heads at a monster, from where a wall stands between the eyes and every monster
// (the ray the monsters' view test casts, from the eyes to the face and to what the test looks for,
// is blocked).
class BotCover {
  public:
    // Whether a step from `from` along `direction` heads at a monster standing at `monster`: more
    // nearly than a right angle, by a little.
    static bool HeadsAt(const glm::vec3& from, const glm::vec3& direction, const glm::vec3& monster);
    // Whether eyes at `eyes` do not see the monster.
    static bool HiddenFrom(const glm::vec3& eyes, const Enemy& monster);
    // Whether eyes at `eyes` see none of the monsters.
    static bool HiddenAt(const glm::vec3& eyes, const std::vector<const Enemy*>& monsters);
    // The nearest such place by the way there, and that way (its corners, the place last); false when
    // there is none near enough. The way keeps out of the ground of the flags in `avoid`.
    static bool Find(const engine::NavMesh& mesh, const glm::vec3& feet, float eyeHeight,
                     const std::vector<const Enemy*>& monsters, std::uint16_t avoid, glm::vec3& place,
                     std::vector<glm::vec3>& way);
};
