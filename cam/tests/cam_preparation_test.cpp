/*
 * Runs whole drawings through PrepareForCam and then checks which entities survive, in what form
 * and order, and with what message. A second case files generated pieces under two toolpath ids
 * and removes them by id, then all together, and finally the CAM record itself.
 */
#include "cam/cam_preparation.h"

#include <gtest/gtest.h>

#include "cam/cam_geometry.h"
#include "cam/tests/cam_test_support.h"
#include "drawing/cam_data.h"

namespace {

using namespace cam;
using namespace cam::testing;

class PreparationTest : public CamTest {};

TEST_F(PreparationTest, CurvesBecomePolylinesCirclesClosedArcsAndTheRestIsRemovedWithOneMessage) {
  CQvxCurve& line = *c_.GetAt(c_.AddNew());
  line.SetKind(drawing::kKindLine);
  line.SetAsLine(CPoint2D(0, 0), CPoint2D(10, 0));
  c_.GetAt(c_.AddNew())->MakeEllipse(CPoint2D(50, 50), 20, 10, 0);
  c_.GetAt(c_.AddNew())->MakeCircle(CPoint2D(-50, 0), 5);
  c_.GetAt(c_.AddNew())->MakePoint(CPoint2D(1, 1), 0, 0, 5, "", 0);
  c_.GetAt(c_.AddNew())->MakePoint(CPoint2D(2, 1), 0, 0, 5, "", 0);
  // A clockwise outline, the larger hole first and counter-clockwise.
  MakeRegion(c_, {{0, 100}, {100, 100}, {100, 200}, {0, 200}, {0, 100}},
             {{{10, 110}, {60, 110}, {60, 160}, {10, 160}, {10, 110}},
              {{70, 110}, {80, 110}, {80, 120}, {70, 120}, {70, 110}}});
  // Six entities go in and the two points are taken out, so the result is 2 and four remain in
  // their old order: line, ellipse, circle, region.
  ASSERT_EQ(PrepareForCam(c_, CamImportOptions{}), 2);
  ASSERT_EQ(c_.GetCount(), 4);
  EXPECT_EQ(c_.GetAt(0)->GetKind(), drawing::kKindLine);
  EXPECT_EQ(c_.GetAt(1)->GetKind(), drawing::kKindPolyline);
  EXPECT_TRUE(c_.GetAt(1)->IsClosed());
  const CQvxCurve& circle = *c_.GetAt(2);
  EXPECT_EQ(circle.GetKind(), drawing::kKindPolyline);
  EXPECT_TRUE(circle.IsClosed());
  std::vector<CPathSegment> halves;
  circle.GetSegments(halves, true);
  ASSERT_EQ(halves.size(), 2u);
  EXPECT_TRUE(halves[0].arc && halves[1].arc);
  EXPECT_NEAR(halves[0].radius, 5, 1e-9);
  const CQvxCurve& region = *c_.GetAt(3);
  // Afterwards the outline runs counter-clockwise and both holes clockwise.
  EXPECT_FALSE(CQvxCurve::IsClockwise(region.GetCurve()));
  ASSERT_EQ(region.GetRegionLoopCount(), 2);
  EXPECT_TRUE(CQvxCurve::IsClockwise(region.GetRegionLoop(0)->GetCurve()));
  EXPECT_TRUE(CQvxCurve::IsClockwise(region.GetRegionLoop(1)->GetCurve()));
  // The holes are sorted as well: the one 10 wide now comes before the one 50 wide, although it
  // was added second.
  EXPECT_LT(region.GetRegionLoop(0)->GetExtents().Width(), region.GetRegionLoop(1)->GetExtents().Width());
  for (int i = 0; i < c_.GetCount(); ++i) EXPECT_NE(c_.GetAt(i)->GetCamData(), nullptr) << i;
  // Two removed entities must share a single message that gives their count.
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_NE(ui_.messages[0].text.find("2 entities"), std::string::npos);
}

TEST_F(PreparationTest, ToolpathPiecesGoByTheirToolpath) {
  CQvxCurve& square = MakeRegion(c_, Box(0, 0, 100, 100));
  AddGenerated(square, kPaths, 1);
  AddGenerated(square, kPaths, 2);
  AddGenerated(square, kPreDrillPoints, 2);
  // The result is 1 although a path and a pre-drill list both go, so it does not count the lists.
  // Toolpath 1 on the same entity must be untouched.
  EXPECT_EQ(RemoveToolpathPieces(c_, 2), 1);
  EXPECT_TRUE(HasCamGeometry(square, kPaths, 1));
  EXPECT_FALSE(HasCamGeometry(square, kPaths, 2));
  EXPECT_FALSE(HasCamGeometry(square, kPreDrillPoints, 2));
  // An id of -1 removes the pieces of the remaining toolpath too.
  RemoveToolpathPieces(c_, -1);
  EXPECT_FALSE(HasCamGeometry(square, kPaths, 1));
  RemoveAllCamData(c_, true);
  EXPECT_EQ(square.GetCamData(), nullptr);
}

}  // namespace
