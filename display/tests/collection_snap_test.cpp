/*
 * Checks object snapping over a whole collection: which markers appear for a cursor position,
 * which entities one call examines, and how resting time and marker age matter. Each fixture test
 * builds entities in a drawing, has Paint borrow them into the visible collection, then calls Snap
 * and reads the marker list. Paint must run before Snap, as there is no visible collection until
 * then. Markers and snap state carry over from call to call, so tests clear the markers when a
 * result must come from the next call alone. Time moves only when a test advances the manual
 * clock.
 */
#include "display/collection_snap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <set>

#include "display/tests/snap_test_clock.h"
#include "drawing/qvx_curves.h"

namespace display {
namespace {


// A drawing and the view's visible collection that borrows its entities, as a
// paint fills it; with the view's marker list and snap state.
class CollectionSnapTest : public ::testing::Test {
 protected:
  // The drawing keeps the entity; the returned pointer is only for reading it. It is marked as on
  // screen because entities off the screen are passed over by the slices.
  CQvxCurve* Line(double x0, double y0, double x1, double y1) {
    CQvxCurve* e = drawing.AddNew(nullptr);
    e->MakeSegment(CPoint2D(x0, y0), CPoint2D(x1, y1), drawing::kKindLine);
    e->SetOnScreen(true);
    return e;
  }
  // Needs at least one point, since the first is read without a check.
  CQvxCurve* Polyline(std::initializer_list<CPoint2D> points, bool close = false) {
    CQvxCurve* e = drawing.AddNew(nullptr);
    auto it = points.begin();
    e->StartPolyline(*it);
    for (++it; it != points.end(); ++it) e->AddVertex(*it);
    if (close) e->ClosePolyline();
    e->SetOnScreen(true);
    return e;
  }
  // Fills the visible collection with the drawing's entities in the given order (all when empty).
  void Paint(std::vector<int> order = {}) {
    // Each call replaces the visible collection with a new one, as a repaint does, so a resumed
    // search cannot rely on old positions.
    visible = std::make_unique<CQvxCurves>(CQvxCurves::ScratchTag{}, 20000);
    if (order.empty())
      for (int i = 0; i < drawing.GetCount(); ++i) order.push_back(i);
    for (int i : order) visible->Append(drawing.GetAt(i), false);
  }
  // The markers and state are the fixture's own, so what one call remembers is there for the next.
  // The drawn entity, when given, is the one still being made and is not part of the collection.
  bool Snap(double x, double y, SnapModeMask mask, CQvxCurve* drawn = nullptr, double aperture = 0.5) {
    CollectionSnapRequest r;
    r.query.x = x;
    r.query.y = y;
    r.query.aperture = aperture;
    r.query.mask = mask;
    r.drawn = drawn;
    r.viewRect = viewRect;
    return CollectionObjectSnap(*visible, r, markers, state);
  }
  // Gives the first marker of the type, or null. The pointer leads into the list, so it must be
  // fetched again after the markers are deleted.
  const CSnapMarker* Marker(SnapMode type) const {
    for (int i = 0; i < markers.GetCount(); ++i)
      if (markers.GetAt(i).type == type) return &markers.GetAt(i);
    return nullptr;
  }
  // A set ignores order and repeats, which leaves exactly the question of which entities produced
  // markers.
  std::set<int32_t> Owners() const {
    std::set<int32_t> owners;
    for (int i = 0; i < markers.GetCount(); ++i) owners.insert(markers.GetAt(i).owner);
    return owners;
  }
  // Both ends are included: IdsOf(0, 499) covers 500 entities.
  std::set<int32_t> IdsOf(int first, int last) const {
    std::set<int32_t> ids;
    for (int i = first; i <= last; ++i) ids.insert(drawing.GetAt(i)->GetId());
    return ids;
  }

