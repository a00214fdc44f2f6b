/*
 * Checks triangulation, edge map, list repair and the exchange file against results worked out
 * separately here: areas and volumes from cross products, and file bytes put together by hand.
 * Contours pass through MakePolygon into one of the triangulation routes, and the resulting
 * TriangleList is measured for area and for the way its faces turn. The repair tests start from
 * closed meshes with no open or conflicting edges, or from a cube short of one face, so that
 * whatever Repair changes can be told apart. The tests share no changing state, but they pick
 * entries of the constant shape table by index, so its order matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "preview3d/polygon3d.h"
#include "preview3d/tests/torus_mesh.h"
#include "preview3d/triangle3d.h"

namespace {

struct P {
  double x, y, z;
};

// Closing repeats the first point at the end, so a triangle is stored as four points. PolygonArea
// relies on that repeated point. With close false the points stay as given, which the exchange
// file test needs for its exact point count.
Polygon3D MakePolygon(const std::vector<P>& pts, bool close = true) {
  Polygon3D poly;
  for (const auto& p : pts) poly.Add(CPoint3D(p.x, p.y, p.z));
  if (close) poly.Close();
  return poly;
}

CPoint3D Cross(const CPoint3D& a, const CPoint3D& b) {
  return CPoint3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
CPoint3D Sub(const CPoint3D& a, const CPoint3D& b) { return CPoint3D(a.x - b.x, a.y - b.y, a.z - b.z); }
double Len(const CPoint3D& a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }

// Half the length of the edge cross product is never negative, so a flipped triangle counts in
// full. Its turning has to be checked separately through the face normal.
double TriangleArea(const Triangle3D& t) {
  return Len(Cross(Sub(t.Vertex(1), t.Vertex(0)), Sub(t.Vertex(2), t.Vertex(0)))) / 2;
}

// Area of a planar polygon from Newell's vector (independent of the code's
// projected areas).
double PolygonArea(const Polygon3D& poly) {
  // Summing vectors before taking the length lets reflex parts cancel. For the L shape the z terms
  // are 0, 30, 21, 21, 30 and 0, together 102, so the area is 51 = 10 x 3 + 3 x 7. The loop covers
  // the last edge only because a closed contour ends with its first point.
  CPoint3D s;
  const auto& p = poly.Points();
  for (int i = 0; i + 1 < p.GetSize(); ++i) {
    const CPoint3D c = Cross(p[i], p[i + 1]);
    s = CPoint3D(s.x + c.x, s.y + c.y, s.z + c.z);
  }
  return Len(s) / 2;
}

// Area preserved, every triangle proper and turned like the polygon.
void ExpectFaithful(const Polygon3D& poly, const TriangleList& out, const std::string& what) {
  // A failed ASSERT leaves this helper but not the test that called it, so the caller goes on to
  // its next check.
  CPoint3D n;
  ASSERT_TRUE(poly.GetNormal(n)) << what;
  ASSERT_FALSE(out.IsEmpty()) << what;
  double area = 0;
  for (int i = 0; i < out.GetSize(); ++i) {
    const Triangle3D& t = out[i];
    EXPECT_FALSE(t.IsDegenerate()) << what << " triangle " << i;
    const CPoint3D& f = t.GetFaceNormal();
    // The dot product of two unit normals exceeds 0.99 only within about 8 degrees, so both a
    // reversed triangle and one tipped out of the plane fail.
    EXPECT_GT(f.x * n.x + f.y * n.y + f.z * n.z, 0.99) << what << " triangle " << i << " turned the other way";
    area += TriangleArea(t);
  }
  // An overlap makes the sum too large and a gap makes it too small. The tolerance grows with
  // areas above 1 and stays at 1e-9 below that.
  EXPECT_NEAR(area, PolygonArea(poly), 1e-9 * std::max(1.0, area)) << what;
}

struct ShapeCase {
  const char* name;
  std::vector<P> points;
};

// Counter-clockwise about +z unless said otherwise.
const std::vector<ShapeCase>& Shapes() {
  // The fan check takes entry 0 as its convex polygon and entry 1 as its concave one, so new
  // shapes belong at the end.
  static const std::vector<ShapeCase> cases = {
      {"convex hexagon", {{0, 0, 0}, {4, -1, 0}, {8, 0, 0}, {9, 4, 0}, {4, 7, 0}, {-1, 4, 0}}},
      {"L shape", {{0, 0, 0}, {10, 0, 0}, {10, 3, 0}, {3, 3, 0}, {3, 10, 0}, {0, 10, 0}}},
      {"L shape with a flat corner", {{0, 0, 0}, {5, 0, 0}, {10, 0, 0}, {10, 3, 0}, {3, 3, 0}, {3, 10, 0}, {0, 10, 0}}},
      {"comb", {{0, 0, 0}, {9, 0, 0}, {9, 5, 0}, {7, 5, 0}, {7, 1, 0}, {5, 1, 0}, {5, 5, 0}, {3, 5, 0}, {3, 1, 0},
                {1, 1, 0}, {1, 5, 0}, {0, 5, 0}}},
      {"clockwise star", {{0, 10, 0}, {2, 3, 0}, {9, 3, 0}, {3, -1, 0}, {6, -8, 0}, {0, -3, 0}, {-6, -8, 0},
                          {-3, -1, 0}, {-9, 3, 0}, {-2, 3, 0}}},
      // From the reflex corner (3, 3) the sharpest diagonal runs to the
      // bottom of a slanted slot, across the bottom edge right of the slot.
      {"L with a slanted slot",
       {{10, 3, 0}, {3, 3, 0}, {3, 10, 0}, {0, 10, 0}, {0, 0, 0}, {1, 0, 0}, {2.9, -5, 0}, {1.5, 0, 0}, {10, 0, 0}}},
      {"tilted concave", {{0, 0, 0}, {10, 0, 10}, {10, 6, 10}, {5, 2, 5}, {0, 6, 0}}},
      {"upright U with flat corners", {{0, 0, 0}, {0, 0, 4}, {0, 0, 8}, {0, 3, 8}, {0, 3, 2}, {0, 6, 2},
                                       {0, 6, 8}, {0, 9, 8}, {0, 9, 0}, {0, 4, 0}}},
  };
  return cases;
}

TEST(PolygonTriangulation, EveryRouteKeepsAreaAndOrientation) {
  for (const auto& c : Shapes()) {
    const Polygon3D poly = MakePolygon(c.points);
    TriangleList out;
    ASSERT_TRUE(TriangulatePolygon3D(poly, nullptr, false, out)) << c.name;
    ExpectFaithful(poly, out, std::string(c.name) + " (chosen route)");
    // The decomposition itself, without the tessellator to fall back on.
    Polygon3DList pieces;
    // The same output list is used again without being emptied. SplitConvex has to replace its
    // contents, or the area would come out doubled.
    pieces.AddCopy(poly.Points());
    ASSERT_TRUE(pieces.SplitConvex(out)) << c.name;
    ExpectFaithful(poly, out, std::string(c.name) + " (convex pieces)");
  }
}

// The outer square runs counter-clockwise and the hole clockwise, so the hole's area is
// subtracted. The slit from (0, 3) to (3, 3) is walked once each way and adds nothing, which
// leaves 84.
TEST(PolygonTriangulation, KeyholeRingKeepsItsHoleOpen) {
  // A 10 x 10 square with a 4 x 4 hole, one contour joined by a slit.
  const Polygon3D ring = MakePolygon(
      {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 3, 0}, {3, 3, 0}, {3, 7, 0}, {7, 7, 0}, {7, 3, 0},
       {3, 3, 0}, {0, 3, 0}});
  TriangleList out;
  ASSERT_TRUE(TriangulatePolygon3D(ring, nullptr, false, out));
  double area = 0;
  for (int i = 0; i < out.GetSize(); ++i) {
    area += TriangleArea(out[i]);
    EXPECT_GT(out[i].GetFaceNormal().z, 0.99);
    const CPoint3D& c = out[i].GetCentroid();
    EXPECT_FALSE(c.x > 3 && c.x < 7 && c.y > 3 && c.y < 7) << "triangle " << i << " fills the hole";
  }
  EXPECT_NEAR(area, 100.0 - 16.0, 1e-9);
}

// All three methods write to the same list, and a count of one after each shows that they replace
// its contents and that the repeated closing point yields no extra triangle.
TEST(PolygonTriangulation, ClosedTriangleGivesOneTriangleByEveryMethod) {
  const Polygon3D tri = MakePolygon({{0, 0, 0}, {4, 0, 0}, {0, 3, 0}});
  ASSERT_EQ(tri.GetSize(), 4);
  TriangleList out;
  ASSERT_TRUE(tri.TriangulateFan(out, true));
  EXPECT_EQ(out.GetSize(), 1);
  Polygon3DList list;
  list.AddCopy(tri.Points());
  ASSERT_TRUE(list.SplitConvex(out));
  EXPECT_EQ(out.GetSize(), 1);
  ASSERT_TRUE(TriangulatePolygon3D(tri, nullptr, false, out));
  EXPECT_EQ(out.GetSize(), 1);
  EXPECT_NEAR(TriangleArea(out[0]), 6.0, 1e-12);
}

TEST(PolygonTriangulation, TriangleWithPointsOnItsEdgesIsFannedAboutItsCentroid) {
  // A triangle's outline with an extra point in its first edge.
  const Polygon3D poly = MakePolygon({{0, 0, 0}, {2, 0, 0}, {6, 0, 0}, {0, 6, 0}});
  // This triangle has the outline's shape without the extra point. The outline's four edges each
  // give one triangle, with the centroid ((0 + 6 + 0) / 3 = 2 in x and in y) as its third vertex.
  // A fan from the corner (0, 0) would instead begin with the flat triangle (0, 0), (2, 0), (6,
  // 0).
  const Triangle3D t(CPoint3D(0, 0, 0), CPoint3D(6, 0, 0), CPoint3D(0, 6, 0));
  TriangleList out;
  ASSERT_TRUE(TriangulatePolygon3D(poly, &t, false, out));
  ASSERT_EQ(out.GetSize(), 4);
  for (int i = 0; i < out.GetSize(); ++i) {
    EXPECT_NEAR(out[i].Vertex(2).x, 2.0, 1e-12);
    EXPECT_NEAR(out[i].Vertex(2).y, 2.0, 1e-12);
  }
  ExpectFaithful(poly, out, "fan about the triangle");
}

TEST(PolygonTriangulation, FanCheckRefusesAConcavePolygon) {
  TriangleList out;
  // Refusal is expected because of the reflex corner (3, 3), even though a fan from (0, 0) would
  // happen to cover this L exactly.
  EXPECT_FALSE(MakePolygon(Shapes()[1].points).TriangulateFan(out, true));
  EXPECT_TRUE(MakePolygon(Shapes()[0].points).TriangulateFan(out, true));
}

TEST(PolygonQueries, NormalCentroidAndFlatCorners) {
  const Polygon3D square = MakePolygon({{0, 0, 5}, {4, 0, 5}, {4, 4, 5}, {0, 4, 5}});
  CPoint3D n;
  ASSERT_TRUE(square.GetNormal(n));
  EXPECT_NEAR(n.z, 1.0, 1e-12);
  // The repeated closing point must not weigh in. A plain mean of the five stored points would
  // give x = 8 / 5 = 1.6 instead of 2.
  const CPoint3D c = square.GetCentroid();
  EXPECT_NEAR(c.x, 2.0, 1e-12);
  EXPECT_NEAR(c.y, 2.0, 1e-12);
  EXPECT_NEAR(c.z, 5.0, 1e-12);
  EXPECT_NEAR(square.ProjectedArea(ProjectionPlane::XY), 16.0, 1e-12);
  EXPECT_FALSE(square.HasFlatCorner());
  EXPECT_TRUE(MakePolygon({{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}).HasFlatCorner());
  // The flat corner's neighbours are closer than the spacing that counts.
  EXPECT_FALSE(MakePolygon({{0, 0, 0}, {0.05, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}).HasFlatCorner());
}

TEST(TriangleEdgeMap, OppositeEdgesMatchSameWayEdgesConflict) {
  // The shared edge runs (1, 0) to (0, 1) in the first triangle and back again in the second, so
  // it matches. Of the six triangle sides, the other four stay open.
  TriangleList good;
  good.Add(CPoint3D(0, 0, 0), CPoint3D(1, 0, 0), CPoint3D(0, 1, 0));
  good.Add(CPoint3D(1, 0, 0), CPoint3D(1, 1, 0), CPoint3D(0, 1, 0));
  TriangleEdgeMap map;
  map.Build(good);
  TriangleEdgeMap::Counts counts;
  map.Check(counts);
  EXPECT_EQ(counts.open, 4);
  EXPECT_EQ(counts.conflicting, 0);
  // The edge is given in the direction in which triangle 1 runs it, from its third vertex back to
  // its first, hence slot 2.
  const auto n = map.FindNeighbour(CPoint3D(0, 1, 0), CPoint3D(1, 0, 0), 0);
  ASSERT_TRUE(n.has_value());
  EXPECT_EQ(n->triangle, 1);
  EXPECT_EQ(n->slot, 2);

  TriangleList bad;
  // Both triangles now run the shared edge from (1, 0) to (0, 1), which makes it conflicting
  // rather than open. The four outer sides are still the open ones.
  bad.Add(CPoint3D(0, 0, 0), CPoint3D(1, 0, 0), CPoint3D(0, 1, 0));
  bad.Add(CPoint3D(1, 0, 0), CPoint3D(0, 1, 0), CPoint3D(1, 1, 0));
  // Building again on the same map must forget the first list's edges, or the counts would mix
  // both lists.
  map.Build(bad);
  map.Check(counts);
  EXPECT_EQ(counts.conflicting, 1);
  CPoint3DArray starts, ends;
  map.GetOpenEdges(starts, ends);
  EXPECT_EQ(starts.GetSize(), 4);
}

TEST(TriangleEdgeMap, KeysIgnoreDirectionAndNegativeZero) {
  TriangleEdgeMap map;
  map.SetDigitsForSize(10.0);
  ASSERT_EQ(map.Digits(), 11);
  // At 11 decimals the y of a rounds to zero but would keep its minus sign as text, giving a key
  // different from that of b. The larger -1e-7 further down survives rounding and must keep its
  // own key.
  const CPoint3D a(0, -0.000000000001, 0), b(0, 0, 0), c(3, 4, 0);
  EXPECT_EQ(map.EdgeKey(a, c), map.EdgeKey(b, c));
  EXPECT_EQ(map.EdgeKey(c, b), map.EdgeKey(b, c));
  EXPECT_EQ(map.EdgeKey(b, c).find('-'), std::string::npos);
  EXPECT_NE(map.EdgeKey(CPoint3D(0, -0.0000001, 0), c), map.EdgeKey(b, c));
}

TEST(TriangleList, SliverIsFoldedIntoItsNeighbour) {
  // The sliver (m, a, b) lies along the edge a-b of the triangle (b, a, t).
  const CPoint3D a(0, 0, 0), b(10, 0, 0), m(4, 0, 0), t(5, -6, 0);
  TriangleList list;
  list.Add(b, a, t);
  // The sliver has no area, so the 30 of (b, a, t) and the 6 of the last triangle must remain
  // however the neighbour is divided.
  list.Add(m, a, b);
  list.Add(a, m, CPoint3D(2, 3, 0));  // keeps the sliver's short edge shared
  ASSERT_TRUE(list.RemoveSlivers());
  double area = 0;
  for (int i = 0; i < list.GetSize(); ++i) {
    EXPECT_FALSE(list[i].HasZeroNormal()) << i;
    EXPECT_GT(list[i].GetFaceNormal().z, 0.99) << i;
    area += TriangleArea(list[i]);
  }
  EXPECT_NEAR(area, 30.0 + 6.0, 1e-12);
}

TEST(TriangleList, CopiesAndTransformsResetTheCachedBox) {
  TriangleList list;
  list.Add(CPoint3D(0, 0, 0), CPoint3D(1, 0, 0), CPoint3D(0, 1, 0));
  // Asking for the extents before the transform fills the cached box. Without this call a stale
  // box could not show up afterwards.
  EXPECT_DOUBLE_EQ(list.GetExtents().xmax, 1.0);
  CMatrix3D move;
  move.Translate(5, 0, 0, false);
  list.Transform(move);
  EXPECT_DOUBLE_EQ(list.GetExtents().xmax, 6.0);
  TriangleList copy;
  copy.Append(list);
  copy.Append(list);
  EXPECT_EQ(copy.GetSize(), 2);
  EXPECT_DOUBLE_EQ(copy.GetExtents().xmin, 5.0);
  copy.Assign(list);
  EXPECT_EQ(copy.GetSize(), 1);
}

}  // namespace

namespace {

// A unit cube's faces as triangles turned outwards; skip leaves faces out.
TriangleList Cube(int skipFaces) {
  const CPoint3D v[8] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
  // Corner i + 4 lies above corner i, and each face is listed counter-clockwise as seen from
  // outside. Face 0 is the bottom, so a skip of 1 leaves just that out. With nothing skipped, face
  // f becomes triangles 2f and 2f + 1.
  const int faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {2, 3, 7, 6}, {1, 2, 6, 5}, {0, 4, 7, 3}};
  TriangleList list;
  for (int f = skipFaces; f < 6; ++f) {
    const int* q = faces[f];
    list.Add(v[q[0]], v[q[1]], v[q[2]]);
    list.Add(v[q[0]], v[q[2]], v[q[3]]);
  }
  return list;
}

TriangleEdgeMap::Counts CountsOf(const TriangleList& list) {
  TriangleEdgeMap map;
  map.Build(list);
  TriangleEdgeMap::Counts c;
  map.Check(c);
  return c;
}

double SignedVolume(const TriangleList& list) {
  double v = 0;
  for (int i = 0; i < list.GetSize(); ++i) {
    const CPoint3D &a = list[i].Vertex(0), &b = list[i].Vertex(1), &c = list[i].Vertex(2);
    // Each triangle adds the signed volume of its tetrahedron with the origin. On the unit cube
    // the three faces away from the origin give 1/3 each, while faces in a plane through the
    // origin add nothing.
    v += (a.x * (b.y * c.z - b.z * c.y) - a.y * (b.x * c.z - b.z * c.x) + a.z * (b.x * c.y - b.y * c.x)) / 6;
  }
  return v;
}

TEST(TriangleListRepair, FlipsAFaceThatRunsAgainstAllItsNeighbours) {
  TriangleList cube = Cube(0);
  ASSERT_TRUE(CountsOf(cube).conflicting == 0 && CountsOf(cube).open == 0);
  // Flipping reverses the triangle's three edges, so each now runs the same way as in its
  // neighbour.
  cube[4].Flip();
  ASSERT_GT(CountsOf(cube).conflicting, 0);
  ASSERT_TRUE(cube.Repair());
  EXPECT_EQ(cube.GetSize(), 12);
  // Turning the other eleven triangles instead would also remove the conflicts, but would give a
  // volume of -1.
  EXPECT_NEAR(SignedVolume(cube), 1.0, 1e-12) << "every face turned outwards again";
}

TEST(TriangleListRepair, ClosesAMissingFaceTurnedLikeItsNeighbours) {
  TriangleList box = Cube(1);  // the bottom is missing
  ASSERT_EQ(CountsOf(box).open, 4);
  ASSERT_TRUE(box.Repair());
  const auto c = CountsOf(box);
  // No conflicting edge means the new bottom runs against the side faces along all four of its
  // edges, so it is turned outwards like them.
  EXPECT_EQ(c.open + c.conflicting + c.extra, 0);
  EXPECT_NEAR(SignedVolume(box), 1.0, 1e-12);
}

}  // namespace

#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"

namespace {

// The bytes are taken as they lie in memory, so the order is little-endian on a little-endian
// machine.
std::string Le32(int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
std::string Le64(double v) { return std::string(reinterpret_cast<const char*>(&v), 8); }

TEST(PolygonExchangeFile, HoldsTheCountThenEachPolygonsPoints) {
  platform::testing::TempDir dir;
  Polygon3DList list;
  list.AddCopy(MakePolygon({{1, 2, 3}, {4.5, -6, 0.25}}, false).Points());
  // An empty polygon still writes its version text and a point count of 0.
  list.AddPolygon();
  const std::string path = dir.File("Root.pol");
  ASSERT_TRUE(list.SaveFile(path));
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The polygon count comes first. Each polygon then has the length of its version text, the text
  // without a terminator, its point count and three doubles per point, 4 + 61 + 13 = 78 bytes
  // here.
  const std::string expected = Le32(2) + Le32(5) + "v1.00" + Le32(2) + Le64(1) + Le64(2) + Le64(3) + Le64(4.5) +
                               Le64(-6) + Le64(0.25) + Le32(5) + "v1.00" + Le32(0);
  EXPECT_EQ(bytes, expected);
}

TEST(PolygonExchangeFile, AFailedWriteIsReportedWithTheFileName) {
  platform::testing::TempDir dir;
  platform::testing::RecordingUserInteraction ui;
  // The recorder has to be in place before SaveFile runs, since the message is raised during that
  // call.
  platform::ScopedUserInteraction scoped(ui);
  Polygon3DList list;
  const std::string path = dir.File("missing/folder/Root.pol");
  EXPECT_FALSE(list.SaveFile(path));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].text.find(path), std::string::npos) << ui.messages[0].text;
}

}  // namespace

#include <chrono>
#include <cmath>
#include <numbers>

namespace {

// Corners are compared slot by slot and exactly, so a flipped or merely rotated triangle counts as
// different.
bool SameTriangle(const Triangle3D& a, const Triangle3D& b) {
  for (int v = 0; v < 3; ++v)
    if (a.Vertex(v).ManhattanDistance(b.Vertex(v)) != 0) return false;
  return true;
}

TEST(TriangleListRepair, OnALargeClosedMeshFlipsExactlyTheTurnedFaces) {
  const TriangleList original = Torus(500, 200);
  ASSERT_EQ(original.GetSize(), 200000);
  ASSERT_EQ(CountsOf(original).open + CountsOf(original).conflicting, 0);
  // Each index is k * 797 rounded down to a multiple of 4, for example 796 for k = 1. The last, k
  // = 249, gives 198452, so the remainder never wraps and no index repeats. A repeated index would
  // flip its face back.
  for (const int turned : {1, 250}) {
    TriangleList mesh = original;
    // Faces far enough apart that no two share an edge.
    for (int k = 0; k < turned; ++k) mesh[(k * 797) % 200000 / 4 * 4].Flip();
    // Comparing with this copy counts what Repair changed, while comparing with the original
    // counts what it left wrong.
    TriangleList before = mesh;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(mesh.Repair()) << turned;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The loop uses the same index in all three lists, so the size must be confirmed first.
    ASSERT_EQ(mesh.GetSize(), 200000);
    int flipped = 0, wrong = 0;
    for (int i = 0; i < mesh.GetSize(); ++i) {
      if (!SameTriangle(mesh[i], before[i])) ++flipped;
      if (!SameTriangle(mesh[i], original[i])) ++wrong;
    }
    EXPECT_EQ(flipped, turned);
    EXPECT_EQ(wrong, 0);
    // The time is only printed, as it depends on the machine, and no limit is set on it.
    std::printf("repair of 200000 triangles with %d turned: %.3f s\n", turned, seconds);
  }
}

}  // namespace
