// The wing plan outlines editor's rules on a fixture wing of four body
// panels (A to D): curve types and counts, new control points, the drag
// limit, straightening runs, refused tips and crossing edges.

#include "wing_editors/wingplan_outlines_logic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "drawing/entity_payloads.h"
#include "drawing/qvx_curve.h"
#include "platform/testing/temp_dir.h"
#include "project/progetto.h"
#include "wing_editors/tests/four_panel_wing.h"
#include "wing/wing_panel.h"

namespace {

using wing_editors::OutlineCurveType;

// The temporary directory is declared before the project, so the project is destroyed first, while
// the directory it was opened on still exists.
struct OutlinesFixture : ::testing::Test {
  platform::testing::TempDir dir;
  std::unique_ptr<CProgetto> project;
  CPannelli& Panels() { return project->Pannelli; }
  void SetUp() override {
    project = std::make_unique<CProgetto>(dir.Path(), "", 0);
    wing_editors::testing::BuildFourPanelWing(*project);
    // A fatal failure in SetUp keeps the test body from running, so the tests may index panels 0
    // to 3 without checking.
    ASSERT_EQ(Panels().GetSize(), 4);
  }
  CPannello& Panel(int i) { return *Panels().items[static_cast<size_t>(i)]; }
};

// Copies the points out, so a result can still be compared after the curve has been changed. A
// curve with no spline data gives an empty vector.
std::vector<CPoint2D> ControlPoints(const CQvxCurve& c) {
  std::vector<CPoint2D> out;
  if (const CSplineData* s = c.GetSplineData())
    for (int i = 0; i < s->points.GetSize(); ++i) out.push_back(s->points[i]);
  return out;
}

// One edge is taken through the curve types in turn. Each step starts from the curve the step
// before left behind, so the blocks can't be reordered.
TEST_F(OutlinesFixture, TypesAndCountsOfAnEdge) {
  CQvxCurve& le = Panel(0).CurvaLE;
  ASSERT_EQ(wing_editors::CurveTypeOf(le), OutlineCurveType::Straight);
  EXPECT_TRUE(wing_editors::OutlineHandles(le).empty());
  // The ends are read while the edge is still straight; the later checks measure against them.
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  ASSERT_TRUE(le.GetEndPointRaw(0, x0, y0));
  ASSERT_TRUE(le.GetEndPointRaw(1, x1, y1));

  // The last argument counts internal points only: 0 gives the two ends, and 5 further down gives
  // seven points.
  ASSERT_TRUE(wing_editors::ApplyCurveType(le, OutlineCurveType::Spline, 0));
  auto points = ControlPoints(le);
  ASSERT_EQ(points.size(), 2u);
  EXPECT_NEAR(points[0].x, x0, 1e-9);
  EXPECT_NEAR(points[1].y, y1, 1e-9);
  // The end points of a spline are not offered as handles, so with no internal points the list is
  // empty.
  EXPECT_TRUE(wing_editors::OutlineHandles(le).empty());

  ASSERT_TRUE(wing_editors::ApplyCurveType(le, OutlineCurveType::SplineWithTangents, 0));
  const auto handles = wing_editors::OutlineHandles(le);
  ASSERT_EQ(handles.size(), 2u);
  // The tangent handles carry negative tags: -1 is anchored at the start of the edge, -2 at its
  // end.
  EXPECT_EQ(handles[0].tag, -1);
  EXPECT_EQ(handles[1].tag, -2);
  EXPECT_NEAR(handles[0].anchor.x, x0, 1e-9);
  EXPECT_NEAR(handles[1].anchor.x, x1, 1e-9);
  // Asking for the type and count already in place returns false, so the result reports a change,
  // not just a valid request.
  EXPECT_FALSE(wing_editors::ApplyCurveType(le, OutlineCurveType::SplineWithTangents, 0));

  // Type 2 to 1 keeps the points.
  ASSERT_TRUE(wing_editors::ApplyCurveType(le, OutlineCurveType::SplineWithTangents, 3));
  const auto three = ControlPoints(le);
  ASSERT_TRUE(wing_editors::ApplyCurveType(le, OutlineCurveType::Spline, 3));
  const auto kept = ControlPoints(le);
  ASSERT_EQ(kept.size(), three.size());
  for (size_t i = 0; i < kept.size(); ++i) EXPECT_NEAR(kept[i].x, three[i].x, 1e-9);
  EXPECT_EQ(wing_editors::CurveTypeOf(le), OutlineCurveType::Spline);

  // 3 to 5: seven points equally spaced along the old (straight) curve.
  ASSERT_TRUE(wing_editors::ApplyCurveType(le, OutlineCurveType::Spline, 5));
  const auto seven = ControlPoints(le);
  ASSERT_EQ(seven.size(), 7u);
  // Seven points leave six gaps. An edge 300 long would give gaps of 50, each allowed to be off by
  // 1.
  const double step = std::hypot(x1 - x0, y1 - y0) / 6;
  for (size_t i = 1; i < seven.size(); ++i)
    EXPECT_NEAR(std::hypot(seven[i].x - seven[i - 1].x, seven[i].y - seven[i - 1].y), step, 0.02 * step) << i;
}

// The cases bracket the distance limit: 9.5 above the curve is accepted, 10.5 is refused. A point
// on the curve but 4.0 from either end is refused too.
TEST_F(OutlinesFixture, NewControlPointsStayOnAndInsideTheCurve) {
  CQvxCurve& te = Panel(1).CurvaTE;
  ASSERT_TRUE(wing_editors::ApplyCurveType(te, OutlineCurveType::Spline, 1));
  const CRectD box = te.GetExtents();
  // The query point lies at mid-height of the edge's box, so on a nearly flat edge the nearest
  // point has about the x asked for, not exactly that x.
  const auto onCurve = [&](double x) {
    double fx = 0, fy = 0, a = 0;
    te.NearestPointAndTangent(x, (box.top + box.bottom) / 2, fx, fy, a);
    return CPoint2D(fx, fy);
  };
  struct Case {
    CPoint2D at;
    bool accepted;
  } cases[] = {{onCurve(box.left + 4.0), false},
               {onCurve(box.right - 4.0), false},
               {CPoint2D(onCurve(box.left + 100).x, onCurve(box.left + 100).y + 10.5), false},
               {CPoint2D(onCurve(box.left + 100).x, onCurve(box.left + 100).y + 9.5), true}};
  for (const Case& c : cases) {
    // Every case gets its own copy, so the point accepted in one case can't change the curve
    // another is tried on.
    CQvxCurve copy(-1);
    copy.CopyFrom(te);
    EXPECT_EQ(wing_editors::InsertControlPoint(copy, c.at), c.accepted) << c.at.x << " " << c.at.y;
    if (c.accepted) {
      // One internal point came from ApplyCurveType, the second from the insertion.
      EXPECT_EQ(wing_editors::InternalPointCount(copy), 2);
    }
  }
  // Dragged past panel B's span end, a control point stops 2.0 short.
  const CPannello& b = Panel(1);
  // The dragged x and the result include the origin, the panel's span limits do not. A span of 300
  // to 600 with origin 50 would allow x from 352 to 648.
  const double origin = 50.0;
  EXPECT_DOUBLE_EQ(wing_editors::ClampControlPointX(b.xFineMM + origin + 80, b.xInizioMM, b.xFineMM, origin),
                   b.xFineMM + origin - 2.0);
  EXPECT_DOUBLE_EQ(wing_editors::ClampControlPointX(b.xInizioMM + origin - 5, b.xInizioMM, b.xFineMM, origin),
                   b.xInizioMM + origin + 2.0);
}

// Panel 2 is not selected, so 0, 1 and 3 split into the runs 0 to 1 and 3 to 3. The question still
// comes once for the whole call, not once per run. The flag true picks the leading edges.
TEST_F(OutlinesFixture, StraightLeadingEdgesAskOnceAndWorkByRuns) {
  // The edges are curved first, otherwise the checks for Straight at the end would pass without
  // any work done.
  for (int i : {0, 1, 3}) wing_editors::ApplyCurveType(Panel(i).CurvaLE, OutlineCurveType::Spline, 2);
  const double dTip = Panel(3).yLEFineMM;
  int asked = 0;
  const auto result = wing_editors::MakeEdgesStraight(Panels(), {0, 1, 3}, true, [&] {
    ++asked;
    return false;
  });
  EXPECT_EQ(asked, 1);
  ASSERT_EQ(result.runs.size(), 2u);
  EXPECT_EQ(result.runs[0], std::make_pair(0, 1));
  EXPECT_EQ(result.runs[1], std::make_pair(3, 3));
  EXPECT_TRUE(result.refused.empty());
  // A's tip lies on the line from A's root (200) to B's tip (175) over 600 mm.
  EXPECT_NEAR(Panel(0).yLEFineMM, 200 + (175 - 200) * 300.0 / 600.0, 1e-9);
  // The last tip of a run stays where it is and the tips before it move onto the line. A's goes to
  // 187.5, while D is a run of one and keeps its own.
  EXPECT_DOUBLE_EQ(Panel(3).yLEFineMM, dTip);
  for (int i : {0, 1, 3}) EXPECT_EQ(wing_editors::CurveTypeOf(Panel(i).CurvaLE), OutlineCurveType::Straight) << i;
  // C was neither curved nor selected; this shows that the runs on both sides left it straight.
  EXPECT_EQ(wing_editors::CurveTypeOf(Panel(2).CurvaLE), OutlineCurveType::Straight);

  // A single panel asks nothing.
  asked = 0;
  wing_editors::MakeEdgesStraight(Panels(), {2}, false, [&] {
    ++asked;
    return true;
  });
  EXPECT_EQ(asked, 0);
}

TEST_F(OutlinesFixture, ARefusedTipIsReportedAndItsRunKeepsItsCurves) {
  // B's tip TE so high that A's straightened TE tip passes A's LE.
  Panel(1).yTEFineMM = 390;
  // B's leading edge is raised above its trailing edge tip of 390, so B's own tip stays in order
  // and A's is the one that fails.
  Panel(1).yLEFineMM = 400;
  Panels().UpdatePanelPositions(0);
  Panels().BuildCustomizedRibs();
  wing_editors::ApplyCurveType(Panel(0).CurvaTE, OutlineCurveType::Spline, 2);
  const double tipBefore = Panel(0).yTEFineMM;
  const auto result = wing_editors::MakeEdgesStraight(Panels(), {0, 1}, false, [] { return false; });
  // Both panels were selected but only A is named, since the straight line would move A's tip and
  // B's tip is the end of the run. The entry is the panel's name, not its index.
  ASSERT_EQ(result.refused.size(), 1u);
  EXPECT_EQ(result.refused[0], Panels().PanelName(0));
  EXPECT_DOUBLE_EQ(Panel(0).yTEFineMM, tipBefore);
  EXPECT_EQ(wing_editors::CurveTypeOf(Panel(0).CurvaTE), OutlineCurveType::Spline);
}

TEST_F(OutlinesFixture, CrossingEdgesNameTheirPanel) {
  EXPECT_EQ(wing_editors::FirstPanelWithBadOutline(Panels()), -1);
  // The spline keeps both ends of the leading edge and pulls only its middle 30 below the height
  // of the trailing edge's tip. The edges cross between the ribs, which a comparison of the end
  // points alone would miss.
  CPannello& c = Panel(2);
  CPointArray points;
  points.Add(CPoint2D(c.xInizioMM, c.yLEInizioMM));
  points.Add(CPoint2D((c.xInizioMM + c.xFineMM) / 2, c.yTEFineMM - 30));
  points.Add(CPoint2D(c.xFineMM, c.yLEFineMM));
  ASSERT_TRUE(c.CurvaLE.MakeSplineFromPoints(points));
  EXPECT_EQ(wing_editors::FirstPanelWithBadOutline(Panels()), 2);
}

}  // namespace
