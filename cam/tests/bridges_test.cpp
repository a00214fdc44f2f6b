/*
 * Exercises bridges from placing and attaching them to cutting a contour into pieces around them,
 * then their saving, picking and transforms. It also covers the CAM record that holds them, the
 * CAM style, and start points and directions. Most cases start from WithContour, a line entity
 * carrying a generated path for toolpath 1, or from a square region with a square hole. Expected
 * numbers follow from those plain shapes, and messages shown to the user are looked up in the
 * recording interface inherited from CamTest.
 */
#include "cam/bridges.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <numbers>

#include "cam/cam_geometry.h"
#include "cam/tests/cam_test_support.h"
#include "drawing/cam_data.h"
#include "drawing/entity_payloads.h"
#include "drawing/entity_transforms.h"
#include "geometry/kernel/geo_curve_length.h"

namespace {

using namespace cam;
using namespace cam::testing;

class BridgesTest : public CamTest {
 protected:
  // An entity whose path list 1 holds a straight contour of length 100 for toolpath 1.
  CQvxCurve& WithContour() {
    CQvxCurve& e = *c_.GetAt(c_.AddNew());
    e.SetAsLine(CPoint2D(0, 0), CPoint2D(100, 0));
    // The path goes into the entity's CAM record, so callers may use GetCamData(false) afterwards
    // without a null check.
    CQvxCurve* contour = AddGenerated(e, kPaths, 1);
    contour->StartPolyline(CPoint2D(0, 0));
    contour->AddVertex(CPoint2D(100, 0));
    return e;
  }
  // Reduces each piece to the x of its start and end, which is enough because the contour lies on
  // the x axis. The layer check runs for each piece of each case that calls this.
  std::vector<std::pair<double, double>> Pieces(const CQvxCurve& e) {
    std::vector<std::pair<double, double>> out;
    const CQvxCurves& pieces = const_cast<CQvxCurve&>(e).GetCamData(false)->Paths(kBridgedPieces);
    for (int i = 0; i < pieces.GetCount(); ++i) {
      CPoint2D a, b;
      pieces.GetAt(i)->GetEndPoint(0, a);
      pieces.GetAt(i)->GetEndPoint(1, b);
      EXPECT_EQ(pieces.GetAt(i)->GetLayer(), -1);
      out.emplace_back(a.x, b.x);
    }
    return out;
  }
  // MakeToolpath gives it id 1, the same id WithContour files its path under. Its diameter 6
  // supplies the cutter radius of 3 in the expected gaps.
  CToolpath toolpath_ = MakeToolpath(CToolpath::kProfile, 6, {});
};

// Each gap reaches half the bridge plus the cutter radius to both sides: 5 / 2 + 3 = 5.5, so a
// bridge at 50 leaves 0 to 44.5 and 55.5 to 100. At 46 and 54 the gaps overlap and merge into one
// from 40.5 to 59.5.
TEST_F(BridgesTest, PiecesStopTheCutterRadiusShortOfEachBridge) {
  const struct {
    std::vector<double> at;
    std::vector<std::pair<double, double>> pieces;
  } cases[] = {
      {{}, {{0, 100}}},
      {{50}, {{0, 44.5}, {55.5, 100}}},
      // 8 apart: 8 <= 5 + 6 + t, nothing between them.
      {{46, 54}, {{0, 40.5}, {59.5, 100}}},
      {{20, 80}, {{0, 14.5}, {25.5, 74.5}, {85.5, 100}}},
  };
  for (const auto& k : cases) {
    CQvxCurve& e = WithContour();
    CQvxCurveCamData& cam = *e.GetCamData(false);
    // The bridge is placed 0.5 off the contour, so the gap has to be measured from its foot on the
    // path and not from its own position.
    for (double x : k.at) cam.bridges.AddBridge(CPoint2D(x, 0.5), 5, 1, -1);
    MakeBridgedPieces(e, toolpath_, 6, false);
    const auto got = Pieces(e);
    // With no bridges the piece list must stay empty, so the row's 0 to 100 is not compared.
    if (k.at.empty()) {
      EXPECT_TRUE(got.empty()) << "no bridges, no pieces";
      continue;
    }
    // Has to stop the test on a mismatch, because the loop below indexes both lists by the same i.
    ASSERT_EQ(got.size(), k.pieces.size()) << k.at.size();
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_NEAR(got[i].first, k.pieces[i].first, 1e-6);
      EXPECT_NEAR(got[i].second, k.pieces[i].second, 1e-6);
    }
  }
}

