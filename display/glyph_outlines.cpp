/*
 * Turns the contours of a loaded glyph into polyline entities of a collection. Loading sets the
 * rotation matrix, has the outline source fill a contour list and keeps that list only on success.
 * Appending passes each contour through a small builder, which converts fixed-point values to
 * drawing coordinates, flattens the quadratic runs and drops repeated vertices. Without a
 * successful load, appending adds nothing.
 */
#include "display/glyph_outlines.h"

#include <cmath>
#include <numbers>

#include "drawing/qvx_curve.h"
#include "drawing/qvx_curves.h"

namespace display {

namespace {

// Three halvings: each quadratic piece becomes 8 straight ones.
constexpr int kSplineHalvings = 3;

struct Vertex {
  double x = 0.0, y = 0.0;
  bool operator==(const Vertex&) const = default;
};

class ContourBuilder {
 public:
  ContourBuilder(CQvxCurve& entity, double scale, double xOffset, double yOffset)
      : entity_(entity), scale_(scale), xOffset_(xOffset), yOffset_(yOffset) {}

  // The integer part of the fixed value (floor, as the engine's integer
  // field holds it), scaled and moved, truncated.
  Vertex Convert(double fx, double fy) const {
    // Floor and truncation differ below zero: -98304 is -1.5, floor makes it -2, and with scale
    // 0.75 and offset 0 the result -1.5 truncates to -1.
    return {std::trunc(std::floor(fx / kFixedOne) * scale_ + xOffset_),
            std::trunc(std::floor(fy / kFixedOne) * scale_ + yOffset_)};
  }
  Vertex Convert(const FixedPoint& p) const { return Convert(p.x, p.y); }

  void Add(const Vertex& v) {
    // Conversion can fold neighbouring points into one, so an exact repeat is skipped and leaves
    // no zero-length segment.
    if (started_ && v == last_) return;
    entity_.AddVertex(CPoint2D(v.x, v.y));
    last_ = v;
    started_ = true;
  }

  void Quadratic(const Vertex& control, const Vertex& end) {
    const Vertex from = last_;
    Flatten(from, control, end, kSplineHalvings);
  }

 private:
  void Flatten(const Vertex& a, const Vertex& b, const Vertex& c, int depth) {
    if (depth == 0) {
      Add(c);
      return;
    }
    // Halving at the middle of the curve: from (0,0), control (4,8), to (8,0) the controls become
    // (2,4) and (6,4), and (4,4) lies on the curve and joins both halves.
    const Vertex ab{(a.x + b.x) / 2, (a.y + b.y) / 2}, bc{(b.x + c.x) / 2, (b.y + c.y) / 2};
    const Vertex mid{(ab.x + bc.x) / 2, (ab.y + bc.y) / 2};
    Flatten(a, ab, mid, depth - 1);
    Flatten(mid, bc, c, depth - 1);
  }

  CQvxCurve& entity_;
  double scale_, xOffset_, yOffset_;
  Vertex last_;
  bool started_ = false;
};

}  // namespace

void Glyph::SetRotationMatrix() {
  const double a = rotation * std::numbers::pi / 180.0;
  const auto toFixed = [](double v) { return static_cast<Fixed>(std::trunc(v * kFixedOne)); };
  matrix_.m11 = toFixed(std::cos(a));
  matrix_.m12 = toFixed(std::sin(a));
  matrix_.m21 = toFixed(-std::sin(a));
  matrix_.m22 = toFixed(std::cos(a));
}

bool Glyph::Load(GlyphOutlineSource& source, const FontSpec* font) {
  // The old outline goes first, so a failed load leaves an empty glyph and not the previous
  // character.
  FreeBuffer();
  SetRotationMatrix();
  if (!font) return false;
  std::vector<GlyphContour> contours;
  if (!source.LoadOutline(*font, code, matrix_, contours)) return false;
  contours_ = std::move(contours);
  loaded_ = true;
  return true;
}

bool Glyph::LoadChar(uint32_t character, GlyphOutlineSource& source, const FontSpec* font) {
  code = character;
  return Load(source, font);
}

void Glyph::AppendContours(CQvxCurves& collection, double xOffset, double yOffset) const {
  if (!loaded_) return;
  for (const GlyphContour& contour : contours_) {
    CQvxCurve& entity = *collection.GetAt(collection.AddNew());
    ContourBuilder b(entity, scale, xOffset, yOffset);
    b.Add(b.Convert(contour.start));
    for (const GlyphCurve& curve : contour.curves) {
      const auto& p = curve.points;
      if (curve.type == GlyphCurveType::Polyline) {
        for (const FixedPoint& q : p) b.Add(b.Convert(q));
        continue;
      }
      // Three points give two pieces: control p0 ending halfway between p0 and p1, then control p1
      // ending at p2. A run of one point adds nothing.
      for (size_t i = 0; i + 1 < p.size(); ++i) {
        const bool lastPair = i + 2 == p.size();
        const double ex = lastPair ? p[i + 1].x : (static_cast<double>(p[i].x) + p[i + 1].x) / 2;
        const double ey = lastPair ? p[i + 1].y : (static_cast<double>(p[i].y) + p[i + 1].y) / 2;
        b.Quadratic(b.Convert(p[i]), b.Convert(ex, ey));
      }
    }
    // Closes the outline; Add drops this vertex when the last run already ended there.
    b.Add(b.Convert(contour.start));
    entity.SetKind(drawing::kKindPolyline);
  }
}

void Glyph::FreeBuffer() {
  contours_.clear();
  loaded_ = false;
}

}  // namespace display
