/*
 * Turns two carriage paths, a block and the travel areas into vertex buffers, and lists the draws
 * for one playback position. RebuildScene fills the buffers from the data; Render picks ranges of
 * them up to the position and moves the wire there through UpdateWire. Point k of the left path
 * and point k of the right are the two ends of one wire, so nothing of the paths is built when
 * their lengths differ. Render can replace the wire's buffer, so it has to run before that buffer
 * is fetched for drawing.
 */
#include "simulators/pralto4/data/cut_scene.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using sim::SceneBuffer;
using sim::Material;
using sim::SceneDraw;
using sim::SceneMaterial;
using sim::ScenePrimitive;
using sim::SceneVec;
using sim::SceneVertex;

namespace {

constexpr float kAxisLength = 0.5f;
constexpr float kLetterGap = 0.1f;
constexpr uint32_t kDarkAmbient = 0xFF0A0A0A;
constexpr uint32_t kFrontColour = 0xFFFFA000;
constexpr uint32_t kBackColour = 0xFF00F0FF;
constexpr uint32_t kOtherKindColour = 0xFF00FF00;
constexpr uint32_t kAreaColour = 0xA0101010;
constexpr uint32_t kBlockAlphaLeft = 0x40;
constexpr uint32_t kBlockAlphaRight = 0xA0;

const SceneMaterial kAxesMaterial = Material({0, 1, 1, 1}, {0, 1, 1, 1}, {0, 1, 1, 1});
// Indexed by a point's kind, 0 to 2; for a higher kind Render keeps the current material.
const SceneMaterial kPathMaterials[3] = {
    Material({1, 0, 0, 1}, {1, 0, 0, 1}, {0.7f, 0, 0, 1}),
    Material({1, 0, 0, 1}, {1, 0, 0, 1}, {0.7f, 0.7f, 0, 1}),
    Material({0, 1, 0, 1}, {0, 1, 0, 1}, {0, 1, 0, 1}),
};
const SceneMaterial kFrontMaterials[2] = {Material({0.5f, 0, 0, 0}, {1, 0, 0, 0}, {0.3f, 0, 0, 0}),
                                          Material({0, 0, 0.5f, 0}, {0, 1, 0, 0}, {0, 0.5f, 0, 0})};
const SceneMaterial kBackMaterials[2] = {Material({0.5f, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 1, 0}),
                                         Material({0, 0, 0.5f, 0}, {0, 1, 0, 0}, {0, 1, 0, 0})};
const SceneMaterial kAreaMaterial = Material({1, 1, 1, 0.1f}, {0, 0, 0, 1}, {0.2f, 0.2f, 0.2f, 1});

SceneMaterial WireMaterial(bool tube) {
  const float s = tube ? 0.5f : 1.0f;
  return Material({0, 1, 1, 1}, {s, s, s, 0}, {s, s, s, 0});
}

// The mask drops whatever the colour carries in its top byte: 0xFFFF00 with alpha 0x40 gives
// 0x40FFFF00.
uint32_t WithAlpha(int32_t rgb, uint32_t alpha) { return (alpha << 24) | (static_cast<uint32_t>(rgb) & 0xFFFFFF); }

}  // namespace

double CCutScene::SceneScale() const { return sim::SceneScale(data_.blockWidth, data_.blockLength); }

// u runs across the machine from carriage to carriage, x along the travel, and y is the height.
// Scene z grows downwards, hence the minus: at a scale of 0.01 a height of 50 lands at z -0.5.
SceneVec CCutScene::PathPoint(double u, double x, double y) const {
  const double s = SceneScale();
  return {static_cast<float>(s * (u + data_.sceneOffsetX)), static_cast<float>(s * (x + data_.sceneOffsetY)),
          static_cast<float>(-s * y)};
}

sim::SceneCamera CCutScene::Camera() const {
  sim::SceneCamera camera;
  // The eye moves back by the scaled height of offsetY and the block: scale 0.01, offsetY 20 and
  // blockHeight 80 give a lift of 1 and an eye at z -6. A lift that isn't finite counts as 0
  // below, so the eye stays usable.
  const double lift = SceneScale() * (double{data_.offsetY} + data_.blockHeight);
  camera.eye = {0, 0, static_cast<float>(-5 - (std::isfinite(lift) ? lift : 0))};
  camera.zNear = 0.5f;
  camera.zFar = 10000;
  return camera;
}

