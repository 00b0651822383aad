#include "bot/AutoplayBot.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <glm/geometric.hpp>

#include "bot/BotCover.h"
#include "bot/BotMenu.h"
#include "bot/BotSteering.h"
#include "enemy/Enemy.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/nav/NavSceneGeometry.h"
#include "engine/physics/CharacterBody.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "items/ItemsManager.h"
#include "items/PlayerItemHandler.h"
#include "player/FP_CameraLook.h"
#include "player/FP_Controller.h"
#include "state/GameManager.h"

using engine::Log;

ENGINE_REGISTER_COMPONENT(AutoplayBot)

namespace {
constexpr float kScanEvery = 0.25f;      // seconds between looks around
constexpr float kPlanEvery = 1.0f;       // seconds between fresh plans
constexpr float kCornerReach = 0.15f;    // a corner this near (across) is passed
constexpr float kArrival = 0.6f;         // the goal this near is reached
constexpr float kFaceReach = 1.3f;       // things the bot must face are approached to this distance
constexpr float kPlaceSpacing = 3.0f;    // exploration places at least this far apart
constexpr float kWallClearance = 0.8f;   // of the body's radius
constexpr float kMarkClearance = 0.1f;   // beyond the radius: crates and doors are kept clear of
constexpr double kSettleTime = 2;        // seconds for a door to swing open or a crate's pieces to fall
constexpr float kCloser = 1.0f;          // coming this much nearer to a goal than ever is progress
constexpr double kTakenUpAgain = 10;     // seconds after which a goal left is taken up afresh
constexpr float kSameFloor = 1.5f;       // heights closer than this are one floor
constexpr double kTurnAroundTime = 1.5;  // seconds of turning on the spot to look all about a place
constexpr float kTurnAroundStep = 45;    // degrees ahead of the view the turn aims at
constexpr float kObstacleReach = 1.8f;   // a door or crate on the way this near is walked up to, face on

constexpr double kPressEvery = 1.0;  // unscaled seconds between presses in the menu

// The memory the process holds, from the system's own count (0 where it has none).
double ResidentMegabytes() {
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

std::string Place(const glm::vec3& p) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.1f, %.1f, %.1f)", p.x, p.y, p.z);
    return text;
}

float Across(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

// Within `reach` across and on the same floor (a thing lying on a table is on the floor of its room).
bool Near(const glm::vec3& a, const glm::vec3& b, float reach) {
    return Across(a, b) < reach && std::abs(a.y - b.y) < kSameFloor;
}

float PathLength(const glm::vec3& from, const std::vector<glm::vec3>& path) {
    float length = 0;
    glm::vec3 at = from;
    for (const glm::vec3& corner : path) {
        length += glm::distance(at, corner);
        at = corner;
    }
    return length;
}
}  // namespace

void AutoplayBot::Describe(engine::Describer<AutoplayBot>& d) {
    d.Field("difficulty", &AutoplayBot::difficulty)
        .Field("stare", &AutoplayBot::stare)
        .Field("reactionTime", &AutoplayBot::reactionTime)
        .Field("timeLimit", &AutoplayBot::timeLimit)
        .Field("stuckSeconds", &AutoplayBot::stuckSeconds)
        .Field("games", &AutoplayBot::games)
        .Field("played", &AutoplayBot::played)
        .Field("monstersMet", &AutoplayBot::monstersMet)
        .Operation("GoTo", &AutoplayBot::GoTo);
}

void AutoplayBot::OnStarted() {
    // As the menu's difficulty buttons do, before the level reads it.
    if (GameManager::Instance)
        GameManager::Instance->SetSelectedDifficulty(difficulty);
    else
        Log::Warning("bot: no game state to take the difficulty " + difficulty);
}

void AutoplayBot::GoTo(float x, float y, float z) {
    goalName = "the place";
    goalPlace = {x, y, z};
    goalObject.Reset();
    ordered = hasGoal = true;
    nextPlan = 0;
    Log::Info("bot: going to " + goalName + " at " + Place(goalPlace));
}

glm::vec3 AutoplayBot::Feet() const {
    glm::vec3 p = player->Position();
    if (engine::CharacterBody* body = body_.Get()) p.y += body->center.y - body->height * 0.5f;
    return p;
}

