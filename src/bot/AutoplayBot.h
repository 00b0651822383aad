#pragma once
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

#include "bot/BotMemory.h"
#include "engine/core/Ref.h"
#include "engine/nav/NavMesh.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

class Enemy;
class FP_CameraLook;
namespace engine {
class Camera;
class CharacterBody;
}  // namespace engine

// The bot that plays a level through the player's own controls (BotSteering) with what a player could
// know (BotMemory): it takes the CDs, keys and crowbars it has seen, explores where it has not been,
// opens doors and breaks crates by walking up to them, and faces the record player once the HUD counts
// every CD. Facing a monster, a careful bot looks away after its reaction time and walks behind a wall
// near by when there is one; a staring one does not.
// It says what it decides in "bot: " lines and ends each game with a summary line when the level is
// won, the player dies, nothing has come nearer for `stuckSeconds`, or `timeLimit` has passed.
class AutoplayBot : public engine::Component {
    ENGINE_COMPONENT(AutoplayBot)
  public:
    std::string difficulty = "Normal";
    bool stare = false;
    float reactionTime = 0.4f;
    float timeLimit = 900;
    float stuckSeconds = 30;
    // Games to play before the run ends; 0: no end (a careless game then follows each careful one).
    // Games after the first start from the menu, taking the levels in turn as far as they are unlocked.
    int games = 1;
    int played = 0;

    // Walks to a place and stops there, whatever else it had in mind ("bot: arrived at ...").
    void GoTo(float x, float y, float z);

    void OnStarted() override;
    void OnFrame() override;
    static void Describe(engine::Describer<AutoplayBot>& d);

  private:
    enum class Outcome { Playing, Won, Died, Stuck, OutOfTime };

    void EnterLevel();
    bool BuildMesh();
    void Play();
    void WatchMonsters();
    // Walks, looking away, to a place near by where a wall stands between it and the monsters it has
    // answered.
    void Hide();
    void Choose();
    void Follow();
    bool PlanTo(const glm::vec3& place, std::uint16_t avoid);
    std::uint16_t Avoided() const;
    void Progress();
    void End(Outcome outcome, const std::string& why);
    glm::vec3 Feet() const;

    engine::Ref<engine::SceneObject> player;
    engine::Ref<FP_CameraLook> look;
    engine::Ref<engine::Camera> eye;
    engine::Ref<engine::CharacterBody> body_;
    std::unique_ptr<engine::NavMesh> mesh;
    BotMemory memory;
    std::vector<engine::Ref<Enemy>> enemies;
    std::vector<glm::vec3> path;
    std::string levelName;   // of the game being played
    std::string sceneShown;  // the active scene as last seen
    std::string goalName;    // what the bot is going to, for its lines
    glm::vec3 goalPlace{0};
    engine::Ref<engine::SceneObject> goalObject;
    bool hasGoal = false;
    bool ordered = false;  // the goal came from GoTo
    glm::vec3 lookAwayFrom{0};
    bool lookingAway = false;
    bool lookingAround = false;  // the second round of the level, turning about at every place
    double turnAroundUntil = 0;
    struct Watched {
        engine::Ref<Enemy> enemy;
        double since;  // when it was noticed
    };
    std::vector<Watched> watched;       // the monsters out and noticed
    glm::vec3 awayFrom{1, 0, 0};        // the way its back is to them
    std::vector<glm::vec3> answeredAt;  // where the monsters it has answered stand
    std::size_t answered = 0;           // how many there were when it last looked for cover
    bool hiding = false;                // on its way to cover, or in it, until the monsters are gone
    int monstersMet = 0;
    double levelStart = 0;
    double lastProgress = 0;
    double nextPlan = 0;
    double nextScan = 0;
    static constexpr double kNever = 1e300;
    double rebuildAt = kNever;
    struct GoalRecord {
        glm::vec3 place;
        float nearest;   // the shortest the way to it has been
        double pursued;  // when it was last the goal
    };
    std::vector<GoalRecord> closest;
    int doneCount = 0;  // pickups, doors and crates dealt with: each is progress
    Outcome outcome = Outcome::Playing;
    bool finished = false;
    double nextPress = 1;  // the first press waits for the menu to fade in
};
