/*
 * Checks how corner points become text keys and how the corners sharing a key are gathered. Keys
 * made with different numbers of decimals do not match, so the precision is set, directly or by
 * Build, before points are added or looked up. A small mesh held in memory supplies the triangles
 * for Build.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "geometry/services/triangle_list.h"
#include "geometry/vertex_share_map.h"

namespace {

// The y extent is half the x extent, so the larger one has to be picked.
CBox3D Cube(double size) {
  CBox3D b;
  b.xmax = size;
  b.ymax = size / 2;
  return b;
}

class FakeTriangles : public geometry::TriangleCornerSource {
 public:
  explicit FakeTriangles(std::vector<std::array<CPoint3D, 3>> t) : triangles_(std::move(t)) {}
  int GetTriangleCount() const override { return static_cast<int>(triangles_.size()); }
  CPoint3D GetCorner(int t, int c) const override { return triangles_[t][c]; }
  // The extents are fixed whatever the triangles are, so Build works with 12 - 3 = 9 decimals.
  CBox3D GetExtents() const override {
    CBox3D b;
    b.xmax = b.ymax = 1000;
    return b;
  }

 private:
  std::vector<std::array<CPoint3D, 3>> triangles_;
};

TEST(VertexShareMap, PrecisionFollowsTheMeshSize) {
  // The digits are 12 minus the decimal logarithm of the size, cut to a whole number and held at 0
  // or above: 0.5 gives 12.3 and so 12, while 5e13 gives -1.7 and ends at 0.
  struct Case {
    double size;
    int digits;
    const char* zero;
  } cases[] = {
      {1000, 9, "0.000000000"}, {0.5, 12, "0.000000000000"}, {5e12, 0, "0"},
      {5e13, 0, "0"},  // would be -1
      {1e300, 0, "0"}, {0, 12, "0.000000000000"},
  };
  for (const auto& c : cases) {
    CVertexShareMap map;
    map.SetPrecision(Cube(c.size));
    EXPECT_EQ(map.Digits(), c.digits) << c.size;
    EXPECT_EQ(map.ZeroText(), c.zero) << c.size;
    EXPECT_EQ(map.NegativeZeroText(), std::string("-") + c.zero) << c.size;
  }
  CVertexShareMap map;
  map.SetPrecision(Cube(1000));
  EXPECT_EQ(map.KeyFormat(), "%.9lf,%.9lf,%.9lf");
  std::string key;
  map.MakeKey(key, CPoint3D(1.5, -2, 1e-10));
  EXPECT_EQ(key, "1.500000000,-2.000000000,0.000000000");
}

TEST(VertexShareMap, MinusZeroMatchesZero) {
  CVertexShareMap map;
  map.SetPrecision(Cube(1000));
  // At nine decimals -1e-12 prints as -0.000000000, which must not become a key apart from that of
  // 0.
  map.AddCorner(CPoint3D(-1e-12, 5, 5), 0, 0);
  map.AddCorner(CPoint3D(0, 5, 5), 1, 1);
  map.AddCorner(CPoint3D(5, -4e-10, 5), 2, 2);
  map.AddCorner(CPoint3D(5, 0, 5), 3, 0);
  ASSERT_EQ(map.ListCount(), 2);
  // A code is triangle * 15 + corner, so corner 1 of triangle 1 is 16.
  EXPECT_EQ(map.List(0), (std::vector<uint32_t>{0, 16}));
  EXPECT_EQ(map.List(1).size(), 2u);
}

TEST(VertexShareMap, BuildGathersTheTrianglesOfEachCorner) {
  const CPoint3D a(0, 0, 0), b(10, 0, 0), c(0, 10, 0), d(10, 10, 0);
  // The triangles share the edge from b to c: those two points get two codes each, a and d one
  // each.
  FakeTriangles mesh({{{a, b, c}}, {{b, d, c}}});
  CVertexShareMap map;
  map.Build(mesh);
  ASSERT_EQ(map.ListCount(), 4);
  int two = 0, one = 0;
  for (int i = 0; i < map.ListCount(); ++i) (map.List(i).size() == 2 ? two : one)++;
  EXPECT_EQ(two, 2);
  EXPECT_EQ(one, 2);
  const auto* shared = map.Find(c);
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(*shared, (std::vector<uint32_t>{2, 17}));
  int triangle = 0, corner = 0;
  CVertexShareMap::DecodeCorner(17, triangle, corner);
  EXPECT_EQ(triangle, 1);
  EXPECT_EQ(corner, 2);
  EXPECT_EQ(CVertexShareMap::EncodeCorner(1, 2), 17u);
  EXPECT_EQ(map.Find(CPoint3D(5, 5, 5)), nullptr);

  map.Clear();
  EXPECT_EQ(map.ListCount(), 0);
  EXPECT_EQ(map.Find(c), nullptr);
}

}  // namespace
