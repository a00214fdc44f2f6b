/*
 * Exercises a single CQvxCurve through its calls: first what it carries besides geometry (kind,
 * colour, selection, marks, copied data), then the geometry it builds and the answers it gives
 * about it. The usual path is to set a kind, add points or call a Make method, and read the result
 * back through segments, end points, extents or nearest points. Refused calls are checked too,
 * often together with the state they must leave alone. Closing and spline building depend on a
 * shared linear tolerance, so the tests concerned with it set their own value with
 * ScopedLinearTolerance before building.
 */
#include "drawing/qvx_curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "drawing/polyline_pieces.h"
#include "drawing/linear_tolerance.h"
#include "drawing/tests/drawing_test_support.h"
#include "geometry/kernel/geo_curve_eval.h"

namespace {

using namespace drawing;
using namespace drawing::testing;

// Text and Dimension own a group of bits rather than one: 0x7000 is bits 12 to 14 and 0x7F0000 is
// bits 16 to 22. The bit cannot be computed as kind minus one throughout: kind 16 has bit 15, but
// kind 25 has bit 23. Kinds 0 and 24 have neither name nor bits.
TEST(EntityTest, KindNamesAndFilterBits) {
  struct Case {
    int kind;
    const char* name;
    uint32_t bits;
  } cases[] = {{1, "Line", 0x1},         {6, "Polyline", 0x20},       {12, "Region", 0x800},
               {14, "Text", 0x7000},     {16, "Raster image", 0x8000}, {20, "Dimension", 0x7F0000},
               {25, "Block", 0x800000},  {28, "Print area", 0x4000000}, {24, "", 0}, {0, "", 0}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.kind);
    EXPECT_EQ(drawing::GetEntityKindName(k.kind), k.name);
    CQvxCurve e;
    e.SetKind(k.kind);
    // A kind without bits is refused even by a filter with every bit set.
    EXPECT_EQ(e.PassesKindFilter(0xFFFFFFFF), k.bits != 0);
    if (k.bits) {
      // The expression isolates the lowest set bit, so 0x7000 becomes 0x1000. Passing with that
      // alone shows that the filter needs an overlap with the group, not the whole group.
      EXPECT_TRUE(e.PassesKindFilter(k.bits & (~k.bits + 1)));  // any one bit of its group
      EXPECT_FALSE(e.PassesKindFilter(~k.bits));
    }
  }
}

// Values below -2 or above 255 are replaced by 7. The negative values -1 and -2 are legal and must
// survive, so a plain clamp to 0..255 would break them.
TEST(EntityTest, SetColorRepairsOutOfRangeValues) {
  CQvxCurve e;
  for (auto [given, kept] : {std::pair{-3, 7}, {256, 7}, {-2, -2}, {-1, -1}, {0, 0}, {255, 255}}) {
    e.SetColor(given);
    EXPECT_EQ(e.GetColor(), kept) << given;
  }
}

// A copy takes over geometry, payload, colour, selection, CAM data and work data, but keeps its
// own id and does not inherit the erased mark. The source is selected before it is marked erased,
// and the copy, whose mark stays 0, reports the selection.
TEST(EntityTest, ResetAndCopy) {
  CQvxCurve source(4);
  source.MakePoint(CPoint2D(1, 2), 1, 3, 2.0, "Star", 0.5);
  source.SetColor(5);
  source.SetLayer(2);
  source.GetCamData(true)->arcFitted = 1;
  CQvxCurve::SelectEntity(source, true, 1);
  source.SetErasedMark(-2);
  source.Work().labelText = "label";

  CQvxCurve copy(9);
  copy.CopyFrom(source);
  EXPECT_EQ(copy.GetId(), 9);
  EXPECT_EQ(copy.GetErasedMark(), 0);
  EXPECT_TRUE(copy.IsSelected());
  EXPECT_TRUE(copy.IsGripSelected());
  EXPECT_EQ(copy.GetPointSymbol(), "Star");
  EXPECT_EQ(copy.GetColor(), 5);
  ASSERT_NE(copy.FindWork(), nullptr);
  EXPECT_EQ(copy.FindWork()->labelText, "label");
  ASSERT_NE(copy.GetCamData(), nullptr);
  EXPECT_EQ(copy.GetCamData()->arcFitted, 1);
  // Deep copies: changing the copy leaves the source alone.
  copy.SetPointData(0, 0, 1.0, "Dot");
  EXPECT_EQ(source.GetPointSymbol(), "Star");
  EXPECT_NE(copy.GetCurve(), source.GetCurve());

  // Reset also clears the id, which CopyFrom had left alone. With the payload gone, the point size
  // still answers, with 1.0.
  copy.Reset(true, true);
  EXPECT_EQ(copy.GetKind(), 0);
  EXPECT_EQ(copy.GetId(), 0);
  EXPECT_EQ(copy.GetColor(), -1);
  EXPECT_EQ(copy.GetCurve(), nullptr);
  EXPECT_EQ(copy.GetPayload(), nullptr);
  EXPECT_EQ(copy.GetPointSize(), 1.0);
}

