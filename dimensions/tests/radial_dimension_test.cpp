/*
 * Checks radial dimensions, which show a circle's radius or diameter on a line running out from
 * the circle. Most expected points are worked out from a circle of radius 10 and a fixed-pitch
 * text measurer. The layout tests make a dimension and inspect its data; the RadialBuildTest cases
 * also draw or build it through a drawing context and inspect the display lists. The last test
 * writes the record, reads it back, checks byte places and then offers a truncated copy.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>

#include "dimensions/radial_dimension.h"
#include "dimensions/tests/recording_painter.h"
#include "display/drawing_context.h"
#include "display/text_entity.h"

namespace dimensions {
namespace {

using drawing::CDimensionStyle;

// Every byte is 60 wide and 100 high at the measuring height.
TextExtent FixedPitch(const TextStyle&, std::string_view text) {
  // The count is in bytes, so a diameter sign, two bytes in UTF-8, is as wide as two digits.
  return {60.0 * static_cast<double>(text.size()), 100.0};
}

const DimensionLayoutContext kContext{FixedPitch, 0.02};

void ExpectPoint(const CPoint2D& p, double x, double y, const char* what) {
  EXPECT_NEAR(p.x, x, 1e-9) << what;
  EXPECT_NEAR(p.y, y, 1e-9) << what;
}

CDimensionStyle PlainStyle() {
  CDimensionStyle s;
  s.linearPrecision = 0;  // "R10": 9 wide and 5 high; gap 2, arrowhead 2
  return s;
}

// A radius dimension of the circle of radius 10 about the origin whose text
// the layout places (no user position).
void MakeRadius(CQvxCurve& dim, const CPoint2D& pick, const CDimensionStyle& style, bool diameter = false) {
  // The make takes the given text point as the user's own position, so the flag has to be cleared
  // before the update; otherwise the text would stay at (30, 30) instead of following the pick.
  MakeRadialDimension(dim, {{0, 0}, {10, 0}, {30, 30}, 0.0, false, diameter}, style, kContext);
  GetRadialDimension(dim)->userTextPosition = 0;
  UpdateRadialDimension(dim, pick, kContext);
}

TEST(RadialDimensionTest, PickPointOfTheMakeLiesOnTheRadialLineAtTheTextsHeight) {
  struct Case {
    const char* name;
    CPoint2D circlePoint, text;
    // Distance and direction from the centre to the pick point.
    double pickDistance, angle;
  } const cases[] = {
      {"text on the radial line", {6, 8}, {12, 16}, 20, std::atan2(8.0, 6.0)},
      {"text beside it", {6, 8}, {40, 16}, 20, std::atan2(8.0, 6.0)},
      {"text below the centre", {6, 8}, {0, -4}, 5, std::atan2(-8.0, -6.0)},
      // A horizontal radial line never meets the horizontal through the text.
      {"horizontal radial line", {10, 0}, {30, 5}, std::hypot(20.0, 2.5), std::atan2(2.5, 20.0)},
  };
  // For circle point (6, 8) the radial direction is (0.6, 0.8), so text at height 16 gives 16 /
  // 0.8 = 20 however far aside it lies. Text at height -4 gives (-3, -4), distance 5, with the
  // angle reversed. For the horizontal line the expected pick is (20, 2.5), halfway between circle
  // point (10, 0) and text (30, 5).
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CQvxCurve dim;
    MakeRadialDimension(dim, {{0, 0}, c.circlePoint, c.text}, PlainStyle(), kContext);
    const CRadialDimData* d = GetRadialDimension(dim);
    ASSERT_NE(d, nullptr);
    EXPECT_DOUBLE_EQ(d->radius, 10);
    EXPECT_NEAR(d->pickDistance, c.pickDistance, 1e-9);
    EXPECT_NEAR(d->angle, c.angle, 1e-12);
    ExpectPoint(d->textPosition, c.text.x, c.text.y, "the text stays");
  }
}

TEST(RadialDimensionTest, TextPlacementLeaderAndArrowhead) {
  struct Case {
    const char* name;
    CPoint2D pick;
    int16_t textAligned;
    CPoint2D text, leaderEnd;
    double textAngle, arrowheadAngle;
  } const cases[] = {
      // Two arrowheads and the gap beside the leader point: a landing 2 x 2 long.
      {"outside to the right", {20, 0}, 0, {30.5, 0}, {24, 0}, 0, std::numbers::pi},
      {"outside to the left", {-20, 0}, 0, {-30.5, 0}, {-24, 0}, 0, 0},
      // Inside, the text sits on the centre side and the arrowhead points outwards.
      {"inside", {5, 0}, 0, {-1.5, 0}, {5, 0}, 0, 0},
      {"aligned outside", {0, 20}, 1, {0, 26.5}, {0, 20}, std::numbers::pi / 2, 3 * std::numbers::pi / 2},
      // -pi/2 belongs to the text angle range and stays.
      {"aligned inside", {0, -5}, 1, {0, 1.5}, {0, -5}, -std::numbers::pi / 2, -std::numbers::pi / 2},
  };
  // The text "R10" is 9 wide, so its centre lies 4.5 from its edge. Outside to the right: pick 20,
  // landing 4, gap 2 and 4.5 make 30.5. Inside there is no landing and the text goes back towards
  // the centre: 5 - 2 - 4.5 = -1.5. Aligned text has no landing either: 20 + 2 + 4.5 = 26.5.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CDimensionStyle style = PlainStyle();
    style.textAligned = c.textAligned;
    CQvxCurve dim;
    MakeRadius(dim, c.pick, style);
    const CRadialDimData& d = *GetRadialDimension(dim);
    EXPECT_DOUBLE_EQ(d.measuredValue, 10);
    ExpectPoint(d.textPosition, c.text.x, c.text.y, "text");
    ExpectPoint(d.leaderStart, c.pick.x, c.pick.y, "leader start");
    ExpectPoint(d.leaderEnd, c.leaderEnd.x, c.leaderEnd.y, "leader end");
    EXPECT_NEAR(d.textAngle, c.textAngle, 1e-12);
    const DimensionArrowheads heads = RadialDimArrowheads(dim);
    ExpectPoint(heads[0].tip, 10 * std::cos(d.angle), 10 * std::sin(d.angle), "on the circle");
    // Compared modulo a full turn, because 3 pi / 2 and -pi / 2 are the same direction and either
    // may be returned.
    EXPECT_NEAR(std::remainder(heads[0].angle - c.arrowheadAngle, 2 * std::numbers::pi), 0.0, 1e-12);
    // A radial dimension has a single arrowhead; kind -1 marks the second slot as empty.
    EXPECT_EQ(heads[1].kind, -1);
  }
}

// The context holds pointers to the painter, mapping and palette beside it, so it is valid just as
// long as the fixture. GoogleTest constructs a new fixture for each test, which starts every
// recording empty.
class RadialBuildTest : public ::testing::Test {
 protected:
  RadialBuildTest() {
    dc.painter = &painter;
    dc.mapping = &mapping;
    dc.palette = &palette;
  }
  testing::RecordingPainter painter;
  CViewMapping mapping;
  CDialColor palette;
  display::CDrawingContext dc;
};

TEST_F(RadialBuildTest, DiameterShowsTwiceTheRadiusWithTheDiameterSign) {
  for (const bool diameter : {false, true}) {
    SCOPED_TRACE(diameter ? "diameter" : "radius");
    CQvxCurve dim;
    MakeRadius(dim, {20, 0}, PlainStyle(), diameter);
    ASSERT_TRUE(DrawRadialDimension(dim, dc, kContext));
    const CRadialDimData& d = *GetRadialDimension(dim);
    EXPECT_DOUBLE_EQ(d.measuredValue, diameter ? 20 : 10);
    ASSERT_GT(d.parts->GetCount(), 0);
    EXPECT_EQ(display::GetText(*d.parts->GetAt(0)), diameter ? "\u00D820" : "R10");
    // The line still runs from the circle to the pick distance only.
    ASSERT_GE(d.dimLineList->GetCount(), 1);
    const display::DisplayPrimitive& line = d.dimLineList->GetAt(0);
    // Primitive coordinates are relative to the list's origin, which must be added before
    // comparing. The ends are 10 on the circle and 20 at the pick, for a diameter too: the line
    // does not cross the circle.
    EXPECT_NEAR(d.dimLineList->OriginX() + line.x1, 10, 1e-5);
    EXPECT_NEAR(d.dimLineList->OriginX() + line.x2, 20, 1e-5);
  }
}

TEST_F(RadialBuildTest, CentreMarkByType) {
  struct Case {
    int16_t type;
    int lines;
  } const cases[] = {{0, 0}, {1, 2}, {2, 6}, {3, 0}};
  // Type 1 gives the two strokes of a cross and type 2 adds four centre lines. Type 3 gives no
  // lines, like type 0, but the build still succeeds and leaves an empty list rather than a null
  // one.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    CDimensionStyle style = PlainStyle();
    style.centreMarkType = c.type;
    style.centreMarkSize = 6.0f;  // 2m = 12 beyond r = 10: the centre lines run back outwards
    CQvxCurve dim;
    MakeRadius(dim, {20, 0}, style);
    ASSERT_TRUE(BuildRadialDimension(dim, dc, kContext));
    const display::CDisplayList& marks = *GetRadialDimension(dim)->centreMarkList;
    ASSERT_EQ(marks.GetCount(), c.lines);
    if (c.type == 2) {
      // With mark size 6 this line starts at 10 + 6 = 16 and ends at 2 x 6 = 12. The fatal count
      // check above makes index 3 valid.
      const display::DisplayPrimitive& right = marks.GetAt(3);
      EXPECT_NEAR(marks.OriginX() + right.x1, 16, 1e-5);
      EXPECT_NEAR(marks.OriginX() + right.x2, 12, 1e-5);
    }
  }
}

TEST(RadialDimensionTest, RecordReadsBackIdentically) {
  CDimensionStyle style = PlainStyle();
  style.name = "Holes";
  CQvxCurve dim;
  // Centre (3, 4) and circle point (9, 12) are again 10 apart. The other arguments differ from
  // their defaults, so a lost field would be noticed.
  MakeRadialDimension(dim, {{3, 4}, {9, 12}, {20, 20}, 0.3, true, true, "<> H7"}, style, kContext);
  const CRadialDimData& d = *GetRadialDimension(dim);
  platform::ByteWriter out;
  WriteRadialDimRecord(out, d);
  platform::ByteReader in(out.Buffer());
  std::string error;
  const auto back = ReadRadialDimRecord(in, {}, &error);
  ASSERT_NE(back, nullptr) << error;
  EXPECT_TRUE(in.AtEnd());
  platform::ByteWriter again;
  WriteRadialDimRecord(again, *back);
  EXPECT_EQ(again.Buffer(), out.Buffer());
  EXPECT_EQ(back->diameter, 1);
  // Field places: the diameter byte after three reals and the centre, the
  // text's length after the user text position and the text position.
  ASSERT_GT(out.Buffer().size(), 111u);
  EXPECT_EQ(out.Buffer()[40], 1);
  int32_t textLength = 0;
  // The offsets add up to 107, and the four-byte length ends at 111, which is why the buffer must
  // be longer than that. "<> H7" has five bytes.
  std::memcpy(&textLength, out.Buffer().data() + 24 + 16 + 1 + 8 + 32 + 9 + 17, sizeof textLength);
  EXPECT_EQ(textLength, 5);
  EXPECT_EQ(back->textOverride, "<> H7");
  EXPECT_EQ(back->style.name, "Holes");

  // Forty bytes end just before the diameter byte, so the read fails in the middle of the record
  // and must name the source.
  platform::ByteReader cut(std::span<const uint8_t>(out.Buffer().data(), 40));
  EXPECT_EQ(ReadRadialDimRecord(cut, "plan.kv2", &error), nullptr);
  EXPECT_NE(error.find("plan.kv2"), std::string::npos) << error;
}

}  // namespace
}  // namespace dimensions
