// Texts and glyphs through the Qt font engine: ink where the alignment puts
// it, glyph outlines of an installed font, and picking by ink.

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QRawFont>
#include <algorithm>
#include <string>
#include <vector>

#include "display/display_services.h"
#include "display/display_list.h"
#include "display/entity_drawing.h"
#include "display/glyph_outlines.h"
#include "display/qt/qt_painter.h"
#include "display/qt/qt_text.h"
#include "display/qt/tests/display_test_support.h"
#include "display/text_entity.h"
#include "drawing/qvx_curve.h"
#include "drawing/qvx_curves.h"

namespace display::testing {
namespace {

// A font every test machine has through the font packages the build installs.
constexpr const char* kFace = "DejaVu Sans";

// Qt quietly substitutes another face for a missing one, and the ink counts and outlines below
// would then describe the wrong font.
void ExpectFontInstalled() {
  ASSERT_TRUE(QFontDatabase::families().contains(kFace))
      << "the font \"" << kFace << "\" is not installed (package fonts-dejavu-core)";
}

// Base of the text tests: it installs a measurer backed by Qt for the length of a test. The
// services hold a plain pointer to measurer_, so the destructor puts the previous services back
// while the member still exists.
class TextDrawing : public ImageFixture {
 protected:
  TextDrawing() {
    // Members are initialised before the constructor's body runs, so previous_ already holds the
    // services as they were, although it is declared last.
    Services measured = previous_;
    measured.textMeasurer = &measurer_;
    InstallServices(measured);
    style.name = "Standard";
    style.font = kFace;
  }
  ~TextDrawing() override { InstallServices(previous_); }

  // Inked pixels left and right of a device column.
  std::pair<int, int> InkBeside(int column) const {
    // The column itself counts as right.
    int left = 0, right = 0;
    for (int y = 0; y < kImageSide; ++y)
      for (int x = 0; x < kImageSide; ++x)
        if (Pixel(x, y) != kWhite) ++(x < column ? left : right);
    return {left, right};
  }

