#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "dimensions/angular_dimension.h"
#include "dimensions/arc_length_dimension.h"
#include "dimensions/dimension_entity.h"

namespace dimensions {
namespace {

using drawing::CDimensionStyle;

constexpr double kDeg = std::numbers::pi / 180.0;

// Every character 0.6 of the height wide, one height high.
TextExtent FixedExtent(const TextStyle&, std::string_view text) {
  return {0.6 * kMeasureFontHeight * static_cast<double>(text.size()), kMeasureFontHeight};
}

CPoint2D Polar(double r, double a) { return {r * std::cos(a), r * std::sin(a)}; }

// The angle brought into [0, 2 pi).
double Turn(double a) {
  a = std::fmod(a, 2.0 * std::numbers::pi);
  return a < 0.0 ? a + 2.0 * std::numbers::pi : a;
}

// Side 1 on the x axis from 2 to 10, side 2 along 60 degrees from 2 to 10:
// neither reaches the crossing of their lines at the origin.
Segment2D Side1() { return {{2.0, 0.0}, {10.0, 0.0}}; }
Segment2D Side2() { return {Polar(2.0, 60.0 * kDeg), Polar(10.0, 60.0 * kDeg)}; }

std::unique_ptr<CQvxCurve> MakeTwoLine(const CPoint2D& arcPoint, bool complement,
                                       const CDimensionStyle& style = CDimensionStyle()) {
  auto e = std::make_unique<CQvxCurve>();
  EXPECT_TRUE(MakeTwoLineAngularDimension(*e, Side1(), Side2(), arcPoint, complement, "", style));
  return e;
}

double Measured(const CQvxCurve& e) {
  const CAngularDimData* d = GetAngularDimension(e);
  return d ? d->secondAngle - d->firstAngle : -1.0;
}

TEST(AngularDimensionTest, TheArcPointPicksEachOfTheFourSectorsOfTheTwoLineForm) {
  struct Case {
    double arcAngleDeg;    // where the arc point lies, 5 from the vertex
    double firstDeg;       // start of the measured arc
    double sweepDeg;       // without the complement
  };
  const Case cases[] = {
      {30.0, 0.0, 60.0},     // between the sides
      {120.0, 60.0, 120.0},  // between side 2 and side 1 reversed
      {210.0, 180.0, 60.0},  // the vertical angle: both reversed
      {300.0, 240.0, 120.0}, // between side 2 reversed and side 1
  };
  for (const Case& c : cases) {
    for (bool complement : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.arcAngleDeg << " complement " << complement);
      const auto made = MakeTwoLine(Polar(5.0, c.arcAngleDeg * kDeg), complement);
      const CQvxCurve& e = *made;
      const CAngularDimData* d = GetAngularDimension(e);
      ASSERT_NE(d, nullptr);
      EXPECT_NEAR(d->vertex.x, 0.0, 1e-9);
      EXPECT_NEAR(d->vertex.y, 0.0, 1e-9);
      EXPECT_NEAR(d->arcRadius, 5.0, 1e-9);
      const double first = complement ? c.firstDeg + c.sweepDeg : c.firstDeg;
      const double sweep = complement ? 360.0 - c.sweepDeg : c.sweepDeg;
      EXPECT_NEAR(Turn(d->firstAngle), Turn(first * kDeg), 1e-9);
      EXPECT_NEAR(Measured(e), sweep * kDeg, 1e-9);
      EXPECT_NEAR(d->measuredValue, sweep * kDeg, 1e-9);
      // Each side points away from the vertex along its measured direction.
      EXPECT_NEAR(Turn(std::atan2(d->side1.end.y - d->side1.start.y, d->side1.end.x - d->side1.start.x)),
                  Turn(d->firstAngle), 1e-9);
    }
  }
}

TEST(AngularDimensionTest, ThreePointFormMeasuresTheAngleOrItsComplement) {
  struct Case {
    CPoint2D arcPoint;
    double sweep;
    double first;
  };
  const Case cases[] = {
      {{5.0, 5.0}, std::numbers::pi / 2.0, 0.0},            // inside the right angle
      {{-5.0, -5.0}, 1.5 * std::numbers::pi, std::numbers::pi / 2.0},    // outside: the rest of the turn
  };
  for (const Case& c : cases) {
    CQvxCurve e;
    ASSERT_TRUE(MakeAngularDimension(e, {0, 0}, {10, 0}, {0, 10}, c.arcPoint, 0.0, false, "", CDimensionStyle()));
    EXPECT_NEAR(Measured(e), c.sweep, 1e-9);
    EXPECT_NEAR(Turn(GetAngularDimension(e)->firstAngle), c.first, 1e-9);
    // The extension lines start at the sides' second points in this form.
    const CPoint2D def1 = AngularDimDefPoint1(e);
    EXPECT_NEAR(std::hypot(def1.x, def1.y), 10.0, 1e-9);
  }
}

TEST(AngularDimensionTest, TheExtensionLineStartsOnTheSideOrAtItsNearerEnd) {
  // Arc radius 5 ends on side 1 (2..10); radius 1 ends short of it.
  EXPECT_NEAR(AngularDimDefPoint1(*MakeTwoLine(Polar(5.0, 30.0 * kDeg), false)).x, 5.0, 1e-9);
  EXPECT_NEAR(AngularDimDefPoint1(*MakeTwoLine(Polar(1.0, 30.0 * kDeg), false)).x, 2.0, 1e-9);
}

// Transforms, mirroring and the exchange import update the dimension again
// with its own arc point; the complement chosen when it was made must hold.
TEST(AngularDimensionTest, TheComplementChoiceSurvivesUpdatesAndTheRecord) {
  for (double arcDeg : {30.0, 120.0, 210.0, 300.0}) {
    SCOPED_TRACE(arcDeg);
    const auto made = MakeTwoLine(Polar(5.0, arcDeg * kDeg), true);
    CQvxCurve& e = *made;
    const double measured = Measured(e);
    ASSERT_GT(measured, std::numbers::pi);
    for (int i = 0; i < 3; ++i) {
      ASSERT_TRUE(UpdateAngularDimension(e, AngularDimArcPoint(e)));
      EXPECT_NEAR(Measured(e), measured, 1e-9);
    }
    // Turned by 40 degrees about the vertex together with its arc point.
    CAngularDimData* d = GetAngularDimension(e);
    const double turn = 40.0 * kDeg;
    auto rotate = [&](CPoint2D& p) {
      p = CPoint2D(p.x * std::cos(turn) - p.y * std::sin(turn), p.x * std::sin(turn) + p.y * std::cos(turn));
    };
    CPoint2D arcPoint = AngularDimArcPoint(e);
    for (CPoint2D* p : {&d->side1.start, &d->side1.end, &d->side2.start, &d->side2.end, &arcPoint}) rotate(*p);
    ASSERT_TRUE(UpdateAngularDimension(e, arcPoint));
    EXPECT_NEAR(Measured(e), measured, 1e-9);

    // Read back, the dimension still measures the complement when updated.
    platform::ByteWriter out;
    ASSERT_TRUE(WriteAngularDimRecord(*GetAngularDimension(e), out));
    platform::ByteReader in(out.Buffer());
    auto read = std::make_unique<CAngularDimData>();
    ASSERT_TRUE(ReadAngularDimRecord(in, *read));
    EXPECT_TRUE(read->measureComplement);
    CQvxCurve back;
    back.SetKind(kKindAngularDimension);
    back.SetPayload(std::move(read));
    ASSERT_TRUE(UpdateAngularDimension(back, AngularDimArcPoint(back)));
    EXPECT_NEAR(Measured(back), measured, 1e-9);
  }
}

bool AllFinite(const ArcDimensionPlacement& p) {
  for (double v : {p.arcLimit1, p.arcLimit2, p.leaderStart.x, p.leaderStart.y, p.leaderEnd.x, p.leaderEnd.y,
                   p.textAngle, p.textPosition.x, p.textPosition.y})
    if (!std::isfinite(v)) return false;
  return true;
}

// With the arc point on the vertex the radius is 0: the arrowheads go
// outside, but no tails are computed, the arrowheads keep the sides' normal
// directions and the outside text sits on the vertex.
TEST(AngularDimensionTest, ZeroRadiusGivesNoTailsAndNoArrowOffset) {
  CDimensionStyle style;
  CQvxCurve angular;
  ASSERT_TRUE(MakeAngularDimension(angular, {0, 0}, {10, 0}, {0, 10}, {0, 0}, 0.0, false, "", style));
  CQvxCurve arc;
  ASSERT_TRUE(MakeArcLengthDimension(arc, {0, 0}, 0.0, std::numbers::pi / 2.0, 0.0, {0, 0}, 0.0, false, "", style));
  for (CQvxCurve* e : {&angular, &arc}) {
    ArcDimensionParts parts;
    const bool built = e == &angular ? BuildAngularDimension(*e, parts, FixedExtent)
                                     : BuildArcLengthDimension(*e, parts, FixedExtent);
    ASSERT_TRUE(built);
    const ArcDimensionPlacement& p =
        e == &angular ? GetAngularDimension(*e)->placement : GetArcLengthDimension(*e)->placement;
    EXPECT_TRUE(AllFinite(p));
    EXPECT_EQ(p.arcLimit1, 0.0);
    EXPECT_EQ(p.arcLimit2, 0.0);
    EXPECT_NEAR(std::hypot(p.textPosition.x, p.textPosition.y), 0.0, 1e-9);
    EXPECT_NEAR(parts.arrowheads[0].angle, -std::numbers::pi / 2.0, 1e-12);
    EXPECT_NEAR(parts.arrowheads[1].angle, std::numbers::pi / 2.0 + std::numbers::pi / 2.0, 1e-12);
    for (const ArcPiece& piece : parts.dimensionLine) {
      EXPECT_TRUE(std::isfinite(piece.start));
      EXPECT_TRUE(std::isfinite(piece.sweep));
    }
  }
}

// Arc of radius 10 over the given sweep (B = 10 x sweep), arrowheads of
// size 1 (F = 4) and a text block of the given width and no height (d = w).
TEST(AngularDimensionTest, FitOptionZeroSendsTheLargerOfTextAndArrowheadsOutsideFirst) {
  struct Case {
    double b;
    double d;
    bool arrowsInside;
    bool textInside;
  };
  const Case cases[] = {
      {10.0, 3.0, true, true},    // B >= F + d
      {5.0, 3.0, true, false},    // F >= d, F < B < F + d: the text leaves
      {3.5, 3.0, false, true},    // F >= d, d < B <= F: the arrowheads leave
      {2.0, 3.0, false, false},   // F >= d, B <= d: both leave
      {6.0, 5.0, false, true},    // F < d < B: the arrowheads leave
      {4.5, 5.0, true, false},    // F < B <= d: the text leaves
      {3.0, 5.0, false, false},   // B <= F < d
  };
  CDimensionStyle style;
  style.arrowSize = 1.0f;
  style.textGap = 0.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "B " << c.b << " d " << c.d);
    ArcDimensionPlacement p;
    const ArcLayoutDecision fit = LayoutArcDimension(style, {{0, 0}, 10.0, 0.0, c.b / 10.0}, c.d, 0.0, 0.02, p);
    EXPECT_EQ(fit.arrowheadsInside, c.arrowsInside);
    EXPECT_EQ(fit.textInside, c.textInside);
  }
}

