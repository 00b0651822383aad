/*
 * Keeps a running picture of a level for the bot. Look gathers the level's things anew, counts the
 * obstacles still standing and adds those in plain view to the remembered list; Forget later drops
 * the entries that no longer pass Present, the same test Look applies. MarkOf sorts objects by
 * their state at the moment of the call, and ObstacleNear relies on it to filter what is
 * remembered. Visited places are a separate record: two vectors matched by index, filled by
 * SetPlaces and ticked off by Visit.
 */
#include "bot/BotMemory.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "destructibles/DestructibleObject.h"
#include "enemy/Enemy.h"
#include "engine/anim/PoseTween.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "items/Door.h"
#include "items/ItemCD.h"
#include "items/ItemFierro.h"
#include "items/ItemKey.h"
#include "recordplayer/RecordPlayer.h"

namespace {
constexpr float kSightRange = 30;
constexpr float kVisitReach = 1.2f;      // near enough to have looked around there
constexpr float kObstacleHeight = 2.0f;  // a door's middle stands this far at most above the feet
constexpr float kObstacleSlack = 0.5f;   // and never this far below them
constexpr float kSightSlack = 0.6f;      // a hit this near the thing is the thing (or what holds it)

// Where a thing is: the middle of its solid shape (a door's leaf, not its hinge), else its object's place.
glm::vec3 Middle(const engine::SceneObject& o) {
    auto* box = o.GetComponent<engine::BoxCollider>();
    // Without a solid box on the object itself there is no better middle than its own position.
    if (!box || box->isTrigger) return o.Position();
    // The box's centre is in local units, so it is scaled first and then turned: centre (0.5, 1,
    // 0) at scale 2 on an unturned object lies (1, 2, 0) from its position.
    return o.Position() + o.Rotation() * (box->center * o.LossyScale());
}

template <class T>
bool Has(const engine::SceneObject& o) {
    return o.GetComponent<T>() != nullptr;
}
}  // namespace

const char* BotMemory::Name(Thing thing) {
    switch (thing) {
        case Thing::CD:
            return "CD";
        case Thing::Key:
            return "key";
        case Thing::Crowbar:
            return "crowbar";
        case Thing::Door:
            return "door";
        case Thing::LockedDoor:
            return "locked door";
        case Thing::Crate:
            return "crate";
        case Thing::RecordPlayer:
            return "the record player";
    }
    return "?";
}

std::uint16_t BotMemory::MarkOf(const engine::SceneObject& object) {
    // A shut door is ground to walk through, and so is one still swinging open (its leaf is on its
    // way out of the doorway); an open one stands out from its wall as any wall does.
    if (auto* door = object.GetComponentInParent<Door>()) {
        // A door that needs a key but has been unlocked counts as a plain door from then on.
        if (!door->IsOpen()) return door->requiresKey && door->IsLocked() ? kLockedFlag : kDoorFlag;
        auto* swing = door->Owner().GetComponent<engine::PoseTween>();
        // A door that is fully open, or open with no tween to follow, falls through to the tests
        // below and usually ends as 0.
        if (swing && swing->Progress() < 1) return kDoorFlag;
    }
    if (object.GetComponentInParent<DestructibleObject>()) return kCrateFlag;
    if (object.GetComponentInParent<Enemy>()) return kMonsterFlag;
    return 0;
}

bool BotMemory::Present(const Candidate& c) {
    engine::SceneObject* o = c.object.Get();
    // Switched off counts as gone, the same as destroyed.
    if (!o || !o->ActiveInHierarchy()) return false;
    switch (c.thing) {
        case Thing::CD:
        case Thing::Key:
        case Thing::Crowbar: {
            auto* pickup = o->GetComponent<Pickup>();
            return pickup && !pickup->isCollected;
        }
        case Thing::Door:
        case Thing::LockedDoor: {
            auto* door = o->GetComponent<Door>();
            return door && !door->IsOpen();
        }
        case Thing::Crate:
        case Thing::RecordPlayer:
            // These have no state to ask about: breaking a crate destroys its object, so being
            // there is enough.
            return true;
    }
    return false;
}

void BotMemory::Clear() {
    candidates_.clear();
    remembered_.clear();
    places_.clear();
    visited_.clear();
}

