/*
 * Checks what CCutScene builds and draws for small documents whose coordinates can be worked out
 * by hand. Loaded makes the data by a round trip through Write and Read, so the placement fields
 * are derived as for a real file. Each test then calls RebuildScene before it looks at buffers or
 * at the draws that Render returns for a position. The scene holds a reference to the data, so the
 * data object is declared first and outlives it.
 */
#include "simulators/pralto4/data/cut_scene.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/byte_stream.h"

namespace {

using sim::SceneDraw;
using sim::ScenePrimitive;

// A loaded document as a file would give it: a 200 x 100 x 50 block with 100
// on either side, and matched paths whose points have the given kinds.
CSimData4 Loaded(std::vector<uint8_t> kinds, float width = 200, float length = 100) {
  CSimData4 d;
  d.blockWidth = width;
  d.blockLength = length;
  d.blockHeight = 50;
  d.offsetX = 10;
  d.leftDistance = 100;
  d.rightDistance = 100;
  d.cncTravelX = 300;
  d.cncTravelY = 200;
  // Three points give left (10, 10), (30, 15), (50, 20) and right (10, 30), (30, 35), (50, 40):
  // the wire always stands 20 higher on the right, which the face crossings rely on.
  for (size_t i = 0; i < kinds.size(); ++i) {
    d.left.points.push_back({10.0 + 20.0 * i, 10.0 + 5.0 * i, kinds[i]});
    d.right.points.push_back({10.0 + 20.0 * i, 30.0 + 5.0 * i, kinds[i]});
  }
  // placementFlag is 1 by default, so Read computes the spans and faces. densifyFlag is 0, so the
  // points keep their number and the tests can index them.
  platform::ByteWriter w;
  d.Write(w);
  platform::ByteReader r(w.Buffer());
  CSimData4 read;
  EXPECT_TRUE(read.Read(r));
  return read;
}

// Keeps the order of the frame, which the tests use to tell one segment's draw from the next.
std::vector<SceneDraw> DrawsOf(const sim::SceneFrame& frame, sim::SceneBufferId id) {
  std::vector<SceneDraw> out;
  for (const SceneDraw& d : frame.draws)
    if (d.buffer == id) out.push_back(d);
  return out;
}

// Kinds 0, 0, 1, 0 make three segments, each coloured by the point it ends at: the one from point
// 1 to point 2 is the yellow one.
TEST(CutScene, PathsAndSurfaceGrowWithThePositionAndTakeTheKindsColours) {
  const CSimData4 data = Loaded({0, 0, 1, 0});
  CCutScene scene(data);
  scene.RebuildScene(0xFFFF00);
  const auto red = sim::Material({1, 0, 0, 1}, {1, 0, 0, 1}, {0.7f, 0, 0, 1});
  const auto yellow = sim::Material({1, 0, 0, 1}, {1, 0, 0, 1}, {0.7f, 0.7f, 0, 1});

  // Position 0: nothing of the paths or the surface, the wire at the first points.
  sim::SceneFrame frame = scene.Render(0, {}, 0);
  for (int id : {CCutScene::kLeftPath, CCutScene::kRightPath, CCutScene::kLeftFace, CCutScene::kRightFace,
                 CCutScene::kSurfaceFront, CCutScene::kSurfaceBack})
    EXPECT_TRUE(DrawsOf(frame, id).empty()) << "buffer " << id;
  const sim::SceneBuffer* wire = scene.Buffer(CCutScene::kWire);
  ASSERT_NE(wire, nullptr);
  ASSERT_EQ(DrawsOf(frame, CCutScene::kWire).size(), 1u);

  // The whole path: red, yellow, red on all four strips.
  frame = scene.Render(3, {}, 0);
  for (int id : {CCutScene::kLeftPath, CCutScene::kRightPath, CCutScene::kLeftFace, CCutScene::kRightFace}) {
    const auto draws = DrawsOf(frame, id);
    ASSERT_EQ(draws.size(), 3u) << "buffer " << id;
    EXPECT_EQ(draws[0].material, red);
    EXPECT_EQ(draws[1].material, yellow);
    EXPECT_EQ(draws[2].material, red);
    // The second strip starts at the vertex where the first one ended, so the line has no gap
    // where the colour changes.
    EXPECT_EQ(draws[1].first, 1);
    EXPECT_EQ(draws[1].count, 2);
    EXPECT_EQ(draws[0].primitive, ScenePrimitive::LineStrip);
  }
  // The kind 1 segment of the surface holds only zero vertices.
  const sim::SceneBuffer& front = *scene.Buffer(CCutScene::kSurfaceFront);
  // Six vertices for each of the three segments. The kind 1 segment keeps its place as vertices 6
  // to 11, so a segment's vertices can still be found from its index.
  ASSERT_EQ(front.size(), 18u);
  for (int i = 6; i < 12; ++i) EXPECT_EQ(front[static_cast<size_t>(i)].position, sim::SceneVec{});
  EXPECT_EQ(front[0].colour, 0xFFFFA000u);
  EXPECT_EQ(scene.Buffer(CCutScene::kSurfaceBack)->front().colour, 0xFF00F0FFu);
  int surfaceVertices = 0;
  for (const SceneDraw& d : DrawsOf(frame, CCutScene::kSurfaceFront)) surfaceVertices += d.count;
  // The draws cover the whole buffer, the zeroed segment included.
  EXPECT_EQ(surfaceVertices, 18);
}

TEST(CutScene, FaceCrossingsLieOnTheWireJustOutsideTheFaces) {
  const CSimData4 data = Loaded({0, 0});
  CCutScene scene(data);
  scene.RebuildScene(0xFFFF00);
  // Index 1 is the second pair of points, heights 15 and 35.
  const sim::SceneVec l = (*scene.Buffer(CCutScene::kLeftFace))[1].position;
  const sim::SceneVec r = (*scene.Buffer(CCutScene::kRightFace))[1].position;
  const double s = scene.SceneScale();
  EXPECT_DOUBLE_EQ(s, 0.02);
  // Span 400: the left face a quarter along the wire, the right one three quarters.
  EXPECT_NEAR(l.x, s * (-100 + data.sceneOffsetX) - CCutScene::kFaceOutside, 1e-6);
  EXPECT_NEAR(r.x, s * (100 + data.sceneOffsetX) + CCutScene::kFaceOutside, 1e-6);
  // Height goes to negative z. A quarter along the wire the height is 15 + 5 = 20, so z is -0.4;
  // at three quarters it is 30, so z is -0.6.
  EXPECT_NEAR(l.z, -s * (15 + 0.25 * 20), 1e-6);
  EXPECT_NEAR(r.z, -s * (15 + 0.75 * 20), 1e-6);
}

// Sixteen sides take 16 * 6 = 96 vertices. Display 0 and a tube of two sides both come out as a
// line of two vertices, and a million sides are held to kMaxTubeSides.
TEST(CutScene, WireIsALineOrATubeOfTwoTrianglesASideAroundTheCurrentPoints) {
  struct Case {
    int32_t display, sides;
    ScenePrimitive primitive;
    size_t vertices;
  } cases[] = {{1, 16, ScenePrimitive::Triangles, 96}, {0, 16, ScenePrimitive::Lines, 2},
               {1, 2, ScenePrimitive::Lines, 2}, {1, 1'000'000, ScenePrimitive::Triangles, 6 * 1024}};
  for (const Case& c : cases) {
    CSimData4 data = Loaded({0, 0, 0});
    // Changed after loading but before RebuildScene, which builds the wire from these fields.
    data.wireDisplay = c.display;
    data.tubeSides = c.sides;
    data.tubeRadius = 0.5f;
    CCutScene scene(data);
    scene.RebuildScene(0xFFFF00);
    const sim::SceneFrame frame = scene.Render(2, {}, 0);
    const auto wire = DrawsOf(frame, CCutScene::kWire);
    ASSERT_EQ(wire.size(), 1u) << c.sides;
    EXPECT_EQ(wire[0].primitive, c.primitive) << c.sides;
    ASSERT_EQ(static_cast<size_t>(wire[0].count), c.vertices) << c.sides;
    // Every vertex lies around (or on) the axis from left point 2 to right point 2.
    const sim::SceneVec lp = scene.PathPoint(-data.halfSpan, data.left.points[2].x, data.left.points[2].y);
    const sim::SceneVec rp = scene.PathPoint(data.halfSpan, data.right.points[2].x, data.right.points[2].y);
    // The tube radius is scaled like the lengths: 0.5 * 0.02 = 0.01 in the scene. A line has its
    // vertices on the axis itself, hence 0.
    const double radius = c.primitive == ScenePrimitive::Lines ? 0 : 0.5 * scene.SceneScale();
    for (const sim::SceneVertex& v : *scene.Buffer(CCutScene::kWire)) {
      // The carriage planes lie at -200 and 200 with no x offset, so the sign of x tells which end
      // a vertex belongs to.
      const sim::SceneVec& end = v.position.x < 0 ? lp : rp;
      EXPECT_NEAR(v.position.x, end.x, 1e-6);
      EXPECT_NEAR(std::hypot(v.position.y - end.y, v.position.z - end.z), radius, 1e-6);
    }
  }
}

// Width and length are 0 but the 100 on either side remains, so the span is 200 and both faces
// fall on the middle of the wire.
TEST(CutScene, ZeroSizeBlockGivesScaleOneAndFinitePositions) {
  const CSimData4 data = Loaded({0, 0, 2}, 0, 0);
  CCutScene scene(data);
  scene.RebuildScene(0xFFFF00);
  EXPECT_EQ(scene.SceneScale(), 1.0);
  EXPECT_TRUE(std::isfinite(scene.Camera().eye.z));
  const sim::SceneFrame frame = scene.Render(2, {}, 0);
  EXPECT_FALSE(frame.draws.empty());
  for (int id = 0; id < CCutScene::kBufferCount; ++id) {
    // Buffers that were not built are null and are passed over.
    if (const sim::SceneBuffer* b = scene.Buffer(id)) {
      for (const sim::SceneVertex& v : *b) {
        EXPECT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y) && std::isfinite(v.position.z)) << id;
        EXPECT_TRUE(std::isfinite(v.normal.x) && std::isfinite(v.normal.y) && std::isfinite(v.normal.z)) << id;
      }
    }
  }
}

