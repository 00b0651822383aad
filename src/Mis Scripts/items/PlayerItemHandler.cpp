/*
 * The Collect methods raise the player's counters, and OnFrame then acts on whatever the player is
 * facing. The longer ray is handled first and leads either to a box, which costs a crowbar, or to
 * a record player, which leads to the win check. The shorter ray looks for a door. Keys in hand
 * and the flag for a complete set of CDs live in ItemsManager and are asked for there. Hints about
 * missing items share one timer, while doors have a timer of their own.
 */
#include "items/PlayerItemHandler.h"

#include "destructibles/DestructibleObject.h"
#include "destructibles/Explosion.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/World.h"
#include "hud/UIManager.h"
#include "items/Door.h"
#include "items/ItemsManager.h"
#include "recordplayer/RecordPlayer.h"
#include "state/GameController.h"
#include "state/GameManager.h"

using engine::Log;

ENGINE_REGISTER_COMPONENT(PlayerItemHandler)

namespace {
constexpr const char* kNoHud = "UIManager instance is not available.";
constexpr const char* kNoItemsManager = "ItemsManager instance is not available.";

// The scene object whose collider the ray straight ahead meets first within the length, or null.
engine::SceneObject* Probe(const engine::SceneObject& from, float length) {
    engine::PhysicsHit hit;
    // A hit without a collider counts as a miss, so callers need a single null test.
    if (!engine::Physics::Raycast(from.Position(), from.Forward(), &hit, length) || !hit.collider)
        return nullptr;
    return &hit.collider->Owner();
}
}  // namespace

void PlayerItemHandler::Describe(engine::Describer<PlayerItemHandler>& d) {
    d.Field("cdsCollected", &PlayerItemHandler::cdsCollected)
        .Field("fierrosCollected", &PlayerItemHandler::fierrosCollected)
        .Field("llavesCollected", &PlayerItemHandler::llavesCollected)
        .Field("hasFierro", &PlayerItemHandler::hasFierro)
        .Field("hasWon", &PlayerItemHandler::hasWon)
        .Field("pointsAwarded", &PlayerItemHandler::pointsAwarded)
        .Field("messageDisplayCooldown", &PlayerItemHandler::messageDisplayCooldown)
        .Field("lastMessageTime", &PlayerItemHandler::lastMessageTime)
        .Field("doorInteractionCooldown", &PlayerItemHandler::doorInteractionCooldown)
        .Field("lastDoorInteractionTime", &PlayerItemHandler::lastDoorInteractionTime)
        .Field("uiManager", &PlayerItemHandler::uiManager)
        .Field("explosion", &PlayerItemHandler::explosion)
        .Operation("CollectCD", &PlayerItemHandler::CollectCD)
        .Operation("CollectFierro", &PlayerItemHandler::CollectFierro)
        .Operation("CollectLlave", &PlayerItemHandler::CollectLlave)
        .Operation("HasKey", &PlayerItemHandler::HasKey)
        .Operation("UseKey", &PlayerItemHandler::UseKey)
        .Operation("CheckProximityToDestructible", &PlayerItemHandler::CheckProximityToDestructible)
        .Operation("CheckProximityToDoor", &PlayerItemHandler::CheckProximityToDoor)
        .Operation("CheckWinCondition", &PlayerItemHandler::CheckWinCondition)
        .Operation("DisplayWinMessage", &PlayerItemHandler::DisplayWinMessage)
        .Operation("AwardPointsBasedOnDifficulty", &PlayerItemHandler::AwardPointsBasedOnDifficulty);
}

void PlayerItemHandler::OnCreated() {
    if (!instance)
        instance = this;
    else if (instance.Get() != this)
        engine::TheWorld().Destroy(&Owner());
    FindPartners();
}

void PlayerItemHandler::OnStarted() {
    // Objects later in the scene file than the player are made after it.
    FindPartners();
}

void PlayerItemHandler::FindPartners() {
    // Only an empty reference is searched for, so calling this again keeps the partners already
    // found.
    if (!uiManager) uiManager = engine::TheWorld().FindFirst<UIManager>();
    if (!explosion) explosion = engine::TheWorld().FindFirst<Explosion>();
}

UIManager* PlayerItemHandler::Hud() {
    // A missing HUD is searched for again on each call. Callers must still test the result,
    // because null comes back after the error is logged.
    if (!uiManager) FindPartners();
    if (!uiManager) Log::Error(kNoHud);
    return uiManager.Get();
}

void PlayerItemHandler::OnFrame() {
    CheckProximityToDestructible();
    CheckProximityToDoor();
}

void PlayerItemHandler::CollectCD() {
    ++cdsCollected;
    Log::Info("CD recolectado. Total: " + engine::ToText(cdsCollected));
    if (UIManager* hud = Hud()) hud->UpdateUITexts();
    if (ItemsManager::instance)
        ItemsManager::instance->CheckCDsCollected();
    else
        Log::Error(kNoItemsManager);
}

void PlayerItemHandler::CollectFierro() {
    ++fierrosCollected;
    // The flag follows the count: each pickup sets it, and AttemptBreakDestructible clears it with
    // the last crowbar.
    hasFierro = true;
    Log::Info("Fierro recolectado. Total fierros: " + engine::ToText(fierrosCollected));
    if (UIManager* hud = Hud()) hud->UpdateUITexts();
}

