/*
 * Checks the rules by which CSnapMarkerList accepts, replaces, renews and drops snap markers, and
 * two lookups by marker type, for names and for shapes. AddOrUpdate is the way in: it returns the
 * marker's index, or -1 when a proposal is refused, and gives each accepted marker an expiry in
 * whole seconds of the clock. PurgeExpired later compares those expiries with the same clock,
 * which the tests move by hand. FindNearest then picks among the markers that are left.
 */
#include "display/snap_markers.h"

#include <gtest/gtest.h>

#include <limits>

#include "display/tests/snap_test_clock.h"
#include "drawing/linear_tolerance.h"
#include "drawing/qvx_curves.h"

namespace display {
namespace {

class SnapMarkerListTest : public ::testing::Test {
 protected:
  testing::ManualSnapClock clock;
  // Built on the clock declared above it, so the order of the two members matters. Tests that set
  // nothing run with the default settings, under which an end point lasts 2 seconds and a centre
  // 4.
  CSnapMarkerList list{clock};
};

TEST_F(SnapMarkerListTest, DistanceRankedTypesKeepThePointNearestTheCursor) {
  // Two lines' end points near the cursor at (0, 0).
  for (const bool multiple : {true, false}) {
    SCOPED_TRACE(multiple);
    list.DeleteAll();
    // The settings are the ordinary lifetime, the longer one for centres and extended
    // intersections, and whether a type may have several markers.
    list.SetSettings({2, 4, multiple});
    EXPECT_EQ(list.AddOrUpdate(0, 0, 3, 0, SnapMode::kEndPoint, 10), 0);
    const int second = list.AddOrUpdate(0, 0, 1, 0, SnapMode::kEndPoint, 11);
    if (multiple) {
      EXPECT_EQ(second, 1);
      EXPECT_EQ(list.GetCount(), 2);
    } else {
      // The nearer point, 1 from the cursor against 3, takes over the existing marker in place, so
      // the index stays 0 and the owner changes.
      EXPECT_EQ(second, 0);
      ASSERT_EQ(list.GetCount(), 1);
      EXPECT_EQ(list.GetAt(0).owner, 11);
      EXPECT_EQ(list.GetAt(0).x, 1);
      // A farther proposal is refused and leaves the marker as it was.
      EXPECT_EQ(list.AddOrUpdate(0, 0, 5, 0, SnapMode::kEndPoint, 12), -1);
      EXPECT_EQ(list.GetAt(0).owner, 11);
    }
  }
}

TEST_F(SnapMarkerListTest, OtherTypesTakeTheLatestProposal) {
  list.SetSettings({2, 4, false});
  list.AddOrUpdate(0, 0, 1, 0, SnapMode::kCentre, 10);
  // Centres are not ranked by distance: a point 50 away replaces one that is 1 away.
  EXPECT_EQ(list.AddOrUpdate(0, 0, 50, 0, SnapMode::kCentre, 11), 0);
  EXPECT_EQ(list.GetAt(0).x, 50);
  EXPECT_EQ(list.GetAt(0).owner, 11);
}

TEST_F(SnapMarkerListTest, ChangedFlagOnlyForMovesBeyondTheTolerance) {
  drawing::ScopedLinearTolerance tolerance(0.01);
  list.AddOrUpdate(0, 0, 1, 1, SnapMode::kCentre, 10);
  EXPECT_TRUE(list.IsChanged());
  // The flag stays set until it is cleared, so it has to be reset before the next step can be
  // judged.
  list.SetChanged(false);
  clock.AdvanceMs(1500);
  // A move of 0.005 is within the tolerance of 0.01, so there is no change to report. The later
  // proposal at 1.02 is at least 0.015 from the stored point and sets the flag.
  EXPECT_EQ(list.AddOrUpdate(0, 0, 1.005, 1, SnapMode::kCentre, 10), 0);
  EXPECT_FALSE(list.IsChanged());
  EXPECT_EQ(list.GetAt(0).expiry, clock.seconds + 4);  // renewed all the same
  list.AddOrUpdate(0, 0, 1.02, 1, SnapMode::kCentre, 10);
  EXPECT_TRUE(list.IsChanged());
}

TEST_F(SnapMarkerListTest, NonFinitePointsAreRefused) {
  const double bad[] = {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                        std::numeric_limits<double>::quiet_NaN()};
  for (double v : bad) {
    EXPECT_EQ(list.AddOrUpdate(0, 0, v, 0, SnapMode::kEndPoint, 1), -1);
    EXPECT_EQ(list.AddOrUpdate(0, 0, 0, v, SnapMode::kEndPoint, 1), -1);
  }
  EXPECT_EQ(list.GetCount(), 0);
  // A refused proposal must not raise the flag either, as nothing in the list has changed.
  EXPECT_FALSE(list.IsChanged());
}

TEST_F(SnapMarkerListTest, LifetimesByType) {
  list.SetSettings({2, 5, true});
  struct Case {
    SnapMode type;
    int lifetime;
  } cases[] = {{SnapMode::kEndPoint, 2},
               {SnapMode::kCentre, 5},
               {SnapMode::kExtendedIntersection, 5},
               {SnapMode::kExtendedSelfIntersection, 5},
               {SnapMode::kParallel, 3600},
               {SnapMode::kExtension, 2}};
  for (const Case& c : cases) {
    // The types differ, so each call makes a new marker and its expiry shows the first lifetime of
    // that type.
    const int i = list.AddOrUpdate(0, 0, 1, 1, c.type, 1);
    ASSERT_GE(i, 0);
    EXPECT_EQ(list.GetAt(i).expiry - clock.seconds, c.lifetime) << ModeBit(c.type);
  }
  // A parallel marker that is renewed takes the ordinary lifetime.
  const int p = list.AddOrUpdate(0, 0, 1, 1, SnapMode::kParallel, 1);
  EXPECT_EQ(list.GetAt(p).expiry - clock.seconds, 2);
}

TEST_F(SnapMarkerListTest, PurgeRemovesMarkersOnceTheirWholeSecondsHavePassed) {
  // Expiry works on the count of whole seconds. An end point made at 0.9 s, in second 0, expires
  // at 2; at 1.1 s the count is 1 and it stays, at 2.1 s the count reaches 2 and it goes, 1.2 s
  // after it was made.
  clock.AdvanceMs(900);  // the marker is made late in a second
  list.AddOrUpdate(0, 0, 1, 1, SnapMode::kEndPoint, 1);
  list.AddOrUpdate(0, 0, 2, 2, SnapMode::kCentre, 1);
  clock.AdvanceMs(200);  // 0.2 s later the seconds count has moved by one
  list.PurgeExpired();
  EXPECT_EQ(list.GetCount(), 2);
  clock.AdvanceMs(1000);  // two whole seconds since it was made: gone
  list.SetChanged(false);
  list.PurgeExpired();
  ASSERT_EQ(list.GetCount(), 1);
  EXPECT_EQ(list.GetAt(0).type, SnapMode::kCentre);
  EXPECT_TRUE(list.IsChanged());
  // The count is now 4, the expiry of the centre marker, so reaching the value is enough.
  clock.AdvanceMs(2000);
  list.PurgeExpired();
  EXPECT_EQ(list.GetCount(), 0);
}

TEST_F(SnapMarkerListTest, FindNearestSkipsParallelMarkersAndTheLimitItself) {
  list.AddOrUpdate(0, 0, 0.5, 0, SnapMode::kParallel, kDrawnEntityOwner);
  list.AddOrUpdate(0, 0, 2, 0, SnapMode::kEndPoint, 7);
  list.AddOrUpdate(0, 0, 0, 1, SnapMode::kMidPoint, 8);
  // The point goes in as the cursor and comes out as the marker's position.
  GeoPoint p{0, 0};
  SnapMode type{};
  int32_t owner = 0;
  // The parallel marker is nearest at 0.5 but is passed over, so the mid point at 1 beats the end
  // point at 2.
  ASSERT_TRUE(list.FindNearest(p, 3, type, owner));
  EXPECT_EQ(type, SnapMode::kMidPoint);
  EXPECT_EQ(owner, 8);
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.y, 1);