TEST(AngularDimensionTest, ApplyingAStyleLaysTheTextOutAgain) {
  CQvxCurve e;
  ASSERT_TRUE(MakeAngularDimension(e, {0, 0}, {100, 0}, {0, 100}, {50, 50}, 0.0, false, "", CDimensionStyle()));
  const double r = GetAngularDimension(e)->arcRadius;
  CDimensionStyle overFirstLine;
  overFirstLine.textHorizontalPosition = 3;
  ApplyDimensionStyle(e, overFirstLine);
  const ArcDimensionPlacement& p = GetAngularDimension(e)->placement;
  EXPECT_NEAR(p.textPosition.y, 0.0, 1e-9);
  EXPECT_GT(p.textPosition.x, r);
  EXPECT_NEAR(p.textAngle, 0.0, 1e-12);
}

// The dimension line on an arc from 0 to a2 of radius r, for a text block
// 6 wide and 5 high.
TEST(AngularDimensionTest, TheDimensionLineBreaksForTheTextOrGrowsTails) {
  struct Case {
    const char* name;
    double r, a2;
    int16_t fit, vertical, aligned;
    drawing::ArrowheadKind first;
    float extension;
    std::vector<ArcPiece> pieces;  // empty: two pieces round the text gap
  };
  const Case cases[] = {
      {"text inside breaks the arc", 50.0, std::numbers::pi / 2.0, 0, 0, 0, drawing::ArrowheadKind::ClosedFilled, 0.0f, {}},
      {"text above and aligned: one piece", 50.0, std::numbers::pi / 2.0, 0, 1, 1, drawing::ArrowheadKind::ClosedFilled, 0.0f,
       {{0.0, std::numbers::pi / 2.0}}},
      {"arrowheads outside: tails of two sizes", 10.0, 0.2, 3, 0, 0, drawing::ArrowheadKind::ClosedFilled, 0.0f,
       {{0.0, -0.4}, {0.2, 0.4}}},
      {"a tick runs past the extension line", 10.0, 0.2, 3, 0, 0, drawing::ArrowheadKind::Oblique, 1.0f,
       {{0.1, -0.5}, {0.2, 0.4}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CDimensionStyle style;
    style.fitOption = c.fit;
    style.textVerticalPosition = c.vertical;
    style.textAligned = c.aligned;
    style.arrowhead1 = c.first;
    style.dimLineExtension = c.extension;
    const DimensionArc arc{{0, 0}, c.r, 0.0, c.a2};
    ArcDimensionPlacement p;
    LayoutArcDimension(style, arc, 6.0, 5.0, 0.02, p);
    const std::vector<ArcPiece> pieces = ArcDimensionLinePieces(style, arc, p);
    if (c.pieces.empty()) {
      ASSERT_EQ(pieces.size(), 2u);
      EXPECT_GT(p.arcLimit1, 0.0);
      EXPECT_LT(p.arcLimit1, p.arcLimit2);
      EXPECT_LT(p.arcLimit2, c.a2);
      EXPECT_DOUBLE_EQ(pieces[0].start, 0.0);
      EXPECT_DOUBLE_EQ(pieces[0].sweep, p.arcLimit1);
      EXPECT_DOUBLE_EQ(pieces[1].start, c.a2);
      EXPECT_DOUBLE_EQ(pieces[1].sweep, p.arcLimit2 - c.a2);
      continue;
    }
    ASSERT_EQ(pieces.size(), c.pieces.size());
    for (size_t i = 0; i < pieces.size(); ++i) {
      EXPECT_NEAR(pieces[i].start, c.pieces[i].start, 1e-12) << i;
      EXPECT_NEAR(pieces[i].sweep, c.pieces[i].sweep, 1e-12) << i;
    }
  }
}

// Both outside a short arc, the text moved out along the middle with a
// leader: the arc ends (at the tails) lie symmetric to the text, and the tie
// goes to the second end.
TEST(AngularDimensionTest, AnOutsideTextGetsALeaderFromTheNearerArcEnd) {
  CDimensionStyle style;
  style.fitOption = 3;
  style.textMovement = 1;
  style.arrowSize = 1.0f;
  style.textGap = 3.0f;
  const DimensionArc arc{{0, 0}, 10.0, 0.0, 0.2};
  ArcDimensionPlacement p;
  const ArcLayoutDecision fit = LayoutArcDimension(style, arc, 3.0, 1.0, 0.02, p);
  ASSERT_FALSE(fit.textInside);
  ASSERT_FALSE(fit.arrowheadsInside);
  EXPECT_NEAR(std::hypot(p.textPosition.x, p.textPosition.y), 10.0 + 3.0 + std::hypot(3.0, 1.0) / 2.0, 1e-9);
  EXPECT_NEAR(p.leaderStart.x, 10.0 * std::cos(0.4), 1e-9);
  EXPECT_NEAR(p.leaderStart.y, 10.0 * std::sin(0.4), 1e-9);
  // The leader ends on the text box (half sizes 4.5 and 3.5, upright).
  const double u = std::fabs(p.leaderEnd.x - p.textPosition.x), v = std::fabs(p.leaderEnd.y - p.textPosition.y);
  EXPECT_TRUE(std::fabs(u - 4.5) < 1e-9 || std::fabs(v - 3.5) < 1e-9) << u << " " << v;
  EXPECT_LE(u, 4.5 + 1e-9);
  EXPECT_LE(v, 3.5 + 1e-9);
}

TEST(AngularDimensionTest, TextAnglesReadUpright) {
  struct Case {
    double in, out;
  };
  const Case cases[] = {{std::numbers::pi - 0.1, -0.1}, {std::numbers::pi / 2.0, std::numbers::pi / 2.0}, {-std::numbers::pi / 2.0, -std::numbers::pi / 2.0}, {-std::numbers::pi + 0.2, 0.2}};
  for (const Case& c : cases) EXPECT_NEAR(UprightTextAngle(c.in), c.out, 1e-12) << c.in;
}

template <class Data>
std::vector<uint8_t> Bytes(const Data& d, bool (*write)(const Data&, platform::ByteWriter&)) {
  platform::ByteWriter out;
  EXPECT_TRUE(write(d, out));
  return out.Buffer();
}

TEST(AngularDimensionTest, RecordsReadBackIdentically) {
  CDimensionStyle style;
  style.name = "Iso";
  style.arrowSize = 3.5f;
  const auto angular = MakeTwoLine(Polar(5.0, 120.0 * kDeg), false, style);
  CAngularDimData* a = GetAngularDimension(*angular);
  a->textOverride = "<> approx.";
  a->placement.userTextPosition = 1;
  const std::vector<uint8_t> angularBytes = Bytes(*a, WriteAngularDimRecord);
  {
    platform::ByteReader in(angularBytes);
    CAngularDimData back;
    ASSERT_TRUE(ReadAngularDimRecord(in, back));
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(Bytes(back, WriteAngularDimRecord), angularBytes);
    EXPECT_EQ(back.style.name, "Iso");
  }
  CQvxCurve arc;
  ASSERT_TRUE(MakeArcLengthDimension(arc, {1, 2}, 0.25, 2.0, 8.0, {1, 14}, 0.3, true, "x", style));
  const std::vector<uint8_t> arcBytes = Bytes(*GetArcLengthDimension(arc), WriteArcLengthDimRecord);
  {
    platform::ByteReader in(arcBytes);
    CArcLengthDimData back;
    ASSERT_TRUE(ReadArcLengthDimRecord(in, back));
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(Bytes(back, WriteArcLengthDimRecord), arcBytes);
  }
  // Cut short anywhere in the fixed part, or with a form that does not
  // exist, the record is refused with its reason and the payload untouched.
  for (size_t cut : {size_t{0}, size_t{63}, size_t{66}, size_t{150}}) {
    platform::ByteReader in(std::span<const uint8_t>(angularBytes.data(), cut));
    CAngularDimData back;
    back.arcRadius = 42.0;
    std::string error;
    EXPECT_FALSE(ReadAngularDimRecord(in, back, &error)) << cut;
    EXPECT_EQ(error, "the record ends early");
    EXPECT_EQ(back.arcRadius, 42.0);
  }
  std::vector<uint8_t> badForm = angularBytes;
  badForm[64] = 3;  // the form word follows the four points
  platform::ByteReader in(badForm);
  CAngularDimData back;
  std::string error;
  EXPECT_FALSE(ReadAngularDimRecord(in, back, &error));
  EXPECT_EQ(error, "angular dimension form 3 is not 0, 1 or 2");
}

TEST(ArcLengthDimensionTest, TheDimensionArcKeepsAnEighthOfTheRadiusAndItsExtensionLinesRunInward) {
  CDimensionStyle style;  // offset 1, beyond the dimension line 2
  CQvxCurve e;
  ASSERT_TRUE(MakeArcLengthDimension(e, {0, 0}, 0.0, std::numbers::pi / 2.0, 8.0, {0.1, 0.1}, 0.0, false, "", style));
  const CArcLengthDimData* d = GetArcLengthDimension(e);
  ASSERT_NE(d, nullptr);
  EXPECT_DOUBLE_EQ(d->arcRadius, 1.0);
  EXPECT_NEAR(d->measuredValue, 4.0 * std::numbers::pi, 1e-12);
  ArcDimensionParts parts;
  ASSERT_TRUE(BuildArcLengthDimension(e, parts, FixedExtent));
  ASSERT_TRUE(parts.extensionLines[0] && parts.extensionLines[1]);
  // From r - o = 7 in to Rd - x = -1 (past the centre) along the start angle.
  EXPECT_NEAR(parts.extensionLines[0]->start.x, 7.0, 1e-12);
  EXPECT_NEAR(parts.extensionLines[0]->end.x, -1.0, 1e-12);
  EXPECT_NEAR(parts.extensionLines[1]->start.y, 7.0, 1e-12);
}

TEST(ArcLengthDimensionTest, TheArcSymbolStandsBeforeAfterOrNowhere) {
  struct Case {
    int16_t position;
    std::string_view text;
  };
  const Case cases[] = {{0, "A6.2832"}, {1, "6.2832A"}, {2, "6.2832"}};
  for (const Case& c : cases) {
    CDimensionStyle style;
    style.arcSymbolPosition = c.position;
    CQvxCurve e;
    ASSERT_TRUE(MakeArcLengthDimension(e, {0, 0}, 0.0, std::numbers::pi, 2.0, {0, 5}, 0.0, false, "", style));
    ArcDimensionParts parts;
    ASSERT_TRUE(BuildArcLengthDimension(e, parts, FixedExtent));
    EXPECT_EQ(parts.pieces[0], c.text);
  }
}

}  // namespace
}  // namespace dimensions