TEST(EntityTest, VertexBuilding) {
  CQvxCurve e;
  e.SetKind(kKindPolyline);
  EXPECT_TRUE(e.AddVertex(CPoint2D(0, 0)));
  EXPECT_TRUE(e.AddVertex(CPoint2D(1, 0)));
  EXPECT_FALSE(e.AddVertex(CPoint2D(1, 0)));  // the current end point
  EXPECT_TRUE(e.AddVertexReserved(1, 1));
  EXPECT_EQ(e.GetSegmentCount(), 2);
  ASSERT_NE(e.FindWork(), nullptr);
  // Three accepted points are recorded. The refused duplicate leaves no trace here, and the
  // reserved append is recorded like the ordinary one.
  EXPECT_EQ(e.FindWork()->sourcePoints.GetSize(), 3);

  // Without reserved room the reserved append behaves like AddVertex.
  const GeoVertexArray* v = PolylineVertices(e.GetCurve());
  while (v->count < v->capacity) e.AddVertexReserved(v->count * 2.0, 5);
  // The loop above ends when count equals capacity, so this append finds no free slot and has to
  // make room itself. The x values, twice the running count, keep successive points apart so that
  // none is refused as a repeat of the end point.
  EXPECT_TRUE(e.AddVertexReserved(100, 100));
  EXPECT_FALSE(e.AddVertex(CPoint2D(100, 100)));
  EXPECT_GT(PolylineVertices(e.GetCurve())->capacity, v->count);

  std::vector<CPathSegment> segments;
  e.GetSegments(segments, true);
  EXPECT_EQ(static_cast<int>(segments.size()), e.GetSegmentCount());
  CPathSegment last;
  // Segment indexes run from 0 to the count minus one, so the count itself is already out of
  // range.
  EXPECT_FALSE(e.GetSegment(last, e.GetSegmentCount(), false));
}

TEST(EntityTest, TinyArcsBecomeStraightVertices) {
  struct Case {
    double radius, sweep;
    bool arc;
  } cases[] = {{10.0, 0.05, false}, {5.0, 0.1, true}, {20.0, 0.05, true}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.sweep);
    CQvxCurve e;
    e.SetKind(kKindPolyline);
    // On an empty polyline the arc supplies its own start vertex, which is why one call yields a
    // whole segment.
    e.AddArc(CPoint2D(0, 0), k.radius, 0.0, k.sweep, false);
    ASSERT_EQ(e.GetSegmentCount(), 1);
    CPathSegment seg;
    ASSERT_TRUE(e.GetSegment(seg, 0, true));
    EXPECT_EQ(seg.arc, k.arc);
    // The end point stays on the circle even when the arc is replaced by its chord, so later
    // segments join at the same place.
    EXPECT_NEAR(seg.ex, k.radius * std::cos(k.sweep), 1e-9);
    if (k.arc) {
      EXPECT_NEAR(seg.radius, k.radius, 1e-9);
    }
  }
}

TEST(EntityTest, ClosedPolylineUsesTheLinearTolerance) {
  // A gap of 0.01 counts as closed, while a gap equal to the tolerance does not: the comparison is
  // strict.
  ScopedLinearTolerance tolerance(0.02);
  for (auto [miss, closed] : {std::pair{0.01, true}, {0.02, false}}) {
    CQvxCurves c;
    CQvxCurve& e = AddPolyline(c, {{0, 0}, {10, 0}, {10, 10}});
    e.AddVertex(CPoint2D(miss, 0));
    EXPECT_EQ(e.IsClosed(), closed) << miss;
  }
}

