/*
 * Turns level triangles into a walkable polygon mesh with Recast and answers path questions on it
 * with Detour. BuildNavMesh samples the triangles into a height grid, trims it to where the agent
 * fits, stamps the marks, and makes polygons whose flags carry those marks. The result becomes a
 * single Detour tile, handed with its query object to RecastNavMesh. Each question first snaps its
 * points to nearby polygons through a filter, so a flag to avoid already counts when the ends are
 * chosen.
 */
#include "engine/nav/recast/RecastNavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/geometric.hpp>
#include <limits>

namespace engine {
namespace {
// Sizes the stack arrays in FindPath, and so caps both the polygons and the corners of one way.
constexpr int kMaxPolygons = 1024;
constexpr int kMaxNodes = 4096;
constexpr float kPathReach = 2;      // how far off the mesh the ends of a way may lie, across
constexpr float kEverywhere = 1e6f;  // a radius that takes in the whole of any level

// Recast's working data, freed however the build ends.
struct Working {
    rcHeightfield* solid = rcAllocHeightfield();
    rcCompactHeightfield* compact = rcAllocCompactHeightfield();
    rcContourSet* contours = rcAllocContourSet();
    rcPolyMesh* polygons = rcAllocPolyMesh();
    rcPolyMeshDetail* detail = rcAllocPolyMeshDetail();
    ~Working() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(compact);
        rcFreeContourSet(contours);
        rcFreePolyMesh(polygons);
        rcFreePolyMeshDetail(detail);
    }
};

// Marks take area numbers from 1 in the order of their flags' bits; 0 is unwalkable, 63 plain ground.
unsigned char AreaOfFlag(std::uint16_t flag) {
    for (int bit = 1; bit < 16; ++bit)
        if (flag == (1u << bit)) return static_cast<unsigned char>(bit);
    return RC_WALKABLE_AREA;
}

// A polygon passes if it has some flag and none of those in avoid; an avoid of 0 lets every
// flagged polygon through.
dtQueryFilter Avoiding(std::uint16_t avoid) {
    dtQueryFilter filter;
    filter.setIncludeFlags(0xffff);
    filter.setExcludeFlags(avoid);
    return filter;
}

glm::vec3 Vec(const float* v) {
    return {v[0], v[1], v[2]};
}
}  // namespace