TEST_F(BridgesTest, AttachmentKeepsBridgesOffTheStartAndIgnoresFarOnes) {
  CQvxCurve& e = WithContour();
  CBridgeList& bridges = e.GetCamData(false)->bridges;
  bridges.AddBridge(CPoint2D(1, 0), 6, 1, -1);
  bridges.AddBridge(CPoint2D(60, 40), 5, 1, -1);
  // The first bridge is 1 along the path but 6 wide, so its foot is pushed to 3, half its width,
  // to fit after the start. The second lies 40 from the path, far beyond the 3.02 allowed, and
  // stays unattached.
  AttachBridges(e, 3.02, 1);
  EXPECT_TRUE(bridges.GetAt(0)->attached);
  EXPECT_NEAR(bridges.GetAt(0)->footDistance, 3, 1e-9);
  EXPECT_NEAR(bridges.GetAt(0)->foot.x, 3, 1e-9);
  EXPECT_FALSE(bridges.GetAt(1)->attached);
  // Another toolpath's contours are not this one's.
  AttachBridges(e, 3.02, 2);
  // Attaching again recomputes the state: the earlier attachment to toolpath 1 does not survive a
  // call for toolpath 2, which has no path here.
  EXPECT_FALSE(bridges.GetAt(0)->attached);
}

TEST_F(BridgesTest, BridgesMoveWithTheirEntityAndAreDetached) {
  CQvxCurve& e = WithContour();
  CBridgeList& bridges = e.GetCamData(false)->bridges;
  bridges.AddBridge(CPoint2D(50, 0), 5, 1, -1);
  AttachBridges(e, 3.02, 1);
  ASSERT_TRUE(bridges.GetAt(0)->attached);
  drawing::TranslateEntity(e, 10, 5);
  EXPECT_EQ(bridges.GetAt(0)->position.x, 60);
  EXPECT_EQ(bridges.GetAt(0)->position.y, 5);
  // The foot was found on the old path, so a transform has to drop the attachment; it needs
  // AttachBridges again.
  EXPECT_FALSE(bridges.GetAt(0)->attached);
  // The position is followed through each step: (60, 5) turns by a quarter to (-5, 60), mirrors in
  // the y axis to (5, 60) and doubles to (10, 120).
  drawing::RotateEntity(e, CPoint2D(0, 0), std::numbers::pi / 2);
  EXPECT_NEAR(bridges.GetAt(0)->position.x, -5, 1e-9);
  EXPECT_NEAR(bridges.GetAt(0)->position.y, 60, 1e-9);
  drawing::MirrorEntity(e, CPoint2D(0, 0), CPoint2D(0, 1));
  EXPECT_NEAR(bridges.GetAt(0)->position.x, 5, 1e-9);
  drawing::ScaleEntity(e, CPoint2D(0, 0), 2);
  EXPECT_NEAR(bridges.GetAt(0)->position.y, 120, 1e-9);
}