sim::SceneLight CCutScene::Light() const { return {sim::Normalised({6, 0, -6})}; }

// The path code indexes the right path with the left path's numbers; this check keeps those
// indices in range.
bool CCutScene::PathsMatch() const { return data_.left.GetSize() == data_.right.GetSize(); }

// 0 stands for a wire drawn as a line: display off, or too few sides for a tube. More sides than
// kMaxTubeSides are cut to it.
int CCutScene::TubeSides() const {
  if (data_.wireDisplay == 0 || data_.tubeSides < kMinTubeSides) return 0;
  return std::min<int>(data_.tubeSides, kMaxTubeSides);
}

// One counter numbers the changes of all buffers, and Release takes a number too, so a holder of
// an old version can tell that a buffer was emptied as well as refilled.
void CCutScene::Set(sim::SceneBufferId id, SceneBuffer buffer) {
  buffers_[static_cast<size_t>(id)] = std::move(buffer);
  versions_[static_cast<size_t>(id)] = nextVersion_++;
}

void CCutScene::Release(sim::SceneBufferId id) {
  buffers_[static_cast<size_t>(id)].reset();
  versions_[static_cast<size_t>(id)] = nextVersion_++;
}

const SceneBuffer* CCutScene::Buffer(sim::SceneBufferId id) const {
  const auto& b = buffers_[static_cast<size_t>(id)];
  return b ? &*b : nullptr;
}

void CCutScene::RebuildScene(int32_t blockColour) {
  BuildBlock(blockColour);
  BuildAxes();
  BuildPaths();
}

void CCutScene::ReleaseSceneBuffers() {
  for (int id = 0; id < kBufferCount; ++id) Release(id);
  wirePosition_.reset();
}

void CCutScene::BuildAxes() {
  // Released before the check, so data that isn't loaded leaves no axes of an earlier document.
  Release(kAxes);
  if (!data_.IsLoaded()) return;
  const double s = SceneScale();
  SceneBuffer lines;
  lines.reserve(40);
  for (double u : {-data_.halfSpan, data_.halfSpan}) {
    const SceneVec origin{static_cast<float>(s * (u + data_.sceneOffsetX)), static_cast<float>(s * data_.sceneOffsetY),
                          static_cast<float>(s * data_.sceneOffsetZ)};
    const SceneVec right{1, 0, 0}, alongX{0, 1, 0}, upwards{0, 0, -1};
    sim::AppendArrow(lines, origin, alongX, right, kAxisLength);
    sim::AppendArrow(lines, origin, upwards, right, kAxisLength);
    sim::AppendLetter(lines, 'X', origin + SceneVec{kLetterGap, kAxisLength, 0}, right, alongX);
    sim::AppendLetter(lines, 'Y', origin + SceneVec{kLetterGap, 0, -kAxisLength}, right, alongX);
  }
  Set(kAxes, std::move(lines));
}

void CCutScene::BuildBlock(int32_t blockColour) {
  Release(kBlock);
  if (!data_.IsLoaded()) return;
  const double s = SceneScale();
  const double dx = data_.offsetX, dy = data_.offsetY, base = data_.baseHeight;
  // Heights count upwards from sceneOffsetZ, so a greater y gives a smaller scene z: offset 10 and
  // y 30 at scale 0.01 give -0.2.
  auto at = [&](double u, double x, double y) {
    return SceneVec{static_cast<float>(s * (u + data_.sceneOffsetX)), static_cast<float>(s * (x + data_.sceneOffsetY)),
                    static_cast<float>(s * (data_.sceneOffsetZ - y))};
  };
  const SceneVec low = at(data_.leftFace, dx, dy + base);
  const SceneVec high = at(data_.rightFace, dx + data_.blockLength, dy + base + data_.blockHeight);
  Set(kBlock, sim::BoxFaces(low, high, WithAlpha(blockColour, kBlockAlphaLeft), WithAlpha(blockColour, kBlockAlphaRight)));
  // Render takes the block's emissive colour from here, so a new colour means building the block
  // again.
  blockColour_ = blockColour;
  blockBuilt_ = true;
}

