/*
 * Turns the loaded milling data into vertex buffers and lists the draw calls that show them at a
 * given stop. The builders read the data and its height grid, and each replaces its own buffer
 * through Release and Set, which also move that buffer's version on. Render changes nothing: it
 * picks among the buffers already built, so they have to be rebuilt after the data changes. The
 * stock block stands in for the milled shape until the last stop, where the surface and profiles
 * made from the grid take over.
 */
#include "simulators/pralto/data/mill_scene.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <stdexcept>

#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/user_interaction.h"

using sim::Material;
using sim::SceneBuffer;
using sim::SceneDraw;
using sim::SceneMaterial;
using sim::ScenePrimitive;
using sim::SceneVec;

namespace {

// Both lengths are in scene units, added after scaling, so the axes keep their size whatever the
// stock measures.
constexpr float kAxisLength = 0.5f;
constexpr float kLetterGap = 0.1f;
constexpr uint32_t kDarkAmbient = 0xFF0A0A0A;
constexpr uint32_t kStockAlphaLow = 0x40;
constexpr uint32_t kStockAlphaHigh = 0xA0;
// Profiles over about this many rows and columns together at most.
constexpr int kProfileBudget = 200;
// A face this close to vertical shades as a wall.
constexpr float kSteepFace = 0.2f;
// What a graphics card of the day holds for one buffer; beyond it the surface coarsens.
constexpr size_t kDefaultSurfaceBudgetBytes = size_t{1} << 30;

const SceneMaterial kAxesMaterial = Material({0, 1, 1, 1}, {0, 1, 1, 1}, {0, 1, 1, 1});
const SceneMaterial kPathKind1 = Material({0, 1, 0, 1}, {0, 1, 0, 1}, {0, 1, 0, 1});
const SceneMaterial kPathOther = Material({1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1});

// The mask drops whatever the top byte of the colour held: 0xFFFF00 with alpha 0x40 gives
// 0x40FFFF00.
uint32_t WithAlpha(int32_t rgb, uint32_t alpha) { return (alpha << 24) | (static_cast<uint32_t>(rgb) & 0xFFFFFF); }

}  // namespace

double CMillScene::SceneScale() const { return sim::SceneScale(data_.blockWidth, data_.blockLength); }

// Offsets are applied in world units before scaling. Height is negated, so up is negative z in the
// scene; the camera, the Z arrow and the wire lift all rely on that sign.
SceneVec CMillScene::ScenePoint(double x, double y, double z) const {
  const double s = SceneScale();
  return {static_cast<float>(s * (x + data_.offsetX)), static_cast<float>(s * (y + data_.offsetY)),
          static_cast<float>(-s * z)};
}

SceneVec CMillScene::GridNode(int column, int row, double height) const {
  return ScenePoint(data_.grid.CellToWorldX(column), data_.grid.CellToWorldY(row), height);
}

// A cell the grid can't supply and a NaN or infinite height both read as 0, the underside of the
// stock, so no such value reaches a vertex.
double CMillScene::CellHeight(int column, int row) const {
  double h = 0;
  return data_.grid.GetCellHeight(column, row, h) && std::isfinite(h) ? h : 0.0;
}

sim::SceneCamera CMillScene::Camera() const {
  sim::SceneCamera camera;
  // The eye moves back by the scaled thickness to stay 5 units clear of the top of the block. A
  // non-finite product counts as 0, leaving the eye at -5.
  const double lift = SceneScale() * data_.blockThickness;
  camera.eye = {0, 0, static_cast<float>(-5 - (std::isfinite(lift) ? lift : 0))};
  camera.zNear = 0.001f;
  camera.zFar = 100;
  return camera;
}

sim::SceneLight CMillScene::Light() const { return {sim::Normalised({-6, 6, 6})}; }

