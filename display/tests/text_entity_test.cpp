/*
 * Checks text entities from the typed string to the painter calls: code replacement, fitting by
 * alignment code, outline and anchor geometry, underlined and mirrored output, texts laid along a
 * path, glyph contours and picking. The fixture installs a measurer whose widths are plain
 * multiples of the height, so expected values can be worked out by hand, and puts the former
 * services back afterwards. Drawing tests add a context of one pixel per unit and read back what a
 * recording painter was asked to do. Path texts are checked in two steps, the layout made with the
 * entity and then the characters placed in its display cache.
 */
#include "display/text_entity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "display/display_services.h"
#include "display/display_list.h"
#include "display/drawing_context.h"
#include "display/glyph_outlines.h"
#include "display/tests/recording_painter.h"
#include "drawing/qvx_curve.h"
#include "drawing/qvx_curves.h"

namespace display {
namespace {

using drawing::kKindAttribute;
using drawing::kKindText;

// Every character 2.5 times the character height wide; ascent 0.8 and
// descent 0.2 of it. "ABCD" at height 10 is 100 wide.
class FixedMeasurer : public TextMeasurer {
 public:
  // The font and its style are ignored and the result is linear in h, so measuring at one height
  // and scaling to another gives the same width as measuring directly.
  TextMeasure Measure(const std::string&, int, double h, std::string_view text) override {
    return {2.5 * h * static_cast<double>(text.size()), 0.8 * h, 0.2 * h};
  }
};

// Swaps in the measurer for the length of one test. The other installed services stay as they
// were, because the new set starts as a copy of the old one.
class TextEntityTest : public ::testing::Test {
 protected:
  TextEntityTest() {
    Services measured = previous_;
    measured.textMeasurer = &measurer_;
    InstallServices(measured);
  }
  ~TextEntityTest() override { InstallServices(previous_); }

  TextStyle Style(bool backwards = false, bool upsideDown = false) const {
    TextStyle s;
    s.name = "Standard";
    s.backwards = backwards;
    s.upsideDown = upsideDown;
    return s;
  }

