/*
 * Parses a level's JSON, fills in its measures and storeys, and checks that the drawn characters
 * make a level that can be built and walked. Read works in a fixed order: single values first,
 * then the rows, then padding to a common size, and last the checks that compare neighbouring
 * cells through At. Most faults are collected and reading goes on; it stops early only where
 * nothing useful could follow, such as text that does not parse or a missing list of storeys. The
 * character tests are shared with the code that uses the plan afterwards.
 */
#include "engine/level/LevelPlan.h"

#include <cmath>
#include <glm/trigonometric.hpp>
#include <set>

#include "engine/scene/SceneLoader.h"

namespace engine {
namespace {

using nlohmann::json;

// Read checks only the names of surfaces, passages, moonlight, pitVolume, lighting and objects;
// their values stay in doc as written.
const std::set<std::string, std::less<>> kLevelKeys = {
    "cell",     "height",  "wallThickness", "doorHeight", "window",    "pitDepth", "slab",
    "surfaces", "storeys", "passages",      "moonlight",  "pitVolume", "lighting", "objects"};

// Characters a row may hold besides marks. The letters o and v must be listed here because IsMark
// refuses them.
const std::string kPlanCharacters = " .#W+_oHTBDLX><^v";

// Holds references to the caller's name and list, so it must not outlive the Read call that makes
// it.
struct Faults {
    const std::string& file;
    std::vector<std::string>& errors;
    void Add(const std::string& place, const std::string& fault) {
        errors.push_back(file + ": " + place + ": " + fault);
    }
};

// An absent or faulty value leaves the default in place, so the later checks still compare usable
// numbers. The least allowed for cell also keeps it above zero, which LevelRooms::RoomAt needs to
// divide by it.
void ReadMeasure(const json& doc, const char* key, float& value, float least, Faults& faults) {
    auto found = doc.find(key);
    if (found == doc.end()) return;
    if (!found->is_number() || !std::isfinite(found->get<double>()) || found->get<double>() < least)
        return faults.Add(key, "expected a number of metres of at least " + json(least).dump() + ", found " +
                                   found->dump());
    value = found->get<float>();
}

// An unknown key or a bad elevation is reported without giving up on the plan. An absent elevation
// stays 0, which the spacing check in Read then refuses for a storey above one at 0.
void ReadStorey(const json& j, std::size_t index, LevelPlan::Storey& storey, Faults& faults) {
    std::string place = "storeys[" + std::to_string(index) + "]";
    if (!j.is_object()) return faults.Add(place, "expected a storey ({\"elevation\": ..., \"plan\": [...]})");
    for (auto& [key, value] : j.items())
        if (key != "elevation" && key != "plan") faults.Add(place + "." + key, "unknown key of a storey");
    if (auto e = j.find("elevation"); e != j.end()) {
        if (!e->is_number())
            faults.Add(place + ".elevation", "expected a number of metres, found " + e->dump());
        else
            storey.elevation = e->get<float>();
    }
    auto plan = j.find("plan");
    if (plan == j.end() || !plan->is_array() || plan->empty())
        return faults.Add(place + ".plan", "expected the floor plan, a list of rows of characters");
    for (std::size_t r = 0; r < plan->size(); ++r) {
        const json& row = (*plan)[r];
        std::string rowPlace = place + ".plan[" + std::to_string(r) + "]";
        if (!row.is_string()) {
            faults.Add(rowPlace, "expected a row of characters, found " + row.dump());
            // The empty row keeps the following rows at their own index, so their messages and
            // neighbours still match the file.
            storey.rows.emplace_back();
            continue;
        }
        std::string text = row.get<std::string>();
        // Columns are reported from 1 but rows from 0: the fifth character of the first row is
        // plan[0], column 5.
        for (std::size_t c = 0; c < text.size(); ++c)
            if (kPlanCharacters.find(text[c]) == std::string::npos && !LevelPlan::IsMark(text[c]))
                faults.Add(rowPlace + ", column " + std::to_string(c + 1),
                           std::string("unknown plan character '") + text[c] + "'");
        storey.rows.push_back(std::move(text));
    }
}

}  // namespace

// Takes any indices, so callers can look at neighbours without checking the edges. It relies on
// Read having padded every storey to the same width and depth.
char LevelPlan::At(int storey, int column, int row) const {
    if (!InPlan(storey, column, row)) return kOutside;
    return storeys[storey].rows[row][column];
}

bool LevelPlan::InPlan(int storey, int column, int row) const {
    return storey >= 0 && storey < int(storeys.size()) && column >= 0 && column < width_ && row >= 0 &&
           row < depth_;
}

// With a cell of 2 metres, column 3 gives x = 3.5 * 2 = 7. Column and row are not checked, and an
// unknown storey gives height 0.
glm::vec3 LevelPlan::CellCentre(int storey, int column, int row) const {
    float y = storey >= 0 && storey < int(storeys.size()) ? storeys[storey].elevation : 0;
    return {(float(column) + 0.5f) * cell, y, (float(row) + 0.5f) * cell};
}

bool LevelPlan::IsWallLike(char c) {
    return c == kWall || c == kWindow || IsPassage(c);
}
bool LevelPlan::IsPassage(char c) {
    return c == kDoorway || c == kDoor || c == kLockedDoor || c == kBoxedDoorway;
}
bool LevelPlan::IsStairs(char c) {
    return c == '>' || c == '<' || c == '^' || c == 'v';
}
// The letters o and v are left out because they already mean open below and stairs.
bool LevelPlan::IsMark(char c) {
    return (c >= 'a' && c <= 'z' && c != 'o' && c != 'v') || (c >= '0' && c <= '9');
}
bool LevelPlan::IsFurniture(char c) {
    return c == kTallFurniture || c == kTable || c == kLowFurniture;
}
// Pits, cells open to below, windows and furniture all count as not walkable.
bool LevelPlan::IsWalkable(char c, bool passages) {
    return c == kFloor || IsMark(c) || IsStairs(c) || (passages && IsPassage(c));
}
// Any character but the four stairs gives a step of 0, 0, so code that walks along a flight must
// test IsStairs first or it would stay on one cell.
void LevelPlan::Climb(char stairs, int& dColumn, int& dRow) {
    dColumn = stairs == '>' ? 1 : stairs == '<' ? -1 : 0;
    dRow = stairs == 'v' ? 1 : stairs == '^' ? -1 : 0;
}

bool LevelPlan::Read(const std::string& text, const std::string& shownName, LevelPlan& plan,
                     std::vector<std::string>& errors) {
    // The list may already hold faults from the caller; only those added from here on make this
    // read fail.
    std::size_t before = errors.size();
    plan = LevelPlan();
    plan.file = shownName;
    std::string error;
    if (!SceneLoader::ParseJson(text, shownName, plan.doc, error)) {
        errors.push_back(error);
        return false;
    }
    Faults faults{shownName, errors};
    const json& doc = plan.doc;
    if (!doc.is_object()) {
        faults.Add("(top)", "expected a level ({\"storeys\": [...], ...})");
        return false;
    }
    for (auto& [key, value] : doc.items())
        if (!kLevelKeys.contains(key)) faults.Add(key, "unknown key of a level");
    ReadMeasure(doc, "cell", plan.cell, 0.5f, faults);
    ReadMeasure(doc, "height", plan.height, 2.2f, faults);
    ReadMeasure(doc, "wallThickness", plan.wallThickness, 0.05f, faults);
    ReadMeasure(doc, "doorHeight", plan.doorHeight, 1.8f, faults);
    ReadMeasure(doc, "pitDepth", plan.pitDepth, 1.0f, faults);
    ReadMeasure(doc, "slab", plan.slab, 0.05f, faults);
    // The order of the tests matters: size comes before indexing, and the number tests before get,
    // which throws on another type.
    if (auto window = doc.find("window"); window != doc.end()) {
        if (!window->is_array() || window->size() != 2 || !(*window)[0].is_number() ||
            !(*window)[1].is_number() || (*window)[0].get<float>() < 0 ||
            (*window)[1].get<float>() <= (*window)[0].get<float>())
            faults.Add("window",
                       "expected [sill, lintel], the lintel above the sill, found " + window->dump());
        else
            plan.sill = (*window)[0].get<float>(), plan.lintel = (*window)[1].get<float>();
    }
    // These compare the final values, defaults included. A file that sets only height to 2.2
    // fails, because the default doorHeight is also 2.2.
    if (plan.wallThickness >= plan.cell) faults.Add("wallThickness", "a wall must be thinner than a cell");
    if (plan.doorHeight >= plan.height || plan.lintel >= plan.height)
        faults.Add("height", "doors and windows must be lower than the ceiling");

    auto storeys = doc.find("storeys");
    if (storeys == doc.end() || !storeys->is_array() || storeys->empty()) {
        faults.Add("storeys", "expected a list of storeys, each with its floor plan");
        return false;
    }
    for (std::size_t i = 0; i < storeys->size(); ++i) {
        plan.storeys.emplace_back();
        ReadStorey((*storeys)[i], i, plan.storeys.back(), faults);
    }
    // The widest row may be in the last storey, so all are measured before any is padded.
    for (auto& storey : plan.storeys) {
        plan.depth_ = std::max(plan.depth_, int(storey.rows.size()));
        for (auto& row : storey.rows) plan.width_ = std::max(plan.width_, int(row.size()));
    }
    // Shorter rows and plans are outside beyond their end.
    for (auto& storey : plan.storeys) {
        // With a width of 5, a row of 3 characters gains two outside cells; rows added here start
        // empty and become wholly outside.
        storey.rows.resize(plan.depth_);
        for (auto& row : storey.rows) row.resize(plan.width_, kOutside);
    }
    // With the default height 3 and slab 0.2, a storey above one at 0 must start at 3.2. The small
    // allowance absorbs float rounding.
    for (std::size_t i = 1; i < plan.storeys.size(); ++i)
        if (plan.storeys[i].elevation < plan.storeys[i - 1].elevation + plan.height + plan.slab - 1e-3f)
            faults.Add("storeys[" + std::to_string(i) + "].elevation",
                       "a storey must stand at least the height and a slab above the one below");

    for (int s = 0; s < int(plan.storeys.size()); ++s)
        for (int r = 0; r < plan.depth_; ++r)
            for (int c = 0; c < plan.width_; ++c) {
                char ch = plan.At(s, c, r);
                std::string place = "storeys[" + std::to_string(s) + "].plan[" + std::to_string(r) +
                                    "], column " + std::to_string(c + 1);
                if (IsPassage(ch)) {
                    // Exactly one direction may have wall on both sides. For "#+#" with floor
                    // above and below, across is true and along false; equal values mean neither
                    // or both, and are refused.
                    bool across = IsWallLike(plan.At(s, c - 1, r)) && IsWallLike(plan.At(s, c + 1, r));
                    bool along = IsWallLike(plan.At(s, c, r - 1)) && IsWallLike(plan.At(s, c, r + 1));
                    if (across == along)
                        faults.Add(place,
                                   std::string("a doorway '") + ch +
                                       "' needs wall on two opposite sides and open ground on the others");
                    // Through it: floor (or the outside) on both sides, never a wall or furniture.
                    char a = across ? plan.At(s, c, r - 1) : plan.At(s, c - 1, r);
                    char b = across ? plan.At(s, c, r + 1) : plan.At(s, c + 1, r);
                    // Passing false refuses a second doorway directly behind this one. The test is
                    // skipped when the direction is unclear, as that fault is already reported.
                    for (char side : {a, b})
                        if (across != along && side != kOutside && !IsWalkable(side, false))
                            faults.Add(place, std::string("a doorway '") + ch + "' opens onto '" + side +
                                                  "'; it must open onto floor on both sides");
                }
                if (ch == kPit && s > 0) faults.Add(place, "a pit '_' can only be dug in the lowest storey");
                if (ch == kOpenBelow && s == 0)
                    faults.Add(place, "'o' (open to the storey below) on the lowest storey");
                if (IsStairs(ch)) {
                    int dc = 0, dr = 0;
                    Climb(ch, dc, dr);
                    if (s + 1 >= int(plan.storeys.size())) {
                        faults.Add(place, "stairs on the top storey lead nowhere");
                        // The checks below read storeys[s + 1], which does not exist here.
                        continue;
                    }
                    if (plan.At(s + 1, c, r) != kOpenBelow)
                        faults.Add(place, "stairs need 'o' (open to below) over them on the storey above");
                    // In a flight ">>>" only the first cell has a different character before it
                    // and only the last a different one after it, so foot and top are each checked
                    // once.
                    char before = plan.At(s, c - dc, r - dr), after = plan.At(s, c + dc, r + dr);
                    if (after != ch && !IsWalkable(plan.At(s + 1, c + dc, r + dr)))
                        faults.Add(place, "the top of the stairs must lead onto floor on the storey above");
                    if (before != ch && !IsWalkable(before, true))
                        faults.Add(place, "the foot of the stairs must be reached from floor");
                    if (before != ch) {
                        // Counted from the foot; At gives outside past the edge, so the loop ends
                        // there too.
                        int run = 1;
                        while (plan.At(s, c + run * dc, r + run * dr) == ch) ++run;
                        float rise = plan.storeys[s + 1].elevation - plan.storeys[s].elevation;
                        // The tangent of 38 degrees is about 0.78, so with 1 metre cells a rise of
                        // 3.2 needs 5 cells: 4 allow only about 3.13.
                        if (rise > std::tan(glm::radians(kSteepestStairs)) * float(run) * plan.cell)
                            faults.Add(place, "stairs of " + std::to_string(run) +
                                                  " cells are too steep to climb; make them longer");
                    }
                }
            }
    return errors.size() == before;
}

}  // namespace engine
