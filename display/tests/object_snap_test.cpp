/*
 * Drives ObjectSnap with a scripted cursor and checks the markers it leaves in a CSnapMarkerList.
 * The builders make one entity each and flag it as on screen, since ObjectSnap refuses an entity
 * without that flag. At packs cursor, aperture and mode mask into a query; the perpendicular and
 * tangent tests add the point to measure from. The outcome comes back both as the return value and
 * in the list, and the two can differ. The list outlives a call, so a test that snaps repeatedly
 * either clears it or looks markers up by type.
 */
#include "display/object_snap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "display/tests/snap_test_clock.h"
#include "drawing/qvx_curve.h"

namespace display {
namespace {

constexpr double kDeg = std::numbers::pi / 180;

// Ownership passes in and out again, so a builder can end with this call.
std::unique_ptr<CQvxCurve> OnScreen(std::unique_ptr<CQvxCurve> e) {
  e->SetOnScreen(true);
  return e;
}
std::unique_ptr<CQvxCurve> Line(int id, double x0, double y0, double x1, double y1) {
  auto e = std::make_unique<CQvxCurve>(id);
  e->MakeSegment(CPoint2D(x0, y0), CPoint2D(x1, y1), drawing::kKindLine);
  return OnScreen(std::move(e));
}
std::unique_ptr<CQvxCurve> Arc(int id, double cx, double cy, double r, double start, double sweep) {
  auto e = std::make_unique<CQvxCurve>(id);
  // The last argument gives the direction by the sign of the sweep; a sweep of zero counts as
  // positive.
  e->MakeArcEntity(CPoint2D(cx, cy), r, start, sweep, sweep < 0 ? -1 : 1);
  return OnScreen(std::move(e));
}
std::unique_ptr<CQvxCurve> Circle(int id, double cx, double cy, double r) {
  auto e = std::make_unique<CQvxCurve>(id);
  e->MakeCircle(CPoint2D(cx, cy), r);
  return OnScreen(std::move(e));
}
std::unique_ptr<CQvxCurve> Point(int id, double x, double y) {
  auto e = std::make_unique<CQvxCurve>(id);
  e->MakePoint(CPoint2D(x, y), 0, 0, 1.0, "", 0.0);
  return OnScreen(std::move(e));
}

std::unique_ptr<CQvxCurve> Rectangle(int id, double w, double h) {
  auto e = std::make_unique<CQvxCurve>(id);
  CSmartShapeData shape;
  shape.corners = {CPoint2D(0, 0), CPoint2D(w, 0), CPoint2D(w, h), CPoint2D(0, h)};
  e->MakeSmartShape(shape);
  e->GetCurve(0);  // built as a paint would
  return OnScreen(std::move(e));
}

std::unique_ptr<CQvxCurve> Spline(int id, std::initializer_list<CPoint2D> points) {
  auto e = std::make_unique<CQvxCurve>(id);
  CPointArray array;
  for (const CPoint2D& p : points) array.AddPoint(p.x, p.y);
  e->MakeSplineFromPoints(array);
  // Builds the curve before the snap, as Rectangle does.
  e->GetCurve(0);
  return OnScreen(std::move(e));
}
std::unique_ptr<CQvxCurve> Ellipse(int id, double a, double b, double rotation) {
  auto e = std::make_unique<CQvxCurve>(id);
  e->MakeEllipse(CPoint2D(0, 0), a, b, rotation);
  e->GetCurve(0);
  return OnScreen(std::move(e));
}
// A slot: two straight sides joined by half circles around (0, 0) and (10, 0).
std::unique_ptr<CQvxCurve> Slot(int id) {
  auto e = std::make_unique<CQvxCurve>(id);
  e->StartPolyline(CPoint2D(0, -2));
  e->AddVertex(CPoint2D(10, -2));
  // Sweeps half a turn from (10, -2) through (12, 0) to (10, 2), so it begins where the lower side
  // ended. The quadrant case expects its middle, (12, 0).
  e->AddArc(CPoint2D(10, 0), 2, -std::numbers::pi / 2, std::numbers::pi, false);
  e->AddVertex(CPoint2D(0, 2));
  // Runs from (0, 2) through (-2, 0) back to the start at (0, -2), which closes the outline.
  e->AddArc(CPoint2D(0, 0), 2, std::numbers::pi / 2, std::numbers::pi, false);
  return OnScreen(std::move(e));
}
// A square region with a square hole.
std::unique_ptr<CQvxCurve> Frame(int id) {
  CQvxCurve outline(-1), hole(-1);
  outline.MakeRectangle(CPoint2D(0, 0), 10, 10, 0, 0);
  // The hole spans 4 to 6 both ways, which gives the side middle (5, 4) and the corner (6, 4) of
  // the region cases.
  hole.MakeRectangle(CPoint2D(4, 4), 2, 2, 0, 0);
  auto e = std::make_unique<CQvxCurve>(id);
  e->MakeRegion(outline, false, false, 0);
  e->AddRegionLoop(hole, false, false, 0);
  return OnScreen(std::move(e));
}

class ObjectSnapTest : public ::testing::Test {
 protected:
  // The aperture limits the distance from the cursor to the entity, while a snap point may lie
  // farther off. In the first scripted case the cursor is 1.2 short of the line's end with an
  // aperture of 1, and the end is still found.
  SnapQuery At(double x, double y, SnapModeMask mask, double aperture = 1.0) {
    SnapQuery q;
    q.x = x;
    q.y = y;
    q.aperture = aperture;
    q.mask = mask;
    return q;
  }
  // The single marker of a type, or null.
  const CSnapMarker* Marker(SnapMode type) const {
    // The second argument is an owner; 0 finds the marker here although it belongs to an entity
    // with another id.
    const int i = markers.Find(type, 0);
    // Points into the list, so the result must not be used once the list has changed.
    return i < 0 ? nullptr : &markers.GetAt(i);
  }
  void ExpectMarker(SnapMode type, double x, double y) const {
    const CSnapMarker* m = Marker(type);
    // A failed ASSERT leaves this helper alone; the calling test carries on.
    ASSERT_NE(m, nullptr) << "no marker of type " << ModeBit(type);
    EXPECT_NEAR(m->x, x, 1e-9) << ModeBit(type);
    EXPECT_NEAR(m->y, y, 1e-9) << ModeBit(type);
  }
  testing::ManualSnapClock clock;
  // Declared after the clock, because members are initialised in order of declaration and the list
  // is built on it. The settings are lifetimes of 2 and 4 seconds and a single marker per type, so
  // a better proposal replaces the earlier one.
  CSnapMarkerList markers{clock, {2, 4, false}};
};

TEST_F(ObjectSnapTest, ScriptedCursorOverSingleEntities) {
  struct Case {
    const char* what;
    std::unique_ptr<CQvxCurve> entity;
    double x, y;
    SnapModeMask mask;
    SnapMode type;
    double ex, ey;
  };
  // Three values worked out: the arc from 80 to 100 degrees contains one quadrant direction, 90,
  // hence (0, 5). The ellipse turned by 90 degrees has its half axis of 6 along y, hence (0, 6).
  // The 10 by 6 shape has the middle of its right side at (10, 3).
  Case cases[] = {
      {"line end nearer the cursor", Line(2, 0, 0, 10, 0), 8.8, 0.3, ModeBit(SnapMode::kEndPoint), SnapMode::kEndPoint,
       10, 0},
      {"line mid point", Line(2, 0, 0, 10, 0), 4, 0.3, ModeBit(SnapMode::kMidPoint), SnapMode::kMidPoint, 5, 0},
      {"line centre is its middle", Line(2, 0, 0, 10, 0), 1, 0.3, ModeBit(SnapMode::kCentre), SnapMode::kCentre, 5, 0},
      {"nearest on a line", Line(2, 0, 0, 10, 0), 3.3, 0.4, ModeBit(SnapMode::kNearest), SnapMode::kNearest, 3.3, 0},
      {"arc end", Arc(3, 0, 0, 5, 0, std::numbers::pi / 2), 0.4, 4.9, ModeBit(SnapMode::kEndPoint), SnapMode::kEndPoint, 0, 5},
      {"arc mid point", Arc(3, 0, 0, 5, 0, std::numbers::pi / 2), 3.6, 3.4, ModeBit(SnapMode::kMidPoint), SnapMode::kMidPoint,
       5 * std::cos(std::numbers::pi / 4), 5 * std::sin(std::numbers::pi / 4)},
      {"arc centre", Arc(3, 0, 0, 5, 0, std::numbers::pi / 2), 3.6, 3.4, ModeBit(SnapMode::kCentre), SnapMode::kCentre, 0, 0},
      {"circle quadrant", Circle(4, 20, 0, 4), 20.3, 4.1, ModeBit(SnapMode::kQuadrant), SnapMode::kQuadrant, 20, 4},
      {"circle centre", Circle(4, 20, 0, 4), 20.3, 4.1, ModeBit(SnapMode::kCentre), SnapMode::kCentre, 20, 0},
      {"arc 80 to 100 degrees: only 90", Arc(5, 0, 0, 5, 80 * kDeg, 20 * kDeg), 0.8, 4.8, ModeBit(SnapMode::kQuadrant),
       SnapMode::kQuadrant, 0, 5},
      {"point node", Point(6, 1, 1), 1.2, 1.1, ModeBit(SnapMode::kNode), SnapMode::kNode, 1, 1},
      {"smart shape quadrants are its side middles", Rectangle(7, 10, 6), 9.7, 3.4, ModeBit(SnapMode::kQuadrant),
       SnapMode::kQuadrant, 10, 3},
      {"smart shape centre", Rectangle(7, 10, 6), 9.7, 3.4, ModeBit(SnapMode::kCentre), SnapMode::kCentre, 5, 3},
      {"spline ends are its first and last control points", Spline(8, {{0, 0}, {3, 2}, {6, 0}}), 5.8, 0.2,
       ModeBit(SnapMode::kEndPoint), SnapMode::kEndPoint, 6, 0},
      {"spline vertices are its control points", Spline(8, {{0, 0}, {3, 2}, {6, 0}}), 3, 1.8,
       ModeBit(SnapMode::kVertex), SnapMode::kVertex, 3, 2},
      {"ellipse quadrant along its turned major axis", Ellipse(9, 6, 3, std::numbers::pi / 2), 0.2, 5.8,
       ModeBit(SnapMode::kQuadrant), SnapMode::kQuadrant, 0, 6},
      {"ellipse centre", Ellipse(9, 6, 3, 0), 5.8, 0.2, ModeBit(SnapMode::kCentre), SnapMode::kCentre, 0, 0},
      {"polyline arc centre", Slot(10), 11.8, 0.3, ModeBit(SnapMode::kCentre), SnapMode::kCentre, 10, 0},
      {"polyline arc quadrant", Slot(10), 11.8, 0.3, ModeBit(SnapMode::kQuadrant), SnapMode::kQuadrant, 12, 0},
      {"polyline straight mid point", Slot(10), 5.5, 2.2, ModeBit(SnapMode::kMidPoint), SnapMode::kMidPoint, 5, 2},
      {"region hole mid point", Frame(11), 5.2, 3.8, ModeBit(SnapMode::kMidPoint), SnapMode::kMidPoint, 5, 4},
      {"region hole vertex", Frame(11), 6.2, 3.8, ModeBit(SnapMode::kVertex), SnapMode::kVertex, 6, 4},
      {"line vertices", Line(2, 0, 0, 10, 0), 0.5, 0.2, ModeBit(SnapMode::kVertex), SnapMode::kVertex, 0, 0},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this the markers of earlier rows would stay in the list and break the count of one.
    markers.DeleteAll();
    EXPECT_TRUE(ObjectSnap(*c.entity, At(c.x, c.y, c.mask), markers));
    ASSERT_EQ(markers.GetCount(), 1);
    ExpectMarker(c.type, c.ex, c.ey);
    EXPECT_EQ(markers.GetAt(0).owner, c.entity->GetId());
  }
}

TEST_F(ObjectSnapTest, EveryActiveModeGivesOneMarkerOfItsOwn) {
  auto line = Line(7, 0, 0, 10, 0);
  const SnapModeMask mask = SnapMode::kEndPoint | SnapMode::kMidPoint | SnapMode::kNearest | SnapMode::kVertex;
  // The right end is about 4 away and the left about 6, so end point and vertex both choose (10,
  // 0). They share a place but not a type, so both markers stay.
  EXPECT_TRUE(ObjectSnap(*line, At(6, 0.5, mask, 2.0), markers));
  EXPECT_EQ(markers.GetCount(), 4);
  ExpectMarker(SnapMode::kEndPoint, 10, 0);
  ExpectMarker(SnapMode::kMidPoint, 5, 0);
  ExpectMarker(SnapMode::kNearest, 6, 0);
  ExpectMarker(SnapMode::kVertex, 10, 0);
}

TEST_F(ObjectSnapTest, EntityNotPaintedErasedOrAwayIsNeverSnapped) {
  auto line = Line(7, 0, 0, 10, 0);
  // Sets sixteen mode bits at once, so that a refusal comes from the entity's state or its
  // distance and not from a missing mode.
  const SnapModeMask all = 0xFFFF;
  line->SetOnScreen(false);
  EXPECT_FALSE(ObjectSnap(*line, At(5, 0, all), markers));
  line->SetOnScreen(true);
  line->SetErasedMark(1);
  EXPECT_FALSE(ObjectSnap(*line, At(5, 0, all), markers));
  // Cleared again so that distance is the one cause left: the cursor is 3 from the line with an
  // aperture of 1.
  line->SetErasedMark(0);
  EXPECT_FALSE(ObjectSnap(*line, At(5, 3, all), markers));
  EXPECT_EQ(markers.GetCount(), 0);
}

TEST_F(ObjectSnapTest, TieBetweenEndsKeepsTheStart) {
  auto line = Line(7, 0, 0, 10, 0);
  // The cursor is equally far from both ends. A later candidate has to be strictly nearer to win,
  // so the start stays.
  EXPECT_TRUE(ObjectSnap(*line, At(5, 0.5, ModeBit(SnapMode::kEndPoint), 1), markers));
  ExpectMarker(SnapMode::kEndPoint, 0, 0);
}

TEST_F(ObjectSnapTest, PerpendicularAndTangentFromTheLastPoint) {
  auto line = Line(7, 0, 0, 10, 0);
  SnapQuery q = At(6, 0.5, ModeBit(SnapMode::kPerpendicular));
  q.fromX = 3;
  q.fromY = 8;
  EXPECT_TRUE(ObjectSnap(*line, q, markers));
  // This is the foot of the perpendicular from (3, 8), not the point under the cursor at x = 6.
  ExpectMarker(SnapMode::kPerpendicular, 3, 0);

  auto circle = Circle(8, 0, 0, 5);
  // The cursor above the axis selects the upper of two tangent points. With the start 10 from the
  // centre, x = 5 * 5 / 10 = 2.5, and y follows from the radius.
  q = At(3.2, 3.7, ModeBit(SnapMode::kTangent));
  q.fromX = 10;
  q.fromY = 0;
  EXPECT_TRUE(ObjectSnap(*circle, q, markers));
  // Tangent points from (10, 0) to the circle of radius 5: (2.5, +-4.33).
  ExpectMarker(SnapMode::kTangent, 2.5, std::sqrt(25 - 6.25));

  // The list still holds the perpendicular marker besides the tangent one; both must go for the
  // count of zero below.
  markers.DeleteAll();
  q.fromX = 1;  // inside the circle: no tangent
  EXPECT_FALSE(ObjectSnap(*circle, q, markers));
  EXPECT_EQ(markers.GetCount(), 0);
}

TEST_F(ObjectSnapTest, TangentToAnArcOnlyWithinItsSweep) {
  auto arc = Arc(9, 0, 0, 5, 0, std::numbers::pi / 2);  // upper right quarter
  SnapQuery q = At(2.6, 4.3, ModeBit(SnapMode::kTangent));
  q.fromX = 10;
  q.fromY = 0;
  // The tangent points lie at 60 and -60 degrees, and just the first is within the sweep of 0 to
  // 90.
  EXPECT_TRUE(ObjectSnap(*arc, q, markers));
  ExpectMarker(SnapMode::kTangent, 2.5, std::sqrt(25 - 6.25));
  markers.DeleteAll();
  // The start is now about 14.1 from the centre in the direction of 225 degrees, and the tangent
  // points lie acos(5 / 14.1), about 69 degrees, to either side of that.
  q.fromX = -10;  // both tangent points now lie outside the quarter (156 and 294 degrees)
  q.fromY = -10;
  EXPECT_FALSE(ObjectSnap(*arc, q, markers));
}

TEST_F(ObjectSnapTest, TangentToASampledCurve) {
  auto round = Ellipse(9, 5, 5, 0);  // an ellipse that is a circle: the exact answer is known
  SnapQuery q = At(2.6, 4.2, ModeBit(SnapMode::kTangent));
  q.fromX = 10;
  q.fromY = 0;
  EXPECT_TRUE(ObjectSnap(*round, q, markers));
  // Fetched directly because ExpectMarker, with its tolerance of 1e-9, is too strict for a
  // flattened curve.
  const CSnapMarker* m = Marker(SnapMode::kTangent);
  ASSERT_NE(m, nullptr);
  // The three-point arcs of the flattened outline come close to the true tangent point.
  EXPECT_NEAR(m->x, 2.5, 0.05);
  EXPECT_NEAR(m->y, std::sqrt(25 - 6.25), 0.05);
}

TEST_F(ObjectSnapTest, DeferredPerpendicularAndTangentGiveTheNearestPoint) {
  auto circle = Circle(8, 0, 0, 5);
  for (auto [mode, marker] : {std::pair{SnapMode::kPerpendicular, SnapMode::kDeferredPerpendicular},
                              std::pair{SnapMode::kTangent, SnapMode::kDeferredTangent}}) {
    markers.DeleteAll();
    SnapQuery q = At(5.3, 0.2, ModeBit(mode));
    // No start point is set for this query. The marker takes the deferred type in place of the one
    // asked for, so code that looks for the result has to search for that type.
    q.deferred = true;
    EXPECT_TRUE(ObjectSnap(*circle, q, markers));
    ASSERT_EQ(markers.GetCount(), 1);
    EXPECT_EQ(markers.GetAt(0).type, marker);
    // A distance of 5 from the origin puts the marker on the circle; the cursor itself is about
    // 5.3 out.
    EXPECT_NEAR(std::hypot(markers.GetAt(0).x, markers.GetAt(0).y), 5, 1e-9);
  }
}

TEST_F(ObjectSnapTest, QuadrantsAtTheEndsOfASweepAreNotOffered) {
  auto arc = Arc(5, 0, 0, 5, 0, std::numbers::pi / 2);
  // 0 and 90 degrees are quadrant directions, but here they are the arc's own ends, so neither is
  // offered. In the arc from 80 to 100 degrees, 90 lies inside the sweep and is.
  EXPECT_FALSE(ObjectSnap(*arc, At(4.9, 0.3, ModeBit(SnapMode::kQuadrant)), markers));
  EXPECT_EQ(markers.GetCount(), 0);
}

TEST_F(ObjectSnapTest, NodeInTheWideApertureOnlyKeepsItsMarkerButFails) {
  auto point = Point(6, 0, 0);
  // 1.5 from the point: inside twice the aperture, outside the aperture.
  EXPECT_FALSE(ObjectSnap(*point, At(1.5, 0, ModeBit(SnapMode::kNode) | SnapMode::kNearest, 1.0), markers));
  EXPECT_EQ(markers.GetCount(), 0);  // the node's box of half-size 1 rejects it as well
  // Offsets of 0.9 just fit the box of half-size 0.9, so the marker is made. The straight distance
  // is about 1.27, more than the aperture, so the call returns false. A false result therefore
  // does not mean that the list is unchanged.
  EXPECT_FALSE(ObjectSnap(*point, At(0.9, 0.9, ModeBit(SnapMode::kNode), 0.9), markers));
  ASSERT_EQ(markers.GetCount(), 1);
  EXPECT_EQ(markers.GetAt(0).type, SnapMode::kNode);
}

TEST_F(ObjectSnapTest, NearestStaysInsideTheApertureBox) {
  double best = kNoSnapCandidate, x = 0, y = 0;
  // The arguments are the aperture, the candidate, the cursor, and then the best distance and
  // point so far, which an accepted candidate updates. Here the offset of 1.5 is outside the box
  // of 1.
  EXPECT_FALSE(ConsiderSnapCandidate(1.0, 1.5, 0, 0, 0, best, x, y));
  EXPECT_TRUE(ConsiderSnapCandidate(1.0, 0.5, 0.5, 0, 0, best, x, y));
  EXPECT_FALSE(ConsiderSnapCandidate(-1, -0.5, 0.5, 0, 0, best, x, y));  // a tie keeps the first
  // The refused tie at x = -0.5 has left the earlier result alone.
  EXPECT_EQ(x, 0.5);
  // The assignment yields best itself, so it is reset first and then passed on. The point is
  // refused although no earlier candidate competes with it.
  EXPECT_FALSE(ConsiderSnapCandidate(-1, 1e5, 0, 0, 0, best = kNoSnapCandidate, x, y));
}

}  // namespace
}  // namespace display