  TextStyle style;
  qt::QtTextMeasurer measurer_;
  const Services previous_ = CurrentServices();
};

// Texts are UTF-8: a letter of two or three bytes is one glyph.
TEST_F(TextDrawing, Utf8LettersAreOneGlyphEachInTextsAndPathTexts) {
  ExpectFontInstalled();
  // Read as two letters, the two bytes of this character would measure wider than a single e.
  EXPECT_DOUBLE_EQ(MeasureText(style, "\u00e9").width, MeasureText(style, "e").width);
  CQvxCurves c;
  CQvxCurve& line = *c.GetAt(c.AddNew());
  line.SetKind(drawing::kKindLine);
  line.SetAsLine(CPoint2D(0, 0), CPoint2D(100, 0));
  CQvxCurve e;
  ASSERT_TRUE(MakePathText(e, "A\u00e9\u20ac", 10.0, 2, style, line));
  ASSERT_TRUE(BuildTextOnPath(e));
  const auto* list = dynamic_cast<const CDisplayList*>(e.GetDisplayCache());
  ASSERT_NE(list, nullptr);
  std::u32string codes;
  // The list holds one primitive per glyph, so the codes joined in order give back the text: three
  // codes from 1 + 2 + 3 bytes.
  for (int i = 0; i < list->GetCount(); ++i) codes += list->GetAt(i).Code();
  EXPECT_EQ(codes, U"A\u00e9\u20ac");
}

// Ink of "H" at height 20 drawn in colour 1: the inked pixels of the image.
class TextInk : public TextDrawing {
 protected:
  // Draws on a cleared image and sets font, selection and hatch switch on each call, so results do
  // not depend on earlier calls and can be compared index by index (y * kImageSide + x).
  std::vector<bool> Draw(const std::string& font, bool selected, bool hatch = true) {
    image.fill(Qt::white);
    style.font = font;
    CQvxCurves c;
    CQvxCurve& e = *c.GetAt(c.AddNew());
    EXPECT_TRUE(MakeText(e, "H", CPoint2D(5, 5), 0.0, 0.0, 20.0, 2, style));
    e.SetColor(1);
    CQvxCurve::SelectEntity(e, selected, 0);
    dc.hatchSelectedTexts = hatch;
    Paint(c);
    std::vector<bool> ink(static_cast<size_t>(kImageSide * kImageSide));
    for (int y = 0; y < kImageSide; ++y)
      for (int x = 0; x < kImageSide; ++x) ink[static_cast<size_t>(y * kImageSide + x)] = Pixel(x, y) != kWhite;
    return ink;
  }
  static int Count(const std::vector<bool>& ink) { return static_cast<int>(std::count(ink.begin(), ink.end(), true)); }
};

TEST_F(TextInk, ASelectedTextShowsTheCheckerOverItsGlyphs) {
  ExpectFontInstalled();
  const std::vector<bool> plain = Draw(kFace, false);
  const std::vector<bool> selected = Draw(kFace, true);
  const int glyphs = Count(plain);
  // The limits below are fractions of this count, so it has to be large enough for them to mean
  // something.
  ASSERT_GT(glyphs, 1000);
  // Every other pixel of the glyphs, none beyond them.
  EXPECT_NEAR(Count(selected), glyphs / 2, glyphs / 20);
  // A checker has no two inked neighbours in a row, which pairs counts; outside counts ink where
  // the plain text had none. With 2000 glyph pixels, 900 to 1100 may be inked when selected, and
  // both counters have to stay below 40.
  int outside = 0, pairs = 0;
  for (size_t i = 0; i + 1 < selected.size(); ++i) {
    outside += selected[i] && !plain[i];
    pairs += selected[i] && selected[i + 1];
  }
  EXPECT_LT(outside, glyphs / 50);
  EXPECT_LT(pairs, glyphs / 50);
  // Without the hatch switch a selected text is drawn as it is.
  EXPECT_EQ(Count(Draw(kFace, true, false)), glyphs);
}

TEST_F(TextInk, EngravingFontsDrawTheOutlinesOfTheirGlyphs) {
  ExpectFontInstalled();
  const int filled = Count(Draw(kFace, false));
  // The part before the # selects the way of drawing and the part after it the face, so all three
  // counts come from the same letter.
  const int outlined = Count(Draw(std::string("Ormalt_Engrave#") + kFace, false));
  const int strokes = Count(Draw(std::string("Engr#") + kFace, false));
  // The limits are wide because the exact ink depends on rasterising: for 3000 filled pixels the
  // outline may take 301 to 1499.
  EXPECT_GT(outlined, filled / 10);
  EXPECT_LT(outlined, filled / 2);
  EXPECT_GT(strokes, 0);
  EXPECT_LE(strokes, outlined);
  // Selected outlines are drawn wider.
  EXPECT_GT(Count(Draw(std::string("Ormalt_Engrave#") + kFace, true)), outlined * 3 / 2);
}

TEST_F(TextDrawing, BackwardsTextInksTheOtherSideOfItsInsertionPoint) {
  ExpectFontInstalled();
  for (bool backwards : {false, true}) {
    SCOPED_TRACE(backwards ? "backwards" : "plain");
    image.fill(Qt::white);
    style.backwards = backwards;
    CQvxCurves c;
    CQvxCurve& e = *c.GetAt(c.AddNew());
    ASSERT_TRUE(MakeText(e, "WING", CPoint2D(25, 25), 0.0, 0.0, 3.0, 2, style));
    e.SetColor(1);
    Paint(c);
    // A backwards text is mirrored about its insertion point, so one side has to be completely
    // empty. The column of the point counts as right, so the mirrored text may not touch it
    // either.
    const auto [left, right] = InkBeside(DeviceX(25));
    EXPECT_GT(backwards ? left : right, 100);
    EXPECT_EQ(backwards ? right : left, 0);
    // The outline rectangle holds the ink.
    const CRectD r = e.GetExtents();
    // The width is taken without its sign, as left and right may be swapped in a mirrored text.
    EXPECT_NEAR(std::fabs(r.right - r.left), e.GetTextData()->width, 1e-9);
  }
}

TEST_F(TextDrawing, TheLetterOGivesTwoClosedPolylines) {
  ExpectFontInstalled();
  qt::QtGlyphOutlineSource source;
  const FontSpec font{kFace, 200};
  Glyph g;
  ASSERT_TRUE(g.LoadChar('o', source, &font));
  CQvxCurves c;
  g.AppendContours(c, 0, 0);
  ASSERT_EQ(c.GetCount(), 2);
  double areas[2] = {};
  for (int i = 0; i < 2; ++i) {
    const CQvxCurve& contour = *c.GetAt(i);
    EXPECT_EQ(contour.GetKind(), drawing::kKindPolyline);
    EXPECT_TRUE(contour.IsClosed()) << i;
    // The area has to keep its sign here, because the sign tells which way the ring runs.
    areas[i] = drawing::GetCurveArea(contour.GetCurve(), false);
  }
  // The outer ring and the hole run opposite ways.
  EXPECT_LT(areas[0] * areas[1], 0);

  // A space loads successfully but has no contours, so success of LoadChar does not mean there is
  // an outline. Loading it into the same Glyph also shows that the contours of the o are gone.
  ASSERT_TRUE(g.LoadChar(' ', source, &font));
  CQvxCurves none;
  g.AppendContours(none, 0, 0);
  EXPECT_EQ(none.GetCount(), 0);
}

TEST_F(TextDrawing, QuarterTurnTurnsTheGlyph) {
  ExpectFontInstalled();
  qt::QtGlyphOutlineSource source;
  const FontSpec font{kFace, 200};
  Glyph upright, turned;
  // The turn is counterclockwise: a point (20, 150) of the upright letter goes to (-150, 20), so
  // height becomes width to the left of the origin.
  turned.rotation = 90;
  ASSERT_TRUE(upright.LoadChar('l', source, &font));
  ASSERT_TRUE(turned.LoadChar('l', source, &font));
  CQvxCurves a, b;
  upright.AppendContours(a, 0, 0);
  turned.AppendContours(b, 0, 0);
  // The letter l is a single stroke with one contour, so the extents of the first curve are those
  // of the glyph.
  ASSERT_EQ(a.GetCount(), 1);
  ASSERT_EQ(b.GetCount(), 1);
  const CRectD ra = a.GetAt(0)->GetExtents(), rb = b.GetAt(0)->GetExtents();
  // A tall stroke lies down to the left of the origin.
  EXPECT_GT(std::fabs(ra.top - ra.bottom), 3 * std::fabs(ra.right - ra.left));
  EXPECT_GT(std::fabs(rb.right - rb.left), 3 * std::fabs(rb.top - rb.bottom));
  EXPECT_LE(std::max(rb.left, rb.right), 1);
}

TEST_F(TextDrawing, PickingReadsTheInkOfTheGlyphs) {
  ExpectFontInstalled();
  CQvxCurve e;
  ASSERT_TRUE(MakeText(e, "I", CPoint2D(10, 10), 0.0, 0.0, 5.0, 2, style));
  const CRectD r = e.GetExtents();
  const double midX = (r.left + r.right) / 2;
  // The baseline is at y = 10 and the letter is 5 high, so y = 12 lies well inside the stroke.
  // From 9.5 the radius of 0.2 does not reach up to the baseline.
  EXPECT_TRUE(TextHitTest(e, midX, 12, 0.2));
  // Inside the outline but below the baseline, where the letter has no ink.
  EXPECT_FALSE(TextHitTest(e, midX, 9.5, 0.2));
  EXPECT_FALSE(TextHitTest(e, midX + 20, 12, 0.2));
}

TEST_F(TextDrawing, TextMuchSmallerThanThePickRadiusIsStillPicked) {
  ExpectFontInstalled();
  CQvxCurve e;
  ASSERT_TRUE(MakeText(e, "rib", CPoint2D(10, 10), 0.3, 0.0, 0.004, 2, style));
  const CRectD r = e.GetExtents();
  // The text has to be tiny for the hits below to come from the radius and not from its own size.
  ASSERT_LT(std::max(std::fabs(r.right - r.left), std::fabs(r.top - r.bottom)), 0.1);
  EXPECT_TRUE(TextHitTest(e, 10, 10, 1.0));
  // The point is 0.9 away on each axis, about 1.27 in a straight line, so the radius of 1.0 works
  // as a square around the point and not as a circle.
  EXPECT_TRUE(TextHitTest(e, 10.9, 10.9, 1.0));
  EXPECT_FALSE(TextHitTest(e, 12, 10, 1.0));
}

TEST(QtPainterText, TextsAreTakenAsUtf8) {
  QImage image(200, 60, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter qp(&image);
  qt::QtPainter painter(qp, &image);
  FontSpec font;
  font.face = "DejaVu Sans";
  font.height = 24;
  painter.SetFont(font);
  const std::string tip = "0.00\xC2\xB0";  // the cursor tip's angle
  painter.TextOut(5, 40, tip);
  // The metrics use the font the painter has just set, so both widths come from the same face and
  // size.
  const QFontMetricsF metrics(qp.font());
  const double utf8 = metrics.horizontalAdvance(QString::fromUtf8(tip.c_str()));
  EXPECT_NEAR(painter.MeasureText(tip).width, utf8, 0.01);
  // Read as Latin-1, the two bytes of the degree sign become two letters, which makes the text
  // wider.
  EXPECT_LT(utf8, metrics.horizontalAdvance(QString::fromLatin1(tip.c_str())));  // no stray "\xC3\x82"
  qt::QtTextMeasurer measurer;
  // The measurer works without a painter, so it is compared with metrics made straight from the
  // FontSpec.
  EXPECT_NEAR(measurer.Measure("DejaVu Sans", 0, 24, tip).width,
              QFontMetricsF(qt::ToQFont(font)).horizontalAdvance(QString::fromUtf8(tip.c_str())), 0.01);
  qp.end();
}

}  // namespace
}  // namespace display::testing
