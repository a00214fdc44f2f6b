/*
 * Checks which handles of an entity are picked near a point, from the single-handle test up to a
 * whole collection. Handles come in three kinds, characteristic points, grip points and arc radius
 * grips, and each kind has its own list of hits. AcceptHandle applies the reach and nearness test
 * to one handle, PickGripPoints and FindGripNear work on one entity, and CollectGripHits goes over
 * the entities that show grips. Most expectations follow from the order in which the kinds are
 * tried and from the best distance carried between them.
 */
#include "display/grip_picking.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "drawing/qvx_curve.h"
#include "drawing/qvx_curves.h"

namespace display {
namespace {


void Polyline(CQvxCurve& e, const std::vector<CPoint2D>& points) {
  e.StartPolyline(points[0]);
  for (size_t i = 1; i < points.size(); ++i) e.AddVertexRaw(points[i]);
}

// Five vertices with indices 0 to 4, where 0 and 4 coincide. Segment midpoint 0 is (5, 0).
void Square(CQvxCurve& e) { Polyline(e, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}); }
void Ellipse(CQvxCurve& e) { e.MakeEllipse(CPoint2D(0, 0), 10, 8, 0); }  // grips (0,0), (7,0), (-7,0)
// Ends at (10, 0) and (0, 10), middle at about (7.07, 7.07). The first radius grip is at pi / 8,
// about (9.24, 3.83).
void QuarterArc(CQvxCurve& e) { e.MakeArcEntity(CPoint2D(0, 0), 10, 0, std::numbers::pi / 2, 1); }
void TangentSpline(CQvxCurve& e) {
  CPointArray p;
  p.AddPoint(0, 0), p.AddPoint(10, 5), p.AddPoint(20, 0);
  // The start handle is the first point minus its tangent, the end handle the last point plus its
  // tangent.
  e.MakeSpline(p, CPoint2D(3, 1), CPoint2D(2, -4));  // tangent handles (-3,-1), (22,-4)
}

// The three lists hold the expected indices by kind. outX and outY are the position of the handle
// reported as nearest, or -1 when nothing is hit.
struct Case {
  const char* name;
  std::function<void(CQvxCurve&)> build;
  double x, y, r;
  std::vector<int32_t> characteristic, grips, arcRadius;
  double outX, outY;
};

TEST(GripPickingTest, PickTablePerHandleList) {
  // Squared distances explain the less obvious rows. Spline: the control point is nearer (1.25
  // against 4.25), yet the tangent handle is taken because it stands in for it. Arc at (10, 1):
  // the end is at 1 and the radius grip at about 8.6, so the grip is dropped. Arc at (9.3, 3.5):
  // the end is at 12.74 and the grip at about 0.11, so both are listed and the output moves to the
  // grip.
  const std::vector<Case> cases = {
      {"closed polyline start: both of its indices, no grip points", Square, 0.1, 0.1, 1, {0, 4}, {}, {}, 0, 0},
      {"closed polyline away from the vertices: the nearest midpoint", Square, 5, 0.5, 2, {}, {0}, {}, 5, 0},
      {"line end taken: its midpoint in reach is not tested",
       [](CQvxCurve& e) { e.MakeSegment(CPoint2D(0, 0), CPoint2D(4, 0), drawing::kKindLine); }, 0.5, 0, 3, {0}, {}, {},
       0, 0},
      {"two grip points in reach: only the nearer, once", Ellipse, 4, 0.5, 5, {}, {1}, {}, 7, 0},
      {"spline: the tangent handle replaces the control point", TangentSpline, -1, -0.5, 4, {}, {0}, {}, -3, -1},
      {"arc: a radius grip farther than the end is left out", QuarterArc, 10, 1, 5, {0}, {}, {}, 10, 0},
      {"arc: a radius grip nearer than the end is taken too", QuarterArc, 9.3, 3.5, 5, {0}, {}, {0},
       10 * std::cos(std::numbers::pi / 8), 10 * std::sin(std::numbers::pi / 8)},
      {"nothing in reach", Square, 5, 5, 1, {}, {}, {}, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CQvxCurve e(42);
    c.build(e);
    ASSERT_NE(e.GetCurve(), nullptr) << "fixture entity not built";
    GripHits hits;
    // Starting at -1 shows in the last row that a miss leaves the outputs untouched.
    double outX = -1, outY = -1;
    const bool any = !c.characteristic.empty() || !c.grips.empty() || !c.arcRadius.empty();
    EXPECT_EQ(PickGripPoints(e, c.x, c.y, c.r, hits, outX, outY, nullptr), any);
    EXPECT_EQ(hits.characteristic.indices, c.characteristic);
    EXPECT_EQ(hits.grips.indices, c.grips);
    EXPECT_EQ(hits.arcRadius.indices, c.arcRadius);
    // Ids and indices are parallel lists, so each index needs the entity's id 42 beside it.
    for (const GripHitList* list : {&hits.characteristic, &hits.grips, &hits.arcRadius})
      EXPECT_EQ(list->ids, std::vector<int32_t>(list->indices.size(), 42));
    EXPECT_NEAR(outX, c.outX, 1e-6);
    EXPECT_NEAR(outY, c.outY, 1e-6);
  }
}

TEST(GripPickingTest, PickAppendsToWhatTheListsHold) {
  CQvxCurve e(3);
  Square(e);
  GripHits hits;
  // An earlier hit, index 7 of entity 9. The pick at (10, 10) must add index 2 of entity 3 behind
  // it, not replace it.
  hits.characteristic.push_back(9, 7);
  double x = 0, y = 0;
  ASSERT_TRUE(PickGripPoints(e, 10, 10, 1, hits, x, y, nullptr));
  EXPECT_EQ(hits.characteristic.ids, (std::vector<int32_t>{9, 3}));
  EXPECT_EQ(hits.characteristic.indices, (std::vector<int32_t>{7, 2}));
}

TEST(GripPickingTest, FindGripNearSharesOneBestOverTheLists) {
  struct NearCase {
    const char* name;
    double x, y, r;
    int characteristic, grip, arcRadius;
  } cases[] = {
      // The arc midpoint is in reach but farther than the end taken before it.
      {"end, then the nearer radius grip", 9.3, 3.5, 6, 0, -1, 0},
      {"the arc midpoint alone", 7.2, 7.2, 6, -1, 0, -1},
      {"nothing", 5, 0, 1.5, -1, -1, -1},
  };
  for (const NearCase& c : cases) {
    SCOPED_TRACE(c.name);
    CQvxCurve arc(1);
    QuarterArc(arc);
    // Started at 5, which no row expects, so each -1 must have been written by the call, on a miss
    // too.
    int ci = 5, gi = 5, ai = 5;
    double x = 0, y = 0;
    EXPECT_EQ(FindGripNear(arc, c.x, c.y, c.r, ci, gi, ai, x, y, nullptr),
              c.characteristic >= 0 || c.grip >= 0 || c.arcRadius >= 0);
    EXPECT_EQ(ci, c.characteristic);
    EXPECT_EQ(gi, c.grip);
    EXPECT_EQ(ai, c.arcRadius);
  }
}

TEST(GripPickingTest, AcceptHandleBoxAndStrictlyNearer) {
  // `best` is a squared distance: a handle 1 away beats a best of 4, which stands for 2 units. The
  // radius is half the side of a box around the cursor.
  struct AcceptCase {
    double hx, hy, r, best;
    bool accepted;
  } cases[] = {
      {1, 0, 2, 4, true},      // inside the box, nearer
      {1, 0, 2, 1, false},     // as near as the best: not strictly nearer
      {2.5, 0, 2, 100, false}, // outside the box
      {2.5, 0, 0, 100, true},  // no box without a radius
  };
  for (const AcceptCase& c : cases) {
    double best = c.best, x = -1, y = -1;
    EXPECT_EQ(AcceptHandle(c.hx, c.hy, 0, 0, c.r, best, x, y), c.accepted) << c.hx << " r " << c.r;
    if (c.accepted) {
      EXPECT_DOUBLE_EQ(best, c.hx * c.hx);
      EXPECT_DOUBLE_EQ(x, c.hx);
    } else {
      // A refused handle must not lower the best, or later handles would be measured against one
      // that was never taken.
      EXPECT_DOUBLE_EQ(best, c.best);
    }
  }
}

TEST(GripPickingTest, CollectionKeepsGripPointsOverCharacteristicPoints) {
  CQvxCurves entities;
  CQvxCurve& square = *entities.GetAt(entities.AddNew());
  Square(square);
  CQvxCurve& line = *entities.GetAt(entities.AddNew());
  // Only the line's start is near the square; its midpoint (5, -10.5) is out of reach in both
  // picks below.
  line.MakeSegment(CPoint2D(5, -1), CPoint2D(5, -20), drawing::kKindLine);
  GripHits hits;
  double x = 0, y = 0;
  // Entities that show no grips have none to take.
  ASSERT_FALSE(CollectGripHits(entities, 5, -0.4, 1, hits, x, y, nullptr));
  CQvxCurve::SelectEntity(square, true, 1);
  CQvxCurve::SelectEntity(line, true, 1);
  hits.arcRadius.push_back(1, 1);  // emptied first
  // The square's midpoint (5, 0) and the line's start (5, -1) are both in reach.
  ASSERT_TRUE(CollectGripHits(entities, 5, -0.4, 1, hits, x, y, nullptr));
  EXPECT_TRUE(hits.characteristic.empty());
  EXPECT_TRUE(hits.arcRadius.empty());
  EXPECT_EQ(hits.grips.ids, std::vector<int32_t>{square.GetId()});

  // Now the line's start is 0.2 away and the square's midpoint 1.2, outside the reach of 0.5. With
  // no grip point hit, the characteristic point stays, and the grip hit from the previous call
  // must be gone.
  ASSERT_TRUE(CollectGripHits(entities, 5, -1.2, 0.5, hits, x, y, nullptr));
  EXPECT_EQ(hits.characteristic.ids, std::vector<int32_t>{line.GetId()});
  EXPECT_TRUE(hits.grips.empty());
}

}  // namespace
}  // namespace display