// Finds where wire k passes a side face of the block by going the fraction t from the left
// carriage point to the right one. With a span of 1000, leftDistance 100 and rightDistance 300, t
// is 0.1 for the left face and 0.7 for the right. k must be valid in both paths.
SceneVec CCutScene::FaceCrossing(int k, bool leftFace) const {
  const CSimPathPoint& l = data_.left.points[static_cast<size_t>(k)];
  const CSimPathPoint& r = data_.right.points[static_cast<size_t>(k)];
  const double span = data_.wireSpan;
  // A wire of no length crosses both faces at its carriage points.
  double t = 0;
  if (span > 0) t = leftFace ? data_.leftDistance / span : 1 - data_.rightDistance / span;
  SceneVec p = PathPoint(leftFace ? data_.leftFace : data_.rightFace, l.x + t * (r.x - l.x), l.y + t * (r.y - l.y));
  // Moved outwards after scaling, so the line doesn't lie in the plane of the block's face and
  // flicker with it.
  p.x += leftFace ? -kFaceOutside : kFaceOutside;
  return p;
}

void CCutScene::BuildPaths() {
  // The path buffers and the wire go before the checks, so paths that can't be built leave nothing
  // old to draw. Clearing wirePosition_ makes UpdateWire build the wire anew even for the same
  // position.
  for (int id : {kLeftPath, kRightPath, kLeftFace, kRightFace, kSurfaceFront, kSurfaceBack, kCncAreas, kWire, kTube})
    Release(id);
  wirePosition_.reset();
  if (!data_.IsLoaded() || !PathsMatch()) return;
  const int n = data_.left.GetSize();
  SceneBuffer left, right, leftFace, rightFace;
  for (auto* b : {&left, &right, &leftFace, &rightFace}) b->reserve(static_cast<size_t>(n));
  for (int k = 0; k < n; ++k) {
    const CSimPathPoint& l = data_.left.points[static_cast<size_t>(k)];
    const CSimPathPoint& r = data_.right.points[static_cast<size_t>(k)];
    left.push_back({PathPoint(-data_.halfSpan, l.x, l.y), {}, 0});
    right.push_back({PathPoint(data_.halfSpan, r.x, r.y), {}, 0});
    leftFace.push_back({FaceCrossing(k, true), {}, 0});
    rightFace.push_back({FaceCrossing(k, false), {}, 0});
  }

  SceneBuffer front, back;
  // An empty path would give -1 segments, a huge size once unsigned.
  const size_t segments = n > 1 ? static_cast<size_t>(n - 1) : 0;
  front.reserve(segments * 6);
  back.reserve(segments * 6);
  auto triangle = [](SceneBuffer& out, SceneVec a, SceneVec b, SceneVec c, uint32_t colour) {
    const SceneVec normal = sim::FaceNormal(a, b, c);
    for (SceneVec p : {a, b, c}) out.push_back({p, normal, colour});
  };
  for (int k = 1; k < n; ++k) {
    const uint8_t kind = data_.left.points[static_cast<size_t>(k)].kind;
    if (kind == 1) {
      // A kind 1 segment has no surface but keeps its place: six equal default vertices make two
      // triangles without area, and segment k still starts at vertex 6 * (k - 1), as Render counts
      // on.
      front.resize(front.size() + 6);
      back.resize(back.size() + 6);
      continue;
    }
    const SceneVec l0 = leftFace[static_cast<size_t>(k - 1)].position, l1 = leftFace[static_cast<size_t>(k)].position;
    const SceneVec r0 = rightFace[static_cast<size_t>(k - 1)].position, r1 = rightFace[static_cast<size_t>(k)].position;
    const uint32_t fc = kind == 0 ? kFrontColour : kOtherKindColour;
    const uint32_t bc = kind == 0 ? kBackColour : kOtherKindColour;
    // Both sheets use the same corners with opposite winding, so culling leaves the one facing the
    // viewer and the two sides can differ in colour.
    triangle(front, l0, r1, l1, fc);
    triangle(front, l0, r0, r1, fc);
    triangle(back, l0, l1, r1, bc);
    triangle(back, l0, r1, r0, bc);
  }

  SceneBuffer areas;
  areas.reserve(8);
  const double s = SceneScale();
  for (int side : {-1, 1}) {
    const float x = static_cast<float>(s * (side * data_.halfSpan + data_.sceneOffsetX)) + side * kAreaOutside;
    const float y0 = static_cast<float>(s * data_.sceneOffsetY);
    const float y1 = static_cast<float>(s * (double{data_.cncTravelX} + data_.sceneOffsetY));
    const float z0 = static_cast<float>(s * data_.sceneOffsetZ);
    const float z1 = static_cast<float>(s * (double{data_.sceneOffsetZ} - data_.cncTravelY));
    const SceneVec normal{static_cast<float>(side), 0, 0};
    for (SceneVec p : {SceneVec{x, y0, z0}, SceneVec{x, y1, z0}, SceneVec{x, y0, z1}, SceneVec{x, y1, z1}})
      areas.push_back({p, normal, kAreaColour});
  }

  Set(kLeftPath, std::move(left));
  Set(kRightPath, std::move(right));
  Set(kLeftFace, std::move(leftFace));
  Set(kRightFace, std::move(rightFace));
  Set(kSurfaceFront, std::move(front));
  Set(kSurfaceBack, std::move(back));
  Set(kCncAreas, std::move(areas));

  const int sides = TubeSides();
  if (sides > 0) {
    // The tube is a template around y = z = 0 with its ends already in the carriage planes;
    // UpdateWire shifts a copy to the position. Eight sides give 48 vertices.
    const double r = data_.tubeRadius * s;
    const float xl = static_cast<float>(s * (-data_.halfSpan + data_.sceneOffsetX));
    const float xr = static_cast<float>(s * (data_.halfSpan + data_.sceneOffsetX));
    SceneBuffer tube;
    tube.reserve(static_cast<size_t>(sides) * 6);
    for (int k = 0; k < sides; ++k) {
      const double a0 = 2 * std::numbers::pi * k / sides, a1 = 2 * std::numbers::pi * (k + 1) / sides;
      const float y0 = static_cast<float>(r * std::cos(a0)), z0 = static_cast<float>(r * std::sin(a0));
      const float y1 = static_cast<float>(r * std::cos(a1)), z1 = static_cast<float>(r * std::sin(a1));
      const SceneVec p00{xl, y0, z0}, p01{xl, y1, z1}, p10{xr, y0, z0}, p11{xr, y1, z1};
      for (auto [a, b, c] : {std::array{p00, p10, p11}, std::array{p00, p11, p01}}) {
        const SceneVec normal = sim::FaceNormal(a, b, c);
        for (SceneVec p : {a, b, c}) tube.push_back({p, normal, 0xFFFFFFFF});
      }
    }
    Set(kTube, std::move(tube));
  }
}