void AutoplayBot::OnFrame() {
    engine::SceneManager* scenes = engine::SceneManager::Current();
    if (!scenes || finished) return;
    const std::string& active = scenes->ActiveSceneName();
    if (active != sceneShown) {
        sceneShown = active;
        player.Reset();
        // A death that the level itself did not show (the player left it some other way).
        if (active == "GameOver" && outcome == Outcome::Playing && !levelName.empty())
            End(Outcome::Died, "fall");
        if (finished) return;
        if (active != "Menu" && active != "GameOver") EnterLevel();
    }
    if (player && outcome == Outcome::Playing) return Play();
    double now = engine::Time::UnscaledClock();
    if (now < nextPress) return;
    nextPress = now + kPressEvery;
    // A game given up is left through the pause menu; a won or lost one leaves by itself.
    bool givenUp = player && (outcome == Outcome::Stuck || outcome == Outcome::OutOfTime);
    if (!(givenUp && BotMenu::PressLeave())) BotMenu::PressNext(1 + played % 3, difficulty);
}

void AutoplayBot::EnterLevel() {
    engine::World& world = engine::TheWorld();
    engine::SceneObject* found = world.FindWithTag("Player");
    auto* motion = found ? found->GetComponent<FP_Controller>() : nullptr;
    auto* body = motion ? motion->controller.Get() : nullptr;
    if (!body) {
        Log::Info("bot: " + levelName + " has no player to play");
        return;
    }
    player = found;
    levelName = sceneShown;
    outcome = Outcome::Playing;
    monstersMet = doneCount = 0;
    lookingAround = false;
    turnAroundUntil = 0;
    closest.clear();
    look = found->GetComponent<FP_CameraLook>();
    eye = found->GetComponentInChildren<engine::Camera>();
    memory.Clear();
    enemies.clear();
    watched.clear();
    lookingAway = hiding = false;
    answered = 0;
    answeredAt.clear();
    path.clear();
    hasGoal = ordered = false;
    levelStart = lastProgress = engine::Time::GameClock();
    nextPlan = nextScan = 0;
    rebuildAt = kNever;
    body_ = body;
    if (!BuildMesh()) return;
    std::vector<glm::vec3> places;
    for (const glm::vec3& c : mesh->PolygonCentres()) {
        bool spaced = std::none_of(places.begin(), places.end(),
                                   [&](const glm::vec3& p) { return glm::distance(p, c) < kPlaceSpacing; });
        if (spaced && mesh->FindPath(Feet(), c, 0, path)) places.push_back(c);
    }
    path.clear();
    memory.SetPlaces(places);
    Log::Info("bot: playing " + levelName + " on " + difficulty + (stare ? ", staring at monsters" : "") +
              ", " + engine::ToText(static_cast<int>(places.size())) + " places to explore");
}

bool AutoplayBot::BuildMesh() {
    engine::CharacterBody* body = body_.Get();
    if (!body) return false;
    engine::NavAgent agent;
    // The body slides along walls, so the mesh keeps a little less than its radius from them: a doorway
    // as wide as the leaf of its door still leads through.
    agent.radius = body->radius * kWallClearance;
    agent.height = body->height;
    // The mesh samples heights a cell at a time: a step it takes for one cell lower is never too high.
    agent.climb = body->stepOffset - agent.cellHeight;
    agent.maxSlope = body->slopeLimit;
    std::string error;
    auto built = engine::BuildNavMesh(
        engine::NavSceneGeometry(engine::TheWorld(), &BotMemory::MarkOf, body->radius + kMarkClearance),
        agent, error);
    if (!built) {
        Log::Warning("bot: " + levelName + ": " + error);
        return false;
    }
    mesh = std::move(built);
    return true;
}

std::uint16_t AutoplayBot::Avoided() const {
    std::uint16_t avoid = 0;
    PlayerItemHandler* items = PlayerItemHandler::instance.Get();
    if (!items || !items->HasKey()) avoid |= BotMemory::kLockedFlag;
    if (!items || !items->hasFierro) avoid |= BotMemory::kCrateFlag;
    return avoid;
}

bool AutoplayBot::PlanTo(const glm::vec3& place, std::uint16_t avoid) {
    std::vector<glm::vec3> corners;
    if (!mesh || !mesh->FindPath(Feet(), place, avoid, corners)) return false;
    path = std::move(corners);
    return true;
}

void AutoplayBot::Progress() {
    lastProgress = engine::Time::GameClock();
}