  FixedMeasurer measurer_;
  // Initialised before the constructor body runs, so it holds the services from before the swap.
  // The destructor depends on that to restore them.
  const Services previous_ = CurrentServices();
};

// Each typed text goes through one call. The underline code survives, merely turned to lower case,
// because drawing still needs it, and an unknown code such as "%%x" stays as typed.
TEST(TextCodesTest, SpecialCodesAreReplacedInTheirOrder) {
  const struct {
    const char* typed;
    std::string stored;
  } cases[] = {
      {"%%c20", "\u00D820"},
      {"%%C%%c", "\u00D8\u00D8"},
      {"%%d%%D", "\u00B0\u00B0"},
      {"%%p5 %%P", "\u00B15 \u00B1"},
      // The letter codes go before the percent sign: "%%%d" is "%" then a degree sign.
      {"%%%d", "%\u00B0"},
      {"100%%%", "100%"},
      {"%%U", "%%u"},
      {"%%uA%%u", "%%uA%%u"},
      {"%%x%", "%%x%"},
  };
  for (const auto& c : cases) {
    std::string text = c.typed;
    NormalizeTextCodes(text);
    EXPECT_EQ(text, c.stored) << c.typed;
  }
}

// Outline rectangle extents and the alignment point's y for a text "ABCD"
// at (100, 50), height 10, width 100: plain, backwards, upside down.
struct GeometryCase {
  // The alignment code. The back values replace the x range when the text runs backwards, and the
  // up values replace the y range and anchor when it is upside down; the other axis keeps its
  // plain values.
  int code;
  double xLo, xHi, yLo, yHi, anchorY;
  double backXLo, backXHi;
  double upYLo, upYHi, upAnchorY;
};

TEST_F(TextEntityTest, AlignmentCodesPlaceTheOutlineAndAnchor) {
  const GeometryCase cases[] = {
      {0, 100, 200, 48, 60, 50, 0, 100, 40, 52, 50},        {1, 100, 200, 48, 60, 50, 0, 100, 40, 52, 50},
      {2, 100, 200, 48, 60, 50, 0, 100, 40, 52, 50},        {3, 50, 150, 48, 60, 50, 50, 150, 40, 52, 50},
      {4, 50, 150, 44.8, 56.8, 46.8, 50, 150, 43.2, 55.2, 53.2}, {5, 0, 100, 48, 60, 50, 100, 200, 40, 52, 50},
      {6, 100, 200, 48, 60, 50, 0, 100, 40, 52, 50},        {7, 100, 200, 40, 52, 50, 0, 100, 48, 60, 50},
      {8, 50, 150, 40, 52, 50, 50, 150, 48, 60, 50},        {9, 0, 100, 40, 52, 50, 100, 200, 48, 60, 50},
      {10, 100, 200, 44, 56, 46, 0, 100, 44, 56, 54},       {11, 50, 150, 44, 56, 46, 50, 150, 44, 56, 54},
      {12, 0, 100, 44, 56, 46, 100, 200, 44, 56, 54},       {13, 100, 200, 50, 62, 50, 0, 100, 38, 50, 50},
      {14, 50, 150, 50, 62, 50, 50, 150, 38, 50, 50},       {15, 0, 100, 50, 62, 50, 100, 200, 38, 50, 50},
  };
  constexpr double kTol = 1e-4;  // heights are floats
  for (const GeometryCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "code " << c.code);
    // One mirror at a time: variant 1 sets backwards and variant 2 upside down, so a wrong sign
    // shows up on a single axis.
    for (int variant = 0; variant < 3; ++variant) {
      SCOPED_TRACE(variant == 0 ? "plain" : variant == 1 ? "backwards" : "upside down");
      CQvxCurve e;
      ASSERT_TRUE(MakeText(e, "ABCD", CPoint2D(100, 50), 0.0, 100.0, 10.0, c.code, Style(variant == 1, variant == 2)));
      const CRectD r = e.GetExtents();
      const double xLo = variant == 1 ? c.backXLo : c.xLo, xHi = variant == 1 ? c.backXHi : c.xHi;
      const double yLo = variant == 2 ? c.upYLo : c.yLo, yHi = variant == 2 ? c.upYHi : c.yHi;
      // Mirroring gives the box a negative width or height, so the edges are sorted before they
      // are compared.
      EXPECT_NEAR(std::min(r.left, r.right), xLo, kTol);
      EXPECT_NEAR(std::max(r.left, r.right), xHi, kTol);
      EXPECT_NEAR(std::min(r.top, r.bottom), yLo, kTol);
      EXPECT_NEAR(std::max(r.top, r.bottom), yHi, kTol);
      EXPECT_TRUE(e.IsClosed());
      const CPoint2D& anchor = e.GetTextData()->alignment;
      // Without underline codes the anchor keeps the insertion point's x whatever the alignment,
      // since the painter's own horizontal alignment does the shifting.
      EXPECT_NEAR(anchor.x, 100, kTol);
      EXPECT_NEAR(anchor.y, variant == 2 ? c.upAnchorY : c.anchorY, kTol);
    }
  }
}

// A quarter turn maps the text's right to +y and its up to -x. The box bottom, 2 below the
// baseline, lands at x 102 and its top, 12 further on, at x 90.
TEST_F(TextEntityTest, RotatedTextTurnsItsOutlineAboutTheInsertionPoint) {
  CQvxCurve e;
  ASSERT_TRUE(MakeText(e, "ABCD", CPoint2D(100, 50), M_PI / 2, 100.0, 10.0, 2, Style()));
  const CRectD r = e.GetExtents();
  // Along +y from the insertion point; the descent lies on the +x side.
  EXPECT_NEAR(std::min(r.left, r.right), 90, 1e-4);
  EXPECT_NEAR(std::max(r.left, r.right), 102, 1e-4);
  EXPECT_NEAR(std::min(r.top, r.bottom), 50, 1e-4);
  EXPECT_NEAR(std::max(r.top, r.bottom), 150, 1e-4);
}

// Code 3 centres a width of 100 on x 100, so the box starts at 50 and the anchor moves there.
// Backwards, the text starts at the right side, which puts the anchor at 150.
TEST_F(TextEntityTest, UnderlinedTextIsAnchoredAtTheLeftOfItsBox) {
  CQvxCurve e;
  // The codes take no width: the text is 100 wide.
  ASSERT_TRUE(MakeText(e, "A%%uBC%%uD", CPoint2D(100, 50), 0.0, 0.0, 10.0, 3, Style()));
  EXPECT_NEAR(e.GetTextData()->width, 100, 1e-9);
  EXPECT_NEAR(e.GetTextData()->alignment.x, 50, 1e-9);
  CQvxCurve back;
  ASSERT_TRUE(MakeText(back, "A%%uBC%%uD", CPoint2D(100, 50), 0.0, 0.0, 10.0, 3, Style(true)));
  EXPECT_NEAR(back.GetTextData()->alignment.x, 150, 1e-9);
}

// Shows which quantity gives way. Code 0 turns height 10 into 10 * 50 / 100 = 5, code 1 sets the
// factor to 50 / 100 = 0.5, code 6 leaves all three alone, and the remaining codes overwrite the
// width passed in.
TEST_F(TextEntityTest, FittingByCode) {
  // "ABCD" is 100 wide at height 10.
  const struct {
    int code;
    double width;
    double height, widthFactor, fittedWidth;
  } cases[] = {
      {0, 50, 5, 1, 50},      // the height fitted to the width
      {1, 50, 10, 0.5, 50},   // the width factor fitted
      {6, 50, 10, 1, 50},     // spread: nothing changes
      {2, 50, 10, 1, 100},    // others: the width follows the text
      {15, 300, 10, 1, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    CQvxCurve e;
    ASSERT_TRUE(MakeText(e, "ABCD", CPoint2D(0, 0), 0.0, c.width, 10.0, c.code, Style()));
    const CTextData& t = *e.GetTextData();
    EXPECT_NEAR(t.style.height, c.height, 1e-5);
    EXPECT_NEAR(t.style.widthFactor, c.widthFactor, 1e-6);
    EXPECT_NEAR(t.width, c.fittedWidth, 1e-4);
  }
}

// The entity starts as a valid text, then the same entity takes a run of bad calls: codes just
// outside 0 to 15, a height and an angle that are not numbers, and a zero width factor.
TEST_F(TextEntityTest, MakeTextRefusesWhatCannotBeLaidOut) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  CQvxCurve e;
  ASSERT_TRUE(MakeText(e, "Rib", CPoint2D(1, 2), 0.0, 0.0, 4.0, 2, Style()));
  TextStyle zeroFactor = Style();
  zeroFactor.widthFactor = 0.0f;
  EXPECT_FALSE(MakeText(e, "X", CPoint2D(), 0.0, 0.0, 4.0, 16, Style()));
  EXPECT_FALSE(MakeText(e, "X", CPoint2D(), 0.0, 0.0, 4.0, -1, Style()));
  EXPECT_FALSE(MakeText(e, "X", CPoint2D(), 0.0, 0.0, nan, 2, Style()));
  EXPECT_FALSE(MakeText(e, "X", CPoint2D(), nan, 0.0, 4.0, 2, Style()));
  EXPECT_FALSE(MakeText(e, "X", CPoint2D(), 0.0, 0.0, 4.0, 2, zeroFactor));
  // A refusal must come before anything is written, so the first text and its height are still
  // there.
  EXPECT_EQ(GetText(e), "Rib");
  EXPECT_FLOAT_EQ(e.GetTextData()->style.height, 4.0f);

  // A zero height takes the default one.
  ASSERT_TRUE(MakeText(e, "X", CPoint2D(), 0.0, 0.0, 0.0, 2, Style()));
  EXPECT_FLOAT_EQ(e.GetTextData()->style.height, static_cast<float>(GetTextSettings().defaultHeight));
}

TEST_F(TextEntityTest, ApplyTextFormatKeepsTheHeightForAZeroOne) {
  CQvxCurve e;
  ASSERT_TRUE(MakeText(e, "ABCD", CPoint2D(0, 0), 0.0, 0.0, 4.0, 2, Style()));
  TextStyle format = Style();
  format.name = "Wing";
  format.height = 0.0f;
  format.widthFactor = 2.0f;
  ASSERT_TRUE(ApplyTextFormat(e, format));
  EXPECT_EQ(GetTextStyleName(e), "Wing");
  EXPECT_FLOAT_EQ(e.GetTextData()->style.height, 4.0f);
  // The geometry follows the new factor: 40 wide at height 4, doubled.
  EXPECT_NEAR(e.GetTextData()->width, 80, 1e-4);

  // A factor that is not a number is refused, and so is an entity without text fields, for which
  // GetTextFormat gives null.
  format.widthFactor = std::numeric_limits<float>::quiet_NaN();
  EXPECT_FALSE(ApplyTextFormat(e, format));
  CQvxCurve line;
  line.AddVertex(CPoint2D(0, 0));
  line.AddVertex(CPoint2D(1, 0));
  line.SetKind(drawing::kKindPolyline);
  EXPECT_FALSE(ApplyTextFormat(line, Style()));
  EXPECT_EQ(GetTextFormat(line), nullptr);
}

// A context of 1 pixel per unit (y up) on a recording painter.
class TextOutputTest : public TextEntityTest {
 protected:
  // The base constructor has already installed the measurer. With these values a drawing y of 50
  // becomes device y 1000 - 50 = 950, while x stays as it is.
  TextOutputTest() {
    mapping.scaleX = 1;
    mapping.scaleY = -1;
    mapping.originY = 1000;
    dc.painter = &painter;
    dc.mapping = &mapping;
    dc.Begin();
  }
  // Ends the drawing while the painter and mapping still exist; the base destructor restores the
  // services after that.
  ~TextOutputTest() override { dc.End(); }

