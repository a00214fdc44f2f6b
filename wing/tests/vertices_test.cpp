/*
 * Tests split lines, held as CVertex records, against a 100 x 40 mm plate. Compute finds where a
 * line crosses the outlines and builds its path, straight or dovetailed; SplitParts then replaces
 * the outlines with the pieces, so a test that needs a whole plate again adds a new one. CVertices
 * does the same for a list of lines. Areas serve as the check that no material is lost.
 */
#include "wing/vertices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "wing_records_env.h"

namespace {

// A 100 x 40 mm plate as a region.
void AddPlate(CQvxCurves& outlines, double left = 0.0, double width = 100.0) {
  // The region is built from a closed rectangle and copied into the list, so the local curves may
  // go out of scope. The helper returns void because ASSERT_TRUE needs that, and a failure leaves
  // the helper but not the calling test.
  CQvxCurve box(-1);
  box.StartPolyline({left, 0});
  box.AddVertex({left + width, 0});
  box.AddVertex({left + width, 40});
  box.AddVertex({left, 40});
  box.ClosePolyline();
  CQvxCurve region(-1);
  ASSERT_TRUE(region.MakeRegion(box, false, false, 0));
  outlines.AddCopy(region, nullptr, -999);
}

double TotalArea(const CQvxCurves& c) {
  double a = 0.0;
  for (int i = 0; i < c.GetCount(); ++i) a += c.GetAt(i)->GetArea();
  return a;
}

bool HasArc(const CQvxCurve& path) {
  std::vector<CPathSegment> segments;
  path.GetSegments(segments, true);
  for (const auto& s : segments)
    if (s.arc) return true;
  return false;
}

class VertexTest : public ::testing::Test {
 protected:
  WingRecordsTestEnv env;
};

TEST_F(VertexTest, AnglesAreBroughtIntoTheHalfTurn) {
  struct Case {
    // A line has no direction, so turning it by half a turn changes nothing: 3π/4 - π = -π/4. The
    // value 2000 is reset to 0, not reduced by half turns, which would leave a remainder.
    double in, out;
  } cases[] = {{3 * std::numbers::pi / 4, -std::numbers::pi / 4}, {2000.0, 0.0}, {0.5, 0.5},
               {-3 * std::numbers::pi / 4, std::numbers::pi / 4}};
  CQvxCurves plate;
  AddPlate(plate);
  for (const Case& c : cases) {
    CVertex v;
    v.point = {50, 20};
    v.angle = c.in;
    v.Compute(plate);
    EXPECT_NEAR(v.angle, c.out, 1e-12) << c.in;
  }
}

TEST_F(VertexTest, CrossingsAreSortedByYForSteepLinesAndByXOtherwise) {
  CQvxCurves plate;
  AddPlate(plate);
  CVertex steep;
  steep.point = {50, 20};
  // Both crossings of a vertical line have the same x, so x could not order them; they are sorted
  // by y, 0 before 40.
  steep.Compute(plate);  // vertical by default
  EXPECT_LT(steep.firstCrossing.y, steep.lastCrossing.y);
  EXPECT_NEAR(steep.firstCrossing.y, 0.0, 1e-9);
  EXPECT_NEAR(steep.lastCrossing.y, 40.0, 1e-9);
  CVertex flat;
  flat.point = {50, 20};
  flat.angle = 0.5;
  flat.Compute(plate);
  EXPECT_LT(flat.firstCrossing.x, flat.lastCrossing.x);
}

TEST_F(VertexTest, DovetailPitchAndDepthFollowTheChord) {
  CQvxCurves plate;
  AddPlate(plate);
  CVertex v;
  v.point = {50, 20};
  v.angle = 0.0;
  v.jointKind = 1;
  v.Compute(plate);
  ASSERT_EQ(v.valid, 1);
  // The pitch is the chord divided by the tab count plus a half, 100 / 2.5 = 40 with the default
  // of two tabs, and the depth is a third of it, 13.333.
  EXPECT_NEAR(v.tabDepth, 13.333, 5e-4);
  {
    // Sharp corners show the pitch: successive tabs start 40 mm apart.
    CVertex sharp;
    sharp.point = {50, 20};
    sharp.angle = 0.0;
    sharp.jointKind = 1;
    sharp.roundingMode = 0;
    CQvxCurves copy;
    AddPlate(copy);
    sharp.Compute(copy);
    CPointArray corners;
    ASSERT_TRUE(sharp.splitPath.GetVertexPoints(corners));
    // The path has its two ends and four corners for each tab: 2 + 4 * 2 = 10. Corner 6 is
    // therefore the same corner as 2, one tab further on.
    ASSERT_EQ(corners.GetSize(), 10);
    EXPECT_NEAR(corners[6].x - corners[2].x, 40.0, 1e-9);
    EXPECT_NEAR(corners[2].y - corners[1].y, 13.333, 5e-4);
  }
  EXPECT_NEAR(v.cornerRadius, v.tabDepth / 6, 1e-9);
  EXPECT_TRUE(HasArc(v.splitPath));
  CPoint2D end;
  ASSERT_TRUE(v.splitPath.GetEndPoint(1, end));
  EXPECT_NEAR(end.x, 100.0, 1e-6);
  EXPECT_NEAR(end.y, 20.0, 1e-6);

  // The pieces fill the plate exactly.
  ASSERT_TRUE(v.SplitParts(plate));
  EXPECT_EQ(plate.GetCount(), 2);
  // What a tab adds to one piece it takes from the other, so the areas still sum to 100 * 40 =
  // 4000.
  EXPECT_NEAR(TotalArea(plate), 4000.0, 1e-3);

  // No tab is treated as one, and rounding mode 0 keeps sharp corners.
  CQvxCurves again;
  AddPlate(again);
  CVertex one;
  one.point = {50, 20};
  one.angle = 0.0;
  one.jointKind = 1;
  one.tabCount = 0;
  one.roundingMode = 0;
  one.Compute(again);
  ASSERT_EQ(one.valid, 1);
  // With one tab the pitch is 100 / 1.5 = 66.667 and the depth 22.222; the path has 2 + 4 = 6
  // corners.
  EXPECT_NEAR(one.tabDepth, 100.0 / 1.5 / 3, 1e-9);
  EXPECT_FALSE(HasArc(one.splitPath));
  CPointArray vertices;
  one.splitPath.GetVertexPoints(vertices);
  EXPECT_EQ(vertices.GetSize(), 6);
}

TEST_F(VertexTest, StraightSplitGivesTwoHalves) {
  CQvxCurves plate;
  AddPlate(plate);
  CVertex v;
  v.point = {50, 20};
  v.Compute(plate);
  ASSERT_EQ(v.valid, 1);
  ASSERT_TRUE(v.SplitParts(plate));
  ASSERT_EQ(plate.GetCount(), 2);
  EXPECT_NEAR(plate.GetAt(0)->GetArea(), 2000.0, 1e-6);
  EXPECT_NEAR(plate.GetAt(1)->GetArea(), 2000.0, 1e-6);
}

TEST_F(VertexTest, OneCrossingStaysInvalidAndSplitsNothing) {
  CQvxCurves part;
  CQvxCurve stick(-1);
  // The default vertical line meets this open segment once, at x = 50. A split needs two
  // crossings, so the part list must stay as it was.
  stick.MakeSegment({0, 0}, {100, 0}, drawing::kKindLine);
  part.AddCopy(stick, nullptr, -999);
  CVertex v;
  v.point = {50, 0};
  v.Compute(part);
  EXPECT_EQ(v.valid, 0);
  EXPECT_FALSE(v.SplitParts(part));
  EXPECT_EQ(part.GetCount(), 1);
}

TEST_F(VertexTest, ListSplitsThePiecesOfTheFirstLineAgain) {
  CQvxCurves plate;
  AddPlate(plate);
  CVertices list;
  list.AddNew()->point = {30, 20};
  list.AddNew()->point = {70, 20};
  list.ComputeAll(plate);
  CVertices copy;
  // The copy is made after ComputeAll and is split without computing again, so CopyFrom has to
  // carry the computed sides along.
  copy.CopyFrom(list);
  ASSERT_EQ(copy.GetSize(), 2);
  EXPECT_EQ(copy.items[1]->sides.GetCount(), 2);
  // The line at x = 30 leaves pieces 30 and 70 wide, and the line at x = 70 then has to cut the
  // wider one, giving 30 + 40 + 30.
  copy.SplitAll(plate);
  EXPECT_EQ(plate.GetCount(), 3);
  EXPECT_NEAR(TotalArea(plate), 4000.0, 1e-6);
}

}  // namespace