  // The successful search overwrote p with the marker found, so the cursor has to be set again.
  p = GeoPoint{0, 0};
  EXPECT_FALSE(list.FindNearest(p, 1, type, owner));  // exactly at the limit
  // A failed search resets the type but leaves the point as it was, so the return value or the
  // type must be checked before p is used.
  EXPECT_EQ(type, SnapMode::kNone);
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.y, 0);
}

TEST_F(SnapMarkerListTest, RemoveParallelMarker) {
  list.AddOrUpdate(0, 0, 1, 0, SnapMode::kEndPoint, 7);
  // With no parallel marker present the result is -1 and the end point stays.
  EXPECT_EQ(list.RemoveParallelMarker(), -1);
  list.AddOrUpdate(0, 0, 1, 0, SnapMode::kParallel, kDrawnEntityOwner);
  EXPECT_EQ(list.RemoveParallelMarker(), 1);
  EXPECT_EQ(list.Find(SnapMode::kParallel, kDrawnEntityOwner), -1);
  EXPECT_EQ(list.GetCount(), 1);
}

TEST(SnapModeNameTest, TextsOfTheMarkerTypes) {
  EXPECT_EQ(SnapModeName(SnapMode::kPerpendicular), "Perpendicolar Snap");
  EXPECT_EQ(SnapModeName(SnapMode::kTangent), "Tangent Snap");
  EXPECT_EQ(SnapModeName(SnapMode::kDeferredPerpendicular), "Deferred Perpendicular Snap");
  EXPECT_EQ(SnapModeName(SnapMode::kDeferredTangent), "Deferred Tangent Snap");
  EXPECT_EQ(SnapModeName(SnapMode::kNone), "");
  // A value that is not one of the marker types gives an empty text.
  EXPECT_EQ(SnapModeName(static_cast<SnapMode>(0x3)), "");
}

TEST(MarkerShapeTest, ShapesAreFoundByTheTypesDecimalLayerName) {
  CQvxCurves shapes;
  // 4096 is the numeric value of SnapMode::kVertex, and the layer's name is that number written
  // out.
  const int layer = shapes.GetLayers()->Add(Layer("4096"));
  ASSERT_GE(layer, 0);
  CQvxCurve* square = shapes.AddNew(nullptr);
  square->MakeSegment(CPoint2D(-5, -5), CPoint2D(5, 5), drawing::kKindLine);
  square->SetLayer(static_cast<int16_t>(layer));
  // This line is not put on the layer, so it must not turn up among the vertex shapes.
  shapes.AddNew(nullptr)->MakeSegment(CPoint2D(0, 0), CPoint2D(1, 1), drawing::kKindLine);
  const auto vertex = MarkerShapeOf(shapes, SnapMode::kVertex);
  ASSERT_EQ(vertex.size(), 1u);
  // The result points at the collection's own entity and not at a copy, so the shapes must outlive
  // it.
  EXPECT_EQ(vertex[0], square);
  // There is no layer for this type, which gives an empty result and not an error.
  EXPECT_TRUE(MarkerShapeOf(shapes, SnapMode::kNode).empty());
}

}  // namespace
}  // namespace display