TEST_F(BridgesTest, ListRoundTripsClipboardCarriesHeightAndNewerIsRefused) {
  CBridgeList list;
  list.AddBridge(CPoint2D(1, 2), 4, 2.5, 3);
  list.AddBridge(CPoint2D(5, 6), 7, 2.5, -1);
  // Both formats must keep position, loop index and the list's value. Owner id and carried height
  // come back only from the clipboard form, while the other form gives 0 for both.
  for (bool clipboard : {false, true}) {
    CBridgeList copies;
    copies.AddCopies(list, 42);
    platform::ByteWriter out;
    copies.Write(out, clipboard);
    platform::ByteReader in(out.Buffer());
    CBridgeList back;
    ASSERT_TRUE(back.Read(in, "mem", clipboard));
    ASSERT_EQ(back.GetCount(), 2);
    EXPECT_EQ(back.GetAt(0)->position.x, 1);
    EXPECT_EQ(back.GetAt(0)->position.y, 2);
    EXPECT_EQ(back.GetAt(0)->loopIndex, 3);
    EXPECT_EQ(back.value, 2.5);
    EXPECT_EQ(back.GetAt(1)->ownerId, clipboard ? 42 : 0);
    EXPECT_EQ(back.GetAt(1)->carriedHeight, clipboard ? 2.5 : 0.0);
  }
  platform::ByteWriter out;
  list.Write(out);
  auto bytes = out.TakeBuffer();
  // Raises a character of the version text, so the list claims to be newer than the reader knows.
  // Read must refuse it and name the path it was given in a message.
  bytes[8] = '1';
  platform::ByteReader in(bytes);
  CBridgeList back;
  EXPECT_FALSE(back.Read(in, "/d/newer.kv2"));
  EXPECT_TRUE(ui_.Saw("/d/newer.kv2"));
}

TEST_F(BridgesTest, RegionBridgesSitOnTheNearestLoop) {
  CQvxCurve& region = MakeRegion(c_, Box(0, 0, 100, 100), {Box(40, 40, 60, 60)});
  // The click is 4 outside the outline, and the bridge must land on the edge at y = 0.
  ASSERT_TRUE(AddBridgeAt(region, CPoint2D(50, -4), 5, 1.5));
  const CBridgeList& bridges = region.GetCamData(false)->bridges;
  EXPECT_NEAR(bridges.GetAt(0)->position.y, 0, 1e-9);
  EXPECT_EQ(bridges.value, 1.5);
  // From (50, 57) the hole's top edge is 3 away and the outline 43, so the bridge changes loops:
  // it lands at y = 60 and its loop index becomes 0, the hole.
  ASSERT_TRUE(MoveBridge(region, CPoint2D(50, 57), 0));
  EXPECT_NEAR(bridges.GetAt(0)->position.y, 60, 1e-9);
  EXPECT_EQ(bridges.GetAt(0)->loopIndex, 0);
  EXPECT_EQ(PickBridge(region, CPoint2D(50, 61), 0, true, false), 0);
  CQvxCurve& line = WithContour();
  // An entity that is not a region takes no bridges this way, even when it has a CAM record and a
  // path.
  EXPECT_FALSE(AddBridgeAt(line, CPoint2D(0, 0), 5, 1));
  EXPECT_EQ(PickBridge(line, CPoint2D(0, 0), 0, true, false), -1);
}

TEST_F(BridgesTest, PickingAndSelection) {
  CBridgeList list;
  // The point (9, 1) is 1.41 from the second bridge, inside the reach of 2, and (5, 5) is 7.07
  // from both, so it finds none. With the last argument true, picking a selected bridge again
  // clears its selection.
  list.AddBridge(CPoint2D(0, 0), 1, 1, -1);
  list.AddBridge(CPoint2D(10, 0), 1, 1, -1);
  EXPECT_EQ(list.PickNearest(CPoint2D(9, 1), 2, true, false), 1);
  EXPECT_EQ(list.CountSelected(), 1);
  EXPECT_EQ(list.PickNearest(CPoint2D(9, 1), 2, true, true), 1);
  EXPECT_EQ(list.CountSelected(), 0);
  EXPECT_EQ(list.PickNearest(CPoint2D(5, 5), 2, true, false), -1);
  list.SelectInRect(CRectD{-1, 1, 1, -1});
  EXPECT_TRUE(list.GetAt(0)->selected);
}

