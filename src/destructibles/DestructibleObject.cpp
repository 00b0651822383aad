/*
 * Prepares a box's debris ahead of time and swaps it in on breaking. OnStarted makes the hidden
 * copy, and Break depends on it: without that copy it does nothing. Contact with the player
 * switches the body between kinematic and free, which bears on the velocity Break hands to the
 * pieces. Despawn on the debris root takes over the sound and the removal, since the box itself is
 * destroyed.
 */
#include "destructibles/DestructibleObject.h"

#include <glm/geometric.hpp>

#include "destructibles/Despawn.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Text.h"
#include "engine/physics/Collider.h"
#include "engine/scene/World.h"

using engine::Log;

ENGINE_REGISTER_COMPONENT(DestructibleObject)

namespace {
// Looks at the tag of the collider's own object, not of its parents; an empty reference is not the
// player.
bool IsPlayer(const engine::Ref<engine::Collider>& c) {
    return c && c->Owner().Tag() == "Player";
}
}  // namespace

void DestructibleObject::Describe(engine::Describer<DestructibleObject>& d) {
    d.Field("debrisTemplates", &DestructibleObject::debrisTemplates)
        .Field("debrisAmount", &DestructibleObject::debrisAmount)
        .Field("despawnType", &DestructibleObject::despawnType)
        .Field("despawnPercentage", &DestructibleObject::despawnPercentage)
        .Field("despawnTime", &DestructibleObject::despawnTime)
        .Field("player", &DestructibleObject::player)
        .Field("distanceFromPlayer", &DestructibleObject::distanceFromPlayer)
        .Field("audioClips", &DestructibleObject::audioClips)
        .Field("volume", &DestructibleObject::volume)
        .Field("volumeVariation", &DestructibleObject::volumeVariation)
        .Field("pitchVariation", &DestructibleObject::pitchVariation)
        .Field("debris", &DestructibleObject::debris)
        .Field("rigidbody", &DestructibleObject::rigidbody)
        .Field("playerNearby", &DestructibleObject::playerNearby)
        .Operation("Break", &DestructibleObject::Break);
}

int DestructibleObject::ChosenTemplate() const {
    switch (debrisAmount) {
        case DebrisAmount::Medium:
            return 1;
        case DebrisAmount::High:
            return 2;
        case DebrisAmount::Random:
            // Counts on the upper end being left out, as the clip choice in Break does, so the
            // result is 0, 1 or 2 and fits the low, medium, high order of the templates.
            return engine::Random::Range(0, 3);
        default:
            return 0;
    }
}

void DestructibleObject::OnStarted() {
    rigidbody = GetComponent<engine::RigidBody>();
    if (rigidbody) {
        rigidbody->SetKinematic(true);
        rigidbody->SetDetectCollisions(true);
    }
    std::size_t index = static_cast<std::size_t>(ChosenTemplate());
    if (index >= debrisTemplates.size() || !debrisTemplates[index].debrisTemplate) {
        // The box stays whole and unbreakable rather than breaking into nothing.
        Log::Error("DestructibleObject " + Owner().Path() + " has no debris template " +
                   std::to_string(index) + ".");
        // Leaves debris empty, which is the condition Break tests.
        return;
    }
    auto& world = engine::TheWorld();
    debris = world.Copy(debrisTemplates[index].debrisTemplate->Prototype(), Owner().Position(),
                        glm::quat(1, 0, 0, 0));
    // Hidden until Break, which switches it on.
    debris->SetActive(false);
}

void DestructibleObject::OnContactStay(const engine::Contact& contact) {
    if (!IsPlayer(contact.other)) return;
    playerNearby = true;
    if (rigidbody) {
        rigidbody->SetKinematic(true);
        rigidbody->SetDetectCollisions(false);
    }
    Log::Info("Player nearby: " + engine::ToText(playerNearby));
}

void DestructibleObject::OnContactLeft(const engine::Ref<engine::Collider>& other) {
    if (!IsPlayer(other)) return;
    playerNearby = false;
    if (rigidbody) {
        // From here on physics moves the box, whereas OnStarted had left it kinematic; the next
        // touch by the player makes it kinematic again.
        rigidbody->SetKinematic(false);
        rigidbody->SetDetectCollisions(true);
    }
}

void DestructibleObject::Break() {
    // The crowbar and a burst may both reach a box in the frame it breaks, before it is gone.
    if (!debris || broken_) return;
    // Set before anything else, because the box and its debris both still exist until the
    // destruction takes effect and a second call would throw the pieces again.
    broken_ = true;
    glm::vec3 v = rigidbody ? rigidbody->Velocity() : glm::vec3(0);
    float speed = glm::length(v);
    // The copy was placed where the box stood at the start, and the box may have moved or turned
    // since.
    debris->SetPosition(Owner().Position());
    debris->SetRotation(Owner().Rotation());
    debris->SetLocalScale(Owner().LocalScale());
    debris->SetActive(true);
    for (std::size_t i = 0; i < debris->ChildCount(); ++i) {
        float a = engine::Random::Range(0.0f, speed);
        float b = engine::Random::Range(0.0f, speed);
        float c = engine::Random::Range(0.0f, speed);
        glm::vec3 now = rigidbody ? rigidbody->Velocity() : glm::vec3(0);
        // Each piece keeps the box's velocity and gains up to half its speed on each axis: at (3,
        // 0, 4) the speed is 5, so a piece ends between (3, 0, 4) and (5.5, 2.5, 6.5). A box at
        // rest gives its pieces no push.
        if (auto* piece = debris->Child(i)->GetComponent<engine::RigidBody>())
            piece->SetVelocity(now + 0.5f * glm::vec3(a, b, c));
    }
    // Stays null when there are no clips, and Despawn then plays nothing.
    std::shared_ptr<const engine::SoundClip> clip;
    if (!audioClips.empty())
        clip = audioClips[static_cast<std::size_t>(
            engine::Random::Range(0, static_cast<int>(audioClips.size())))];
    if (auto* despawn = debris->GetComponent<Despawn>()) {
        // Handed over before the routine starts, since the routine works from these values. With
        // DespawnType::None no routine starts and the debris stays.
        despawn->SetVariables(despawnPercentage, despawnTime, distanceFromPlayer, player, clip, volume,
                              volumeVariation, pitchVariation);
        if (despawnType == DespawnType::DistanceFromPlayer)
            despawn->BeginRoutine("Distance from Player");
        else if (despawnType == DespawnType::Timed)
            despawn->BeginRoutine("Timed");
    }
    // Comes last, as the steps above still read the box's transform, body and settings.
    engine::TheWorld().Destroy(&Owner());
}