// One counter serves all the buffers, so a version number isn't shared between two of them, and
// every replacement can be told from the contents before it.
void CMillScene::Set(sim::SceneBufferId id, SceneBuffer buffer) {
  buffers_[static_cast<size_t>(id)] = std::move(buffer);
  versions_[static_cast<size_t>(id)] = nextVersion_++;
}

// Dropping a buffer counts as a change too. Builders call this first, so an early return leaves no
// buffer rather than a stale one.
void CMillScene::Release(sim::SceneBufferId id) {
  buffers_[static_cast<size_t>(id)].reset();
  versions_[static_cast<size_t>(id)] = nextVersion_++;
}

// Null means the buffer isn't built; an empty buffer still gives a pointer. The pointer refers to
// the stored buffer, so don't hold it across a Set or Release of the same id.
const SceneBuffer* CMillScene::Buffer(sim::SceneBufferId id) const {
  const auto& b = buffers_[static_cast<size_t>(id)];
  return b ? &*b : nullptr;
}

void CMillScene::RebuildScene(int32_t blockColour) {
  BuildAxes();
  BuildBlock(blockColour);
  BuildToolPath();
  BuildGridWireframe();
  BuildStockWireframe();
  BuildSolidSurface();
}

void CMillScene::ReleaseSceneBuffers() {
  for (int id = 0; id < kBufferCount; ++id) Release(id);
  // The strips are offsets into the wireframe buffers and mean nothing once those are gone.
  machinedStrips_.clear();
  stockStrips_.clear();
}

void CMillScene::BuildAxes() {
  Release(kAxes);
  if (!data_.IsLoaded()) return;
  const SceneVec origin = ScenePoint(0, 0, data_.zReference);
  const SceneVec x{1, 0, 0}, y{0, 1, 0}, up{0, 0, -1};
  SceneBuffer lines;
  lines.reserve(32);
  sim::AppendArrow(lines, origin, x, y, kAxisLength);
  sim::AppendArrow(lines, origin, y, x, kAxisLength);
  sim::AppendArrow(lines, origin, up, x, kAxisLength);
  sim::AppendLetter(lines, 'X', origin + SceneVec{kAxisLength, kLetterGap, 0}, x, y);
  sim::AppendLetter(lines, 'Y', origin + SceneVec{kLetterGap, kAxisLength, 0}, x, y);
  sim::AppendLetter(lines, 'Z', origin + SceneVec{kLetterGap, kLetterGap, -kAxisLength}, x, y);
  Set(kAxes, std::move(lines));
}

void CMillScene::BuildBlock(int32_t blockColour) {
  Release(kStock);
  if (!data_.IsLoaded()) return;
  const double s = SceneScale();
  const float hw = static_cast<float>(s * data_.blockWidth / 2), hl = static_cast<float>(s * data_.blockLength / 2);
  // The block is centred on the scene origin and rises from z = 0 towards negative z, so high has
  // the smaller z.
  const SceneVec low{-hw, -hl, 0}, high{hw, hl, static_cast<float>(-s * data_.blockThickness)};
  Set(kStock, sim::BoxFaces(low, high, WithAlpha(blockColour, kStockAlphaLow), WithAlpha(blockColour, kStockAlphaHigh)));
}

void CMillScene::BuildToolPath() {
  Release(kToolPath);
  if (!data_.IsLoaded()) return;
  SceneBuffer points;
  points.reserve(static_cast<size_t>(data_.points.GetSize()));
  // One vertex per point, in the same order: Render uses a stop's point index directly as a vertex
  // index, and looks up the flag of the same point.
  for (int i = 0; i < data_.points.GetSize(); ++i) {
    const CPoint3D& p = data_.points[i];
    points.push_back({ScenePoint(p.x, p.y, p.z), {}, 0});
  }
  Set(kToolPath, std::move(points));
}

int CMillScene::ProfileStep() const {
  // A 1000 by 1000 grid gives 2000 / 200 = 10, so every tenth row and column is drawn. Small grids
  // divide to 0 and are raised to 1, without which the profile loops would not advance.
  return std::max(1, (data_.grid.columns + data_.grid.rows) / kProfileBudget);
}