  testing::RecordingPainter painter;
  CViewMapping mapping;
  CDrawingContext dc;
};

// The codes split the text into three pieces, with the underline on for the middle one. The pieces
// follow the pen, so the second starts one recorded character width after the first.
TEST_F(TextOutputTest, UnderlineCodesToggleTheFontAndEndItOff) {
  CQvxCurve e;
  ASSERT_TRUE(MakeText(e, "A%%uB%%uC", CPoint2D(100, 50), 0.0, 0.0, 20.0, 3, Style()));
  DrawText(e, dc);
  ASSERT_EQ(painter.outputs.size(), 3u);
  const char* pieces[] = {"A", "B", "C"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(painter.outputs[i].text, pieces[i]);
    EXPECT_EQ(painter.outputs[i].underline, i == 1);
    EXPECT_TRUE(painter.outputs[i].followsPen);
  }
  // Left-aligned from the box's left side: 3 characters of 50, centred.
  EXPECT_EQ(painter.hAlign, TextHAlign::Left);
  EXPECT_EQ(painter.outputs[0].at, (DevicePoint{25, 950}));
  EXPECT_EQ(painter.outputs[1].at.x, 25 + painter.charWidth);
  EXPECT_FALSE(painter.font.underline);

  // An odd count of codes still ends without underline.
  painter.outputs.clear();
  // The entity keeps its alignment and style and takes new text. The empty piece before the
  // leading code is not output, which leaves a single underlined one.
  ASSERT_TRUE(SetText(e, "%%uAB"));
  DrawText(e, dc);
  ASSERT_EQ(painter.outputs.size(), 1u);
  EXPECT_TRUE(painter.outputs[0].underline);
  EXPECT_FALSE(painter.font.underline);
}

// At one pixel per unit a height of 2 is under the context's least text height, so the box is
// drawn in place of glyphs. A height of 20000 passes that test but is beyond the 10000 pixels
// SelectTextFont accepts, and then not even the box appears.
TEST_F(TextOutputTest, TooSmallTextDrawsItsOutlineOnly) {
  CQvxCurve e;
  ASSERT_TRUE(MakeText(e, "ABCD", CPoint2D(100, 50), 0.0, 0.0, 2.0, 2, Style()));
  DrawText(e, dc);
  EXPECT_TRUE(painter.outputs.empty());
  EXPECT_GT(painter.lines, 0);

  // A font taller than the platform makes draws nothing.
  painter.lines = 0;
  ASSERT_TRUE(MakeText(e, "ABCD", CPoint2D(100, 50), 0.0, 0.0, 20000.0, 2, Style()));
  DrawText(e, dc);
  EXPECT_TRUE(painter.outputs.empty());
  EXPECT_EQ(painter.lines, 0);
}

// Backwards negates eM11 and upside down negates eM22. A plain text would have 1 for both, because
// the downward glyph axis and the negative y scale cancel out.
TEST_F(TextOutputTest, MirroredTextIsDrawnThroughAFlippingTransform) {
  CQvxCurve e;
  ASSERT_TRUE(MakeText(e, "AB", CPoint2D(100, 50), 0.0, 0.0, 20.0, 2, Style(true, false)));
  DrawText(e, dc);
  ASSERT_EQ(painter.outputs.size(), 1u);
  // The glyphs are output at the origin of the transform, and the anchor at (100, 950) sits in its
  // translation.
  EXPECT_EQ(painter.outputs[0].at, (DevicePoint{0, 0}));
  const WorldTransform& t = painter.outputs[0].transform;
  EXPECT_DOUBLE_EQ(t.eM11, -1.0);
  EXPECT_DOUBLE_EQ(t.eM22, 1.0);
  EXPECT_DOUBLE_EQ(t.eDx, 100.0);
  EXPECT_DOUBLE_EQ(t.eDy, 950.0);
  // Reset once the text is out.
  EXPECT_DOUBLE_EQ(painter.transform.eDx, 0.0);

  ASSERT_TRUE(MakeText(e, "AB", CPoint2D(100, 50), 0.0, 0.0, 20.0, 2, Style(false, true)));
  DrawText(e, dc);
  ASSERT_EQ(painter.outputs.size(), 2u);
  EXPECT_DOUBLE_EQ(painter.outputs[1].transform.eM11, 1.0);
  EXPECT_DOUBLE_EQ(painter.outputs[1].transform.eM22, -1.0);
}

// ------------------------------------------------------------ glyphs

// One square contour of straight runs and one of a quadratic run.
class FixedOutlineSource : public GlyphOutlineSource {
 public:
  // Covers three outcomes: a space loads with no contours, 'x' gives two contours, and other codes
  // fail. The matrix it was called with is kept in a field.
  bool LoadOutline(const FontSpec&, uint32_t code, const GlyphMatrix& m, std::vector<GlyphContour>& out) override {
    matrix = m;
    out.clear();
    if (code == ' ') return true;
    if (code != 'x') return false;
    const auto P = [](double x, double y) { return FixedPoint{Fixed(x * kFixedOne), Fixed(y * kFixedOne)}; };
    // Three sides are split over two runs and the fourth is left out, so the caller has to join
    // the runs and close the contour itself.
    out.push_back({P(100, 40), {{GlyphCurveType::Polyline, {P(200, 40), P(200, 140)}},
                                {GlyphCurveType::Polyline, {P(100, 140)}}}});
    out.push_back({P(0, 0), {{GlyphCurveType::QuadraticSpline, {P(80, 0), P(80.9, 80)}}}});
    return true;
  }
  GlyphMatrix matrix;
};

TEST(GlyphTest, ContoursBecomeClosedPolylinesInTruncatedUnits) {
  FixedOutlineSource source;
  const FontSpec font{"DejaVu Sans", 100};
  Glyph g;
  ASSERT_TRUE(g.LoadChar('x', source, &font));
  CQvxCurves c;
  g.AppendContours(c, 10, 20);
  ASSERT_EQ(c.GetCount(), 2);
  const CQvxCurve& square = *c.GetAt(0);
  EXPECT_TRUE(square.IsClosed());
  CPoint2D start;
  ASSERT_TRUE(square.GetEndPoint(0, start));
  EXPECT_EQ(start.x, 85);  // 100 * 0.75 + 10
  EXPECT_EQ(start.y, 50);  // 40 * 0.75 + 20
  CPointArray vertices;
  ASSERT_TRUE(square.GetVertexPoints(vertices));
  // Four corners and a closing vertex that repeats the first.
  EXPECT_EQ(vertices.GetCount(), 5);

  // The spline's end point keeps only its integer part (80.9 -> 80): its
  // quadratic piece from (10, 20) through the control (70, 20) to (70, 80)
  // is 8 chords, then the closing one.
  const CQvxCurve& curve = *c.GetAt(1);
  EXPECT_TRUE(curve.IsClosed());
  vertices.RemoveAll();
  ASSERT_TRUE(curve.GetVertexPoints(vertices));
  ASSERT_EQ(vertices.GetCount(), 1 + 8 + 1);
  // With 8 equal parameter steps, vertex 4 is at one half, where a quadratic curve weighs its
  // start, control and end points 1, 2, 1 over 4.
  EXPECT_EQ(vertices[4].x, 55);  // the middle of the piece: (10 + 2 * 70 + 70) / 4
  EXPECT_EQ(vertices[4].y, 35);  // (20 + 2 * 20 + 80) / 4
  EXPECT_EQ(vertices[8].x, 70);
  EXPECT_EQ(vertices[8].y, 80);
}

// Three ways to have nothing to add: a character without contours, a failed load and a missing
// font. The space still counts as a successful load, and appending after any of them leaves the
// collection empty.
TEST(GlyphTest, NothingLoadedAddsNothing) {
  FixedOutlineSource source;
  const FontSpec font{"DejaVu Sans", 100};
  Glyph g;
  CQvxCurves c;
  EXPECT_TRUE(g.LoadChar(' ', source, &font));
  g.AppendContours(c, 0, 0);
  EXPECT_FALSE(g.LoadChar('q', source, &font));
  EXPECT_FALSE(g.IsLoaded());
  g.AppendContours(c, 0, 0);
  EXPECT_FALSE(g.LoadChar('x', source, nullptr));
  g.AppendContours(c, 0, 0);
  EXPECT_EQ(c.GetCount(), 0);
}

// The entries run cosine, sine, minus sine, cosine, times 65536 with the fraction dropped. For 30
// degrees the computed sine falls just short of 0.5, so the product truncates to 32767 and not
// 32768.
TEST(GlyphTest, RotationMatrixIsTruncatedFixedPoint) {
  const struct {
    double degrees;
    GlyphMatrix matrix;
  } cases[] = {
      {0, {65536, 0, 0, 65536}},
      {90, {0, 65536, -65536, 0}},
      {30, {56755, 32767, -32767, 56755}},
  };
  for (const auto& c : cases) {
    Glyph g;
    g.rotation = c.degrees;
    g.SetRotationMatrix();
    EXPECT_EQ(g.Matrix(), c.matrix) << c.degrees;
  }
}

}  // namespace
}  // namespace display

