// Navigation meshes on Recast (baking) and Detour (queries). One tile covers
// the whole level: levels are small, and a single tile keeps 32-bit polygon
// references roomy.
//
// Recast only walks triangles whose normal points up (it takes the cross
// product of the first two edges), so every box face is wound outward here.
// Detour's default query filter passes a polygon only when its flags meet
// the filter's, so every polygon gets the walk flag; without it every query
// finds nothing.
#include "platform/navigation/NavMesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include <glm/vec2.hpp>

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"

namespace hl {

namespace {

// Turns boxes into a Detour mesh and answers position queries on it. Bake makes triangles of the
// boxes, runs them through Recast's stages in a fixed order (height field, filters, compact field,
// regions, contours, polygons, detail) and packs the result into one tile of bytes. It then hands
// the tile to FromData, the same entry that cached bytes use, so baked and loaded meshes are set
// up alike. Queries snap a point to a polygon through Impl::Nearest before anything else. The
// query object keeps search state, so two threads must not query one mesh at once.
constexpr unsigned short kWalkFlag = 1;
constexpr int kMaxPathPolys = 512;
constexpr int kMaxCorners = 128;

void AddBoxTriangles(const NavMeshBox& box, std::vector<float>& verts, std::vector<int>& tris,
                     std::vector<unsigned char>& areas, unsigned char area) {
  glm::vec3 h = 0.5f * glm::abs(box.size);
  std::array<glm::vec3, 8> corner;
  for (int i = 0; i < 8; ++i) {
    // Bit 0 of the index picks the x side, bit 1 the y side and bit 2 the z side, so corner 5
    // (binary 101) is +x, -y, +z. kFaces relies on this numbering.
    glm::vec3 local((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
    corner[i] = box.center + box.rotation * local;
  }
  int base = static_cast<int>(verts.size() / 3);
  for (const glm::vec3& c : corner) verts.insert(verts.end(), {c.x, c.y, c.z});
  // The six faces as corner quads.
  static const int kFaces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                   {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
  for (const auto& f : kFaces) {
    glm::vec3 faceCenter = 0.25f * (corner[f[0]] + corner[f[1]] + corner[f[2]] + corner[f[3]]);
    for (int t = 0; t < 2; ++t) {
      int a = f[0], b = f[1 + t], c = f[2 + t];
      glm::vec3 n = glm::cross(corner[b] - corner[a], corner[c] - corner[a]);
      // On an unrotated box the top face starts with triangle 2, 3, 7: its edges run along +x and
      // +x+z, and their cross product points down while the face centre lies above the box centre,
      // so it becomes 2, 7, 3.
      if (glm::dot(n, faceCenter - box.center) < 0) std::swap(b, c);  // wind outward
      tris.insert(tris.end(), {base + a, base + b, base + c});
      areas.push_back(area);
    }
  }
}

// The box's outline seen from above (convex hull of its corners) and its
// height range, for marking its footprint unwalkable.
void Footprint(const NavMeshBox& box, std::vector<float>& outline, float& ymin, float& ymax) {
  glm::vec3 h = 0.5f * glm::abs(box.size);
  std::vector<glm::vec2> pts;
  ymin = 1e30f;
  ymax = -1e30f;
  for (int i = 0; i < 8; ++i) {
    glm::vec3 c = box.center + box.rotation * glm::vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
    pts.push_back({c.x, c.z});
    ymin = std::min(ymin, c.y);
    ymax = std::max(ymax, c.y);
  }
  // Monotone chain: with the points sorted by x, then z, the first loop builds one side of the
  // hull from left to right and the second the other side on the way back. Dropping turns of zero
  // also removes repeats; an upright box has eight corners but only four distinct points here.
  std::sort(pts.begin(), pts.end(), [](glm::vec2 a, glm::vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  auto cross = [](glm::vec2 o, glm::vec2 a, glm::vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
  std::vector<glm::vec2> hull(2 * pts.size());
  std::size_t k = 0;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
    hull[k++] = pts[i];
  }
  for (std::size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && cross(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0) --k;
    hull[k++] = pts[i - 1];
  }
  // The last point pushed is the starting one again: an upright box ends with k = 5 and keeps 4
  // points.
  hull.resize(k > 1 ? k - 1 : k);
  outline.clear();
  for (glm::vec2 p : hull) outline.insert(outline.end(), {p.x, 0.0f, p.y});
}

// Walks the tree depth first, parent before children. The order matters to the cache, whose key
// holds the boxes in list order: the same boxes collected in another order bake again.
void AddBoxesFrom(const GameObject& root, std::vector<NavMeshBox>& out) {
  for (Collider* c : root.GetComponents<Collider>()) {
    if (!c->enabled() || c->isTrigger || c->shape != ColliderShape::Box) continue;
    const Transform& t = root.transform;
    out.push_back({t.TransformPoint(c->center), c->size * glm::abs(t.lossyScale()), t.rotation()});
  }
  for (const GameObject* child : root.children()) AddBoxesFrom(*child, out);
}

}  // namespace

void NavMeshSources::AddGroundFrom(const GameObject& root) { AddBoxesFrom(root, ground); }
void NavMeshSources::AddObstaclesFrom(const GameObject& root) { AddBoxesFrom(root, obstacles); }

struct NavMesh::Impl {
  NavMeshBuildSettings settings;
  std::vector<uint8_t> data;  // the tile as baked, for the cache
  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  dtQueryFilter filter;
  int polys = 0;
  glm::vec3 extents{2.0f, 4.0f, 2.0f};

  // The query points at the mesh, so it goes first. Both free calls accept null, which a
  // half-built Impl relies on when FromData gives up early.
  ~Impl() {
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
  }

  // Looks for a polygon within ext (half sizes) of p. Gives 0 both when the call fails and when no
  // polygon is near, and then leaves onMesh untouched, so check the reference before using the
  // point.
  dtPolyRef Nearest(glm::vec3 p, glm::vec3 ext, glm::vec3* onMesh) const {
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(query->findNearestPoly(&p.x, &ext.x, &filter, &ref, nearest))) return 0;
    if (ref && onMesh) *onMesh = {nearest[0], nearest[1], nearest[2]};
    return ref;
  }
};

NavMesh::NavMesh(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
NavMesh::~NavMesh() = default;

int NavMesh::polygonCount() const { return impl_->polys; }
const NavMeshBuildSettings& NavMesh::settings() const { return impl_->settings; }

std::shared_ptr<NavMesh> NavMesh::Bake(const NavMeshSources& sources, std::string* error) {
  auto fail = [error](const std::string& why) -> std::shared_ptr<NavMesh> {
    Log::Error("navigation mesh bake failed: " + why);
    if (error) *error = why;
    return nullptr;
  };
  if (sources.ground.empty()) return fail("no ground boxes");
  const NavMeshBuildSettings& s = sources.settings;

  std::vector<float> verts;
  std::vector<int> tris;
  std::vector<unsigned char> areas;
  for (const NavMeshBox& b : sources.ground) AddBoxTriangles(b, verts, tris, areas, RC_WALKABLE_AREA);
  std::size_t groundTris = areas.size();
  // Obstacles rasterise as solid, never walkable, so they cut the ground.
  for (const NavMeshBox& b : sources.obstacles) AddBoxTriangles(b, verts, tris, areas, RC_NULL_AREA);
  int nverts = static_cast<int>(verts.size() / 3);
  int ntris = static_cast<int>(tris.size() / 3);

  rcContext ctx(false);
  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  // Height and radius round up and climb rounds down, so the grid does not take the agent for
  // smaller or more able than it is. The default settings give 18 cells of height, 4 of climb and
  // 2 of radius.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = 6;
  cfg.detailSampleDist = cfg.cs * 6.0f;
  cfg.detailSampleMaxError = cfg.ch * 1.0f;
  rcCalcBounds(verts.data(), nverts, cfg.bmin, cfg.bmax);
  cfg.bmax[1] += s.agentHeight;  // room above the highest floor
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  if (cfg.width <= 0 || cfg.height <= 0) return fail("empty bounds");
  if (static_cast<long>(cfg.width) * cfg.height > 16'000'000L) return fail("level too large for the cell size");

  // Frees the Recast objects on an early return as well as at the end. The create parameters below
  // point into these objects, so they must outlive dtCreateNavMeshData.
  struct Owned {
    rcHeightfield* hf = rcAllocHeightfield();
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    rcContourSet* cset = rcAllocContourSet();
    rcPolyMesh* pmesh = rcAllocPolyMesh();
    rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
    ~Owned() {
      rcFreeHeightField(hf);
      rcFreeCompactHeightfield(chf);
      rcFreeContourSet(cset);
      rcFreePolyMesh(pmesh);
      rcFreePolyMeshDetail(dmesh);
    }
  } o;

  if (!rcCreateHeightfield(&ctx, *o.hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return fail("heightfield");
  // Steep ground faces (box sides) become unwalkable; obstacles stay null.
  std::vector<unsigned char> groundAreas(areas.begin(), areas.begin() + static_cast<long>(groundTris));
  // rcMarkWalkableTriangles only sets the walkable value and never clears it, so the areas must
  // start as null or steep faces would stay walkable.
  std::fill(groundAreas.begin(), groundAreas.end(), RC_NULL_AREA);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nverts, tris.data(),
                          static_cast<int>(groundTris), groundAreas.data());
  std::copy(groundAreas.begin(), groundAreas.end(), areas.begin());
  if (!rcRasterizeTriangles(&ctx, verts.data(), nverts, tris.data(), areas.data(), ntris, *o.hf, cfg.walkableClimb))
    return fail("rasterise");
  // Low steps can become walkable here: a top 0.3 above the floor is within the default climb of
  // 0.4, even on an obstacle. That is one reason why obstacle footprints are cleared again further
  // down.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *o.hf);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *o.hf);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *o.hf);
  if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *o.hf, *o.chf))
    return fail("compact heightfield");
  // Boxes rasterise as hollow shells: clear what lies inside an obstacle
  // (its top, the floor under it) before the agent radius is taken off.
  std::vector<float> outline;
  for (const NavMeshBox& b : sources.obstacles) {
    float ymin, ymax;
    Footprint(b, outline, ymin, ymax);
    // Three points of three floats are the least that enclose an area; a box seen as a line or a
    // point is skipped. The height range reaches one climb lower and one cell higher than the box,
    // to catch the floor and the top after rounding: by default a box from 0 to 1 clears -0.4 to
    // 1.1.
    if (outline.size() >= 9)
      rcMarkConvexPolyArea(&ctx, outline.data(), static_cast<int>(outline.size() / 3), ymin - s.agentMaxClimb,
                           ymax + s.cellHeight, RC_NULL_AREA, *o.chf);
  }
  // Shrinks the walkable area by the agent radius, so queries can treat the agent as a point. A
  // passage narrower than about twice the radius, 0.8 by default, closes up.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *o.chf)) return fail("erode");
  if (!rcBuildDistanceField(&ctx, *o.chf)) return fail("distance field");
  if (!rcBuildRegions(&ctx, *o.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return fail("regions");
  if (!rcBuildContours(&ctx, *o.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *o.cset)) return fail("contours");
  if (!rcBuildPolyMesh(&ctx, *o.cset, cfg.maxVertsPerPoly, *o.pmesh)) return fail("polygon mesh");
  if (!rcBuildPolyMeshDetail(&ctx, *o.pmesh, *o.chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *o.dmesh))
    return fail("detail mesh");
  if (o.pmesh->npolys == 0) return fail("nothing walkable");
  if (o.pmesh->nverts >= 0xffff) return fail("too many vertices");
  // The flags are stored in the tile, so meshes loaded from the cache carry them too. FromData
  // does not set them.
  for (int i = 0; i < o.pmesh->npolys; ++i) o.pmesh->flags[i] = kWalkFlag;

  dtNavMeshCreateParams params{};
  params.verts = o.pmesh->verts;
  params.vertCount = o.pmesh->nverts;
  params.polys = o.pmesh->polys;
  params.polyAreas = o.pmesh->areas;
  params.polyFlags = o.pmesh->flags;
  params.polyCount = o.pmesh->npolys;
  params.nvp = o.pmesh->nvp;
  params.detailMeshes = o.dmesh->meshes;
  params.detailVerts = o.dmesh->verts;
  params.detailVertsCount = o.dmesh->nverts;
  params.detailTris = o.dmesh->tris;
  params.detailTriCount = o.dmesh->ntris;
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentMaxClimb;
  rcVcopy(params.bmin, o.pmesh->bmin);
  rcVcopy(params.bmax, o.pmesh->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int dataSize = 0;
  if (!dtCreateNavMeshData(&params, &data, &dataSize)) return fail("mesh data");
  std::vector<uint8_t> tile(data, data + dataSize);
  dtFree(data);
  return FromData(std::move(tile), s, error);
}

std::shared_ptr<NavMesh> NavMesh::FromData(std::vector<uint8_t> tile, const NavMeshBuildSettings& s,
                                           std::string* error) {
  auto fail = [error](const std::string& why) -> std::shared_ptr<NavMesh> {
    Log::Error("navigation mesh load failed: " + why);
    if (error) *error = why;
    return nullptr;
  };
  // Detour reads the header in place; check it before handing the bytes over.
  if (tile.size() < sizeof(dtMeshHeader)) return fail("data too short");
  dtMeshHeader header;
  std::memcpy(&header, tile.data(), sizeof header);
  if (header.magic != DT_NAVMESH_MAGIC || header.version != DT_NAVMESH_VERSION) return fail("not a mesh of this build");
  if (header.polyCount <= 0) return fail("no walkable polygons");

  auto impl = std::make_unique<Impl>();
  impl->settings = s;
  impl->polys = header.polyCount;
  impl->data = std::move(tile);
  // Detour keeps pointers into its copy, so it gets one of its own.
  auto* copy = static_cast<unsigned char*>(dtAlloc(static_cast<int>(impl->data.size()), DT_ALLOC_PERM));
  if (!copy) return fail("allocation");
  std::memcpy(copy, impl->data.data(), impl->data.size());
  impl->mesh = dtAllocNavMesh();
  if (!impl->mesh) {
    dtFree(copy);
    return fail("allocation");
  }
  // With DT_TILE_FREE_DATA the mesh owns the copy once init succeeds and frees it in its
  // destructor. Until then the copy is ours, so a failure must free it here.
  if (dtStatusFailed(impl->mesh->init(copy, static_cast<int>(impl->data.size()), DT_TILE_FREE_DATA))) {
    dtFree(copy);
    return fail("mesh init");
  }
  impl->query = dtAllocNavMeshQuery();
  // The node count caps how far one path search can spread. On failure here impl's destructor
  // frees the query and the mesh.
  if (!impl->query || dtStatusFailed(impl->query->init(impl->mesh, 2048))) return fail("query init");
  impl->filter.setIncludeFlags(kWalkFlag);
  impl->filter.setExcludeFlags(0);
  // With the default settings this stays at 2, 4, 2, since four radii are 1.6 and two heights 3.6.
  // Larger agents search a wider box.
  impl->extents = {std::max(2.0f, s.agentRadius * 4), std::max(4.0f, s.agentHeight * 2), std::max(2.0f, s.agentRadius * 4)};
  return std::shared_ptr<NavMesh>(new NavMesh(std::move(impl)));
}

const std::vector<uint8_t>& NavMesh::data() const { return impl_->data; }

std::optional<glm::vec3> NavMesh::NearestPoint(glm::vec3 p, float searchRadius) const {
  glm::vec3 on;
  // The horizontal reach is the caller's radius, but the vertical reach does not fall below the
  // mesh's own, so a small radius still finds a floor some way below the point.
  glm::vec3 ext(searchRadius, std::max(searchRadius, impl_->extents.y), searchRadius);
  if (!impl_->Nearest(p, ext, &on)) return std::nullopt;
  // Detour picks polygons by bounding box, so the point may lie further.
  if (glm::length(glm::vec2(on.x - p.x, on.z - p.z)) > searchRadius) return std::nullopt;
  return on;
}

std::vector<glm::vec3> NavMesh::FindPath(glm::vec3 from, glm::vec3 to) const {
  std::vector<glm::vec3> corners;
  const Impl& m = *impl_;
  glm::vec3 start, end;
  dtPolyRef startRef = m.Nearest(from, m.extents, &start);
  dtPolyRef endRef = m.Nearest(to, m.extents, &end);
  if (!startRef || !endRef) return corners;
  std::vector<dtPolyRef> path(kMaxPathPolys);
  int npath = 0;
  dtStatus st = m.query->findPath(startRef, endRef, &start.x, &end.x, &m.filter, path.data(), &npath, kMaxPathPolys);
  if (dtStatusFailed(st) || npath == 0) return corners;
  // This also holds when the route needs more than kMaxPathPolys polygons: the path is cut there
  // and ends in the last polygon that fitted.
  if (path[npath - 1] != endRef) {
    // Not reachable: go as near as the last polygon allows.
    float closest[3];
    if (dtStatusSucceed(m.query->closestPointOnPoly(path[npath - 1], &end.x, closest, nullptr)))
      end = {closest[0], closest[1], closest[2]};
  }
  std::vector<float> straight(kMaxCorners * 3);
  std::vector<unsigned char> flags(kMaxCorners);
  std::vector<dtPolyRef> refs(kMaxCorners);
  int n = 0;
  st = m.query->findStraightPath(&start.x, &end.x, path.data(), npath, straight.data(), flags.data(), refs.data(), &n,
                                 kMaxCorners);
  if (dtStatusFailed(st)) return corners;
  for (int i = 1; i < n; ++i) corners.push_back({straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]});
  // Detour merges equal points, so a start equal to the end gives one point. Returning it keeps a
  // walk of no length apart from a missing path.
  if (corners.empty() && n == 1) corners.push_back(end);  // already there
  return corners;
}

glm::vec3 NavMesh::MoveAlongSurface(glm::vec3 from, glm::vec3 to) const {
  const Impl& m = *impl_;
  glm::vec3 start;
  dtPolyRef ref = m.Nearest(from, m.extents, &start);
  if (!ref) return from;
  float result[3];
  dtPolyRef visited[16];
  int nvisited = 0;
  if (dtStatusFailed(m.query->moveAlongSurface(ref, &start.x, &to.x, &m.filter, result, visited, &nvisited, 16)))
    return from;
  glm::vec3 out(result[0], result[1], result[2]);
  float h;
  // moveAlongSurface slides in the ground plane and does not fit its result to the surface height,
  // so the height is read from the last polygon visited. If that fails, the unfitted height stays.
  if (nvisited > 0 && dtStatusSucceed(m.query->getPolyHeight(visited[nvisited - 1], result, &h))) out.y = h;
  return out;
}

}  // namespace hl
