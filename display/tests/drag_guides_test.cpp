#include "display/drag_guides.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "display/entity_grips.h"
#include "display/tracking_lines.h"
#include "drawing/qvx_curve.h"

namespace display {
namespace {

using namespace drawing;


// Direction of a straight guide folded into [0, pi).
double LineAngle(const CSnapTrackLine& g) {
  double a = std::atan2(g.second.y - g.first.y, g.second.x - g.first.x);
  if (a < 0) a += std::numbers::pi;
  if (a >= std::numbers::pi - 1e-12) a -= std::numbers::pi;
  return a;
}

// Signed distance of a point from a straight guide's line.
double Offset(const CSnapTrackLine& g, const CPoint2D& p) {
  const double a = LineAngle(g);
  return -(p.x - g.first.x) * std::sin(a) + (p.y - g.first.y) * std::cos(a);
}

TEST(DragGuidesTest, DraggingALineEndGivesThreeGuides) {
  CQvxCurve line(1);
  line.MakeSegment(CPoint2D(0, 0), CPoint2D(10, 0), kKindLine);
  SmartTrackList list;
  AddCharacteristicPointGuides(line, 1, &list, true, DraftingState{});
  ASSERT_EQ(list.GetCount(), 3);
  struct Want {
    TrackKind kind;
    double angle;
    CPoint2D through;
  } want[] = {
      {TrackKind::kTangent, 0, {0, 0}},
      {TrackKind::kPerpendicular, std::numbers::pi / 2, {0, 0}},
      {TrackKind::kOrtho, std::numbers::pi / 2, {10, 0}},
  };
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const CSnapTrackLine& g = list.GetAt(i);
    EXPECT_EQ(g.kind, want[i].kind);
    EXPECT_NEAR(LineAngle(g), want[i].angle, 1e-12);
    EXPECT_NEAR(Offset(g, want[i].through), 0, 1e-12);
  }
  // With the 45 degree switch on, both ends add their diagonals.
  SmartTrackList more;
  AddCharacteristicPointGuides(line, 1, &more, true, DraftingState{true});
  EXPECT_EQ(more.GetCount(), 7);
}

TEST(DragGuidesTest, GuidesPerKind) {
  CQvxCurve poly(2), arc(3), ellipse(4), none(5);
  poly.StartPolyline(CPoint2D(0, 0));
  poly.AddVertex(CPoint2D(10, 0));
  poly.AddVertex(CPoint2D(10, 10));
  arc.MakeArcThrough3Points(CPoint2D(5, 0), CPoint2D(0, 5), CPoint2D(-5, 0));
  ellipse.MakeEllipse(CPoint2D(0, 0), 5, 2, 0.3);
  struct Case {
    const char* what;
    const CQvxCurve& e;
    int index;
    int guides;
  } cases[] = {
      // y = 0 along segment 0 with x = 0 and x = 10 across its ends; the second set is all duplicates.
      {"polyline vertex 0 uses segment 0 twice", poly, 0, 3},
      // Segment 1 lies on x = 10, already there: only y = 10 through its end is new.
      {"polyline vertex 1: both segments", poly, 1, 4},
      {"arc end: its circle and the ortho guides of both ends", arc, 1, 4},
      {"ellipse axis point adds nothing", ellipse, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SmartTrackList list;
    AddCharacteristicPointGuides(c.e, c.index, &list, true, DraftingState{});
    EXPECT_EQ(list.GetCount(), c.guides);
  }
  AddCharacteristicPointGuides(poly, 0, nullptr, true, DraftingState{});  // no list: nothing to do
}

TEST(DragGuidesTest, ArcMidpointGripGivesTheRadiusThroughIt) {
  CQvxCurve arc(3);
  arc.MakeArcThrough3Points(CPoint2D(5, 0), CPoint2D(0, 5), CPoint2D(-5, 0));
  SmartTrackList list;
  AddGripPointGuides(arc, 0, &list, true, DraftingState{});
  EXPECT_EQ(list.GetCount(), 0) << "grip cache not filled yet";
  GetGripPoints(arc, nullptr);
  AddGripPointGuides(arc, 0, &list, true, DraftingState{true});
  // The radius x = 0 through the grip (0, 5) is the centre's vertical ortho guide: two guides, no diagonals.
  ASSERT_EQ(list.GetCount(), 2);
  EXPECT_EQ(list.GetAt(0).kind, TrackKind::kPerpendicular);
  EXPECT_NEAR(LineAngle(list.GetAt(0)), std::numbers::pi / 2, 1e-12);
}

}  // namespace
}  // namespace display