TEST_F(BridgesTest, CamDataIsWrittenAsOneByteWhenAbsentAndCopiesKeepOnlyBridges) {
  CQvxCurve& with = WithContour();
  with.GetCamData(false)->bridges.AddBridge(CPoint2D(50, 0), 5, 2, -1);
  CQvxCurve plain(-1);
  plain.CopyFrom(with);
  // CopyFrom brings the CAM record along, so it is deleted to get the same entity without one.
  plain.DeleteCamData();
  platform::ByteWriter a, b;
  plain.Write(a, false);
  with.Write(b, false);
  // After the 20-byte head (id, kind, style, linetype scale): 0 without a
  // CAM record, 1 before one; the geometry that follows is the same.
  constexpr size_t kHead = 20;
  ASSERT_GT(a.Size(), kHead);
  EXPECT_EQ(a.Buffer()[kHead], 0);
  EXPECT_EQ(b.Buffer()[kHead], 1);
  // Compared from the back, because the CAM record in b pushes its geometry further along by the
  // record's length.
  EXPECT_TRUE(std::equal(a.Buffer().begin() + kHead + 1, a.Buffer().end(), b.Buffer().end() - (a.Size() - kHead - 1)));

  CQvxCurve copy(-1);
  copy.CopyFrom(with);
  ASSERT_NE(copy.GetCamData(false), nullptr);
  EXPECT_EQ(copy.GetCamData(false)->bridges.GetCount(), 1);
  EXPECT_EQ(copy.GetCamData(false)->bridges.value, 2);
  // The copy keeps the bridges and their value but not the generated paths. As a toolpath id, -1
  // stands for any toolpath here, in the query and in the removal.
  EXPECT_FALSE(HasCamGeometry(copy, kPaths, -1));
  EXPECT_TRUE(HasCamGeometry(with, kPaths, 1));
  EXPECT_FALSE(HasCamGeometry(with, kPaths, 2));
  RemoveCamGeometry(with, kPaths, 2);
  EXPECT_TRUE(HasCamGeometry(with, kPaths, -1));
  RemoveCamGeometry(with, kPaths, -1);
  EXPECT_FALSE(HasCamGeometry(with, kPaths, 1));
}

TEST_F(BridgesTest, CamStyleIsAppliedAndRestored) {
  CQvxCurve& region = MakeRegion(c_, Box(0, 0, 10, 10));
  region.SetLinetype(2);
  region.SetColor(4);
  CRegionData& fill = *region.GetRegionData();
  fill.fillColour = 3, fill.transparency = 10, fill.hatchStyle = 2;
  RemoveCamData(region, false);
  ApplyCamStyle(region, true, false, 0.05);
  EXPECT_EQ(region.GetLinetype(), -3);
  EXPECT_EQ(fill.transparency, 75);
  EXPECT_EQ(fill.hatchStyle, -1);
  EXPECT_EQ(region.GetCamData(false)->arcFitted, 1);
  EXPECT_EQ(GetCamDescription(region), "Region");
  // Passing true asks for the old look: linetype, colour and the three fill values must return
  // exactly as they were set before the style was applied.
  RemoveCamData(region, true);
  EXPECT_EQ(region.GetCamData(false), nullptr);
  EXPECT_EQ(region.GetLinetype(), 2);
  EXPECT_EQ(region.GetColor(), 4);
  EXPECT_EQ(fill.fillColour, 3);
  EXPECT_EQ(fill.transparency, 10);
  EXPECT_EQ(fill.hatchStyle, 2);
  EXPECT_EQ(CCamTool::TypeName(CCamTool::kVBit), "V-Bit");
}