void BotMemory::Look(const engine::World& world, const engine::Camera& eye) {
    candidates_.clear();
    world.ForEachObject([&](engine::SceneObject& o) {
        if (Has<ItemCD>(o)) candidates_.push_back({&o, Thing::CD});
        if (Has<ItemKey>(o)) candidates_.push_back({&o, Thing::Key});
        if (Has<ItemFierro>(o)) candidates_.push_back({&o, Thing::Crowbar});
        // The kind follows requiresKey alone, so an unlocked door is still remembered as
        // LockedDoor; MarkOf is the one that looks at the lock.
        if (auto* door = o.GetComponent<Door>())
            candidates_.push_back({&o, door->requiresKey ? Thing::LockedDoor : Thing::Door});
        if (Has<DestructibleObject>(o)) candidates_.push_back({&o, Thing::Crate});
        if (Has<RecordPlayer>(o)) candidates_.push_back({&o, Thing::RecordPlayer});
        return true;
    });
    glm::vec3 from = eye.Owner().Position();
    std::uint64_t standing = 0;
    for (const Candidate& c : candidates_) {
        if (!Present(c)) continue;
        // Counted ahead of the sight tests, so obstacles nobody has seen yet are included.
        if (c.thing == Thing::Door || c.thing == Thing::LockedDoor || c.thing == Thing::Crate) ++standing;
        // Matched by object, so a thing has one entry at most and keeps the place where it was
        // first seen.
        auto known = std::find_if(remembered_.begin(), remembered_.end(),
                                  [&](const Seen& s) { return s.object == c.object; });
        if (known != remembered_.end()) continue;
        glm::vec3 place = Middle(*c.object);
        glm::vec3 view = eye.WorldToViewportPoint(place);
        // A depth of zero or less is behind the camera, and the picture spans 0 to 1 both ways.
        if (view.z <= 0 || view.x < 0 || view.x > 1 || view.y < 0 || view.y > 1) continue;
        glm::vec3 toward = place - from;
        float distance = glm::length(toward);
        if (distance > kSightRange) continue;
        engine::PhysicsHit hit;
        // The ray stops short of the thing, so what holds it does not hide it: at distance 5 it
        // runs 4.4. Nearer than the slack no ray is cast, which also keeps a zero distance out of
        // the division. Hitting the thing itself or one of its children does not block the view.
        bool blocked =
            distance > kSightSlack &&
            engine::Physics::Raycast(from, toward / distance, &hit, distance - kSightSlack,
                                     engine::kDefaultRaycastLayers, engine::QueryTriggers::Ignore) &&
            hit.collider && &hit.collider->Owner() != c.object.Get() &&
            !hit.collider->Owner().IsDescendantOf(*c.object);
        if (!blocked) remembered_.push_back({c.object, c.thing, place});
    }
    obstacles_ = standing;
}

int BotMemory::Forget() {
    auto gone = std::remove_if(remembered_.begin(), remembered_.end(), [](const Seen& s) {
        return !Present({s.object, s.thing});
    });
    // Counted before the erase, which invalidates the iterator.
    int count = static_cast<int>(remembered_.end() - gone);
    remembered_.erase(gone, remembered_.end());
    return count;
}

// As fresh as the last Forget: a thing already taken still counts until then.
bool BotMemory::Knows(Thing thing) const {
    return std::any_of(remembered_.begin(), remembered_.end(),
                       [&](const Seen& s) { return s.thing == thing; });
}

const BotMemory::Seen* BotMemory::ObstacleNear(const glm::vec3& where, float reach,
                                               std::uint16_t avoid) const {
    const Seen* nearest = nullptr;
    float best = reach;
    for (const Seen& s : remembered_) {
        // Asked now rather than taken from the stored kind, so a door that has swung fully open
        // since is passed over.
        std::uint16_t flag = s.object ? MarkOf(*s.object) : 0;
        if (!flag || (flag & avoid)) continue;
        float across = glm::length(glm::vec2(s.place.x - where.x, s.place.z - where.z));
        float above = s.place.y - where.y;  // a door's or a crate's middle stands above the feet
        // Height keeps other floors out: with the feet at 0, a middle at 1 passes while 2.5 or
        // -0.5 does not. A thing at exactly `reach` is left out too.
        if (across < best && above > -kObstacleSlack && above < kObstacleHeight) {
            best = across;
            nearest = &s;
        }
    }
    // Points into remembered_, so it must not be kept across a Look, Forget or Clear.
    return nearest;
}

void BotMemory::SetPlaces(std::vector<glm::vec3> places) {
    places_ = std::move(places);
    // Sized from places_, since the parameter has been moved from by now.
    visited_.assign(places_.size(), false);
}

// Measured in all three dimensions, unlike ObstacleNear, so a place straight above on another
// floor is not ticked off.
int BotMemory::Visit(const glm::vec3& where) {
    int fresh = 0;
    for (std::size_t i = 0; i < places_.size(); ++i)
        if (!visited_[i] && glm::distance(places_[i], where) < kVisitReach) {
            visited_[i] = true;
            ++fresh;
        }
    return fresh;
}

std::vector<glm::vec3> BotMemory::Unvisited() const {
    std::vector<glm::vec3> left;
    for (std::size_t i = 0; i < places_.size(); ++i)
        if (!visited_[i]) left.push_back(places_[i]);
    return left;
}