std::unique_ptr<NavMesh> BuildNavMesh(const NavGeometry& geometry, const NavAgent& agent,
                                      std::string& error) {
    // Must come first, since the address of the first vertex is taken below.
    if (geometry.indices.empty()) {
        error = "the level has no solid ground to walk on";
        return nullptr;
    }
    const float* vertices = &geometry.vertices[0].x;
    const int vertexCount = static_cast<int>(geometry.vertices.size());
    const int triangleCount = static_cast<int>(geometry.indices.size() / 3);
    std::vector<int> triangles(geometry.indices.begin(), geometry.indices.end());

    rcConfig config{};
    config.cs = agent.cellSize;
    config.ch = agent.cellHeight;
    config.walkableSlopeAngle = agent.maxSlope;
    // The agent's sizes become whole cells, rounded against it: height and radius up, climb down.
    // With cells 0.05 high, a height of 1.78 gives 36 and a climb of 0.33 gives 6.
    config.walkableHeight = static_cast<int>(std::ceil(agent.height / config.ch));
    config.walkableClimb = static_cast<int>(std::floor(agent.climb / config.ch));
    config.walkableRadius = static_cast<int>(std::ceil(agent.radius / config.cs));
    config.maxEdgeLen = static_cast<int>(12 / config.cs);
    config.maxSimplificationError = 1.3f;
    // Region sizes count grid cells: patches standing alone under 64 cells are dropped, and
    // regions under 400 are joined to a neighbour where possible.
    config.minRegionArea = 8 * 8;
    config.mergeRegionArea = 20 * 20;
    config.maxVertsPerPoly = 6;
    config.detailSampleDist = 6 * config.cs;
    config.detailSampleMaxError = config.ch;
    rcCalcBounds(vertices, vertexCount, config.bmin, config.bmax);
    rcCalcGridSize(config.bmin, config.bmax, config.cs, &config.width, &config.height);

    rcContext context(false);
    Working w;
    // Zero means unwalkable. Marking only sets the triangles gentle enough to walk on; steep ones
    // keep the zero but still go into the grid as obstacles.
    std::vector<unsigned char> areas(static_cast<std::size_t>(triangleCount), 0);
    bool built = rcCreateHeightfield(&context, *w.solid, config.width, config.height, config.bmin,
                                     config.bmax, config.cs, config.ch);
    if (built) {
        rcMarkWalkableTriangles(&context, config.walkableSlopeAngle, vertices, vertexCount, triangles.data(),
                                triangleCount, areas.data());
        built = rcRasterizeTriangles(&context, vertices, vertexCount, triangles.data(), areas.data(),
                                     triangleCount, *w.solid, config.walkableClimb);
    }
    if (built) {
        // The filters run before the compact field is built, as it keeps only walkable spans. The
        // low obstacle filter goes ahead of the ledge filter because it could otherwise make
        // ledges walkable again.
        rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *w.solid);
        rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *w.solid);
        rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *w.solid);
        // Erosion pulls the walkable area back from walls and edges by the agent's radius, so a
        // path can be followed by the body's centre.
        built = rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *w.solid,
                                          *w.compact) &&
                rcErodeWalkableArea(&context, config.walkableRadius, *w.compact);
    }
    if (built) {
        // Marks come after erosion, so they keep their full size, and before the regions, so that
        // polygons split along their borders. Unwalkable cells stay unwalkable, and where marks
        // overlap the later one wins.
        for (const NavMark& mark : geometry.marks)
            rcMarkBoxArea(&context, &mark.min.x, &mark.max.x, AreaOfFlag(mark.flag), *w.compact);
        // Each step reads what the one before it made, and the first failure stops the chain.
        built = rcBuildDistanceField(&context, *w.compact) &&
                rcBuildRegions(&context, *w.compact, 0, config.minRegionArea, config.mergeRegionArea) &&
                rcBuildContours(&context, *w.compact, config.maxSimplificationError, config.maxEdgeLen,
                                *w.contours) &&
                rcBuildPolyMesh(&context, *w.contours, config.maxVertsPerPoly, *w.polygons) &&
                rcBuildPolyMeshDetail(&context, *w.polygons, *w.compact, config.detailSampleDist,
                                      config.detailSampleMaxError, *w.detail);
    }
    if (!built) {
        error = "the navigation mesh could not be built from the level's " + std::to_string(triangleCount) +
                " triangles";
        return nullptr;
    }
    // The steps can all succeed and still leave nothing, for example when every gap is too low or
    // too narrow.
    if (w.polygons->npolys == 0) {
        error = "the level has no place where the player's body fits";
        return nullptr;
    }
    // The polygons come out with no flags, and the filter refuses those. Plain ground gets
    // kWalkFlag and area 3 gets flag 8, without kWalkFlag.
    for (int i = 0; i < w.polygons->npolys; ++i) {
        unsigned char area = w.polygons->areas[i];
        w.polygons->flags[i] =
            area == RC_WALKABLE_AREA ? NavMesh::kWalkFlag : static_cast<unsigned short>(1u << area);
    }

    dtNavMeshCreateParams params{};
    params.verts = w.polygons->verts;
    params.vertCount = w.polygons->nverts;
    params.polys = w.polygons->polys;
    params.polyAreas = w.polygons->areas;
    params.polyFlags = w.polygons->flags;
    params.polyCount = w.polygons->npolys;
    params.nvp = w.polygons->nvp;
    params.detailMeshes = w.detail->meshes;
    params.detailVerts = w.detail->verts;
    params.detailVertsCount = w.detail->nverts;
    params.detailTris = w.detail->tris;
    params.detailTriCount = w.detail->ntris;
    // These three are in world units, unlike the cell counts in config.
    params.walkableHeight = agent.height;
    params.walkableRadius = agent.radius;
    params.walkableClimb = agent.climb;
    std::memcpy(params.bmin, w.polygons->bmin, sizeof params.bmin);
    std::memcpy(params.bmax, w.polygons->bmax, sizeof params.bmax);
    params.cs = config.cs;
    params.ch = config.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        error = "the navigation mesh's data could not be made";
        return nullptr;
    }
    dtNavMesh* mesh = dtAllocNavMesh();
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    // DT_TILE_FREE_DATA makes the mesh the owner of the tile data, to be freed along with it.
    if (dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA)) ||
        dtStatusFailed(query->init(mesh, std::max(kMaxNodes, w.polygons->npolys)))) {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
        error = "the navigation mesh could not be set up for queries";
        return nullptr;
    }
    return std::make_unique<RecastNavMesh>(mesh, query, w.polygons->npolys);
}