TEST_F(BridgesTest, StartPointsAndDirections) {
  auto start = [](const CQvxCurve& e) {
    CPoint2D p;
    e.GetEndPoint(0, p);
    return p;
  };
  // A circle becomes two half circles from the clicked point.
  CQvxCurve& circle = *c_.GetAt(c_.AddNew());
  circle.MakeCircle(CPoint2D(0, 0), 10);
  circle.SetKind(drawing::kKindCircle);
  // The click at (0, 12) is outside the circle and projects to (0, 10), where the first half
  // circle begins.
  ASSERT_TRUE(SetStartPoint(circle, CPoint2D(0, 12), 0.01));
  EXPECT_EQ(circle.GetKind(), drawing::kKindPolyline);
  EXPECT_EQ(circle.GetSegmentCount(), 2);
  EXPECT_NEAR(start(circle).x, 0, 1e-9);
  EXPECT_NEAR(start(circle).y, 10, 1e-9);
  EXPECT_TRUE(circle.IsClosed());
  EXPECT_NEAR(circle.GetLength(), 20 * std::numbers::pi, 1e-6);
  // A closed square starts mid-edge, keeping its length; near its start it is left alone.
  CQvxCurve& square = Outline(c_, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
  ASSERT_TRUE(SetStartPoint(square, CPoint2D(10.5, 4), 0.01));
  EXPECT_NEAR(start(square).x, 10, 1e-9);
  EXPECT_NEAR(start(square).y, 4, 1e-9);
  // Four sides with the right one split at (10, 4) make five segments; the total length stays 40.
  EXPECT_EQ(square.GetSegmentCount(), 5);
  EXPECT_NEAR(square.GetLength(), 40, 1e-9);
  EXPECT_TRUE(square.IsClosed());
  // Only 0.001 from the present start and inside the tolerance of 0.01, so no further split may
  // appear.
  SetStartPoint(square, CPoint2D(10, 4.001), 0.01);
  EXPECT_EQ(square.GetSegmentCount(), 5);
  // A line is reversed; a region's hole nearest to the point turns round.
  CQvxCurve& line = *c_.GetAt(c_.AddNew());
  line.SetAsLine(CPoint2D(0, 0), CPoint2D(5, 0));
  line.SetKind(drawing::kKindLine);
  SetStartPoint(line, CPoint2D(4, 0), 0.01);
  EXPECT_NEAR(start(line).x, 5, 1e-9);
  CQvxCurve& region = MakeRegion(c_, Box(0, 0, 100, 100), {Box(40, 40, 60, 60)});
  const bool holeClockwise = CQvxCurve::IsClockwise(region.GetRegionLoop(0)->GetCurve());
  const bool outlineClockwise = CQvxCurve::IsClockwise(region.GetCurve());
  // The point is 1 from the hole and 39 from the outline, so only the hole may turn; the outline's
  // direction is checked to be unchanged.
  ASSERT_TRUE(ReverseDirection(region, CPoint2D(50, 61)));
  EXPECT_NE(CQvxCurve::IsClockwise(region.GetRegionLoop(0)->GetCurve()), holeClockwise);
  EXPECT_EQ(CQvxCurve::IsClockwise(region.GetCurve()), outlineClockwise);
  ASSERT_TRUE(SetStartPoint(region, CPoint2D(50, -1), 0.01));
  EXPECT_NEAR(start(region).x, 50, 1e-9);
  EXPECT_NEAR(start(region).y, 0, 1e-9);
}

TEST_F(BridgesTest, RefusedCamDataFailsTheEntityRead) {
  CQvxCurve& e = WithContour();
  // An unusual value serves as a marker: its four bytes can be searched for in the output to
  // locate the CAM block without parsing what precedes it.
  e.GetCamData(false)->savedLinetypeScale = 1234.5f;
  platform::ByteWriter out;
  e.Write(out, false);
  auto bytes = out.TakeBuffer();
  // The CAM block: presence byte, "v1.00", four int16, then the scale.
  float scale = 1234.5f;
  uint8_t pattern[4];
  std::memcpy(pattern, &scale, 4);
  auto it = std::search(bytes.begin(), bytes.end(), pattern, pattern + 4);
  ASSERT_NE(it, bytes.end());
  // Four int16 take 8 bytes between the version text and the scale, so stepping back 8 gives the
  // end of the text. The check on the next line catches a changed layout before a wrong byte is
  // altered.
  const size_t versionEnd = static_cast<size_t>(it - bytes.begin()) - 8;
  ASSERT_EQ(bytes[versionEnd - 1], '0');
  bytes[versionEnd - 1] = '1';
  platform::ByteReader in(bytes);
  CQvxCurve back(-1);
  drawing::EntityReadContext context;
  context.sourcePath = "/d/part.kv2";
  EXPECT_FALSE(back.Read(in, &c_, context));
  EXPECT_TRUE(in.Failed());  // nothing reads on out of step
  EXPECT_TRUE(ui_.Saw("/d/part.kv2"));
}

}  // namespace