void CMillScene::BuildProfiles(bool machined) {
  const sim::SceneBufferId id = machined ? kMachinedWireframe : kStockWireframe;
  auto& strips = machined ? machinedStrips_ : stockStrips_;
  Release(id);
  strips.clear();
  if (!data_.IsLoaded()) return;
  const CHeightGrid& g = data_.grid;
  if (g.columns < 1 || g.rows < 1) return;
  const int k = ProfileStep();
  SceneBuffer out;
  auto lifted = [&](int c, int r, double h) {
    SceneVec p = GridNode(c, r, h);
    // Subtracting moves the line up, off the surface it traces. The end points at height 0 are not
    // lifted.
    p.z -= kWireLift;
    return p;
  };
  // One profile over n cells, cell(i) giving the (column, row) of the i-th.
  auto profile = [&](int n, auto cell) {
    const int first = static_cast<int>(out.size());
    auto [c0, r0] = cell(0);
    auto [cn, rn] = cell(n - 1);
    const double h0 = CellHeight(c0, r0), hn = CellHeight(cn, rn);
    out.push_back({GridNode(c0, r0, 0), {}, 0});
    out.push_back({lifted(c0, r0, h0), {}, 0});
    // The stock profile stays at four vertices: up at one end, straight across, down at the other.
    // The machined one also follows the cells between.
    if (machined) {
      for (int i = 0; i + 1 < n; ++i) {
        auto [ca, ra] = cell(i);
        auto [cb, rb] = cell(i + 1);
        const double ha = CellHeight(ca, ra), hb = CellHeight(cb, rb);
        // Level stretches add no vertices, as the strip's next segment spans them. Heights 20, 20,
        // 8, 8 add only the pair around the drop, six vertices in all.
        if (std::abs(ha - hb) <= kHeightTolerance) continue;
        out.push_back({lifted(ca, ra, ha), {}, 0});
        out.push_back({lifted(cb, rb, hb), {}, 0});
      }
    }
    out.push_back({lifted(cn, rn, hn), {}, 0});
    out.push_back({GridNode(cn, rn, 0), {}, 0});
    // Each profile is recorded as first vertex and count, so that it is drawn as its own strip and
    // not joined to the next.
    strips.emplace_back(first, static_cast<int>(out.size()) - first);
  };
  for (int r = 0; r < g.rows; r += k) profile(g.columns, [r](int i) { return std::pair{i, r}; });
  for (int c = 0; c < g.columns; c += k) profile(g.rows, [c](int i) { return std::pair{c, i}; });
  Set(id, std::move(out));
}

void CMillScene::BuildGridWireframe() { BuildProfiles(true); }
void CMillScene::BuildStockWireframe() { BuildProfiles(false); }

// Averages the four faces around a node and keeps only the horizontal part, which smooths a wall
// along its run. It reads the nodes one cell away even when the surface is coarser, so callers
// keep it off the grid's edge. The result may be zero, and the caller then uses the face normal.
SceneVec CMillScene::GridVertexNormal(int column, int row) const {
  const SceneVec p = GridNode(column, row, CellHeight(column, row));
  auto node = [&](int c, int r) { return GridNode(c, r, CellHeight(c, r)); };
  const SceneVec e = node(column + 1, row), n = node(column, row + 1), w = node(column - 1, row),
                 s = node(column, row - 1);
  SceneVec sum = sim::FaceNormal(p, e, n) + sim::FaceNormal(p, n, w) + sim::FaceNormal(p, w, s) +
                 sim::FaceNormal(p, s, e);
  sum = sim::Normalised(sum);
  sum.z = 0;
  return sim::Normalised(sum);
}