namespace display {
namespace {

// With no bitmap to ink, the extents from (100, 48) to (200, 60) grown by the radius decide. The
// point at x 99.5 is inside by virtue of radius 1, y 70 is out of reach, and a zero radius never
// hits.
TEST_F(TextEntityTest, WithoutABitmapPickingFallsBackToTheOutline) {
  ASSERT_EQ(GetBitmapFactory(), nullptr) << "these tests run without the Qt bitmap factory";
  CQvxCurve e;
  ASSERT_TRUE(MakeText(e, "ABCD", CPoint2D(100, 50), 0.0, 0.0, 10.0, 2, Style()));
  EXPECT_TRUE(TextHitTest(e, 150, 55, 1.0));
  EXPECT_TRUE(TextHitTest(e, 99.5, 55, 1.0));
  EXPECT_FALSE(TextHitTest(e, 150, 70, 1.0));
  EXPECT_FALSE(TextHitTest(e, 150, 55, 0.0));
}

}  // namespace
}  // namespace display

namespace display {
namespace {

using drawing::kKindCurveText;

// The kind has to be set, because making a path text chooses how to copy the path by the source's
// kind.
CQvxCurve& Line(CQvxCurves& c, double x0, double y0, double x1, double y1) {
  CQvxCurve& e = *c.GetAt(c.AddNew());
  e.SetAsLine(CPoint2D(x0, y0), CPoint2D(x1, y1));
  e.SetKind(drawing::kKindLine);
  return e;
}

// Falls back to an empty list when the cache holds no display list, so a missing build fails the
// count check and does not dereference null.
const CDisplayList& Characters(const CQvxCurve& e) {
  static const CDisplayList none;
  const auto* list = dynamic_cast<const CDisplayList*>(e.GetDisplayCache());
  return list ? *list : none;
}

// "AB" at height 10 has two characters of 25 on a path of 100. Code 3 starts at (100 - 50) / 2 =
// 25, so its centres are 37.5 and 62.5. Code 6 adds (100 - 50) / 2 = 25 after each character,
// which moves the second centre to 62.5.
TEST_F(TextEntityTest, PathTextLayoutByCode) {
  CQvxCurves c;
  const CQvxCurve& path = Line(c, 0, 0, 100, 0);
  const struct {
    int code;
    double width, height, baseline;
    std::vector<double> centres;  // of the characters in drawing order
  } cases[] = {
      {2, 50, 10, 0, {12.5, 37.5}},
      {3, 50, 10, 0, {37.5, 62.5}},
      // From the end backwards: the last character first.
      {5, 50, 10, 0, {87.5, 62.5}},
      // Fitted to the path: "AB" 100 long at height 20.
      {0, 100, 20, 0, {25, 75}},
      // Spread: the spare length follows each character.
      {6, 100, 10, 0, {12.5, 62.5}},
      {13, 50, 10, 2, {12.5, 37.5}},
      {10, 50, 10, -4, {12.5, 37.5}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.code);
    CQvxCurve e;
    ASSERT_TRUE(MakePathText(e, "A%%uB", 10.0, k.code, Style(), path));
    EXPECT_EQ(e.GetKind(), kKindCurveText);
    EXPECT_EQ(GetText(e), "AB");
    const CTextData& t = *e.GetTextData();
    EXPECT_NEAR(t.width, k.width, 1e-9);
    EXPECT_NEAR(t.style.height, k.height, 1e-5);
    EXPECT_NEAR(t.alignment.y, k.baseline, 1e-5);
    ASSERT_TRUE(BuildTextOnPath(e));
    const CDisplayList& list = Characters(e);
    ASSERT_EQ(list.GetCount(), static_cast<int>(k.centres.size()));
    for (int i = 0; i < list.GetCount(); ++i) {
      // Positions in the list are relative to its origin, which is added back before comparing.
      EXPECT_NEAR(list.OriginX() + list.GetAt(i).x1, k.centres[i], 1e-4) << i;
      EXPECT_NEAR(list.OriginY() + list.GetAt(i).y1, k.baseline, 1e-4) << i;
    }
  }
}

// The circle is about 125.7 long and the characters are 5 wide each, so one starts every eighth of
// a turn. The first centre is 2.5 along, about 7 degrees from the start, which keeps all eight
// clear of the x axis and puts four on each side.
TEST_F(TextEntityTest, PathTextOnACircleRunsOverBothHalves) {
  CQvxCurves c;
  CQvxCurve& circle = *c.GetAt(c.AddNew());
  ASSERT_TRUE(circle.MakeCircle(CPoint2D(0, 0), 20));
  CQvxCurve e;
  ASSERT_TRUE(MakePathText(e, "ABCDEFGH", 2.0, 6, Style(), circle));
  EXPECT_NEAR(e.GetTextData()->width, 2 * M_PI * 20, 1e-3);
  ASSERT_TRUE(BuildTextOnPath(e));
  const CDisplayList& list = Characters(e);
  ASSERT_EQ(list.GetCount(), 8);
  int above = 0, below = 0;
  for (int i = 0; i < 8; ++i) {
    const DisplayPrimitive& p = list.GetAt(i);
    const double x = list.OriginX() + p.x1, y = list.OriginY() + p.y1;
    EXPECT_NEAR(std::hypot(x, y), 20, 0.05);
    ++(y > 0 ? above : below);
  }
  EXPECT_EQ(above, 4);
  EXPECT_EQ(below, 4);

  // A point offers no path to copy, so the text is refused.
  CQvxCurve point;
  ASSERT_TRUE(point.MakePoint(CPoint2D(1, 1), 0, 0, 1, "", 0));
  EXPECT_FALSE(MakePathText(e, "X", 2.0, 2, Style(), point));
}

TEST_F(TextOutputTest, PathTextDrawsEachCharacterThroughItsTransform) {
  CQvxCurves c;
  const CQvxCurve& path = Line(c, 0, 50, 0, 150);  // upwards
  CQvxCurve e;
  ASSERT_TRUE(MakePathText(e, "AB", 20.0, 2, Style(), path));
  DrawTextOnPath(e, dc);
  ASSERT_EQ(painter.outputs.size(), 2u);
  EXPECT_EQ(painter.outputs[0].text, "A");
  // 25 up the path, in device pixels y down; turned a quarter.
  EXPECT_DOUBLE_EQ(painter.outputs[0].transform.eDy, 1000 - 75);
  EXPECT_DOUBLE_EQ(painter.outputs[1].transform.eDy, 1000 - 125);
  // The quarter turn has sine 1, and the mapping's negative y scale makes it -1.
  EXPECT_NEAR(painter.outputs[0].transform.eM12, -1.0, 1e-12);
  // Characters are placed by the middle of their width, so the painter must centre them there.
  EXPECT_EQ(painter.hAlign, TextHAlign::Centre);

  // Below 8 pixels only the path is drawn.
  painter.outputs.clear();
  ASSERT_TRUE(MakePathText(e, "AB", 7.0, 2, Style(), path));
  DrawTextOnPath(e, dc);
  EXPECT_TRUE(painter.outputs.empty());
  EXPECT_GT(painter.lines, 0);
}

}  // namespace
}  // namespace display
