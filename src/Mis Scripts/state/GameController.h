#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

// A level's difficulty profile and its ending switch. The difficulty comes from the game state when
// the level starts; the monster timings are read from it on every query, so an unknown name answers
// with the normal timings.
class GameController : public engine::Component {
    ENGINE_COMPONENT(GameController)
  public:
    std::string difficulty;
    float easyTimeToKillPlayer = 5, normalTimeToKillPlayer = 3, hardTimeToKillPlayer = 2;
    float easyMinTimeToDisappear = 5, easyMaxTimeToDisappear = 7;
    float normalMinTimeToDisappear = 3, normalMaxTimeToDisappear = 5;
    float hardMinTimeToDisappear = 2, hardMaxTimeToDisappear = 4;
    float easyReactionTime = 3, normalReactionTime = 2, hardReactionTime = 1;
    engine::Ref<engine::SceneObject> escenaFin;
    engine::Ref<engine::SceneObject> elPlayer;

    float GetTimeToKillPlayer() const;
    float GetTimeToDisappear() const;
    float GetReactionTime() const;
    void ApplyDifficultySettings() const;
    engine::Routine ActivaEscenaFin();
    void StartConteoEscenaFin();

    void OnStarted() override;
    static void Describe(engine::Describer<GameController>& d);

  private:
    struct Timings {
        float timeToKill, minToDisappear, maxToDisappear, reaction;
    };
    Timings Current() const;
};
