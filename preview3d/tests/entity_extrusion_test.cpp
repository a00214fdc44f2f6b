/*
 * Turns 2D outlines into prisms and measures the triangles that come out. The tests build a closed
 * polyline, region or circle, pass it to Extrude3D, which fills an Object3DList and returns 1 on
 * success, and then let Split sort that list into walls and caps. CapArea and ExpectClosedSurface
 * judge the result by geometry, so they do not depend on how a cap is cut into triangles. A
 * ScopedLinearTolerance stands at the top of the tests that extrude successfully, and the
 * extrusion runs while it is in scope.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "drawing/linear_tolerance.h"
#include "drawing/qvx_curve.h"
#include "drawing/region_build.h"
#include "preview3d/entity_extrusion.h"

namespace {
using namespace drawing;

// Closing means adding the first point once more, so a closed rectangle is built from five points.
// The points must not be empty, since pts[0] is read without a check.
GeoCurvePtr Outline(const std::vector<CPoint2D>& pts, bool close) {
  GeoCurvePtr c = NewPolylineFromXY(pts[0].x, pts[0].y);
  for (size_t i = 1; i < pts.size(); ++i) PolylineAddXY(c.get(), pts[i].x, pts[i].y);
  if (close) PolylineAddXY(c.get(), pts[0].x, pts[0].y);
  return c;
}

// With x0 < x1 and y0 < y1 the corners run counterclockwise. The first corner is not repeated;
// Outline does that when asked to close.
std::vector<CPoint2D> Rect(double x0, double y0, double x1, double y1) {
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

void MakePolyline(CQvxCurve& e, const std::vector<CPoint2D>& pts, bool close) {
  e.SetKind(kKindPolyline);
  e.SetCurve(Outline(pts, close));
}

// Half the length of the cross product of two edges. The length drops the sign, so triangles wound
// either way add to a sum instead of cancelling.
double Area(const Triangle3D& t) {
  const CPoint3D a = t.Vertex(0), b = t.Vertex(1), c = t.Vertex(2);
  const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z, vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
  return std::sqrt(std::pow(uy * vz - uz * vy, 2) + std::pow(uz * vx - ux * vz, 2) + std::pow(ux * vy - uy * vx, 2)) / 2;
}

// The pointers lead into the list given to Split, so that list must outlive the Prism.
struct Prism {
  std::vector<const Object3D*> walls, caps;
};
// Walls are the objects with outline segments; the rest are caps.
Prism Split(const Object3DList& list) {
  Prism p;
  for (int i = 0; i < list.GetSize(); ++i) (list[i].segmentStarts.IsEmpty() ? p.caps : p.walls).push_back(&list[i]);
  return p;
}

// Cap area per level, keyed by the cap's level along the plane normal.
double CapArea(const Prism& p, double level, const CPoint3D& n) {
  double area = 0;
  for (const Object3D* cap : p.caps) {
    // An object without vertices has no level to compare, and reading vertices[0] below needs at
    // least one.
    if (cap->vertices.IsEmpty()) continue;
    // A cap is flat and lies across the normal, so one vertex gives the level of the whole cap.
    const CPoint3D& v = cap->vertices[0];
    // The normal is a unit axis, so the dot product picks one coordinate: for the YZ plane, normal
    // (1, 0, 0), it compares x with the level.
    if (std::fabs(v.x * n.x + v.y * n.y + v.z * n.z - level) > 1e-9) continue;
    TriangleList t;
    cap->GetTriangles(t);
    for (int i = 0; i < t.GetSize(); ++i) area += Area(t[i]);
  }
  return area;
}

// Every edge of every drawn triangle is shared by exactly two triangles.
void ExpectClosedSurface(const Object3DList& list) {
  // One list takes the triangles of walls and caps together, because the rim edges are shared
  // between a wall and a cap. Checked object by object, those edges would count as open.
  TriangleList all;
  for (int i = 0; i < list.GetSize(); ++i) list[i].GetTriangles(all);
  TriangleEdgeMap map;
  map.Build(all);
  TriangleEdgeMap::Counts counts;
  map.Check(counts);
  EXPECT_EQ(counts.open, 0);
  EXPECT_EQ(counts.extra, 0);
}

TEST(EntityExtrusion, PlaneCodesPermuteTheAxes) {
  struct Case {
    ExtrusionPlane plane;
    CPoint3D point, normal;
  };
  // (u, v, w) = (1, 2, 3)
  const Case cases[] = {
      {ExtrusionPlane::XY, {1, 2, 3}, {0, 0, 1}}, {ExtrusionPlane::XZ, {1, 3, 2}, {0, 1, 0}},
      {ExtrusionPlane::YX, {2, 1, 3}, {0, 0, 1}}, {ExtrusionPlane::YZ, {3, 1, 2}, {1, 0, 0}},
      {ExtrusionPlane::ZX, {2, 3, 1}, {0, 1, 0}}, {ExtrusionPlane::ZY, {3, 2, 1}, {1, 0, 0}},
  };
  // The permutation moves the three numbers without computing anything, so exact comparison holds.
  // XZ, for example, puts u on x, v on z and w on y: (1, 2, 3) becomes (1, 3, 2).
  for (const auto& c : cases) {
    const CPoint3D p = PermuteAxes(1, 2, 3, c.plane), n = PlaneNormal(c.plane);
    EXPECT_EQ(p.x, c.point.x) << static_cast<int>(c.plane);
    EXPECT_EQ(p.y, c.point.y) << static_cast<int>(c.plane);
    EXPECT_EQ(p.z, c.point.z) << static_cast<int>(c.plane);
    // The sweep runs along the normal: w is the point's normal component.
    EXPECT_EQ(p.x * n.x + p.y * n.y + p.z * n.z, 3.0) << static_cast<int>(c.plane);
  }
}

TEST(EntityExtrusion, SquareGivesAClosedPrismInEveryPlane) {
  ScopedLinearTolerance tol(0.02);
  CQvxCurve square;
  MakePolyline(square, Rect(0, 0, 10, 10), true);
  struct Case {
    double h;
    ExtrusionPlane plane;
  };
  // The cases sweep both up and down from level 5, and along x and y as well as z.
  for (const Case& c : {Case{10, ExtrusionPlane::XY}, Case{-10, ExtrusionPlane::XY}, Case{10, ExtrusionPlane::YZ},
                        Case{4, ExtrusionPlane::ZX}}) {
    SCOPED_TRACE(testing::Message() << "h " << c.h << " plane " << static_cast<int>(c.plane));
    Object3DList list;
    // The two colours differ so that the check on the wall colour below can tell which of them the
    // walls received.
    ASSERT_EQ(Extrude3D(square, list, 5.0, c.h, c.plane, {0x8080, 0x80, true, true, "", 1}), 1);
    const Prism p = Split(list);
    ASSERT_EQ(p.walls.size(), 1u);
    // Four sides of two triangles each.
    EXPECT_EQ(p.walls[0]->TriangleCount(), 8);
    EXPECT_EQ(p.walls[0]->segmentStarts.GetSize(), 8);
    EXPECT_EQ(p.walls[0]->colour, 0x80u);
    const CPoint3D n = PlaneNormal(c.plane);
    // 10 x 10 at the starting level and again at the far one; with h = -10 those levels are 5 and
    // -5.
    EXPECT_NEAR(CapArea(p, 5.0, n), 100.0, 1e-9);
    EXPECT_NEAR(CapArea(p, 5.0 + c.h, n), 100.0, 1e-9);
    // The walls span the levels whatever the sign of h.
    const CBox3D box = p.walls[0]->GetExtents();
    // The normal's components are 0 or 1, so the minimum corner gives the low level directly. For
    // ZX with h = 4 the normal is y: lo is ymin = 5 and hi is ymax = 9.
    const double lo = box.xmin * n.x + box.ymin * n.y + box.zmin * n.z;
    const double hi = box.xmax * n.x + box.ymax * n.y + box.zmax * n.z;
    EXPECT_DOUBLE_EQ(lo, std::min(5.0, 5.0 + c.h));
    EXPECT_DOUBLE_EQ(hi, std::max(5.0, 5.0 + c.h));
    ExpectClosedSurface(list);
  }
}

TEST(EntityExtrusion, CapsFaceAwayFromThePrism) {
  ScopedLinearTolerance tol(0.02);
  CQvxCurve square;
  MakePolyline(square, Rect(0, 0, 10, 10), true);
  for (double h : {10.0, -10.0}) {
    Object3DList list;
    ASSERT_EQ(Extrude3D(square, list, 0.0, h, ExtrusionPlane::XY, {}), 1);
    for (const Object3D* cap : Split(list).caps) {
      EXPECT_EQ(cap->fixedNormal, 1);
      // The stored normal stays +z on both caps; flip alone carries which way a cap faces.
      EXPECT_EQ(cap->normal.z, 1.0);
      // A cap's drawn normal is +n with flip set, -n without.
      const double drawn = cap->flip ? 1.0 : -1.0;
      const double level = cap->vertices[0].z;
      // The upper cap must face up and the lower one down. With h = 10 the cap at 10 needs flip
      // and the one at 0 must not have it; with h = -10 the upper level is 0, so the cap on the
      // starting level is the flipped one.
      const double outward = level == std::max(0.0, h) ? 1.0 : -1.0;
      EXPECT_EQ(drawn, outward) << "h " << h << " cap at z " << level;
      EXPECT_EQ(cap->cullCounterClockwise, cap->flip);
    }
  }
}

TEST(EntityExtrusion, RegionHoleGetsWallsAndStaysOpenInTheCaps) {
  ScopedLinearTolerance tol(0.02);
  CQvxCurve region;
  ASSERT_TRUE(MakeRegionFromOutline(region, Outline(Rect(0, 0, 20, 10), true)));
  ASSERT_TRUE(AddRegionLoopCurve(region, Outline(Rect(5, 3, 9, 7), true)));
  Object3DList list;
  ASSERT_EQ(Extrude3D(region, list, 0.0, 2.0, ExtrusionPlane::XY, {}), 1);
  const Prism p = Split(list);
  // One wall object per loop: the outer rectangle and the hole.
  ASSERT_EQ(p.walls.size(), 2u);
  const CPoint3D n(0, 0, 1);
  // The 20 x 10 outline less the 4 x 4 hole leaves 184.
  EXPECT_NEAR(CapArea(p, 0.0, n), 200.0 - 16.0, 1e-9);
  EXPECT_NEAR(CapArea(p, 2.0, n), 200.0 - 16.0, 1e-9);
  for (const Object3D* cap : p.caps) {
    TriangleList t;
    cap->GetTriangles(t);
    for (int i = 0; i < t.GetSize(); ++i) {
      const CPoint3D& c = t[i].GetCentroid();
      EXPECT_FALSE(c.x > 5 && c.x < 9 && c.y > 3 && c.y < 7) << "a cap triangle fills the hole";
    }
  }
  // The hole's walls have to meet the caps along the hole's rim, or its edges would be left open.
  ExpectClosedSurface(list);
}

TEST(EntityExtrusion, CircleBecomesACylinder) {
  ScopedLinearTolerance tol(0.01);
  CQvxCurve circle;
  ASSERT_TRUE(circle.MakeCircle(CPoint2D(0, 0), 5));
  Object3DList list;
  ASSERT_EQ(Extrude3D(circle, list, 0.0, 3.0, ExtrusionPlane::XY, {}), 1);
  const Prism p = Split(list);
  ASSERT_EQ(p.walls.size(), 1u);
  // The flattened circle lies inside the true one, within the tolerance.
  const double area = CapArea(p, 3.0, CPoint3D(0, 0, 1));
  // Chords no more than 0.01 inside a radius of 5 leave a polygon that still contains the circle
  // of radius 4.99, so the area falls between about 78.23 and 78.54.
  EXPECT_LT(area, std::numbers::pi * 25);
  EXPECT_GT(area, std::numbers::pi * 4.99 * 4.99);
  ExpectClosedSurface(list);
}

// A rectangle whose last side is missing and a single line both enclose nothing. Refusal means a
// return of 0 and a list left as it was.
TEST(EntityExtrusion, OpenOutlinesAreRefused) {
  CQvxCurve open;
  MakePolyline(open, Rect(0, 0, 10, 10), false);
  CQvxCurve line;
  line.SetAsLine(CPoint2D(0, 0), CPoint2D(5, 5));
  Object3DList list;
  EXPECT_FALSE(CanExtrude3D(open));
  EXPECT_EQ(Extrude3D(open, list, 0, 10, ExtrusionPlane::XY, {}), 0);
  EXPECT_EQ(Extrude3D(line, list, 0, 10, ExtrusionPlane::XY, {}), 0);
  EXPECT_EQ(list.GetSize(), 0);
}

TEST(EntityExtrusion, FlatOutlineAndNames) {
  ScopedLinearTolerance tol(0.02);
  CQvxCurve square;
  MakePolyline(square, Rect(0, 0, 4, 4), true);
  Object3DList list;
  // This object has neither vertices nor segments. Split therefore files it under the caps,
  // CapArea passes over it, and the loop below has to skip it by name.
  list.AddObject()->name = "Before";
  // Flat, both caps: two coincident caps facing opposite ways, no walls.
  ASSERT_EQ(Extrude3D(square, list, 1.0, 0.0, ExtrusionPlane::XY, {7, 7, true, true, "Face", 0}), 1);
  const Prism p = Split(list);
  EXPECT_TRUE(p.walls.empty());
  // Both caps lie at level 1, so their areas add up: 2 x 16.
  EXPECT_NEAR(CapArea(p, 1.0, CPoint3D(0, 0, 1)), 32.0, 1e-9);
  int flipped = 0;
  for (const Object3D* cap : p.caps) {
    if (cap->name == "Before") continue;
    EXPECT_EQ(cap->name, "Face");
    EXPECT_EQ(cap->visible, 0);
    flipped += cap->flip;
  }
  EXPECT_GT(flipped, 0);
  EXPECT_EQ(list[0].name, "Before");  // objects from before keep their names

  Object3DList unnamed;
  // Default options give the name \"Unnamed\" and visible objects, while the last option of 0
  // above hid them.
  ASSERT_EQ(Extrude3D(square, unnamed, 0.0, 1.0, ExtrusionPlane::XY, {}), 1);
  for (int i = 0; i < unnamed.GetSize(); ++i) {
    EXPECT_EQ(unnamed[i].name, "Unnamed");
    EXPECT_EQ(unnamed[i].visible, 1);
  }
}

}  // namespace
