/*
 * Pins down which guides a snap track list accepts as new and what each stored guide carries.
 * Adding returns the new guide's index, or -1 when an equal guide is already present. Straight
 * guides are compared as unbounded lines whatever their kinds, and circles by centre and radius
 * within a small tolerance. The tests fill one list step by step, so later expectations depend on
 * the guides added before them.
 */
#include "display/tracking_lines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "geometry/kernel/geo_curve.h"

namespace display {
namespace {


TEST(SmartTrackListTest, GuidesOnOneUnboundedLineAreOneGuideWhateverTheirKinds) {
  SmartTrackList list;
  ASSERT_EQ(list.AddRay(CPoint2D(0, 0), 0, TrackKind::kOrtho), 0);
  struct Case {
    const char* what;
    CPoint2D through;
    double angle;
    TrackKind kind;
    bool refused;
  } cases[] = {
      {"same line, other point, opposite way", {5, 0}, std::numbers::pi, TrackKind::kOrtho, true},
      {"same line, other kind", {-3, 0}, 0, TrackKind::kPerpendicular, true},
      {"parallel line beside it", {0, 1e-3}, 0, TrackKind::kOrtho, false},
      {"through the same point, other direction", {0, 0}, std::numbers::pi / 4, TrackKind::kFortyFive, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int before = list.GetCount();
    // The list keeps growing from case to case, so a line is compared with the guides of earlier
    // cases as well as the first one.
    const int index = list.AddRay(c.through, c.angle, c.kind);
    EXPECT_EQ(index < 0, c.refused);
    EXPECT_EQ(list.GetCount(), before + (c.refused ? 0 : 1));
  }
  // A perpendicular given by two points on the tangent guide's line is refused too.
  ASSERT_GE(list.AddSegment(CPoint2D(1, 1), CPoint2D(2, 3), TrackKind::kTangent), 0);
  // Both points satisfy y = 2x - 1, the line through (1, 1) and (2, 3), so neither the kind nor
  // the reversed direction makes it new.
  EXPECT_EQ(list.AddSegment(CPoint2D(3, 5), CPoint2D(0, -1), TrackKind::kPerpendicular), -1);
}

TEST(SmartTrackListTest, CirclesAreEqualWithinTheTolerance) {
  SmartTrackList list;
  EXPECT_EQ(list.AddCircle(CPoint2D(2, 2), 10), 0);
  // A radius off by 1e-8 counts as the same circle, while 1e-3 in the radius or the centre makes a
  // new one.
  EXPECT_EQ(list.AddCircle(CPoint2D(2, 2), 10.00000001), -1);
  EXPECT_EQ(list.AddCircle(CPoint2D(2, 2), 10.001), 1);
  EXPECT_EQ(list.AddCircle(CPoint2D(2.001, 2), 10), 2);
  // A straight guide through a circle's centre is not compared with circles.
  EXPECT_EQ(list.AddRay(CPoint2D(2, 2), 0, TrackKind::kOrtho), 3);
  EXPECT_EQ(list.GetAt(0).kind, TrackKind::kCircle);
}

// The Ortho guide asked for at 0 is stored at 30 degrees, and its two points give the direction
// back.
TEST(SmartTrackListTest, GridAngleTurnsOrthoGuidesOnly) {
  SmartTrackList list;
  list.SetGridAngle(std::numbers::pi / 6);
  ASSERT_EQ(list.AddRay(CPoint2D(0, 0), 0, TrackKind::kOrtho), 0);
  const CSnapTrackLine& ortho = list.GetAt(0);
  EXPECT_NEAR(std::atan2(ortho.second.y - ortho.first.y, ortho.second.x - ortho.first.x), std::numbers::pi / 6, 1e-12);
  // The 45 degree guide keeps its own direction.
  ASSERT_EQ(list.AddRay(CPoint2D(0, 0), std::numbers::pi / 4, TrackKind::kFortyFive), 1);
  const CSnapTrackLine& diagonal = list.GetAt(1);
  EXPECT_NEAR(std::atan2(diagonal.second.y, diagonal.second.x), std::numbers::pi / 4, 1e-12);
  // A 30 degree tangent guide now lies on the turned Ortho guide.
  EXPECT_EQ(list.AddRay(CPoint2D(1, 0), std::numbers::pi / 6, TrackKind::kTangent), 2);
  // This point lies 4 units from the origin along 30 degrees, so it is on the turned Ortho guide
  // and is refused. The tangent before it has the same direction but passes beside that line
  // through (1, 0), so it was accepted.
  EXPECT_EQ(list.AddRay(CPoint2D(std::cos(std::numbers::pi / 6) * 4, std::sin(std::numbers::pi / 6) * 4), std::numbers::pi / 6, TrackKind::kTangent), -1);
}

TEST(SmartTrackListTest, StoredGuidesCarryTheirDrawableEntity) {
  SmartTrackList list;
  list.AddRay(CPoint2D(1, 2), std::numbers::pi / 2, TrackKind::kOrtho);
  list.AddCircle(CPoint2D(0, 0), 3);
  const CQvxCurve& line = list.GetAt(0).entity;
  EXPECT_EQ(line.GetKind(), drawing::kKindConstructionLine);
  EXPECT_TRUE(line.IsSelected());
  EXPECT_EQ(line.GetColor(), kTrackLineColour);
  const CQvxCurve& circle = list.GetAt(1).entity;
  EXPECT_EQ(circle.GetKind(), drawing::kKindCircle);
  // The point (3, 0) is on the circle of radius 3, which shows the entity has real geometry as
  // well as its kind.
  EXPECT_NEAR(circle.DistanceToPoint(3, 0), 0, 1e-9);
  EXPECT_FALSE(list.GetAt(1).highlighted);
  list.RemoveAll();
  EXPECT_EQ(list.GetCount(), 0);
}

TEST(SnapTrackLineTest, KindNames) {
  struct Case {
    TrackKind kind;
    const char* name;
  } cases[] = {{TrackKind::kCircle, "Circle"},
               {TrackKind::kOrtho, "Ortho"},
               {TrackKind::kPerpendicular, "Perp."},
               {TrackKind::kTangent, "Tang."},
               {TrackKind::kFortyFive, "45\xC2\xB0"}};
  for (const Case& c : cases) {
    CSnapTrackLine line;
    line.kind = c.kind;
    EXPECT_EQ(CSnapTrackLine::GetKindName(line), c.name);
  }
  CSnapTrackLine other;
  // A value outside the named kinds yields an empty name.
  other.kind = static_cast<TrackKind>(9);
  EXPECT_EQ(CSnapTrackLine::GetKindName(other), "");
}

}  // namespace
}  // namespace display