void CMillScene::BuildSolidSurface() {
  Release(kMachinedSurface);
  columnStep_ = rowStep_ = 1;
  if (!data_.IsLoaded()) return;
  const CHeightGrid& g = data_.grid;
  if (g.columns < 1 || g.rows < 1) return;

  int a = 1, b = 1;
  SceneBuffer out;
  for (;;) {
    // 64-bit: a grid of 2^31 cells must not wrap the size.
    const size_t triangles = (static_cast<size_t>(g.rows / b) + 2) * (static_cast<size_t>(g.columns / a) + 2) * 2;
    const size_t bytes = triangles * 3 * kSurfaceVertexBytes;
    // A budget_ callback, when set, replaces the default limit altogether. The byte count is an
    // upper bound: 1000 by 1000 cells at full resolution reserve 1002 * 1002 * 2 triangles, while
    // the loops below visit 1001 * 1001 quads.
    bool made = budget_ ? budget_(bytes) : bytes <= kDefaultSurfaceBudgetBytes;
    if (made) {
      try {
        out.reserve(triangles * 3);
      } catch (const std::bad_alloc&) {
        made = false;
      } catch (const std::length_error&) {
        made = false;
      }
    }
    if (made) break;
    // The steps grow in turn, columns first: 1x1, 2x1, 2x2, 3x2. Once both exceed kMaxSurfaceStep
    // the build gives up, with the surface left released.
    if (b < a) {
      ++b;
    } else {
      ++a;
    }
    if (a > kMaxSurfaceStep && b > kMaxSurfaceStep) {
      columnStep_ = a;
      rowStep_ = b;
      return;
    }
  }
  columnStep_ = a;
  rowStep_ = b;
  if (a > 1 || b > 1) {
    platform::ShowInfo(platform::text::StrFormat(platform::LoadText(platform::text_id::kSimResolutionLowered).c_str(), std::sqrt(static_cast<double>(a) * b)));
  }

  // A corner outside the grid is clamped to the edge node at height 0. The quads starting at -a
  // and -b thus become the side walls that close the solid down to its base.
  auto corner = [&](int c, int r) {
    const bool inside = c >= 0 && r >= 0 && c < g.columns && r < g.rows;
    const double h = inside ? CellHeight(c, r) : 0.0;
    return std::pair{GridNode(std::clamp(c, 0, g.columns - 1), std::clamp(r, 0, g.rows - 1), h), h};
  };
  for (int c = -a; c < g.columns; c += a) {
    for (int r = -b; r < g.rows; r += b) {
      const auto [p00, h00] = corner(c, r);
      const auto [p01, h01] = corner(c, r + b);
      const auto [p11, h11] = corner(c + a, r + b);
      const auto [p10, h10] = corner(c + a, r);
      // GridVertexNormal looks one cell past each corner, so quads near the border keep their flat
      // face normals.
      const bool inner = c >= 1 && r >= 1 && c + a < g.columns - 2 && r + b < g.rows - 2;
      struct Corner {
        SceneVec p;
        double h;
        int c, r;
      };
      const Corner q00{p00, h00, c, r}, q01{p01, h01, c, r + b}, q11{p11, h11, c + a, r + b}, q10{p10, h10, c + a, r};
      auto triangle = [&](const Corner& u, const Corner& v, const Corner& w) {
        // Where all three corners are at the base the material is cut right through, and the
        // triangle is left out, leaving a hole.
        if (u.h < kHeightTolerance && v.h < kHeightTolerance && w.h < kHeightTolerance) return;
        const SceneVec normal = sim::FaceNormal(u.p, v.p, w.p);
        // The band's corner cells fold onto one node: nothing to see there.
        if (normal == SceneVec{}) return;
        const bool wall = inner && std::abs(normal.z) < kSteepFace;
        for (const Corner* q : {&u, &v, &w}) {
          SceneVec n = wall ? GridVertexNormal(q->c, q->r) : normal;
          if (n == SceneVec{}) n = normal;
          out.push_back({q->p, n, 0});
        }
      };
      // Splits the quad along the diagonal with the smaller height difference. With h10 = 8 and
      // the others 20, 12 > 0 picks the diagonal from q00 to q11, and the triangle q00, q01, q11
      // stays level. All four triangles wind the same way, so their normals agree.
      if (std::abs(h10 - h01) > std::abs(h11 - h00)) {
        triangle(q00, q01, q11);
        triangle(q00, q11, q10);
      } else {
        triangle(q00, q01, q10);
        triangle(q01, q11, q10);
      }
    }
  }
  Set(kMachinedSurface, std::move(out));
}