void AutoplayBot::Play() {
    double now = engine::Time::GameClock();
    PlayerItemHandler* items = PlayerItemHandler::instance.Get();
    if (items && items->hasWon) return End(Outcome::Won, "");
    if (look && look->estoyMuerto) {
        bool byMonster = std::any_of(enemies.begin(), enemies.end(),
                                     [](const engine::Ref<Enemy>& e) { return e && e->isPlayerDead; });
        return End(Outcome::Died, byMonster ? "monster" : "fall");
    }
    if (now - levelStart > timeLimit) return End(Outcome::OutOfTime, "");
    if (now - lastProgress > stuckSeconds) return End(Outcome::Stuck, "");
    if (!mesh || !look) return;

    if (now >= nextScan) {
        nextScan = now + kScanEvery;
        std::uint64_t obstacles = memory.Obstacles();
        if (eye) memory.Look(engine::TheWorld(), *eye);
        if (int gone = memory.Forget()) {
            doneCount += gone;
            Progress();
            nextPlan = 0;
        }
        // A door opened or a crate broke: the level has another shape now, and again once the leaf has
        // swung and the pieces have fallen.
        if (memory.Obstacles() != obstacles) {
            BuildMesh();
            rebuildAt = now + kSettleTime;
        } else if (now >= rebuildAt) {
            BuildMesh();
            rebuildAt = kNever;
        }
        if (memory.Visit(Feet()) > 0) {
            Progress();
            if (lookingAround) turnAroundUntil = now + kTurnAroundTime;
        }
        enemies.clear();
        engine::TheWorld().ForEachObject(
            [&](engine::SceneObject& o) {
                if (auto* enemy = o.GetComponent<Enemy>()) enemies.push_back(enemy);
                return true;
            },
            true);
    }
    WatchMonsters();
    // While it hides, the plan waits behind the wall until the monsters are gone.
    if (!hiding && now >= nextPlan) {
        nextPlan = now + kPlanEvery;
        if (!ordered) {
            Choose();
        } else if (!PlanTo(goalPlace, Avoided())) {
            Log::Info("bot: no way to " + goalName + " at " + Place(goalPlace));
            ordered = hasGoal = false;
            path.clear();
        }
    }
    Follow();
}

void AutoplayBot::WatchMonsters() {
    double now = engine::Time::GameClock();
    std::erase_if(watched,
                  [](const Watched& w) { return !w.enemy || !w.enemy->Owner().ActiveInHierarchy(); });
    for (const engine::Ref<Enemy>& ref : enemies) {
        Enemy* enemy = ref.Get();
        if (!enemy || !enemy->Owner().ActiveInHierarchy()) continue;
        if (std::any_of(watched.begin(), watched.end(), [&](const Watched& w) { return w.enemy == ref; }))
            continue;
        // Seen when in view with no wall between (none through a floor); a monster that turns the player
        // towards itself is noticed too, wherever it stands.
        glm::vec3 view = eye ? eye->WorldToViewportPoint(enemy->Owner().Position()) : glm::vec3(0);
        bool inView = eye && view.z > 0 && view.x >= 0 && view.x <= 1 && view.y >= 0 && view.y <= 1 &&
                      !BotCover::HiddenFrom(eye->Owner().Position(), *enemy);
        if (!inView && !look->isTurning) continue;
        watched.push_back({ref, now});
        ++monstersMet;
        Progress();  // standing still while a monster is near is no fault of the level
    }
    if (watched.empty()) {
        if (lookingAway) Log::Info("bot: the monster is gone");
        if (hiding) {
            path.clear();
            nextPlan = 0;  // the plan goes on from behind the wall
        }
        lookingAway = hiding = false;
        answered = 0;
        answeredAt.clear();
        return;
    }
    // Back turned to every monster it has answered: the sum of the ways away from each.
    glm::vec3 feet = Feet(), away(0);
    const Watched* nearest = nullptr;
    answeredAt.clear();
    for (const Watched& w : watched) {
        if (now - w.since < reactionTime) continue;
        answeredAt.push_back(w.enemy->Owner().Position());
        glm::vec3 from = feet - w.enemy->Owner().Position();
        from.y = 0;
        if (glm::length(from) > 1e-3f) away += glm::normalize(from);
        if (!nearest || glm::distance(feet, w.enemy->Owner().Position()) <
                            glm::distance(feet, nearest->enemy->Owner().Position()))
            nearest = &w;
    }
    if (stare || !nearest) return;
    if (glm::length(away) < 1e-3f) away = glm::vec3(1, 0, 0);  // one on each side: either way will do
    awayFrom = glm::normalize(away);
    lookAwayFrom = nearest->enemy->Owner().Position();
    if (!lookingAway) Log::Info("bot: looking away from a monster at " + Place(lookAwayFrom));
    lookingAway = true;
    if (answeredAt.size() != answered) {
        answered = answeredAt.size();
        Hide();
    }
}

