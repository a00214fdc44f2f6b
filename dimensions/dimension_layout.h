#pragma once
// What both dimension families share: the measured kinds' payload, the
// arrowhead record, the turned text box, where a segment crosses it and
// where two segments cross, and the font engine's text extent. The record
// fields are in dimension_record.h.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "dimensions/dimension_handles.h"
#include "dimensions/dimension_text.h"
#include "drawing/entity_payloads.h"
#include "drawing/qvx_curves.h"
#include "geometry/kernel/geo_curve.h"
#include "geometry/point2d.h"
#include "platform/byte_stream.h"

namespace dimensions {

// What the kinds with a measured value add to the stored fields: the value,
// the text box (present while the built parts are current) and the text
// parts. A copy keeps the value and copies of the parts, never the box.
class CMeasuredDimData : public CDimensionData, public DimensionHandles {
 public:
  const GeoCurve* TextBox() const override { return textBox.get(); }
  bool FramesText() const override { return style.frameText != 0; }
  CMeasuredDimData();
  CMeasuredDimData(const CMeasuredDimData& other);
  CMeasuredDimData& operator=(const CMeasuredDimData&) = delete;
  ~CMeasuredDimData() override;

  double measuredValue = 0.0;
  GeoCurvePtr textBox;
  std::unique_ptr<CQvxCurves> parts;
};

// What a layout needs from outside the dimension: the text measuring and
// the CAD settings' pick tolerance (a moved text nearer than it to the
// dimension line needs no leader).
struct DimensionLayoutContext {
  TextExtentFunction extent;  // empty: the font engine
  double pickTolerance = 0.02;
};

// One arrowhead; kind -1 when absent.
struct ArrowheadPlacement {
  int kind = -1;
  double size = 0.0;
  CPoint2D tip;
  double angle = 0.0;
};
// The two arrowheads a dimension shows, as drawn and for the exchange.
using DimensionArrowheads = std::array<ArrowheadPlacement, 2>;

// Measures the text of a value with the context's extent function.
TextBlockSizes MeasureDimensionText(const drawing::CDimensionStyle& style, std::string_view textOverride,
                                    double value, bool linear, const DimensionLayoutContext& context,
                                    TextPieces& pieces);

// Two points closer than this (as |dx| + |dy|) coincide.
inline constexpr double kDimCoincidence = 1e-7;

// The closed rectangle of half sizes halfWidth and halfHeight around centre,
// turned about it by angle.
struct RotatedBox {
  CPoint2D centre;
  double halfWidth = 0.0;
  double halfHeight = 0.0;
  double angle = 0.0;

  // Lower left, lower right, upper right, upper left before the turn.
  std::array<CPoint2D, 4> Corners() const;
  bool Contains(const CPoint2D& p) const;
  // The closed polyline of the corners, first corner repeated.
  GeoCurvePtr ToCurve() const;
};
RotatedBox MakeRotatedBox(const CPoint2D& centre, double halfWidth, double halfHeight, double angle);
// The text block centred on position and turned by angle, grown by the
// style's text gap; the text is measured when no sizes are given.
RotatedBox DimensionTextBox(const CMeasuredDimData& d, const CPoint2D& position, double angle,
                            const TextBlockSizes* sizes, const DimensionLayoutContext& context);

// Where the segment a-b crosses the box outline, nearest to a first; a
// crossing on a corner counts once.
std::vector<CPoint2D> CrossBox(const RotatedBox& box, const CPoint2D& a, const CPoint2D& b);
// The same for a box given by its four corners in outline order.
std::vector<CPoint2D> CrossBox(const std::array<CPoint2D, 4>& corners, const CPoint2D& a, const CPoint2D& b);
// Where the segments a1-a2 and b1-b2 cross; none when parallel or apart.
std::optional<CPoint2D> CrossSegments(const CPoint2D& a1, const CPoint2D& a2, const CPoint2D& b1,
                                      const CPoint2D& b2);
// Where the unbounded lines through a1, a2 and through b1, b2 meet; none
// when they are parallel or a pair coincides.
std::optional<CPoint2D> CrossLines(const CPoint2D& a1, const CPoint2D& a2, const CPoint2D& b1, const CPoint2D& b2);
// The segment of half length halfLength through centre along angle.
std::pair<CPoint2D, CPoint2D> SegmentThrough(const CPoint2D& centre, double angle, double halfLength);
double DistanceToSegment(const CPoint2D& p, const CPoint2D& a, const CPoint2D& b);

CPoint2D Polar(const CPoint2D& from, double angle, double length);
double Direction(const CPoint2D& from, const CPoint2D& to);
double Distance(const CPoint2D& a, const CPoint2D& b);
bool Coincide(const CPoint2D& a, const CPoint2D& b);

// Measures with the text entities' font engine (its plain estimate without one).
TextExtent FontEngineTextExtent(const TextStyle& style, std::string_view text);


}  // namespace dimensions
