/*
 * Checks the offset functions for curves and regions, and the turning of a kernel contour into a
 * polyline. The offset calls report success by a bool and fill an output list; where a test reuses
 * that list, the new result replaces the old one. Which side a positive distance means depends on
 * the function and the entity, so the tests compare extents on simple shapes. The last test works
 * below the entities, on kernel curves whose ownership is passed on by hand.
 */
#include "drawing/entity_offset.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "drawing/linear_tolerance.h"
#include "drawing/polyline_pieces.h"
#include "drawing/region_build.h"
#include "drawing/tests/drawing_test_support.h"
#include "geometry/kernel/geo_contour.h"
#include "geometry/kernel/geo_curve_bounds.h"
#include "geometry/kernel/geo_curve_build.h"
#include "geometry/kernel/geo_curve_eval.h"
#include "geometry/kernel/geo_tolerance.h"

using namespace drawing;
using namespace drawing::testing;

namespace {

CQvxCurve& RegionRect(CQvxCurves& c, double x0, double y0, double x1, double y1) {
  CQvxCurve& e = AddPolyline(c, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}});
  // The polyline gives up its curve and takes it back as the region's outline, so the same entity
  // changes kind.
  EXPECT_TRUE(MakeRegionFromOutline(e, e.DetachCurve()));
  return e;
}

void ExpectExtents(const CQvxCurve& e, double x0, double y0, double x1, double y1) {
  const CRectD r = e.GetExtents();
  EXPECT_NEAR(std::min(r.left, r.right), x0, 1e-6);
  EXPECT_NEAR(std::max(r.left, r.right), x1, 1e-6);
  EXPECT_NEAR(std::min(r.top, r.bottom), y0, 1e-6);
  EXPECT_NEAR(std::max(r.top, r.bottom), y1, 1e-6);
}

}  // namespace

TEST(EntityOffsetTest, InwardRegionOffsetShrinksOrVanishes) {
  ScopedLinearTolerance tol(0.02);
  CQvxCurves c, out;
  CQvxCurve& region = RegionRect(c, 0, 0, 10, 2);
  region.GetRegionData()->fillColour = 5;
  region.GetRegionData()->hatchStyle = 2;
  region.SetColor(3);
  // The kernel keeps these tolerances as shared state; the offset must hand them back exactly,
  // hence the comparison without a margin below.
  const double eps = GeoEps, abs = GeoAbsTol;

  EXPECT_TRUE(OffsetRegion(region, out, -1.5, false));  // the height 2 is below 3: gone, and that is right
  // Success with an empty list is a valid answer here, so a caller has to look at the count as
  // well.
  EXPECT_EQ(out.GetCount(), 0);

  ASSERT_TRUE(OffsetRegion(region, out, -0.5, false));
  ASSERT_EQ(out.GetCount(), 1);
  const CQvxCurve& inner = *out.GetAt(0);
  EXPECT_EQ(inner.GetKind(), kKindRegion);
  ExpectExtents(inner, 0.5, 0.5, 9.5, 1.5);
  EXPECT_NEAR(inner.GetArea(), 9, 1e-6);
  EXPECT_EQ(inner.GetColor(), 3);
  EXPECT_EQ(inner.GetRegionData()->fillColour, 5);
  EXPECT_EQ(inner.GetRegionData()->hatchStyle, 2);
  EXPECT_EQ(GeoEps, eps);  // the kernel's tolerances are restored
  EXPECT_EQ(GeoAbsTol, abs);
}

TEST(EntityOffsetTest, RegionGrowsThroughOffsetRegionAndShrinksThroughOffset) {
  ScopedLinearTolerance tol(0.02);
  CQvxCurves c, out;
  CQvxCurve& region = RegionRect(c, 0, 0, 10, 10);
  ASSERT_TRUE(OffsetRegion(region, out, 1, false));
  ASSERT_EQ(out.GetCount(), 1);
  ExpectExtents(*out.GetAt(0), -1, -1, 11, 11);
  // The square has 100, its four sides add strips of 10 by 1, and the four quarter circles of
  // radius 1 make up one circle of area pi.
  EXPECT_NEAR(out.GetAt(0)->GetArea(), 100 + 40 + std::numbers::pi, 1e-3);  // round corners kept as arcs
  // Through Offset the same distance of 1 moves the outline inward, opposite to OffsetRegion
  // above.
  ASSERT_TRUE(Offset(region, out, 1, true));
  ASSERT_EQ(out.GetCount(), 1);
  ExpectExtents(*out.GetAt(0), 1, 1, 9, 9);
}

