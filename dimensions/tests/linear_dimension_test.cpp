/*
 * Checks linear dimensions: the layout from two measured points and a point on the dimension line,
 * the fit of text and arrowheads between the extension lines, the leader to moved text, the drawn
 * pieces, the binary record, copying and a change of style. MakeLinearDimension does the first
 * layout. Tests that change the data afterwards call the update or regenerate function, which
 * brings the ends, breaks and leader in line with it. Nearly all pass one shared context with
 * fixed character sizes, so positions can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>

#include "dimensions/dimension_entity.h"
#include "dimensions/linear_dimension.h"
#include "dimensions/tests/recording_painter.h"
#include "display/drawing_context.h"
#include "drawing/polyline_pieces.h"

namespace dimensions {
namespace {

using drawing::CDimensionStyle;

// Every character is 60 wide and 100 high at the measuring height.
TextExtent FixedPitch(const TextStyle&, std::string_view text) {
  return {60.0 * static_cast<double>(text.size()), 100.0};
}

// Passed to making, updating and drawing alike; a layout done with other metrics would move the
// breaks that the tests expect.
const DimensionLayoutContext kContext{FixedPitch, 0.02};

void ExpectPoint(const CPoint2D& p, double x, double y, const char* what) {
  EXPECT_NEAR(p.x, x, 1e-9) << what;
  EXPECT_NEAR(p.y, y, 1e-9) << what;
}

CDimensionStyle PlainStyle() {
  CDimensionStyle s;
  s.linearPrecision = 0;  // "100": 9 wide and 5 high at text height 5
  return s;
}

// The first six values after the name are the input, the rest the expected layout.
struct GeometryCase {
  const char* name;
  CPoint2D first, second, through;
  LinearOrientation orientation;
  // With 0 the text stays level even on a vertical line; with 1 it turns with the dimension line.
  int16_t textAligned;
  double obliqueDegrees;  // 0: perpendicular extension lines
  CPoint2D end1, end2;
  double length;
  // The orientation stored after the layout: 1 horizontal, 2 vertical, 3 aligned. Automatic is
  // replaced by the one chosen.
  int16_t orientationAfter;
  double textAngle;
};

TEST(LinearDimensionTest, EndsLengthAndAnglesFromTheDefinitionPoints) {
  // In the aligned case the points are 50 apart, and (-4, 3) lies square to the first point, so it
  // is end 1 itself and end 2 is (-4 + 30, 3 + 40) = (26, 43). At 60 degrees the extension lines
  // reach a height of 30 after moving 30 / tan 60 = 17.32 sideways. Both ends shift by that amount
  // and the length stays 100.
  const GeometryCase cases[] = {
      {"horizontal", {0, 0}, {100, 50}, {50, 80}, LinearOrientation::Horizontal, 0, 0, {0, 80}, {100, 80}, 100, 1, 0},
      {"vertical reads upwards", {0, 0}, {100, 50}, {120, 25}, LinearOrientation::Vertical, 1, 0, {120, 0},
       {120, 50}, 50, 2, std::numbers::pi / 2},
      {"aligned", {0, 0}, {30, 40}, {-4, 3}, LinearOrientation::Aligned, 1, 0, {-4, 3}, {26, 43}, 50, 3,
       std::atan2(40.0, 30.0)},
      {"automatic becomes vertical", {0, 0}, {0, 100}, {150, 50}, LinearOrientation::Automatic, 0, 0, {150, 0},
       {150, 100}, 100, 2, 0},
      {"automatic stays horizontal", {0, 0}, {100, 10}, {50, 60}, LinearOrientation::Automatic, 0, 0, {0, 60},
       {100, 60}, 100, 1, 0},
      {"oblique at 60 degrees", {0, 0}, {100, 0}, {50, 30}, LinearOrientation::Horizontal, 0, 60,
       {30 / std::tan(std::numbers::pi / 3), 30}, {100 + 30 / std::tan(std::numbers::pi / 3), 30}, 100, 1, 0},
  };
  for (const GeometryCase& c : cases) {
    SCOPED_TRACE(c.name);
    CDimensionStyle style = PlainStyle();
    style.textAligned = c.textAligned;
    CQvxCurve dim;
    LinearDimDefinition def{c.first, c.second, c.through, 0.0, static_cast<int16_t>(c.orientation)};
    MakeLinearDimension(dim, def, style, kContext);
    CLinearDimData* d = GetLinearDimension(dim);
    ASSERT_NE(d, nullptr);
    // The slant is set on the finished dimension, and the update with the same line point then
    // moves the ends. The pointer d is used again after it, so the update has to keep the same
    // data object.
    if (c.obliqueDegrees != 0) {
      d->oblique = 1;
      d->obliqueAngle = c.obliqueDegrees * std::numbers::pi / 180;
      UpdateLinearDimension(dim, c.through, kContext);
    }
    ExpectPoint(d->end1, c.end1.x, c.end1.y, "end 1");
    ExpectPoint(d->end2, c.end2.x, c.end2.y, "end 2");
    EXPECT_NEAR(d->measuredValue, c.length, 1e-9);
    EXPECT_EQ(d->orientation, c.orientationAfter);
    EXPECT_NEAR(d->textAngle, c.textAngle, 1e-9);
    // The entity's own curve runs first point, end 1, end 2, second point.
    const GeoVertexArray* v = drawing::PolylineVertices(dim.GetCurve());
    ASSERT_NE(v, nullptr);
    // Four vertices make one open path: up one extension line, along the dimension line and back
    // down the other.
    ASSERT_EQ(v->count, 4);
    EXPECT_NEAR(v->verts[1].x, c.end1.x, 1e-9);
    EXPECT_NEAR(v->verts[2].y, c.end2.y, 1e-9);
  }
}

TEST(LinearDimensionTest, CentredTextBreaksTheLineAroundItsBox) {
  CQvxCurve dim;
  // The text is centred on the line, so half of the 13 goes to each side and the breaks fall at
  // 43.5 and 56.5.
  MakeLinearDimension(dim, {{0, 0}, {100, 50}, {50, 80}, 0.0, 1}, PlainStyle(), kContext);
  const CLinearDimData& d = *GetLinearDimension(dim);
  // "100" is 9 wide; the gap of 2 on each side gives a box 13 wide.
  ExpectPoint(d.textPosition, 50, 80, "text");
  ExpectPoint(d.break1, 50 - 6.5, 80, "break 1");
  ExpectPoint(d.break2, 50 + 6.5, 80, "break 2");
  // A leader start at (0, 0) stands for no leader.
  ExpectPoint(d.leaderStart, 0, 0, "no leader");
}

TEST(LinearDimensionTest, ShortDimensionPutsArrowheadsOutsideWithTails) {
  for (const uint8_t suppress : {uint8_t{0}, uint8_t{1}}) {
    SCOPED_TRACE(suppress ? "suppress outside" : "tails");
    CDimensionStyle style = PlainStyle();
    // With this option the arrowheads leave first and the text stays if it fits alone: 6 + 4 = 10
    // goes into 15, but 10 + 8 = 18 does not.
    style.fitOption = 1;
    style.suppressOutside = suppress;
    CQvxCurve dim;
    // 15 long: the text "15" (6 + 2 x 2) fits, the arrowheads (4 x 2) with it do not.
    MakeLinearDimension(dim, {{0, 0}, {15, 0}, {7, 10}, 0.0, 1}, style, kContext);
    const CLinearDimData& d = *GetLinearDimension(dim);
    if (suppress) {
      // With outside parts suppressed there are no tails: the breaks fall back onto the ends and
      // both arrowheads are dropped.
      ExpectPoint(d.break1, 0, 10, "break 1 on end 1");
      ExpectPoint(d.break2, 15, 10, "break 2 on end 2");
      EXPECT_EQ(LinearDimArrowheads(dim)[0].kind, -1);
      EXPECT_EQ(LinearDimArrowheads(dim)[1].kind, -1);
    } else {
      // Each tail is one arrow size of 4 long: from 0 to -4 and from 15 to 19.
      ExpectPoint(d.break1, -4, 10, "tail 1");
      ExpectPoint(d.break2, 19, 10, "tail 2");
      const DimensionArrowheads a = LinearDimArrowheads(dim);
      EXPECT_EQ(a[0].kind, 0);
      // Outside arrowheads point inwards, from the tail to the end.
      EXPECT_NEAR(a[0].angle, 0.0, 1e-12);
      // The direction is half a turn and may come out as pi or -pi, hence the absolute value.
      EXPECT_NEAR(std::fabs(a[1].angle), std::numbers::pi, 1e-12);
    }
  }
}

TEST(LinearDimensionTest, FitOptionsDecideWhatLeavesTheExtensionLines) {
  // Arrowheads take A = 4 x 2 = 8; "xxxxx" takes T = 15 + 2 x 2 = 19, "x" T = 7.
  struct Case {
    // When 19 + 8 = 27 does not fit, option 0 keeps the wider part that fits: at 20 the text
    // stays, but with "x" at 12 the arrowheads stay, as 8 is more than 7. Option 1 moves the
    // arrowheads out first and option 2 the text. Option 3 moves both together, and option 4 keeps
    // the text inside at 15 although it needs 19.
    int16_t fit;
    double length;
    const char* text;
    bool arrowsOutside, textOutside;
  } const cases[] = {
      {0, 100, "xxxxx", false, false}, {0, 20, "xxxxx", true, false}, {0, 15, "xxxxx", false, true},
      {0, 6, "xxxxx", true, true},     {0, 12, "x", false, true},      {0, 7.5, "x", true, false},
      {1, 20, "xxxxx", true, false},   {1, 15, "xxxxx", true, true},   {2, 20, "xxxxx", false, true},
      {2, 6, "xxxxx", true, true},     {3, 20, "xxxxx", true, true},   {4, 15, "xxxxx", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "fit " << c.fit << ", length " << c.length << ", " << c.text);
    CDimensionStyle style = PlainStyle();
    style.fitOption = c.fit;
    CQvxCurve dim;
    MakeLinearDimension(dim, {{0, 0}, {c.length, 0}, {c.length / 2, 10}, 0.0, 1, 0.0, false, c.text}, style,
                        kContext);
    const CLinearDimData& d = *GetLinearDimension(dim);
    // A first break left of end 1 at x = 0 is a tail, which is there only for outside arrowheads.
    EXPECT_EQ(d.break1.x < 0, c.arrowsOutside) << "break 1 at " << d.break1.x;
    // Text that does not fit goes past the second extension line.
    EXPECT_EQ(d.textPosition.x > c.length, c.textOutside) << "text at " << d.textPosition.x;
  }
}

TEST(LinearDimensionTest, TextMovedAwayGetsALeaderToItsBox) {
  CDimensionStyle style = PlainStyle();
  // Keeps the text where it is put; the layout then leaves its position alone and works out the
  // leader.
  style.userTextPosition = 1;
  CQvxCurve dim;
  // The user text position takes the dimension line point.
  MakeLinearDimension(dim, {{0, 0}, {100, 0}, {50, 10}, 0.0, 1}, style, kContext);
  CLinearDimData& d = *GetLinearDimension(dim);
  d.textPosition = CPoint2D(140, 40);
  RegenLinearDimension(dim, kContext);
  // The text at (140, 40) is closer to end 2 at (100, 10) than to end 1 at (0, 10).
  ExpectPoint(d.leaderStart, 100, 10, "from the nearer end");
  // The box half height is 2 + 2.5: the leader meets its lower edge.
  EXPECT_NEAR(d.leaderEnd.y, 40 - 4.5, 1e-9);
  // The box reaches from 7.5 to 16.5 and so covers the line at y = 10.
  d.textPosition = CPoint2D(50, 12);  // box over the line: no leader
  RegenLinearDimension(dim, kContext);
  ExpectPoint(d.leaderStart, 0, 0, "no leader");
}

TEST(LinearDimensionTest, TicksRunTheDimensionLinePastTheExtensionLines) {
  testing::RecordingPainter painter;
  CViewMapping mapping;
  CDialColor palette;
  display::CDrawingContext dc;
  dc.painter = &painter;
  dc.mapping = &mapping;
  dc.palette = &palette;
  struct Case {
    const char* name;
    int16_t textVertical;
    // In drawing order: the first piece runs from the break outwards, so its larger x comes first.
    std::vector<std::pair<double, double>> lines;  // x of each piece's ends
  } const cases[] = {
      {"two pieces around the text", 0, {{43.5, -3}, {56.5, 103}}},
      {"one piece under the text", 1, {{-3, 103}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CDimensionStyle style = PlainStyle();
    style.arrowhead1 = style.arrowhead2 = drawing::ArrowheadKind::ArchitecturalTick;
    // With ticks the line overshoots by this amount, from 0 to -3 and from 100 to 103.
    style.dimLineExtension = 3.0f;
    style.textVerticalPosition = c.textVertical;
    style.textAligned = 1;
    CQvxCurve dim;
    MakeLinearDimension(dim, {{0, 0}, {100, 0}, {50, 10}, 0.0, 1}, style, kContext);
    ASSERT_TRUE(BuildLinearDimension(dim, dc, kContext));
    const display::CDisplayList& list = *GetLinearDimension(dim)->dimLineList;
    ASSERT_EQ(list.GetCount(), static_cast<int>(c.lines.size()));
    for (int i = 0; i < list.GetCount(); ++i) {
      // The list stores coordinates relative to its own origin, which is added back before
      // comparing.
      EXPECT_NEAR(list.OriginX() + list.GetAt(i).x1, c.lines[i].first, 1e-4) << "piece " << i;
      EXPECT_NEAR(list.OriginX() + list.GetAt(i).x2, c.lines[i].second, 1e-4) << "piece " << i;
    }
  }
}

TEST(LinearDimensionTest, RecordReadsBackIdentically) {
  CDimensionStyle style = PlainStyle();
  style.name = "Iso";
  CQvxCurve dim;
  MakeLinearDimension(dim, {{1, 2}, {101, 52}, {50, 80}, 0.0, 1, 0.25, true, "12 mm <>"}, style, kContext);
  CLinearDimData& d = *GetLinearDimension(dim);
  // The slant is written straight into the data without a new layout. Only its way through the
  // record matters here.
  d.oblique = 1;
  d.obliqueAngle = 1.25;
  d.reserved = {1, 2, 3, 4};  // stored as found, whatever they are
  platform::ByteWriter out;
  WriteLinearDimRecord(out, d);
  platform::ByteReader in(out.Buffer());
  std::string error;
  const auto back = ReadLinearDimRecord(in, {}, &error);
  ASSERT_NE(back, nullptr) << error;
  EXPECT_TRUE(in.AtEnd());
  platform::ByteWriter again;
  WriteLinearDimRecord(again, *back);
  // Writing what was read must give the same bytes, which covers fields that are not compared one
  // by one.
  EXPECT_EQ(again.Buffer(), out.Buffer());
  EXPECT_EQ(back->textOverride, d.textOverride);
  // The orientation is a 16-bit word after the points, reserved words and angle.
  int16_t orientation = 0;
  // The word starts at byte 152. It is copied out because a pointer into the byte buffer could not
  // be read as a 16-bit number directly.
  std::memcpy(&orientation, out.Buffer().data() + 32 + 16 + 96 + 8, sizeof orientation);
  EXPECT_EQ(orientation, 1);
  EXPECT_EQ(back->style.name, "Iso");
  ExpectPoint(back->break2, d.break2.x, d.break2.y, "break 2");
  // Fields of the record before the text: 32 + 16 + 96 + 8 + 2 + 8 + 2 + 8 + 1 + 16.
  EXPECT_EQ(out.Buffer().size(), 189 + 4 + d.textOverride.size() + [&] {
              // The style's size is found by writing it on its own, so this check holds when the
              // style's length changes, for example with its name.
              platform::ByteWriter s;
              d.style.Write(s, true);
              return s.Buffer().size();
            }());

  // Every shorter record fails with a reason.
  for (size_t n : {size_t{0}, size_t{31}, size_t{150}, out.Buffer().size() - 1}) {
    platform::ByteReader cut(std::span<const uint8_t>(out.Buffer().data(), n));
    std::string why;
    EXPECT_EQ(ReadLinearDimRecord(cut, {}, &why), nullptr) << n;
    EXPECT_FALSE(why.empty()) << n;
  }
}

TEST(LinearDimensionTest, CopyKeepsDefinitionAndPartsButNotTheBuild) {
  CQvxCurve dim;
  MakeLinearDimension(dim, {{0, 0}, {100, 50}, {50, 80}, 0.0, 1}, PlainStyle(), kContext);
  testing::RecordingPainter painter;
  CViewMapping mapping;
  CDialColor palette;
  display::CDrawingContext dc;
  dc.painter = &painter;
  dc.mapping = &mapping;
  dc.palette = &palette;
  // The original is drawn first, so that there is a build which the copy could wrongly take over.
  ASSERT_TRUE(DrawLinearDimension(dim, dc, kContext));
  const CLinearDimData& d = *GetLinearDimension(dim);
  ASSERT_TRUE(d.textBox);
  EXPECT_GT(d.parts->GetCount(), 0);
  // Two extension lines; the dimension line in two pieces around the text.
  EXPECT_EQ(d.extLineList->GetCount(), 2);
  EXPECT_EQ(d.dimLineList->GetCount(), 2);

  CQvxCurve copy;
  copy.CopyFrom(dim);
  const CLinearDimData* c = GetLinearDimension(copy);
  ASSERT_NE(c, nullptr);
  // The copy has no text box and an empty line list, so it has to be built itself before it shows
  // anything.
  EXPECT_FALSE(c->textBox);
  EXPECT_EQ(c->parts->GetCount(), d.parts->GetCount());
  EXPECT_EQ(c->dimLineList->GetCount(), 0);
  ExpectPoint(c->end2, 100, 80, "copied end 2");
}

TEST(LinearDimensionTest, ApplyingAStyleLaysTheDimensionOutAgain) {
  // Without a font engine the text entities' estimate measures "100" as
  // the fixed pitch above does.
  CQvxCurve dim;
  MakeLinearDimension(dim, {{0, 0}, {100, 0}, {50, 10}, 0.0, 1}, PlainStyle());
  // This reference is read again after the new style is applied, so the change has to happen in
  // place.
  const CLinearDimData& d = *GetLinearDimension(dim);
  ASSERT_NEAR(d.break1.x, 50 - 6.5, 1e-9);
  CDimensionStyle wider = PlainStyle();
  wider.textGap = 4.0f;
  ApplyDimensionStyle(dim, wider);
  // With a gap of 4 the box is 9 + 8 = 17 wide, so the break moves from 43.5 to 41.5.
  EXPECT_NEAR(d.break1.x, 50 - 8.5, 1e-9);
  bool isAngle = false;
  EXPECT_DOUBLE_EQ(GetMeasuredValue(dim, &isAngle), 100);
  EXPECT_FALSE(isAngle);
}

}  // namespace
}  // namespace dimensions
