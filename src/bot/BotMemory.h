#pragma once
#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {
class Camera;
class SceneObject;
class World;
}  // namespace engine

// What the bot knows of a level, as a player would: the things it has seen (a thing is seen when it is
// in the camera's view with nothing solid between), remembered until they are gone, and the places it
// has been near.
class BotMemory {
  public:
    enum class Thing { CD, Key, Crowbar, Door, LockedDoor, Crate, RecordPlayer };
    struct Seen {
        engine::Ref<engine::SceneObject> object;
        Thing thing;
        glm::vec3 place;
    };
    // Ground flags of the navigation marks: closed doors (walked through, opened on the way), locked
    // ones (only with a key in hand), crates (only with a crowbar), and where a monster stands (it comes
    // and goes: its place is ground like any other).
    static constexpr std::uint16_t kDoorFlag = 2, kLockedFlag = 4, kCrateFlag = 8, kMonsterFlag = 16;

    static const char* Name(Thing thing);
    // The mark flag of a level object that stands in the way only for a while, else 0.
    static std::uint16_t MarkOf(const engine::SceneObject& object);

    void Clear();
    // Finds the level's things again (they may be placed after the level starts), and sees those in view.
    void Look(const engine::World& world, const engine::Camera& eye);
    // Forgets what is gone; the number forgotten.
    int Forget();
    const std::vector<Seen>& Remembered() const { return remembered_; }
    bool Knows(Thing thing) const;
    // The nearest shut door or crate it remembers within `reach` of `where`, across, leaving out those
    // whose mark flags are in `avoid`; null when none.
    const Seen* ObstacleNear(const glm::vec3& where, float reach, std::uint16_t avoid) const;
    // The shut doors and whole crates of the level, seen or not: when it changes, the level's shape did.
    std::uint64_t Obstacles() const { return obstacles_; }

    void SetPlaces(std::vector<glm::vec3> places);
    // Marks the places near `where` as visited; how many were new.
    int Visit(const glm::vec3& where);
    void ResetVisits() { visited_.assign(places_.size(), false); }
    // The places not yet visited.
    std::vector<glm::vec3> Unvisited() const;

  private:
    struct Candidate {
        engine::Ref<engine::SceneObject> object;
        Thing thing;
    };
    static bool Present(const Candidate& c);
    std::vector<Candidate> candidates_;
    std::vector<Seen> remembered_;
    std::vector<glm::vec3> places_;
    std::vector<bool> visited_;
    std::uint64_t obstacles_ = 0;
};