sim::SceneFrame CMillScene::Render(int stop, const Switches& switches, int32_t blockColour, int32_t background) const {
  sim::SceneFrame frame;
  frame.background = static_cast<uint32_t>(background) & 0xFFFFFF;
  auto& draws = frame.draws;
  const int stops = static_cast<int>(data_.stops.size());
  // An out-of-range stop is clamped to the nearest valid one. With no stops, at is -1: no path is
  // drawn, and the stock is shown instead of the machined surface.
  const int at = stops > 0 ? std::clamp(stop, 0, stops - 1) : -1;
  const bool lastStop = stops > 0 && at == stops - 1;

  if (switches.axes && Buffer(kAxes)) {
    draws.push_back({kAxes, ScenePrimitive::Lines, 0, static_cast<int>(Buffer(kAxes)->size()), kAxesMaterial});
  }
  if (switches.paths && Buffer(kToolPath) && at >= 0) {
    // The stop holds the index of the last point reached; it is capped at the last vertex of the
    // path buffer.
    const int n = std::min(data_.stops[static_cast<size_t>(at)], static_cast<int>(Buffer(kToolPath)->size()) - 1);
    SceneDraw base{kToolPath, ScenePrimitive::LineStrip, 0, 0, kPathOther};
    sim::AppendStripRuns(draws, base, n, [this](int k, const SceneMaterial&) {
      return data_.points[k].flag == 1 ? kPathKind1 : kPathOther;
    });
  }
  const sim::SceneRgba block = sim::FromRgb(blockColour);
  if (switches.wireframe) {
    const sim::SceneBufferId id = lastStop ? kMachinedWireframe : kStockWireframe;
    if (Buffer(id)) {
      const SceneMaterial wire{{1, 1, 0, 1}, {1, 1, 0, 1}, {0, 0, 0, 0}, block};
      for (auto [first, count] : lastStop ? machinedStrips_ : stockStrips_)
        draws.push_back({id, ScenePrimitive::LineStrip, first, count, wire});
    }
  }
  if (switches.solid) {
    if (lastStop) {
      if (const SceneBuffer* surface = Buffer(kMachinedSurface); surface && !surface->empty()) {
        const sim::SceneRgba half{block[0] / 2, block[1] / 2, block[2] / 2, 0.25f};
        SceneDraw d{kMachinedSurface, ScenePrimitive::Triangles, 0, static_cast<int>(surface->size()),
                    SceneMaterial{half, {1, 1, 1, 1}, {1, 1, 1, 1}, {half[0], half[1], half[2], 1}}};
        d.ambient = kDarkAmbient;
        d.specular = false;
        draws.push_back(d);
      }
    } else if (Buffer(kStock)) {
      // The box holds four vertices per face, so face 2 starts at vertex 8. These blended faces
      // are appended after the axes, path and wires, which show through them.
      for (int face = 0; face < 6; ++face) {
        SceneDraw d{kStock, ScenePrimitive::TriangleStrip, face * 4, 4,
                    Material({1, 1, 1, 0.25f}, {0, 0, 0, 1}, block)};
        d.ambient = kDarkAmbient;
        d.specular = false;
        d.vertexColour = true;
        d.blend = true;
        draws.push_back(d);
      }
    }
  }
  return frame;
}
