#pragma once
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

// A level as a designer writes it (assets/levels/<Scene>.json, described in assets/levels/README.md):
// each storey a floor plan drawn in characters, one character a cell, and the measures that turn the
// plan into walls, floors, ceilings, stairs, doors and windows. Reading checks the plan and collects
// every fault with the file and the place, so one pass reports them all.
struct LevelPlan {
    // Plan characters.
    static constexpr char kOutside = ' ', kFloor = '.', kWall = '#', kWindow = 'W', kDoorway = '+',
                          kPit = '_', kOpenBelow = 'o', kTallFurniture = 'H', kTable = 'T',
                          kLowFurniture = 'B';
    // Doorways with something in them: a door that opens when faced, a locked door, a box to break.
    static constexpr char kDoor = 'D', kLockedDoor = 'L', kBoxedDoorway = 'X';

    // Stairs are a slope the player walks up: no steeper than this, in degrees.
    static constexpr float kSteepestStairs = 38;

    struct Storey {
        float elevation = 0;            // metres, of the top of its floor
        std::vector<std::string> rows;  // north at the top; every row as long as the longest
    };

    std::string file;  // as shown in messages
    float cell = 1;    // metres a character
    float height = 3;  // floor to ceiling
    float wallThickness = 0.25f;
    float doorHeight = 2.2f;
    float sill = 0.9f, lintel = 2.1f;  // a window's opening
    float pitDepth = 4;                // how far below its storey a pit's bottom lies
    float slab = 0.2f;                 // thickness of floors and ceilings
    std::vector<Storey> storeys;
    nlohmann::json doc;  // the whole file, for what is read later (surfaces, objects)

    int Width() const { return width_; }
    int Depth() const { return depth_; }
    // ' ' beyond the plan's edges.
    char At(int storey, int column, int row) const;
    // The middle of a cell at its storey's floor.
    glm::vec3 CellCentre(int storey, int column, int row) const;
    bool InPlan(int storey, int column, int row) const;

    static bool IsWallLike(char c);  // a cell with a wall through it: wall, window or doorway
    static bool IsPassage(char c);   // a doorway, with or without something in it
    static bool IsStairs(char c);
    static bool IsMark(char c);  // a floor cell named for placing things: a lowercase letter or a digit
    static bool IsFurniture(char c);
    // A cell a player can stand in (stairs included); passages count when `passages` is set.
    static bool IsWalkable(char c, bool passages = true);
    // The way a stair climbs, as a step in columns and rows.
    static void Climb(char stairs, int& dColumn, int& dRow);

    // Reads and checks a level file's text; false with `errors` filled when it is not a level.
    static bool Read(const std::string& text, const std::string& shownName, LevelPlan& plan,
                     std::vector<std::string>& errors);

  private:
    int width_ = 0, depth_ = 0;
};

}  // namespace engine