void PlayerItemHandler::CollectLlave() {
    ++llavesCollected;
    Log::Info("Llave recolectada. Total: " + engine::ToText(llavesCollected));
    if (ItemsManager::instance)
        ItemsManager::instance->AddKey();
    else
        Log::Error(kNoItemsManager);
    if (UIManager::instance)
        UIManager::instance->UpdateUITexts();
    else
        Log::Error(kNoHud);
}

bool PlayerItemHandler::HasKey() const {
    // Without an ItemsManager the player counts as having no key.
    return ItemsManager::instance && ItemsManager::instance->HasKey();
}

void PlayerItemHandler::UseKey() {
    // The key leaves the manager's stock, while llavesCollected stays as it is because it is a
    // running total.
    if (ItemsManager::instance) ItemsManager::instance->RemoveKey();
}

bool PlayerItemHandler::ShowProbeMessage(const char* message) {
    // Reaching the cooldown exactly is not enough: after a message at 10 with a cooldown of 2, a
    // call at 12.0 is still refused. As lastMessageTime starts at 0, no hint appears until the
    // game clock has passed 2.
    if (engine::Time::GameClock() - lastMessageTime <= messageDisplayCooldown) return false;
    if (!UIManager::instance) {
        // The timer is left alone here, so with no HUD the next probe tries again at once instead
        // of waiting out the cooldown.
        Log::Error(kNoHud);
        return false;
    }
    UIManager::instance->ShowMessageText(message);
    lastMessageTime = static_cast<float>(engine::Time::GameClock());
    return true;
}

void PlayerItemHandler::CheckProximityToDestructible() {
    engine::SceneObject* hit = Probe(Owner(), kBoxProbeLength);
    if (!hit) return;
    if (auto* box = hit->GetComponent<DestructibleObject>()) {
        if (hasFierro)
            AttemptBreakDestructible(box);
        else
            ShowProbeMessage("You need a crowbar to break the box");
        // A box ends the probe whether or not it could be broken, so an object that also carried a
        // RecordPlayer would be handled as a box.
        return;
    }
    if (hit->GetComponent<RecordPlayer>()) CheckWinCondition();
}

void PlayerItemHandler::AttemptBreakDestructible(DestructibleObject* box) {
    Log::Info("Intentando romper la caja");
    // This test comes before the count goes down, so a box that is no longer alive costs no
    // crowbar when the ray meets it again.
    if (!box || !box->IsAlive()) return;
    box->Break();
    --fierrosCollected;
    // With two crowbars, the first box leaves a count of 1 and the flag stays set; the second
    // leaves 0 and clears it, so the next box brings the hint instead.
    if (fierrosCollected <= 0) hasFierro = false;
    if (UIManager* hud = Hud()) hud->UpdateUITexts();
    if (explosion) explosion->StartRoutine(explosion->Explode());
}

void PlayerItemHandler::CheckWinCondition() {
    if (!ItemsManager::instance) {
        Log::Error(kNoItemsManager);
        return;
    }
    if (!ItemsManager::instance->allCDsCollected) {
        // The log line depends on the message having been shown, which holds it to the same
        // cooldown. Otherwise it would be written on every frame the record player is faced.
        if (ShowProbeMessage("You don't have the complete CD to play it on the music player"))
            Log::Info("No tienes los suficientes CDs");
        return;
    }
    // The ray is cast again because this method is also registered as an operation, so it can be
    // entered without OnFrame having just found a record player.
    engine::SceneObject* hit = Probe(Owner(), kBoxProbeLength);
    if (!hit) return;
    auto* recordPlayer = hit->GetComponent<RecordPlayer>();
    if (!recordPlayer) return;
    recordPlayer->recordPlayerActive = true;
    hasWon = true;
    if (!gameController) gameController = engine::TheWorld().FindFirst<GameController>();
    if (gameController)
        gameController->StartRoutine(gameController->ActivaEscenaFin());
    else
        Log::Error("There is no GameController in the scene; the ending does not start.");
    DisplayWinMessage();
    // The steps above run again on each call that finds the record player, so this flag keeps the
    // points to one award per handler.
    if (!pointsAwarded) {
        AwardPointsBasedOnDifficulty();
        pointsAwarded = true;
    }
}

void PlayerItemHandler::DisplayWinMessage() {
    // This goes straight to the HUD, so it neither waits for the hint cooldown nor restarts it.
    if (UIManager::instance)
        UIManager::instance->ShowMessageText("Congratulations! You won the game!");
    else
        Log::Error(kNoHud);
}

void PlayerItemHandler::AwardPointsBasedOnDifficulty() {
    if (!GameManager::Instance) {
        Log::Error("GameManager instance is not available.");
        return;
    }
    GameManager::Instance->AddPointsForWin();
    Log::Info("Total points: " + engine::ToText(GameManager::Instance->playerPoints));
}

void PlayerItemHandler::CheckProximityToDoor() {
    // The door ray is half as long as the box ray: at a distance of 1.5 a box responds but a door
    // does not.
    engine::SceneObject* hit = Probe(Owner(), kDoorProbeLength);
    if (!hit) return;
    auto* door = hit->GetComponent<Door>();
    if (!door) return;
    // Reaching the cooldown exactly is enough here, unlike for hints: after a try at 10 with a
    // cooldown of 2, a call at 12.0 goes through.
    if (engine::Time::GameClock() - lastDoorInteractionTime >= doorInteractionCooldown) {
        door->TryOpenDoor();
        // The wait restarts after each try, whatever came of it.
        lastDoorInteractionTime = static_cast<float>(engine::Time::GameClock());
    }
}