RecastNavMesh::RecastNavMesh(dtNavMesh* mesh, dtNavMeshQuery* query, int polygonCount)
    : mesh_(mesh), query_(query), polygonCount_(polygonCount) {}

RecastNavMesh::~RecastNavMesh() {
    // The query points into the mesh, so it goes first.
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

// Snaps both ends to the mesh, finds the run of polygons between them and pulls a line tight
// through it to get the corners.
bool RecastNavMesh::FindPath(const glm::vec3& from, const glm::vec3& to, std::uint16_t avoid,
                             std::vector<glm::vec3>& corners) const {
    // Clearing first lets a caller tell two failures apart: no corners means no way was found at
    // all, while corners with false lead part of the way.
    corners.clear();
    dtQueryFilter filter = Avoiding(avoid);
    const float reach[3] = {kPathReach, 2 * kPathReach, kPathReach};
    dtPolyRef start = 0, end = 0;
    float startPoint[3], endPoint[3];
    // The lookup also succeeds when nothing lies within reach and then leaves the reference at 0,
    // so both are tested.
    if (dtStatusFailed(query_->findNearestPoly(&from.x, reach, &filter, &start, startPoint)) || !start)
        return false;
    if (dtStatusFailed(query_->findNearestPoly(&to.x, reach, &filter, &end, endPoint)) || !end) return false;
    dtPolyRef polygons[kMaxPolygons];
    int polygonCount = 0;
    if (dtStatusFailed(query_->findPath(start, end, startPoint, endPoint, &filter, polygons, &polygonCount,
                                        kMaxPolygons)) ||
        polygonCount == 0)
        return false;
    // When the end cannot be reached, Detour returns the way to the polygon nearest it, so the
    // last polygon tells the cases apart.
    bool reached = polygons[polygonCount - 1] == end;
    float target[3] = {endPoint[0], endPoint[1], endPoint[2]};
    // The true end lies outside the last polygon, so the line is drawn to the point of that
    // polygon closest to it.
    if (!reached) query_->closestPointOnPoly(polygons[polygonCount - 1], endPoint, target, nullptr);
    float straight[kMaxPolygons * 3];
    int cornerCount = 0;
    if (dtStatusFailed(query_->findStraightPath(startPoint, target, polygons, polygonCount, straight, nullptr,
                                                nullptr, &cornerCount, kMaxPolygons)))
        return false;
    for (int i = 0; i < cornerCount; ++i) corners.push_back(Vec(straight + 3 * i));
    return reached;
}

// One search serves all the places, instead of a path search for each. Results keep the order of
// `to`, and a place with no polygon within reach stays at infinity.
std::vector<float> RecastNavMesh::WayLengths(const glm::vec3& from, const std::vector<glm::vec3>& to,
                                             std::uint16_t avoid) const {
    constexpr float kUnreached = std::numeric_limits<float>::infinity();
    std::vector<float> lengths(to.size(), kUnreached);
    dtQueryFilter filter = Avoiding(avoid);
    const float reach[3] = {kPathReach, 2 * kPathReach, kPathReach};
    dtPolyRef start = 0;
    float startPoint[3];
    if (dtStatusFailed(query_->findNearestPoly(&from.x, reach, &filter, &start, startPoint)) || !start)
        return lengths;
    // One spread from the start over the whole mesh gives the cost of reaching every polygon.
    std::vector<dtPolyRef> reached(polygonCount_);
    std::vector<float> costs(polygonCount_);
    int reachedCount = 0;
    // The filter keeps its default area costs of 1, so a cost is the distance travelled between
    // edges.
    query_->findPolysAroundCircle(start, startPoint, kEverywhere, &filter, reached.data(), nullptr,
                                  costs.data(), &reachedCount, polygonCount_);
    // The mesh is one tile: a polygon's index in it is a place in a list.
    std::vector<float> costOf(polygonCount_, kUnreached);
    for (int i = 0; i < reachedCount; ++i) costOf[mesh_->decodePolyIdPoly(reached[i])] = costs[i];
    for (std::size_t i = 0; i < to.size(); ++i) {
        dtPolyRef polygon = 0;
        float point[3];
        if (dtStatusFailed(query_->findNearestPoly(&to[i].x, reach, &filter, &polygon, point)) || !polygon)
            continue;
        // No way is shorter than the straight line, which is all there is within one polygon.
        lengths[i] = std::max(costOf[mesh_->decodePolyIdPoly(polygon)], glm::distance(from, to[i]));
    }
    return lengths;
}

// Leaves `onMesh` untouched when it returns false. No flag is avoided, so marked ground counts
// too.
bool RecastNavMesh::Nearest(const glm::vec3& point, float reach, glm::vec3& onMesh) const {
    dtQueryFilter filter = Avoiding(0);
    const float extents[3] = {reach, 2 * reach, reach};
    dtPolyRef polygon = 0;
    float nearest[3];
    if (dtStatusFailed(query_->findNearestPoly(&point.x, extents, &filter, &polygon, nearest)) || !polygon)
        return false;
    onMesh = Vec(nearest);
    return true;
}

std::uint16_t RecastNavMesh::FlagsAt(const glm::vec3& point) const {
    dtQueryFilter filter = Avoiding(0);
    // The box is narrow, so only ground almost directly under or over the point counts, up to 1
    // away in height.
    const float extents[3] = {0.2f, 1.0f, 0.2f};
    dtPolyRef polygon = 0;
    float nearest[3];
    if (dtStatusFailed(query_->findNearestPoly(&point.x, extents, &filter, &polygon, nearest)) || !polygon)
        return 0;
    unsigned short flags = 0;
    mesh_->getPolyFlags(polygon, &flags);
    return flags;
}

std::vector<glm::vec3> RecastNavMesh::PolygonCentres() const {
    std::vector<glm::vec3> centres;
    const dtNavMesh& mesh = *mesh_;
    for (int t = 0; t < mesh.getMaxTiles(); ++t) {
        const dtMeshTile* tile = mesh.getTile(t);
        // Slots of the tile table that hold no tile have no header.
        if (!tile || !tile->header) continue;
        for (int p = 0; p < tile->header->polyCount; ++p) {
            const dtPoly& poly = tile->polys[p];
            glm::vec3 sum(0);
            // Vertices are packed three floats each. The polygons are convex, so the average of
            // the corners lies inside.
            for (int v = 0; v < poly.vertCount; ++v) sum += Vec(&tile->verts[poly.verts[v] * 3]);
            if (poly.vertCount) centres.push_back(sum / static_cast<float>(poly.vertCount));
        }
    }
    return centres;
}

}  // namespace engine
