/*
 * Pins down the scene helpers with small hand-worked inputs: the scale that fits a plan, the
 * normal of a face, the cutting of a line strip into runs of one material, and the strips that
 * make up a box.
 */
#include "simulators/shell/data/sim_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace sim;

// The larger size comes out 4 scene units long: 200 gives 4 / 200 = 0.02 and 400 gives 0.01. Sizes
// that cannot give a finite scale fall back to 1, among them 1e-320, where the division itself
// overflows.
TEST(SimScene, ScaleFitsTheLargerPlanSizeAndNeverBecomesInfinite) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double width, length, scale;
  } cases[] = {{200, 100, 0.02}, {100, 400, 0.01}, {0, 0, 1}, {-5, 0, 1}, {NAN, 3, 1}, {inf, 1, 1}, {1e-320, 0, 1}};
  for (const Case& c : cases) {
    const double s = SceneScale(c.width, c.length);
    EXPECT_TRUE(std::isfinite(s)) << c.width << " x " << c.length;
    EXPECT_DOUBLE_EQ(s, c.scale) << c.width << " x " << c.length;
  }
}

TEST(SimScene, FaceNormalIsTheUnitCrossProductOrZeroForNoArea) {
  const SceneVec n = FaceNormal({0, 0, 0}, {2, 0, 0}, {0, 3, 0});
  EXPECT_EQ(n, (SceneVec{0, 0, 1}));
  EXPECT_EQ(FaceNormal({1, 1, 1}, {2, 2, 2}, {3, 3, 3}), SceneVec{});
}

// Neighbouring runs share a point, so the drawn line has no gap. With last 5 the runs cover points
// 0 to 2, 2 to 4 and 4 to 5.
TEST(SimScene, StripRunsJoinSegmentsOfOneMaterialAndShowNothingAtTheFirstPoint) {
  const SceneMaterial red = Material({1, 0, 0, 1}, {}, {}), yellow = Material({1, 1, 0, 1}, {}, {});
  const int kinds[] = {0, 0, 0, 1, 1, 0};  // the kind of the point each segment ends at
  auto materialOf = [&](int k, const SceneMaterial&) { return kinds[k] == 1 ? yellow : red; };
  const SceneDraw base{7, ScenePrimitive::LineStrip, 0, 0, red};
  struct Case {
    int last;
    std::vector<std::pair<int, int>> runs;  // first, count
  } cases[] = {{0, {}}, {-1, {}}, {1, {{0, 2}}}, {2, {{0, 3}}}, {3, {{0, 3}, {2, 2}}}, {5, {{0, 3}, {2, 3}, {4, 2}}}};
  for (const Case& c : cases) {
    std::vector<SceneDraw> draws;
    AppendStripRuns(draws, base, c.last, materialOf);
    ASSERT_EQ(draws.size(), c.runs.size()) << "last " << c.last;
    for (size_t i = 0; i < draws.size(); ++i) {
      EXPECT_EQ(draws[i].buffer, 7);
      EXPECT_EQ(std::pair(draws[i].first, draws[i].count), c.runs[i]) << "last " << c.last << " run " << i;
      EXPECT_EQ(draws[i].material, i == 1 ? yellow : red);
    }
  }
}

// The dot product of the normal with the way from the box's centre to the vertex is positive only
// when the normal points outwards. Vertices at negative X carry the first colour, the others the
// second.
TEST(SimScene, BoxFacesAreSixStripsWithOutwardNormalsAndTheirSideAlphas) {
  const SceneBuffer box = BoxFaces({-1, -2, 0}, {1, 2, -3}, 0x40FFFF00, 0xA0FFFF00);
  ASSERT_EQ(box.size(), 24u);
  const SceneVec centre{0, 0, -1.5f};
  for (size_t face = 0; face < 6; ++face) {
    for (size_t i = 0; i < 4; ++i) {
      const SceneVertex& v = box[face * 4 + i];
      const SceneVec out = v.position - centre;
      EXPECT_GT(out.x * v.normal.x + out.y * v.normal.y + out.z * v.normal.z, 0) << "face " << face;
      EXPECT_EQ(v.colour, v.position.x < 0 ? 0x40FFFF00u : 0xA0FFFF00u);
    }
  }
  // Underside first: height 0 is Z 0 here, the top lies at Z -3.
  EXPECT_EQ(box[0].position.z, 0);
  EXPECT_EQ(box[4].position.z, -3);
}

}  // namespace
