/*
 * Opens a door, taking a key from PlayerItemHandler when requiresKey is set, and reports the
 * outcome through UIManager or, without one, the log. TryOpenDoor makes the decision, while Unlock
 * and Open change the state and can also be called on their own. Open refuses while isLocked is
 * set, so Unlock has to come first.
 */
#include "items/Door.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "hud/UIManager.h"
#include "items/PlayerItemHandler.h"

using engine::Log;

ENGINE_REGISTER_COMPONENT(Door)

void Door::Describe(engine::Describer<Door>& d) {
    d.Field("requiresKey", &Door::requiresKey)
        .Field("animator", &Door::animator)
        .Field("isLocked", &Door::isLocked)
        .Field("isOpen", &Door::isOpen)
        .Field("au", &Door::au)
        .Field("sonidoAbre", &Door::sonidoAbre)
        .Field("sonidoCerrado", &Door::sonidoCerrado)
        .Field("pitchVariation", &Door::pitchVariation)
        .Field("volumeVariation", &Door::volumeVariation)
        .Operation("IsLocked", &Door::IsLocked)
        .Operation("TryOpenDoor", &Door::TryOpenDoor)
        .Operation("Unlock", &Door::Unlock)
        .Operation("Open", &Door::Open)
        .Operation("PlaySonidoAbre", &Door::PlaySonidoAbre)
        .Operation("PlaySonidoCerrado", &Door::PlaySonidoCerrado);
}

void Door::OnStarted() {
    // Both references are taken from the door's own object here, replacing whatever the scene's
    // fields held.
    au = GetComponent<engine::SoundEmitter>();
    animator = GetComponent<engine::AnimationController>();
    // isLocked is true by default, so without this a door that needs no key would be refused by
    // Open.
    if (!requiresKey) isLocked = false;
}

void Door::TryOpenDoor() {
    // An open door returns before the key check, so trying it again uses up no second key.
    if (isOpen) return;
    if (!requiresKey) {
        Open();
        return;
    }
    if (PlayerItemHandler::instance && PlayerItemHandler::instance->HasKey()) {
        PlayerItemHandler::instance->UseKey();
        Unlock();
        Open();
        if (UIManager::instance)
            UIManager::instance->ShowMessageText("You have used a key.");
        else
            Log::Info("You have used a key.");
        return;
    }
    if (UIManager::instance)
        UIManager::instance->ShowMessageText("You need a key to open this door.");
    else
        Log::Info("This door requires a key.");
    PlaySonidoCerrado();
}

void Door::Unlock() {
    isLocked = false;
    Log::Info("Door unlocked.");
}

void Door::Open() {
    if (isLocked) return;
    // A door without its animation still counts as open, so the level goes on; the set-up check
    // names it.
    if (animator) animator->SetBool("Open", true);
    // Sound and isOpen do not depend on the animator.
    PlaySonidoAbre();
    isOpen = true;
}

void Door::PlaySonidoAbre() {
    PlayVaried(sonidoAbre);
}

void Door::PlaySonidoCerrado() {
    PlayVaried(sonidoCerrado);
}

void Door::PlayVaried(const std::shared_ptr<const engine::SoundClip>& clip) {
    if (!au) return;
    au->pitch = 1 + engine::Random::Range(-pitchVariation, pitchVariation);
    au->volume = 1 + engine::Random::Range(-volumeVariation, volumeVariation);
    if (clip) au->PlayOneShot(clip);
}