  CQvxCurves drawing;
  std::unique_ptr<CQvxCurves> visible;
  // Declared before the marker list and the snap state, because members are built in this order
  // and both are given the clock.
  testing::ManualSnapClock clock;
  CSnapMarkerList markers{clock};
  CollectionSnapState state{clock};
  CRectD viewRect{};
  void SetUp() override { viewRect.Set(-20, -20, 20, 20); }
};

// One cursor position may yield several markers: (5.2, 5.1) is checked for both the crossing and
// the midpoint at (5, 5). The arc's centre is offered with the cursor near the curve, about 4
// units from the centre itself.
TEST_F(CollectionSnapTest, ScriptedCursorOverASmallDrawing) {
  Line(0, 0, 10, 10);
  Line(0, 10, 10, 0);
  CQvxCurve* arc = drawing.AddNew(nullptr);
  arc->MakeArcEntity(CPoint2D(20, 0), 4, 0, std::numbers::pi, 1);
  arc->SetOnScreen(true);
  Paint();
  const SnapModeMask all =
      SnapMode::kEndPoint | SnapMode::kMidPoint | SnapMode::kCentre | SnapMode::kQuadrant | SnapMode::kIntersection;
  struct Step {
    const char* what;
    double x, y;
    SnapMode type;
    double ex, ey;
  } script[] = {
      {"end of the first line", 9.8, 9.7, SnapMode::kEndPoint, 10, 10},
      {"crossing of the two lines", 5.2, 5.1, SnapMode::kIntersection, 5, 5},
      {"middle of a line", 5.2, 5.1, SnapMode::kMidPoint, 5, 5},
      {"end of the second line", 0.2, 9.7, SnapMode::kEndPoint, 0, 10},
      {"top of the arc", 20.2, 4.1, SnapMode::kQuadrant, 20, 4},
      {"centre of the arc", 20.2, 4.1, SnapMode::kCentre, 20, 0},
      {"middle of the arc", 20.2, 4.1, SnapMode::kMidPoint, 20, 4},
      {"start of the arc", 23.9, 0.1, SnapMode::kEndPoint, 24, 0},
  };
  for (const Step& s : script) {
    SCOPED_TRACE(s.what);
    // Without this, a marker left by an earlier step could satisfy a later one.
    markers.DeleteAll();
    EXPECT_TRUE(Snap(s.x, s.y, all));
    const CSnapMarker* m = Marker(s.type);
    ASSERT_NE(m, nullptr);
    EXPECT_NEAR(m->x, s.ex, 1e-9);
    EXPECT_NEAR(m->y, s.ey, 1e-9);
  }
  // The pair is found once, by its first entity.
  markers.DeleteAll();
  Snap(5.2, 5.1, ModeBit(SnapMode::kIntersection));
  ASSERT_EQ(markers.GetCount(), 1);
  EXPECT_EQ(markers.GetAt(0).owner, drawing.GetAt(0)->GetId());
}

TEST_F(CollectionSnapTest, SelfIntersectionsButNotTheClosingPoint) {
  // The first segment runs along y = x and the third along x + y = 10, so they cross at (5, 5).
  Polyline({{0, 0}, {10, 10}, {10, 0}, {0, 10}});
  Polyline({{20, 0}, {30, 0}, {30, 10}, {20, 10}}, true);
  Paint();
  EXPECT_TRUE(Snap(5.1, 5.2, ModeBit(SnapMode::kIntersection)));
  ASSERT_EQ(markers.GetCount(), 1);
  EXPECT_NEAR(markers.GetAt(0).x, 5, 1e-9);
  EXPECT_NEAR(markers.GetAt(0).y, 5, 1e-9);
  markers.DeleteAll();
  // The cursor is about 0.14 from (20, 0), inside the aperture, but there the first and last sides
  // merely join.
  EXPECT_FALSE(Snap(20.1, 0.1, ModeBit(SnapMode::kIntersection)));
  EXPECT_EQ(markers.GetCount(), 0);
}

TEST_F(CollectionSnapTest, SlicesOf500CoverTheCollectionAndStartAgain) {
  // 1200 lines through the origin, so that every examined one leaves a nearest marker.
  for (int i = 0; i < 1200; ++i) {
    const double a = std::numbers::pi * i / 1200;
    Line(-std::cos(a), -std::sin(a), std::cos(a), std::sin(a));
  }
  Paint();
  // Each slice starts again with the last entity of the one before, so 499 and 998 appear twice.
  // The third reaches the end after 202 entities, and the fourth call starts from the beginning.
  const std::set<int32_t> expected[] = {IdsOf(0, 499), IdsOf(499, 998), IdsOf(998, 1199), IdsOf(0, 499)};
  for (const auto& slice : expected) {
    markers.DeleteAll();
    EXPECT_TRUE(Snap(0, 0, ModeBit(SnapMode::kNearest)));
    EXPECT_EQ(Owners(), slice);
  }
  // Entities off the screen do not count towards the 500.
  for (int i = 0; i < 10; ++i) drawing.GetAt(i)->SetOnScreen(false);
  // Resetting sends the search back to the start; with entities 0 to 9 skipped, the 500 examined
  // are 10 to 509.
  state.Reset();
  markers.DeleteAll();
  Snap(0, 0, ModeBit(SnapMode::kNearest));
  EXPECT_EQ(Owners(), IdsOf(10, 509));
}

TEST_F(CollectionSnapTest, ResumeFollowsTheEntityWhenAPaintReordersTheCollection) {
  for (int i = 0; i < 1200; ++i) {
    const double a = std::numbers::pi * i / 1200;
    Line(-std::cos(a), -std::sin(a), std::cos(a), std::sin(a));
  }
  Paint();
  Snap(0, 0, ModeBit(SnapMode::kNearest));  // 0 to 499
  // The next paint draws the first 100 entities last.
  std::vector<int> order;
  for (int i = 100; i < 1200; ++i) order.push_back(i);
  for (int i = 0; i < 100; ++i) order.push_back(i);
  // Entity 499 now stands at index 399, because the hundred entities before it moved to the end.
  Paint(order);
  markers.DeleteAll();
  Snap(0, 0, ModeBit(SnapMode::kNearest));
  // Index 499 of the new list is entity 599: the slice must start at entity 499 wherever it now stands.
  EXPECT_EQ(Owners(), IdsOf(499, 998));

  // A second view keeps its own place.
  CollectionSnapState other(clock);
  markers.DeleteAll();
  CollectionSnapRequest r;
  r.query.mask = ModeBit(SnapMode::kNearest);
  r.query.aperture = 0.5;
  r.viewRect = viewRect;
  CollectionObjectSnap(*visible, r, markers, other);
  EXPECT_EQ(Owners(), IdsOf(100, 599));
}

// The first line lies on y = 0 and the second on x = 10, so their extensions meet at (10, 0),
// which is on neither line. The marker belongs to the line under the cursor.
TEST_F(CollectionSnapTest, ExtendedIntersectionRemembersTheLineLeftBehind) {
  const CQvxCurve* a = Line(0, 0, 4, 0);
  const CQvxCurve* b = Line(10, 2, 10, 6);
  Paint();
  const SnapModeMask mask = ModeBit(SnapMode::kExtendedIntersection);
  EXPECT_FALSE(Snap(3.9, 0.1, mask));  // on the first line: nothing to pair with yet
  EXPECT_TRUE(Snap(10.1, 2.2, mask));  // on the second: the first is still remembered
  const CSnapMarker* m = Marker(SnapMode::kExtendedIntersection);
  ASSERT_NE(m, nullptr);
  EXPECT_NEAR(m->x, 10, 1e-9);
  EXPECT_NEAR(m->y, 0, 1e-9);
  EXPECT_EQ(m->owner, b->GetId());
  // Guides run from the second line's start and the first line's end.
  EXPECT_NEAR(m->guides.firstStart.x, 10, 1e-9);
  EXPECT_NEAR(m->guides.firstStart.y, 2, 1e-9);
  EXPECT_NEAR(m->guides.secondStart.x, 4, 1e-9);
  EXPECT_NEAR(m->guides.secondStart.y, 0, 1e-9);
  EXPECT_EQ(m->guides.firstShape, GuideShape::kStraight);
  (void)a;

  // The crossing lies beyond the view enlarged by 100 percent: no marker.
  markers.DeleteAll();
  // Even a full view width of 4 added on the right reaches only x = 8, short of the crossing at x
  // = 10.
  viewRect.Set(0, -1, 4, 1);
  Snap(3.9, 0.1, mask);
  EXPECT_FALSE(Snap(10.1, 2.2, mask));
  EXPECT_EQ(markers.GetCount(), 0);
}

// The drawn segment lies on x = 0 and the resting line on y = 8, so the extension marker belongs
// at (0, 8). Small moves along the line do not restart the wait: the steps fall at 0, 300, 500 and
// 501 ms, and only the last of these is long enough.
TEST_F(CollectionSnapTest, ExtensionNeedsARestOfMoreThan500ms) {
  Line(5, 8, 9, 8);
  Paint();
  CQvxCurve drawn(-1);
  drawn.MakeSegment(CPoint2D(0, 0), CPoint2D(0, 3), drawing::kKindLine);
  const SnapModeMask mask = ModeBit(SnapMode::kExtension);
  struct Step {
    uint32_t advanceMs;
    double x, y;
    bool marker;
  } steps[] = {
      {0, 6, 8.1, false},      // the line becomes the candidate
      {300, 6.2, 8.1, false},  // resting, not yet long enough
      {200, 6.4, 8.1, false},  // exactly 500 ms
      {1, 6.4, 8.1, true},     // acquired
      {100, 1, 5, true},       // away from the line: still acquired
  };
  for (const Step& s : steps) {
    clock.AdvanceMs(s.advanceMs);
    markers.DeleteAll();
    EXPECT_EQ(Snap(s.x, s.y, mask, &drawn), s.marker) << clock.ticks;
    if (!s.marker) continue;
    const CSnapMarker* m = Marker(SnapMode::kExtension);
    ASSERT_NE(m, nullptr);
    EXPECT_NEAR(m->x, 0, 1e-9);
    EXPECT_NEAR(m->y, 8, 1e-9);
    // The marker is owned by the entity being drawn, not by the line that was rested on.
    EXPECT_EQ(m->owner, kDrawnEntityOwner);
  }
}

TEST_F(CollectionSnapTest, ParallelMarkerKeepsItsFirstDirectionForAnHour) {
  Line(0, 0, 10, 5);
  Paint();
  CQvxCurve drawn(-1);
  drawn.MakeSegment(CPoint2D(20, 0), CPoint2D(21, 3), drawing::kKindLine);
  const SnapModeMask mask = ModeBit(SnapMode::kParallel);
  // The first call only starts the rest; 501 ms later the same position yields the marker.
  EXPECT_FALSE(Snap(4, 2.1, mask, &drawn));
  clock.AdvanceMs(501);
  EXPECT_TRUE(Snap(4, 2.1, mask, &drawn));
  const CSnapMarker* m = Marker(SnapMode::kParallel);
  ASSERT_NE(m, nullptr);
  EXPECT_NEAR(m->guides.DirectionAngle(), std::atan2(5, 10), 1e-9);
  // The marker sits at the cursor itself, not at (4, 2), the point of the line below it.
  EXPECT_EQ(m->x, 4);
  EXPECT_EQ(m->y, 2.1);

  // Elsewhere on the line later: the marker stays where it was made.
  clock.AdvanceMs(3'598'000);
  EXPECT_FALSE(Snap(8, 4.1, mask, &drawn));
  ASSERT_EQ(markers.GetCount(), 1);
  EXPECT_EQ(markers.GetAt(0).x, 4);
  clock.AdvanceMs(2000);
  Snap(30, 30, mask, &drawn);  // past the hour: purged
  EXPECT_EQ(markers.GetCount(), 0);
}

TEST_F(CollectionSnapTest, ExtendedSelfIntersectionMeetsBothEndExtensions) {
  // Start extension: y = 0; end extension: the line through (2, 6) and (4, 4).
  Polyline({{0, 0}, {4, 0}, {4, 4}, {2, 6}});
  Polyline({{20, 0}, {30, 0}, {30, 10}}, true);
  Paint();
  // The cursor is on the middle segment, far from the result. The end extension follows x + y = 8,
  // which meets y = 0 at (8, 0), and the guides start from the polyline's two ends.
  EXPECT_TRUE(Snap(4.1, 2, ModeBit(SnapMode::kExtendedSelfIntersection)));
  const CSnapMarker* m = Marker(SnapMode::kExtendedSelfIntersection);
  ASSERT_NE(m, nullptr);
  EXPECT_NEAR(m->x, 8, 1e-9);
  EXPECT_NEAR(m->y, 0, 1e-9);
  EXPECT_EQ(m->guides.firstStart.x, 0);
  EXPECT_EQ(m->guides.secondStart.x, 2);
  EXPECT_EQ(m->guides.secondStart.y, 6);
  markers.DeleteAll();
  EXPECT_FALSE(Snap(30.1, 5, ModeBit(SnapMode::kExtendedSelfIntersection)));  // closed: none
}

TEST_F(CollectionSnapTest, ThePolylineBeingDrawnSnapsWithoutTheVertexAtTheCursor) {
  // The drawing is empty, so any marker must come from the polyline being drawn.
  Paint();
  CQvxCurve drawn(-1);
  drawn.StartPolyline(CPoint2D(0, 0));
  drawn.AddVertex(CPoint2D(10, 0));
  drawn.AddVertex(CPoint2D(10, 10));
  drawn.AddVertex(CPoint2D(3, 7));  // follows the cursor
  EXPECT_TRUE(Snap(9.8, 0.2, ModeBit(SnapMode::kVertex), &drawn));
  ASSERT_EQ(markers.GetCount(), 1);
  EXPECT_EQ(markers.GetAt(0).x, 10);
  EXPECT_EQ(markers.GetAt(0).y, 0);
  markers.DeleteAll();
  // The cursor is only 0.2 from the last vertex. Offering that vertex would make the cursor snap
  // to the point it is moving.
  EXPECT_FALSE(Snap(3.2, 7, ModeBit(SnapMode::kEndPoint), &drawn));
  EXPECT_EQ(markers.GetCount(), 0);
}

TEST_F(CollectionSnapTest, ExtensionOfTheDrawnPolylineMeetsItsOwnStart) {
  // Drawing down along x = 14: once the start of the polyline has been rested
  // on, the extension of its first segment (y = 0) offers the crossing.
  Paint();
  CQvxCurve drawn(-1);
  drawn.StartPolyline(CPoint2D(0, 0));
  drawn.AddVertex(CPoint2D(10, 0));
  drawn.AddVertex(CPoint2D(10, 10));
  drawn.AddVertex(CPoint2D(14, 6));
  drawn.AddVertex(CPoint2D(14, 5));  // follows the cursor
  const SnapModeMask mask = ModeBit(SnapMode::kExtension);
  // Nothing has been rested on yet, so the same position that succeeds at the end of the test
  // gives no marker here.
  EXPECT_FALSE(Snap(14.1, 3, mask, &drawn));
  Snap(2, 0.1, mask, &drawn);
  clock.AdvanceMs(600);
  Snap(2, 0.1, mask, &drawn);
  // Clearing here proves that the crossing comes from the acquired extension on the last call, not
  // from the resting calls.
  markers.DeleteAll();
  EXPECT_TRUE(Snap(14.1, 3, mask, &drawn));
  const CSnapMarker* m = Marker(SnapMode::kExtension);
  ASSERT_NE(m, nullptr);
  EXPECT_NEAR(m->x, 14, 1e-9);
  EXPECT_NEAR(m->y, 0, 1e-9);
}

TEST_F(CollectionSnapTest, OffOrEmptyMaskOnlyPurges) {
  Line(0, 0, 10, 0);
  Paint();
  // The marker is put in by hand and aged by 3000 ms. The call with an empty mask finds nothing,
  // yet it still removes the expired marker.
  markers.AddOrUpdate(0, 0, 1, 1, SnapMode::kEndPoint, 99);
  clock.AdvanceMs(3000);
  EXPECT_FALSE(Snap(0.1, 0, 0));
  EXPECT_EQ(markers.GetCount(), 0);
  CollectionSnapRequest r;
  r.query.x = 0.1;
  r.query.mask = ModeBit(SnapMode::kEndPoint);
  r.query.aperture = 0.5;
  // The mask and position would find the line's start 0.1 away, so only this switch keeps the list
  // empty.
  r.objectSnapOn = false;
  EXPECT_FALSE(CollectionObjectSnap(*visible, r, markers, state));
  EXPECT_EQ(markers.GetCount(), 0);
}

// A line continues straight and an arc continues as a circle about its own centre. A closed
// polyline has no free end, which shows as a null curve.
TEST(EntityExtensionTest, OpenEntitiesOnly) {
  CQvxCurve line(1), arc(2), closed(3);
  line.MakeSegment(CPoint2D(0, 0), CPoint2D(1, 0), drawing::kKindLine);
  arc.MakeArcEntity(CPoint2D(0, 0), 2, 0, std::numbers::pi / 2, 1);
  closed.StartPolyline(CPoint2D(0, 0));
  closed.AddVertex(CPoint2D(1, 0));
  closed.AddVertex(CPoint2D(1, 1));
  closed.ClosePolyline();
  EXPECT_NE(ExtensionAtEnd(line).curve, nullptr);
  EXPECT_EQ(ExtensionAtEnd(line).shape, GuideShape::kStraight);
  const EntityExtension circle = ExtensionAtStart(arc);
  ASSERT_NE(circle.curve, nullptr);
  EXPECT_EQ(circle.shape, GuideShape::kArc);
  EXPECT_EQ(circle.centre.x, 0);
  EXPECT_EQ(ExtensionAtStart(closed).curve, nullptr);
}

}  // namespace
}  // namespace display
