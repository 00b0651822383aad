#pragma once
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

class UIManager;
class Explosion;
class DestructibleObject;
class Door;
class GameController;

// On the player: what has been picked up (CDs, crowbars, keys), and the two short rays cast straight
// ahead every frame that break boxes, open doors and win the level at the record player. The first
// handler of a level is the live one; a second one removes its own object.
class PlayerItemHandler : public engine::Component {
    ENGINE_COMPONENT(PlayerItemHandler)
  public:
    static inline engine::Ref<PlayerItemHandler> instance;
    static constexpr float kBoxProbeLength = 2;
    static constexpr float kDoorProbeLength = 1;

    int cdsCollected = 0;
    int fierrosCollected = 0;
    int llavesCollected = 0;  // keys ever picked up; the keys in hand are the items manager's
    bool hasFierro = false;
    bool hasWon = false;  // the record player has taken the CDs: no more monsters appear
    bool pointsAwarded = false;
    float lastMessageTime = 0;
    float lastDoorInteractionTime = 0;

    void CollectCD();
    void CollectFierro();
    void CollectLlave();
    bool HasKey() const;
    void UseKey();

    void CheckProximityToDestructible();
    void CheckProximityToDoor();
    void AttemptBreakDestructible(DestructibleObject* box);
    void CheckWinCondition();
    void DisplayWinMessage();
    void AwardPointsBasedOnDifficulty();

    void OnCreated() override;
    void OnStarted() override;
    void OnFrame() override;
    static void Describe(engine::Describer<PlayerItemHandler>& d);

  private:
    // The HUD and burst of the scene, looked for again when the level had not built them yet when
    // this handler was made.
    UIManager* Hud();
    void FindPartners();
    // Probe messages share one cooldown, strictly more than it apart.
    bool ShowProbeMessage(const char* message);

    float messageDisplayCooldown = 2;
    float doorInteractionCooldown = 2;
    engine::Ref<UIManager> uiManager;
    engine::Ref<Explosion> explosion;
    // Looked for at the first win and kept: the win repeats every frame the record player is faced.
    engine::Ref<GameController> gameController;
};