void CCutScene::UpdateWire(int position) {
  if (!data_.IsLoaded() || !PathsMatch() || data_.left.points.empty()) return;
  // A wire that already stands there keeps its buffer and its version, so it isn't taken for
  // changed.
  if (wirePosition_ == position && Buffer(kWire)) return;
  const int p = std::clamp(position, 0, data_.left.GetSize() - 1);
  const CSimPathPoint& l = data_.left.points[static_cast<size_t>(p)];
  const CSimPathPoint& r = data_.right.points[static_cast<size_t>(p)];
  const SceneVec lp = PathPoint(-data_.halfSpan, l.x, l.y), rp = PathPoint(data_.halfSpan, r.x, r.y);
  if (const SceneBuffer* tube = Buffer(kTube)) {
    SceneBuffer wire = *tube;
    // The template's left-end vertices sit at the left carriage plane.
    const float leftX = static_cast<float>(SceneScale() * (-data_.halfSpan + data_.sceneOffsetX));
    for (SceneVertex& v : wire) {
      // The exact comparison works because BuildPaths computes the left plane with the same
      // expression; change both together. The ends move by their own carriage points, which tilts
      // the tube when these differ.
      const SceneVec& shift = v.position.x == leftX ? lp : rp;
      v.position.y += shift.y;
      v.position.z += shift.z;
    }
    Set(kWire, std::move(wire));
  } else {
    Set(kWire, SceneBuffer{{lp, {}, 0}, {rp, {}, 0}});
  }
  wirePosition_ = position;
}