TEST(EntityTest, SplinesNeedTwoDistinctPoints) {
  ScopedLinearTolerance tolerance(0.02);
  CQvxCurve e;
  e.SetKind(kKindLine);
  EXPECT_FALSE(e.MakeSplineFromPoints(Points({{1, 1}})));
  // All three points lie within 0.02 of the first, so they count as one point and there is nothing
  // to interpolate.
  EXPECT_FALSE(e.MakeSplineFromPoints(Points({{1, 1}, {1.01, 1}, {1, 1.01}})));
  // A refused build must leave the entity as it was, here still a line without payload.
  EXPECT_EQ(e.GetPayload(), nullptr);
  EXPECT_EQ(e.GetKind(), kKindLine);

  ASSERT_TRUE(e.MakeClosedSpline(Points({{0, 0}, {10, 0}, {10, 10}})));
  EXPECT_EQ(e.GetKind(), kKindSpline);
  EXPECT_TRUE(e.IsClosed());
  // Rebuilding the same entity as an open spline must also drop the closed state of the previous
  // one.
  ASSERT_TRUE(e.MakeSplineFromPoints(Points({{0, 0}, {10, 0}, {10, 10}})));
  EXPECT_FALSE(e.IsClosed());
  CPoint2D start, end;
  ASSERT_TRUE(e.GetEndPoint(0, start) && e.GetEndPoint(1, end));
  EXPECT_EQ(end.x, 10.0);
  EXPECT_EQ(end.y, 10.0);
}

