/*
 * Builds a Qt font from each request, then either measures a string with it or reads one glyph's
 * path into contours. The path is walked element by element, with the current point carried along
 * because a cubic can be reduced only when its start is known. Points become fixed point only
 * after the y flip and the glyph matrix. A last pass drops explicit closing points and contours
 * left empty.
 */
#include "display/qt/qt_text.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <QRawFont>
#include <cmath>

#include "display/qt/qt_painter.h"

namespace display::qt {

namespace {

Fixed ToFixed(double v) { return static_cast<Fixed>(std::llround(v * kFixedOne)); }

struct PlanePoint {
  double x = 0.0, y = 0.0;
};

}  // namespace

TextMeasure QtTextMeasurer::Measure(const std::string& face, int fontStyle, double characterHeight,
                                    std::string_view text) {
  FontSpec spec;
  spec.face = face;
  spec.height = static_cast<int>(std::lround(characterHeight));
  spec.weight = (fontStyle == 1 || fontStyle == 3) ? 900 : 0;
  spec.italic = fontStyle == 2 || fontStyle == 3;
  const QFontMetricsF metrics(ToQFont(spec));
  const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  return {metrics.horizontalAdvance(s), metrics.ascent(), metrics.descent()};
}

bool QtGlyphOutlineSource::LoadOutline(const FontSpec& font, uint32_t code, const GlyphMatrix& matrix,
                                       std::vector<GlyphContour>& contours) {
  contours.clear();
  const QRawFont raw = QRawFont::fromFont(ToQFont(font));
  if (!raw.isValid()) return false;
  const QList<quint32> indexes = raw.glyphIndexesForString(QString(QChar(static_cast<char32_t>(code))));
  // Index 0 is the font's missing-glyph box, so it counts as a failure for any code but 0. The
  // contours were cleared first, so a failure leaves none behind.
  if (indexes.size() != 1 || (indexes[0] == 0 && code != 0)) return false;
  const QPainterPath path = raw.pathForGlyph(indexes[0]);

  const double m11 = matrix.m11 / double(kFixedOne), m12 = matrix.m12 / double(kFixedOne);
  const double m21 = matrix.m21 / double(kFixedOne), m22 = matrix.m22 / double(kFixedOne);
  // Qt's paths run y down; outlines run y up, through the glyph matrix.
  const auto fixedPoint = [&](PlanePoint p) {
    const double x = p.x, y = -p.y;
    return FixedPoint{ToFixed(m11 * x + m21 * y), ToFixed(m12 * x + m22 * y)};
  };
  const auto at = [&](int i) { return PlanePoint{path.elementAt(i).x, path.elementAt(i).y}; };

  GlyphContour* contour = nullptr;
  PlanePoint current, start;
  const auto curve = [&](GlyphCurveType type) -> GlyphCurve& {
    // Lines in a row share one polyline, but each quadratic opens its own curve, since its two
    // points are assigned rather than appended.
    if (contour->curves.empty() || contour->curves.back().type != type || type == GlyphCurveType::QuadraticSpline)
      contour->curves.push_back({type, {}});
    return contour->curves.back();
  };
  for (int i = 0; i < path.elementCount(); ++i) {
    const QPainterPath::Element e = path.elementAt(i);
    if (e.isMoveTo()) {
      contours.emplace_back();
      contour = &contours.back();
      current = start = at(i);
      contour->start = fixedPoint(start);
    } else if (!contour) {
      continue;
    } else if (e.isLineTo()) {
      current = at(i);
      curve(GlyphCurveType::Polyline).points.push_back(fixedPoint(current));
    } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
      // A cubic takes three path elements, hence the extra step of two below. For a quadratic from
      // 0 by control 3 to 6, the raised controls are 2 and 4, and (3 * 6 - 0 - 6) / 4 gives 3
      // back.
      const PlanePoint c1 = at(i), c2 = at(i + 1), end = at(i + 2);
      // The engine raises the fonts' quadratic pieces to cubic ones; this
      // recovers the control point exactly for those and takes the best
      // single quadratic for a true cubic.
      const PlanePoint q{(3 * (c1.x + c2.x) - current.x - end.x) / 4, (3 * (c1.y + c2.y) - current.y - end.y) / 4};
      curve(GlyphCurveType::QuadraticSpline).points = {fixedPoint(q), fixedPoint(end)};
      current = end;
      i += 2;
    }
  }
  // The outline format leaves the closing piece back to the start implicit.
  for (GlyphContour& c : contours) {
    if (c.curves.empty()) continue;
    GlyphCurve& last = c.curves.back();
    // Both points went through the same rounding, so an exact comparison finds the repeat of the
    // start. A polyline of that point alone disappears whole.
    if (last.type == GlyphCurveType::Polyline && !last.points.empty() && last.points.back().x == c.start.x &&
        last.points.back().y == c.start.y) {
      last.points.pop_back();
      if (last.points.empty()) c.curves.pop_back();
    }
  }
  std::erase_if(contours, [](const GlyphContour& c) { return c.curves.empty(); });
  // A glyph with nothing to draw is still a success, with an empty list.
  return true;
}

TextMeasurer* QtTextMeasuring() {
  static QtTextMeasurer measurer;
  return &measurer;
}

}  // namespace display::qt