void AutoplayBot::Hide() {
    std::vector<const Enemy*> monsters;
    double now = engine::Time::GameClock();
    for (const Watched& w : watched)
        if (now - w.since >= reactionTime) monsters.push_back(w.enemy.Get());
    glm::vec3 place;
    std::vector<glm::vec3> way;
    // Doors and crates are dealt with face on, and its back is to the monsters: the way keeps clear.
    std::uint16_t avoid = Avoided() | BotMemory::kDoorFlag | BotMemory::kLockedFlag | BotMemory::kCrateFlag;
    float eyeHeight = eye ? eye->Owner().Position().y - Feet().y : 0;
    if (!BotCover::Find(*mesh, Feet(), eyeHeight, monsters, avoid, place, way)) return;
    hiding = true;
    path = std::move(way);
    Log::Info("bot: hiding from monster at " + Place(lookAwayFrom) + " behind a wall at " + Place(place));
}

void AutoplayBot::Choose() {
    PlayerItemHandler* items = PlayerItemHandler::instance.Get();
    ItemsManager* objective = ItemsManager::instance.Get();
    bool allCDs = items && objective && items->cdsCollected >= objective->cdsToWin;
    std::uint16_t avoid = Avoided();
    // The best of what it remembers: the record player once every CD is in hand, else the nearest pickup.
    const BotMemory::Seen* best = nullptr;
    float bestLength = 1e30f;
    std::vector<glm::vec3> bestPath;
    glm::vec3 feet = Feet();
    for (const BotMemory::Seen& s : memory.Remembered()) {
        bool wanted = s.thing == BotMemory::Thing::RecordPlayer
                          ? allCDs
                          : s.thing == BotMemory::Thing::CD || s.thing == BotMemory::Thing::Key ||
                                s.thing == BotMemory::Thing::Crowbar;
        if (!wanted) continue;
        std::vector<glm::vec3> corners;
        if (!mesh->FindPath(feet, s.place, avoid, corners)) {
            // A thing on a crate or a table is reached when the way ends beside it.
            if (corners.empty() || !Near(corners.back(), s.place, kFaceReach)) continue;
        }
        float length = PathLength(feet, corners);
        if (s.thing == BotMemory::Thing::RecordPlayer) length = -1;  // nothing comes before the win
        if (length < bestLength) {
            bestLength = length;
            best = &s;
            bestPath = std::move(corners);
        }
    }
    std::string name;
    glm::vec3 place;
    engine::Ref<engine::SceneObject> object;
    if (best) {
        name = BotMemory::Name(best->thing);
        place = best->place;
        object = best->object;
        path = std::move(bestPath);
    } else {
        // The place it is exploring towards stays its aim while it is still to be seen and reachable,
        // so that two places about as near do not take turns.
        // Nearest by the way there, not as the crow flies: a place just under the floor may be a
        // flight of stairs away.
        std::vector<glm::vec3> unvisited = memory.Unvisited();
        std::vector<float> lengths = mesh->WayLengths(feet, unvisited, avoid);
        std::vector<std::size_t> order(unvisited.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::sort(order.begin(), order.end(),
                  [&](std::size_t a, std::size_t b) { return lengths[a] < lengths[b]; });
        auto current = std::find_if(order.begin(), order.end(), [&](std::size_t i) {
            return hasGoal && goalName == "explore" && glm::distance(unvisited[i], goalPlace) < 0.1f;
        });
        if (current != order.end()) std::rotate(order.begin(), current, current + 1);
        bool found = false;
        for (std::size_t i : order)
            if (std::isfinite(lengths[i]) && PlanTo(unvisited[i], avoid)) {
                name = "explore";
                place = unvisited[i];
                found = true;
                break;
            }
        if (!found) {
            path.clear();
            if (hasGoal) Log::Info("bot: nothing left to go to");
            hasGoal = false;
            // Something needed was missed: go round once more, looking all about at every place.
            if (!lookingAround) {
                lookingAround = true;
                memory.ResetVisits();
                Log::Info("bot: going round again, looking all about");
                Progress();
                nextPlan = 0;
            }
            return;
        }
    }
    bool fresh = !hasGoal || name != goalName || glm::distance(place, goalPlace) > 0.5f;
    if (fresh) {
        goalName = name;
        goalPlace = place;
        goalObject = object;
        hasGoal = true;
        Log::Info(name == "explore" ? "bot: exploring towards " + Place(place)
                                    : "bot: going to " + name + " at " + Place(place));
    }
    // Coming nearer a goal than ever before is progress; going back and forth between two is not. A
    // goal left for a while and taken up again starts afresh: the long way back to it is progress.
    float distance = PathLength(feet, path);
    double now = engine::Time::GameClock();
    auto record = std::find_if(closest.begin(), closest.end(),
                               [&](const GoalRecord& r) { return glm::distance(r.place, place) < 0.5f; });
    if (record == closest.end()) {
        closest.push_back({place, distance, now});
    } else if (now - record->pursued > kTakenUpAgain) {
        *record = {place, distance, now};
    } else {
        if (distance < record->nearest - kCloser) {
            record->nearest = distance;
            Progress();
        }
        record->pursued = now;
    }
}

void AutoplayBot::Follow() {
    glm::vec3 feet = Feet();
    glm::vec3 forward = player->Forward();
    float yaw = BotSteering::YawOf(forward);
    glm::vec3 move(0);
    // Pickups are walked into; the record player is faced from close by, for the probes to reach it.
    bool faceGoal = hasGoal && goalObject && goalName == BotMemory::Name(BotMemory::Thing::RecordPlayer);
    float reach = faceGoal ? kFaceReach : kArrival;
    if (!hiding && hasGoal && Near(feet, goalPlace, reach)) {
        if (faceGoal) yaw = BotSteering::YawOf(goalPlace - feet);  // the probes reach what is faced
        if (ordered) {
            Log::Info("bot: arrived at " + Place(goalPlace));
            ordered = hasGoal = false;
            Progress();
        }
        path.clear();
    } else {
        while (!path.empty() && Near(path.front(), feet, kCornerReach)) path.erase(path.begin());
        if (!path.empty()) {
            move = path.front() - feet;
            move.y = 0;
            move = glm::normalize(move);
            // A shut door or a crate ahead is dealt with by walking up to it face on: the probes do the rest.
            const BotMemory::Seen* obstacle =
                hiding ? nullptr : memory.ObstacleNear(feet, kObstacleReach, Avoided());
            if (obstacle) {
                glm::vec3 toward = obstacle->place - feet;
                toward.y = 0;
                if (glm::length(toward) > 1e-3f && glm::dot(glm::normalize(toward), move) > 0)
                    move = glm::normalize(toward);
            }
            yaw = BotSteering::YawOf(move);
        }
    }
    if (!hiding && engine::Time::GameClock() < turnAroundUntil) {
        move = glm::vec3(0);
        yaw += kTurnAroundStep;
    }
    if (lookingAway) {
        // Back turned to the monsters; walking on only where the way leads away from them, never at them.
        yaw = BotSteering::YawOf(awayFrom);
        for (const glm::vec3& monster : answeredAt)
            if (BotCover::HeadsAt(feet, move, monster)) move = glm::vec3(0);
    }
    BotSteering::Drive(*player, *look, move, yaw);
}

void AutoplayBot::End(Outcome result, const std::string& why) {
    outcome = result;
    BotSteering::Release();
    double seconds = engine::Time::GameClock() - levelStart;
    PlayerItemHandler* items = PlayerItemHandler::instance.Get();
    const char* said = result == Outcome::Won     ? "won"
                       : result == Outcome::Died  ? "died"
                       : result == Outcome::Stuck ? "stuck"
                                                  : "out of time";
    if (result == Outcome::Stuck)
        Log::Info("bot: stuck at " + Place(player ? player->Position() : glm::vec3(0)) + " going to " +
                  goalName + " at " + Place(goalPlace) + ": nothing came nearer for " +
                  engine::ToText(stuckSeconds) + " s" +
                  (lookingAway ? ", looking away from a monster at " + Place(lookAwayFrom) : std::string()));
    char summary[256];
    std::snprintf(
        summary, sizeof summary,
        "bot: %s in %s after %.1f s on %s: CDs %d, keys %d, crowbars held %d, done %d, monsters met "
        "%d, death by %s",
        said, levelName.c_str(), seconds, difficulty.c_str(), items ? items->cdsCollected : 0,
        items ? items->llavesCollected : 0, items ? items->fierrosCollected : 0, doneCount, monstersMet,
        result == Outcome::Died ? why.c_str() : "none");
    Log::Info(summary);
    ++played;
    int objects = 0;
    engine::TheWorld().ForEachObject([&](engine::SceneObject&) { return ++objects, true; }, true);
    char sample[160];
    std::snprintf(sample, sizeof sample,
                  "bot: after %d games and %.1f s of play: %d objects, %.1f MB resident", played,
                  engine::Time::UnscaledClock(), objects, ResidentMegabytes());
    Log::Info(sample);
    if (games > 0 && played >= games) {
        finished = true;
        if (engine::SceneManager* scenes = engine::SceneManager::Current()) scenes->Quit();
        return;
    }
    // Between games a careless one comes in turn with a careful one, so that deaths come as well as wins.
    if (games == 0) stare = !stare;
    nextPress = engine::Time::UnscaledClock() + kPressEvery;
}