// The three spline forms are the kernel's cubic interpolation: through every
// defining point, twice continuously differentiable between them, closed
// ones also where they close.
TEST(EntityTest, SplineFormsAreTheKernelsInterpolationThroughTheirPoints) {
  ScopedLinearTolerance tolerance(0.01);
  const CPointArray wave = Points({{0, 0}, {10, 6}, {20, -3}, {35, 4}, {50, 0}});
  struct Case {
    const char* form;
    std::function<bool(CQvxCurve&)> make;
  } cases[] = {
      {"through the points", [&](CQvxCurve& e) { return e.MakeSplineFromPoints(wave); }},
      {"closed", [&](CQvxCurve& e) { return e.MakeClosedSpline(wave); }},
      {"with end tangents", [&](CQvxCurve& e) { return e.MakeSpline(wave, CPoint2D(8, 8), CPoint2D(10, -6)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    CQvxCurve e;
    ASSERT_TRUE(c.make(e));
    EXPECT_TRUE(IsKernelSplineOfItsPoints(e));
    const GeoCurve* curve = e.GetCurve();
    // Each defining point at its knot, and the second derivative the same
    // either side of it.
    const GeoSpline* s = CurveSpline(curve);
    // Three knots precede the one of the first point, so defining point j sits at knots[j + 3].
    for (int j = 0; j < wave.GetSize(); ++j) {
      GeoParam at{};
      MakeGeoParam(s->knots[j + 3], j + 3, 0, &at);
      GeoPoint p{};
      ASSERT_TRUE(GetCurvePoint(curve, at, &p));
      EXPECT_NEAR(p.x, wave[j].x, 1e-9) << j;
      EXPECT_NEAR(p.y, wave[j].y, 1e-9) << j;
      // The ends of an open spline have curve on one side only, so there is no pair of derivatives
      // to compare.
      if (j == 0 || j == wave.GetSize() - 1) continue;
      // The results are x, y pairs for the point, the first and the second derivative, which puts
      // the second derivative at indexes 4 and 5.
      double left[6], right[6];
      GeoParam before{}, after{};
      // Each side is evaluated in its own span, j + 2 before the knot and j + 3 after it. Using
      // one span for both would compare a polynomial with itself and hide a jump.
      MakeGeoParam(s->knots[j + 3] - 1e-7, j + 2, 0, &before);
      MakeGeoParam(s->knots[j + 3] + 1e-7, j + 3, 0, &after);
      ASSERT_TRUE(GetCurveDerivatives(curve, before, 2, left) && GetCurveDerivatives(curve, after, 2, right));
      EXPECT_NEAR(left[4], right[4], 1e-4) << "second derivative in x at point " << j;
      EXPECT_NEAR(left[5], right[5], 1e-4) << "second derivative in y at point " << j;
    }
  }
  // A closed spline whose last point lies on its first closes there once,
  // and two points close as the way there and back.
  CQvxCurve loop;
  ASSERT_TRUE(loop.MakeClosedSpline(Points({{0, 0}, {10, 0}, {10, 10}, {0, 0}})));
  EXPECT_TRUE(loop.IsClosed());
  EXPECT_EQ(loop.GetSplineData()->points.GetSize(), 4) << "the defining points stay as given";
  CQvxCurve twoPoints;
  ASSERT_TRUE(twoPoints.MakeClosedSpline(Points({{0, 0}, {10, 0}})));
  EXPECT_TRUE(twoPoints.IsClosed());
}

TEST(EntityTest, EllipticalArcParametersAreNormalised) {
  CQvxCurve e;
  // The end lies before the start, so a full turn is added and 10 degrees is stored as 370. This
  // keeps end above start for an arc that crosses zero. The first flag being true means the values
  // are taken as parameters already.
  e.MakeEllipticalArc(CPoint2D(0, 0), 4, 2, 0, 350 * std::numbers::pi / 180, 10 * std::numbers::pi / 180, true, true);
  const CEllipticalArcData* data = e.GetEllipticalArcData();
  ASSERT_NE(data, nullptr);
  EXPECT_NEAR(data->start, 350 * std::numbers::pi / 180, 1e-12);
  EXPECT_NEAR(data->end, 10 * std::numbers::pi / 180 + 2 * std::numbers::pi, 1e-12);

  // An angle is turned into the parameter of the point in that direction.
  e.MakeEllipticalArc(CPoint2D(0, 0), 4, 2, 0, std::numbers::pi / 4, std::numbers::pi / 2, false, true);
  // A point at parameter u is (4 cos u, 2 sin u). At 45 degrees both coordinates are equal, so tan
  // u = 4 / 2 and u is about 63.4 degrees.
  EXPECT_NEAR(e.GetEllipticalArcData()->start, std::atan2(4.0, 2.0), 1e-12);
}

TEST(EntityTest, ExtentsAndDefiningPoints) {
  CQvxCurve circle;
  circle.MakeCircle(CPoint2D(5, 5), 2);
  const CRectD r = circle.GetExtents();
  EXPECT_NEAR(r.left, 3, 1e-9);
  // The y axis points up in these rectangles: top is the larger y, 5 + 2.
  EXPECT_NEAR(r.top, 7, 1e-9);
  EXPECT_TRUE(circle.IsClosed());
  CPointArray points;
  ASSERT_TRUE(circle.GetDefiningPoints(points));
  EXPECT_EQ(points[0].x, 5.0);

  CQvxCurve ray;
  ray.SetKind(kKindRay);
  ray.SetAsLine(CPoint2D(0, 0), CPoint2D(1, 1));
  // A ray has no finite box, so its extents are null rather than the box of the two points that
  // define it.
  EXPECT_TRUE(ray.GetExtents().IsNull());
  EXPECT_FALSE(ray.IsClosed());

  CQvxCurve ellipse;
  ellipse.MakeEllipse(CPoint2D(0, 0), 4, 2, std::numbers::pi / 2);
  const CRectD er = ellipse.GetExtents();
  // The quarter turn puts the half axis of 4 along y and leaves 2 along x.
  EXPECT_NEAR(er.right, 2, 1e-9);
  EXPECT_NEAR(er.top, 4, 1e-9);
}

TEST(EntityTest, InsertVertexKeepsSplitArcs) {
  // A half circle from (2, 0) to (-2, 0) about the origin, counter-clockwise.
  CQvxCurve e;
  e.SetKind(kKindPolyline);
  e.AddVertex(CPoint2D(2, 0));
  // The bulge is tan(sweep / 4), so 1.0 means a half circle, and it applies to the segment that
  // ends at this vertex.
  e.AddVertexWithBulge(-2, 0, 1.0);
  // With a last argument of 0 the vertex goes inside the segment. The bulge must be recomputed for
  // both parts: each quarter circle needs tan(pi / 8), about 0.414, to keep radius 2.
  ASSERT_TRUE(e.InsertVertex(CPoint2D(0, 2), 0, 0));
  ASSERT_EQ(e.GetSegmentCount(), 2);
  for (int i = 0; i < 2; ++i) {
    CPathSegment seg;
    ASSERT_TRUE(e.GetSegment(seg, i, true));
    EXPECT_TRUE(seg.arc);
    EXPECT_NEAR(seg.sweep, std::numbers::pi / 2, 1e-9);
    EXPECT_NEAR(seg.radius, 2.0, 1e-9);
  }
  // A last argument of -1 puts the vertex before the start and 1 puts it after the end. The
  // joining segment is straight, and the arcs keep their shape.
  ASSERT_TRUE(e.InsertVertex(CPoint2D(3, -1), 0, -1));
  CPoint2D start;
  ASSERT_TRUE(e.GetEndPoint(0, start));
  EXPECT_EQ(start.x, 3.0);
  CPathSegment first;
  ASSERT_TRUE(e.GetSegment(first, 0, false));
  EXPECT_FALSE(first.arc);
  ASSERT_TRUE(e.InsertVertex(CPoint2D(-3, -1), 0, 1));
  EXPECT_EQ(e.GetSegmentCount(), 4);
  EXPECT_FALSE(e.InsertVertex(CPoint2D(0, 0), 9, 0));

  CQvxCurve circle;
  circle.MakeCircle(CPoint2D(0, 0), 1);
  EXPECT_FALSE(circle.InsertVertex(CPoint2D(0, 0), 0, 1));
}

TEST(EntityTest, ArcAppendsThroughThreePoints) {
  CQvxCurve e;
  e.SetKind(kKindPolyline);
  ASSERT_TRUE(e.AddArcThrough3Points(CPoint2D(1, 0), CPoint2D(0, 1), CPoint2D(-1, 0)));
  CPathSegment seg;
  ASSERT_TRUE(e.GetSegment(seg, 0, true));
  EXPECT_NEAR(seg.radius, 1.0, 1e-12);
  EXPECT_NEAR(seg.sweep, std::numbers::pi, 1e-12);
  // The polyline already ends at (-1, 0), and the arc starts there rather than at the given (5,
  // 5).
  EXPECT_FALSE(e.AddArcThrough3Points(CPoint2D(5, 5), CPoint2D(0, -1), CPoint2D(-1, 0)));  // ends where it starts
  EXPECT_EQ(e.GetSegmentCount(), 1);

  CQvxCurve arc;
  arc.SetKind(kKindArc);
  // Three points on one line determine no circle.
  EXPECT_FALSE(arc.SetArcThrough3Points(CPoint2D(0, 0), CPoint2D(1, 1), CPoint2D(2, 2), 0));
  EXPECT_TRUE(arc.SetArcThrough3Points(CPoint2D(1, 0), CPoint2D(0, 1), CPoint2D(-1, 0), 0));
}

TEST(EntityTest, EndsTangentsAndNearestPoints) {
  CQvxCurve line;
  line.SetKind(kKindLine);
  line.SetAsLine(CPoint2D(0, 0), CPoint2D(0, 4));
  EXPECT_NEAR(line.GetEndDirection(1), std::numbers::pi / 2, 1e-12);
  int segment = -1;
  CPoint2D foot;
  GeoParam param{};
  ASSERT_TRUE(line.NearestPoint(CPoint2D(3, 1), segment, foot, param));
  EXPECT_NEAR(foot.y, 1.0, 1e-12);
  // On a line the parameter is the fraction of its length: 1 of 4 gives 0.25.
  EXPECT_NEAR(param.t, 0.25, 1e-12);

  CQvxCurve circle;
  circle.MakeCircle(CPoint2D(0, 0), 2);
  CPoint2D p;
  // A circle's parameter counts half turns, so 1.0 is the point opposite the start at (2, 0).
  ASSERT_TRUE(circle.PointAtParameter(1.0, p));
  EXPECT_NEAR(p.x, -2.0, 1e-12);
  ASSERT_TRUE(circle.NearestPoint(CPoint2D(0, -5), segment, foot, param));
  EXPECT_NEAR(foot.x, 0.0, 1e-6);
  EXPECT_NEAR(foot.y, -2.0, 1e-6);
  EXPECT_NEAR(circle.GetEndDirection(0), std::numbers::pi / 2, 1e-12);

  CQvxCurves c;
  CQvxCurve& poly = AddPolyline(c, {{0, 0}, {10, 0}, {10, 10}, {0, 0}});
  ASSERT_TRUE(poly.NearestPoint(CPoint2D(12, 5), segment, foot, param));
  EXPECT_EQ(segment, 1);
  EXPECT_NEAR(foot.x, 10.0, 1e-9);
  int index = -1;
  CPoint2D vertex;
  ASSERT_TRUE(poly.NearestVertex(CPoint2D(1, 0), vertex, index));
  EXPECT_EQ(index, 0);  // the first of the two equal vertices at the origin
  // An entity without a curve reports failure instead of a point.
  EXPECT_FALSE(CQvxCurve().NearestPoint(CPoint2D(0, 0), segment, foot, param));
}

TEST(EntityTest, NearestPointOfAPolylineIsItsVertexWhereNoFootReaches) {
  struct Case {
    std::vector<CPoint2D> vertices;
    CPoint2D pick, foot;
    double t;
  };
  const std::vector<CPoint2D> ell{{0, 0}, {40, 0}, {40, 18}, {60, 18}, {60, 40}, {0, 40}, {0, 0}};
  const std::vector<CPoint2D> open{{40, 0}, {40, 18}, {60, 18}};
  // The expected t is the segment index plus the fraction along it: vertex 2 gives 2, and (50,
  // 18), halfway along segment 1, gives 1.5. In the first case the corner is about 1.55 away,
  // while the perpendicular foot on the bottom edge is 19.5 away, so feet and vertices must
  // compete by distance.
  const Case cases[] = {
      {ell, {39.6, 19.5}, {40, 18}, 2},  // the concave corner, not the foot on the far bottom edge
      {open, {39.6, 19.5}, {40, 18}, 1},  // no perpendicular foot at all
      {open, {38, -3}, {40, 0}, 0},       // past the start
      {open, {50, 17}, {50, 18}, 1.5},    // an ordinary foot stays
  };
  for (const Case& c : cases) {
    CQvxCurves collection;
    CQvxCurve& poly = *collection.GetAt(collection.AddNew());
    for (const CPoint2D& v : c.vertices) poly.AddVertex(v);
    poly.SetKind(kKindPolyline);
    int segment = -1;
    CPoint2D foot;
    GeoParam param{};
    ASSERT_TRUE(poly.NearestPoint(c.pick, segment, foot, param)) << c.pick.x << "," << c.pick.y;
    EXPECT_NEAR(foot.x, c.foot.x, 1e-9) << c.pick.x << "," << c.pick.y;
    EXPECT_NEAR(foot.y, c.foot.y, 1e-9) << c.pick.x << "," << c.pick.y;
    EXPECT_NEAR(param.t, c.t, 1e-9) << c.pick.x << "," << c.pick.y;
  }
}

TEST(EntityTest, SelectionFlags) {
  CQvxCurve e;
  e.MakeCircle(CPoint2D(0, 0), 1);
  e.SetMark(true);
  // Mode 2 sets its own flag and leaves the grip selection off, whereas mode 1 turns the grip
  // selection on.
  CQvxCurve::SelectEntity(e, true, 2);
  EXPECT_TRUE(e.IsSelected());
  EXPECT_FALSE(e.IsGripSelected());
  EXPECT_TRUE(e.GetFlags() & CQvxCurve::kSelected2);
  CQvxCurve::SelectEntity(e, false, 0);
  EXPECT_FALSE(e.IsSelected());
  // Deselecting leaves no mark behind either, although the mark was set separately.
  EXPECT_FALSE(e.IsMarked());
  EXPECT_FALSE(e.GetFlags() & CQvxCurve::kSelected2);
  CQvxCurve::SelectEntity(e, true, 1);
  e.SetErasedMark(3);
  EXPECT_FALSE(e.IsSelected());  // erased entities are never selected
}

}  // namespace