// The first scene has data that was never loaded and draws nothing. The second is loaded and then
// loses a right point, so what needs matched pairs is left out while the block and the axes are
// still built.
TEST(CutScene, BuildersDoNothingWithoutDataOrWithPathsOfDifferentLengths) {
  CSimData4 empty;
  CCutScene none(empty);
  none.RebuildScene(0);
  EXPECT_TRUE(none.Render(0, {}, 0).draws.empty());

  CSimData4 data = Loaded({0, 0, 0});
  // Removed after Loaded, so the document still counts as loaded and only the lengths differ.
  data.right.points.pop_back();
  CCutScene uneven(data);
  uneven.RebuildScene(0xFFFF00);
  EXPECT_EQ(uneven.Buffer(CCutScene::kLeftPath), nullptr);
  EXPECT_EQ(uneven.Buffer(CCutScene::kWire), nullptr);
  EXPECT_NE(uneven.Buffer(CCutScene::kBlock), nullptr);
  EXPECT_EQ(uneven.Buffer(CCutScene::kAxes)->size(), 40u);
}

TEST(CutScene, BlockTakesItsColourWithTheLeftAndRightTransparency) {
  const CSimData4 data = Loaded({0, 0});
  CCutScene scene(data);
  scene.RebuildScene(0x123456);
  const sim::SceneBuffer& block = *scene.Buffer(CCutScene::kBlock);
  ASSERT_EQ(block.size(), 24u);
  for (const sim::SceneVertex& v : block) {
    // The left face is at x = 0.02 * -100 = -2. Vertices there carry 0x40 in the top byte and the
    // others 0xA0, above the same colour.
    const bool left = std::abs(v.position.x - scene.SceneScale() * (data.leftFace + data.sceneOffsetX)) < 1e-6;
    EXPECT_EQ(v.colour, left ? 0x40123456u : 0xA0123456u);
  }
  const auto draws = DrawsOf(scene.Render(1, {}, 0), CCutScene::kBlock);
  // One draw for each of the six faces, with four of the 24 vertices to a face.
  ASSERT_EQ(draws.size(), 6u);
  EXPECT_TRUE(draws[0].blend);
  EXPECT_EQ(draws[0].material.emissive, sim::FromRgb(0x123456));
}

}  // namespace
