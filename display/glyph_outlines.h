#pragma once
// One character of an outline font turned into closed polyline entities:
// the font engine gives the glyph's contours (straight runs and quadratic
// spline runs, 16.16 fixed-point, y up), Glyph appends one polyline per
// contour with the splines flattened.

#include <cstdint>
#include <vector>

#include "display/painter.h"

class CQvxCurves;

namespace display {

// 16.16 fixed point.
using Fixed = int32_t;
struct FixedPoint {
  Fixed x = 0;
  Fixed y = 0;
};
inline constexpr Fixed kFixedOne = 65536;

enum class GlyphCurveType : uint8_t { Polyline = 1, QuadraticSpline = 2 };

// A run of points after the current point: every point a vertex
// (Polyline), or spline control points whose midpoints are the on-curve
// points, the last point ending the run (QuadraticSpline).
struct GlyphCurve {
  GlyphCurveType type = GlyphCurveType::Polyline;
  std::vector<FixedPoint> points;
};
// Closed implicitly: the last run ends where it ends, the contour goes back
// to its start.
struct GlyphContour {
  FixedPoint start;
  std::vector<GlyphCurve> curves;
};

// The 2 x 2 glyph transform (x' = m11 x + m21 y, y' = m12 x + m22 y), 16.16.
struct GlyphMatrix {
  Fixed m11 = kFixedOne, m12 = 0, m21 = 0, m22 = kFixedOne;
  bool operator==(const GlyphMatrix&) const = default;
};

// Outlines from the installed fonts; the Qt backend provides one.
class GlyphOutlineSource {
 public:
  virtual ~GlyphOutlineSource() = default;
  // The character's contours in pixels of the font's height, transformed by
  // the matrix; false when the font or the character has no outline (a
  // space loads with no contours).
  virtual bool LoadOutline(const FontSpec& font, uint32_t code, const GlyphMatrix& matrix,
                           std::vector<GlyphContour>& contours) = 0;
};

class Glyph {
 public:
  Glyph() = default;

  void SetRotationMatrix();
  // A null font or an engine failure loads nothing.
  bool Load(GlyphOutlineSource& source, const FontSpec* font);
  bool LoadChar(uint32_t code, GlyphOutlineSource& source, const FontSpec* font);
  // One closed polyline entity per contour; each coordinate is the integer
  // part of the fixed value times the scale plus the offset, truncated.
  void AppendContours(CQvxCurves& collection, double xOffset, double yOffset) const;
  void FreeBuffer();

  bool IsLoaded() const { return loaded_; }
  const GlyphMatrix& Matrix() const { return matrix_; }
  const std::vector<GlyphContour>& Contours() const { return contours_; }

  double scale = 0.75;
  double rotation = 0.0;  // degrees
  uint32_t code = 0;

 private:
  bool loaded_ = false;
  GlyphMatrix matrix_;
  std::vector<GlyphContour> contours_;
};

}  // namespace display