TEST(EntityOffsetTest, CurveKinds) {
  ScopedLinearTolerance tol(0.02);
  CQvxCurves c, out;
  CQvxCurve& circle = *c.GetAt(c.AddNew());
  circle.MakeCircle(CPoint2D(1, 2), 5);
  // 5 - 5 leaves no radius and is refused; 5 - 4.9 leaves 0.1, which gives the extents 1 and 2
  // plus or minus 0.1.
  EXPECT_FALSE(Offset(circle, out, -5, true));
  EXPECT_EQ(out.GetCount(), 0);
  ASSERT_TRUE(Offset(circle, out, -4.9, true));
  ASSERT_EQ(out.GetCount(), 1);
  EXPECT_EQ(out.GetAt(0)->GetKind(), kKindCircle);
  ExpectExtents(*out.GetAt(0), 0.9, 1.9, 1.1, 2.1);

  CQvxCurve& line = *c.GetAt(c.AddNew());
  line.SetKind(kKindLine);
  line.SetAsLine(CPoint2D(0, 0), CPoint2D(10, 0));
  ASSERT_TRUE(Offset(line, out, 1, true));
  ASSERT_EQ(out.GetCount(), 1);
  EXPECT_EQ(out.GetAt(0)->GetKind(), kKindPolyline);
  EXPECT_EQ(out.GetAt(0)->GetSegmentCount(), 1);
  ExpectExtents(*out.GetAt(0), 0, -1, 10, -1);  // the kernel's side: right of the direction

  CQvxCurve& xline = *c.GetAt(c.AddNew());
  xline.SetKind(kKindConstructionLine);
  xline.SetAsLine(CPoint2D(0, 0), CPoint2D(0, 10));
  ASSERT_TRUE(Offset(xline, out, 1, true));
  ASSERT_EQ(out.GetCount(), 1);
  EXPECT_EQ(out.GetAt(0)->GetKind(), kKindConstructionLine);
  CPoint2D p;
  ASSERT_TRUE(out.GetAt(0)->GetEndPoint(0, p));
  EXPECT_NEAR(p.x, 1, 1e-12);  // heading up, the right is +x

  CQvxCurve& open = AddPolyline(c, {{0, 0}, {10, 0}, {10, 10}});
  ASSERT_TRUE(Offset(open, out, -1, true));
  ASSERT_EQ(out.GetCount(), 1);
  // A negative distance goes to the left: the first side moves up to y = 1, the second to x = 9,
  // and they meet at (9,1).
  ExpectExtents(*out.GetAt(0), 0, 1, 9, 10);

  CQvxCurve text;
  text.SetKind(kKindPoint);
  EXPECT_FALSE(Offset(text, out, 1, true));
}

namespace {

// A 10x10 region with a 4x4 hole in the middle; the hole runs the outline's
// way or the other.
CQvxCurve& HoledRegion(CQvxCurves& c, bool holeReversed) {
  CQvxCurve& region = RegionRect(c, 0, 0, 10, 10);
  // The scratch list ends with this function; the hole survives because its curve is detached and
  // handed to the region.
  CQvxCurves scratch;
  CQvxCurve& hole = holeReversed ? AddPolyline(scratch, {{3, 3}, {3, 7}, {7, 7}, {7, 3}, {3, 3}})
                                 : AddPolyline(scratch, {{3, 3}, {7, 3}, {7, 7}, {3, 7}, {3, 3}});
  EXPECT_TRUE(AddRegionLoopCurve(region, hole.DetachCurve()));
  region.SetColor(4);
  return region;
}

}  // namespace

TEST(EntityOffsetTest, OrientedRegionOffsetMovesEveryLoopAwayFromTheMaterialWhicheverWayItRuns) {
  ScopedLinearTolerance tol(0.02);
  for (const bool reversed : {false, true}) {
    SCOPED_TRACE(reversed);
    CQvxCurves c, out;
    CQvxCurve& region = HoledRegion(c, reversed);
    ASSERT_TRUE(OffsetOriented(region, out, 1, false));
    ASSERT_EQ(out.GetCount(), 2);
    EXPECT_EQ(out.GetAt(0)->GetKind(), kKindPolyline);
    // The material lies between the loops, so moving away from it by 1 makes the outline 12 by 12
    // and shrinks the hole from 4 by 4 to 2 by 2.
    ExpectExtents(*out.GetAt(0), -1, -1, 11, 11);
    ExpectExtents(*out.GetAt(1), 4, 4, 6, 6);
  }
  // Curves keep their single result; a degenerate curve gives nothing.
  CQvxCurves c, out;
  CQvxCurve& line = *c.GetAt(c.AddNew());
  line.SetKind(kKindLine);
  line.SetAsLine(CPoint2D(0, 0), CPoint2D(10, 0));
  ASSERT_TRUE(OffsetOriented(line, out, 2, true));
  ASSERT_EQ(out.GetCount(), 1);
  ExpectExtents(*out.GetAt(0), 0, -2, 10, -2);
  EXPECT_FALSE(OffsetCurveLongest(out, 1, nullptr));
}