sim::SceneFrame CCutScene::Render(int position, const Switches& switches, int32_t background) {
  sim::SceneFrame frame;
  frame.background = static_cast<uint32_t>(background) & 0xFFFFFF;
  auto& draws = frame.draws;
  const int count = data_.left.GetSize();
  // -1 marks an empty path; std::clamp must not be called with an upper bound below the lower.
  const int last = count > 0 ? std::clamp(position, 0, count - 1) : -1;

  if (switches.axes && Buffer(kAxes)) {
    SceneDraw d{kAxes, ScenePrimitive::Lines, 0, static_cast<int>(Buffer(kAxes)->size()), kAxesMaterial};
    draws.push_back(d);
  }

  const bool pathsBuilt = Buffer(kLeftPath) && Buffer(kRightPath) && Buffer(kLeftFace) && Buffer(kRightFace);
  if (switches.paths && pathsBuilt && last >= 0) {
    auto materialOf = [this](int k, const SceneMaterial& current) {
      const uint8_t kind = data_.left.points[static_cast<size_t>(k)].kind;
      return kind <= 2 ? kPathMaterials[kind] : current;
    };
    for (int id : {kLeftPath, kRightPath, kLeftFace, kRightFace}) {
      SceneDraw base{id, ScenePrimitive::LineStrip, 0, 0, kPathMaterials[2]};
      sim::AppendStripRuns(draws, base, last, materialOf);
    }
    UpdateWire(last);
    if (const SceneBuffer* wire = Buffer(kWire)) {
      const bool tube = Buffer(kTube) != nullptr;
      SceneDraw d{kWire, tube ? ScenePrimitive::Triangles : ScenePrimitive::Lines, 0, static_cast<int>(wire->size()),
                  WireMaterial(tube)};
      if (tube) {
        d.ambient = kDarkAmbient;
        d.specular = false;
        d.vertexColour = true;
      }
      draws.push_back(d);
    }
  }

  // Point 0 ends no segment, so a surface needs at least position 1.
  if (switches.surface && Buffer(kSurfaceFront) && Buffer(kSurfaceBack) && last >= 1) {
    for (auto [id, materials] : {std::pair{kSurfaceFront, kFrontMaterials}, {kSurfaceBack, kBackMaterials}}) {
      // Segment k lies at vertices 6 (k - 1) ..; a run of one material is one list.
      int runStart = 1;
      auto materialIndex = [this](int k) { return data_.left.points[static_cast<size_t>(k)].kind >= 2 ? 1 : 0; };
      for (int k = 1; k <= last; ++k) {
        // A run ends at the position or where the next material differs; testing k == last first
        // keeps k + 1 within the path. Kinds 0, 0, 1, 2, 0 at position 4 give three draws: 12
        // vertices from 0, 6 from 12 and 6 from 18.
        if (k == last || materialIndex(k + 1) != materialIndex(k)) {
          SceneDraw d{id, ScenePrimitive::Triangles, 6 * (runStart - 1), 6 * (k - runStart + 1),
                      materials[materialIndex(k)]};
          d.ambient = kDarkAmbient;
          d.specular = false;
          d.vertexColour = true;
          d.cullClockwise = true;
          draws.push_back(d);
          runStart = k + 1;
        }
      }
    }
  }

  // Block and areas are blended, so they follow the opaque draws and let these show through.
  if (switches.block && Buffer(kBlock)) {
    const sim::SceneRgba emissive = blockBuilt_ ? sim::FromRgb(blockColour_) : sim::Rgba(0.5f, 0.4f, 0, 1);
    for (int face = 0; face < 6; ++face) {
      SceneDraw d{kBlock, ScenePrimitive::TriangleStrip, face * 4, 4, Material({1, 1, 1, 0.25f}, {0, 0, 0, 1}, emissive)};
      d.ambient = kDarkAmbient;
      d.specular = false;
      d.vertexColour = true;
      d.blend = true;
      draws.push_back(d);
    }
  }

  if (switches.cncAreas && Buffer(kCncAreas)) {
    for (int quad = 0; quad < 2; ++quad) {
      SceneDraw d{kCncAreas, ScenePrimitive::TriangleStrip, quad * 4, 4, kAreaMaterial};
      d.vertexColour = true;
      d.blend = true;
      draws.push_back(d);
    }
  }
  return frame;
}