TEST(EntityOffsetTest, RegionLoopsOffsetGivesTheLoopsThenTheOutlineAsPolylines) {
  ScopedLinearTolerance tol(0.02);
  CQvxCurves c, out;
  CQvxCurve& region = HoledRegion(c, false);
  ASSERT_TRUE(OffsetRegionLoops(region, out, 1, false));
  ASSERT_EQ(out.GetCount(), 2);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(out.GetAt(i)->GetKind(), kKindPolyline);
  ExpectExtents(*out.GetAt(0), 4, 4, 6, 6);
  ExpectExtents(*out.GetAt(1), -1, -1, 11, 11);

  // No distance: the outline and the loop themselves, in the region's colour.
  CQvxCurves same;
  ASSERT_TRUE(OffsetRegionLoops(region, same, 0, false));
  ASSERT_EQ(same.GetCount(), 2);
  // The order differs from the call above: without a distance the outline comes first, with one it
  // comes last.
  ExpectExtents(*same.GetAt(0), 0, 0, 10, 10);
  ExpectExtents(*same.GetAt(1), 3, 3, 7, 7);
  EXPECT_EQ(same.GetAt(1)->GetColor(), 4);
  EXPECT_EQ(same.GetAt(1)->GetKind(), kKindPolyline);
}

// A contour's polyline has, to the bit, the vertices and box the curves'
// own end and middle points give (arcs whole and cut, either way round),
// and so has the entity made of it.
TEST(EntityOffsetTest, ContourPolylineTakesTheCurvesOwnEndsMiddlesAndBox) {
  // The list is released into the contour, which owns it from here on.
  GeoContourPtr contour(NewContour(nullptr, NewGeoList().release()));
  ASSERT_TRUE(contour);
  // A sense of -1 means the contour walks the curve from its end to its start; two of the arcs
  // below are built against the path, which runs on from (5.3,1.7) by way of (7.9,4.4) to
  // (-1.2,2.5).
  struct Piece {
    GeoCurvePtr curve;
    int sense;
  };
  std::vector<Piece> pieces;
  pieces.push_back({NewLine({0, 0}, {3.1, 0.2}), 1});
  pieces.push_back({NewArcFromBulge({3.1, 0.2}, {5.3, 1.7}, 0.37), 1});
  GeoCurvePtr cut = NewArcFromBulge({7.9, 4.4}, {5.3, 1.7}, -0.81);
  cut->start.t = 0.13;
  cut->end.t = 0.71;
  // The parameters were changed by hand, so the stored box has to be computed again to fit the cut
  // arc.
  UpdateCurveBounds(cut.get());
  pieces.push_back({std::move(cut), -1});
  pieces.push_back({NewArcFromBulge({-1.2, 2.5}, {7.9, 4.4}, 0.2), -1});
  pieces.push_back({NewLine({-1.2, 2.5}, {0, 0}), 1});
  for (Piece& p : pieces) {
    ASSERT_TRUE(p.curve);
    ASSERT_TRUE(ContourAddCurve(contour.get(), p.curve.release(), p.sense, 0, true));
  }
  // The polyline the general calls build.
  GeoCurvePtr expected;
  for (void* d : GeoListRange(contour->edges)) {
    const GeoEdge* e = static_cast<const GeoEdge*>(d);
    GeoPoint s{}, t{}, m{};
    ASSERT_TRUE(GetCurveStartPoint(e->curve, &s) && GetCurveEndPoint(e->curve, &t));
    if (e->sense < 0) std::swap(s, t);
    // The first edge supplies the starting vertex; after that each edge adds its far end but not
    // its near one, so a joint appears once.
    if (!expected) expected = NewPolylineAt(s);
    if (e->curve->kind == GeoKindLine) {
      ASSERT_TRUE(PolylineAddPoint(expected.get(), t));
    } else {
      // The middle point is the same whichever way the edge is walked, so it needs no swap.
      ASSERT_TRUE(GetCurveMidPoint(e->curve, &m));
      ASSERT_TRUE(PolylineAddArc(expected.get(), m, t));
    }
  }
  UpdateCurveBounds(expected.get());
  // Comparing bit patterns is stricter than ==, which treats 0.0 and -0.0 as equal.
  auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
  auto expectSame = [&](const GeoCurve* made) {
    const GeoVertexArray* a = PolylineVertices(made);
    const GeoVertexArray* b = PolylineVertices(expected.get());
    // A failed ASSERT leaves this lambda but not the test.
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->count, b->count);
    for (int i = 0; i < a->count; ++i) {
      EXPECT_EQ(bits(a->verts[i].x), bits(b->verts[i].x)) << i;
      EXPECT_EQ(bits(a->verts[i].y), bits(b->verts[i].y)) << i;
      EXPECT_EQ(bits(a->verts[i].bulge), bits(b->verts[i].bulge)) << i;
    }
    const GeoBox &x = made->bounds, &y = expected->bounds;
    EXPECT_EQ(bits(x.xmin), bits(y.xmin));
    EXPECT_EQ(bits(x.ymin), bits(y.ymin));
    EXPECT_EQ(bits(x.xmax), bits(y.xmax));
    EXPECT_EQ(bits(x.ymax), bits(y.ymax));
  };
  GeoCurvePtr made = ContourToPolyline(contour.get());
  ASSERT_TRUE(made);
  expectSame(made.get());
  CQvxCurve entity;
  ASSERT_TRUE(ContourToPolylineEntity(contour.get(), entity));
  expectSame(entity.GetCurve());
}
