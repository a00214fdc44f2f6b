/*
 * Supplies the plane geometry and text measuring that dimension layouts are built from, along with
 * the copying of the measured payload. Text sizes become a turned box around the text, and the
 * crossing functions find where a line meets that box. The box crossings rest on the segment
 * crossing, tried edge by edge. Angles are in radians, counter-clockwise from the x axis. Apart
 * from the payload's own members, the functions keep no state between calls.
 */
#include "dimensions/dimension_layout.h"

#include <algorithm>
#include <cmath>

#include "display/text_entity.h"
#include "drawing/qvx_curve.h"

namespace dimensions {

namespace {

// Twice the signed area of the triangle the two vectors span: positive when b lies
// counter-clockwise from a, zero when they are parallel or one has no length.
double Cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

// Parameters just outside [0, 1] still count: a text box corner that lies
// on the dimension line must not fall between two edges.
constexpr double kParameterSlack = 1e-12;
// Lines whose directions differ by less than this sine are taken as
// parallel: their meeting point would lie beyond any drawing.
constexpr double kParallelSine = 1e-12;

}  // namespace

// The parts list exists from construction on, and the copy constructor reads the other payload's
// list without a null test, so it must not be released.
CMeasuredDimData::CMeasuredDimData() : parts(std::make_unique<CQvxCurves>(CQvxCurves::ChildTag{})) {}

CMeasuredDimData::CMeasuredDimData(const CMeasuredDimData& o)
    : CDimensionData(o), measuredValue(o.measuredValue), parts(std::make_unique<CQvxCurves>(CQvxCurves::ChildTag{})) {
  // Each part is copied as an entity of its own, so the two payloads share none. The text box is
  // absent from the initializers and so starts empty.
  for (int i = 0; i < o.parts->GetCount(); ++i) parts->AddCopy(*o.parts->GetAt(i), nullptr, -999);
}

CMeasuredDimData::~CMeasuredDimData() = default;

std::array<CPoint2D, 4> RotatedBox::Corners() const {
  const double c = std::cos(angle), s = std::sin(angle);
  const std::array<std::pair<double, double>, 4> local = {
      {{-halfWidth, -halfHeight}, {halfWidth, -halfHeight}, {halfWidth, halfHeight}, {-halfWidth, halfHeight}}};
  std::array<CPoint2D, 4> out;
  for (size_t i = 0; i < 4; ++i) {
    const auto [u, v] = local[i];
    out[i] = CPoint2D(centre.x + u * c - v * s, centre.y + u * s + v * c);
  }
  return out;
}

bool RotatedBox::Contains(const CPoint2D& p) const {
  const double c = std::cos(angle), s = std::sin(angle);
  const double dx = p.x - centre.x, dy = p.y - centre.y;
  // The point is turned back by the angle and compared with the unturned box; points on the edge
  // count as inside. With half sizes 4 and 1 and a quarter turn about the origin, (0, 3) becomes u
  // = 3, v = 0 and lies inside.
  const double u = dx * c + dy * s, v = -dx * s + dy * c;
  return std::fabs(u) <= halfWidth && std::fabs(v) <= halfHeight;
}

GeoCurvePtr RotatedBox::ToCurve() const {
  const auto corners = Corners();
  GeoCurvePtr curve = drawing::NewPolylineFromXY(corners[0].x, corners[0].y);
  // The index runs to 4 and wraps, adding corners 1, 2, 3 and then 0 again to close the outline.
  for (size_t i = 1; i <= 4; ++i) drawing::PolylineAddXY(curve.get(), corners[i % 4].x, corners[i % 4].y);
  return curve;
}

RotatedBox MakeRotatedBox(const CPoint2D& centre, double halfWidth, double halfHeight, double angle) {
  return RotatedBox{CPoint2D(centre.x, centre.y), halfWidth, halfHeight, angle};
}

RotatedBox DimensionTextBox(const CMeasuredDimData& d, const CPoint2D& position, double angle,
                            const TextBlockSizes* sizes, const DimensionLayoutContext& context) {
  TextBlockSizes measured;
  // The local sizes stand in for missing ones and must outlive this block, since the pointer is
  // used below. The value is then formatted as linear text, so other text needs its sizes passed
  // in.
  if (!sizes) {
    TextPieces pieces;
    measured = MeasureDimensionText(d.style, d.textOverride, d.measuredValue, true, context, pieces);
    sizes = &measured;
  }
  // Slot 8 holds the size of the whole block, and the gap is added on each side. A scaled gap of 1
  // around a block of 10 by 4 gives the half sizes 6 and 3.
  const double gs = d.style.Scaled(d.style.textGap);
  return MakeRotatedBox(position, gs + sizes->widths[8] / 2, gs + sizes->heights[8] / 2, angle);
}

std::optional<CPoint2D> CrossSegments(const CPoint2D& a1, const CPoint2D& a2, const CPoint2D& b1,
                                      const CPoint2D& b2) {
  const double rx = a2.x - a1.x, ry = a2.y - a1.y;
  const double sx = b2.x - b1.x, sy = b2.y - b1.y;
  const double denominator = Cross(rx, ry, sx, sy);
  if (denominator == 0.0 || !std::isfinite(denominator)) return std::nullopt;
  const double qx = b1.x - a1.x, qy = b1.y - a1.y;
  // t and u are the fractions along a and b at which the lines meet. For (0, 0)-(4, 0) and (1,
  // -1)-(1, 1) the denominator is 8, t is 0.25 and u is 0.5, so they cross at (1, 0). Overlapping
  // segments on one line have a zero denominator and give none.
  const double t = Cross(qx, qy, sx, sy) / denominator;
  const double u = Cross(qx, qy, rx, ry) / denominator;
  if (t < -kParameterSlack || t > 1 + kParameterSlack || u < -kParameterSlack || u > 1 + kParameterSlack)
    return std::nullopt;
  return CPoint2D(a1.x + t * rx, a1.y + t * ry);
}

std::optional<CPoint2D> CrossLines(const CPoint2D& a1, const CPoint2D& a2, const CPoint2D& b1, const CPoint2D& b2) {
  const double rx = a2.x - a1.x, ry = a2.y - a1.y;
  const double sx = b2.x - b1.x, sy = b2.y - b1.y;
  const double denominator = Cross(rx, ry, sx, sy);
  // The limit is scaled by both lengths, so it tests the sine of the angle and not the size of the
  // drawing. With a coincident pair both sides are 0, which is why the comparison includes
  // equality.
  if (!std::isfinite(denominator) || std::fabs(denominator) <= kParallelSine * std::hypot(rx, ry) * std::hypot(sx, sy))
    return std::nullopt;
  const double t = Cross(b1.x - a1.x, b1.y - a1.y, sx, sy) / denominator;
  return CPoint2D(a1.x + t * rx, a1.y + t * ry);
}

std::vector<CPoint2D> CrossBox(const RotatedBox& box, const CPoint2D& a, const CPoint2D& b) {
  return CrossBox(box.Corners(), a, b);
}

std::vector<CPoint2D> CrossBox(const std::array<CPoint2D, 4>& corners, const CPoint2D& a, const CPoint2D& b) {
  std::vector<CPoint2D> hits;
  for (size_t i = 0; i < 4; ++i) {
    // A segment lying along an edge gets nothing from that edge but meets its two neighbours at
    // the corners. One wholly inside the box gives an empty list.
    const auto hit = CrossSegments(a, b, corners[i], corners[(i + 1) % 4]);
    if (!hit) continue;
    const bool known = std::any_of(hits.begin(), hits.end(), [&](const CPoint2D& p) { return Coincide(p, *hit); });
    if (!known) hits.push_back(*hit);
  }
  std::sort(hits.begin(), hits.end(),
            [&](const CPoint2D& p, const CPoint2D& q) { return Distance(a, p) < Distance(a, q); });
  return hits;
}

std::pair<CPoint2D, CPoint2D> SegmentThrough(const CPoint2D& centre, double angle, double halfLength) {
  // The first point lies against the angle and the second along it: angle 0 and half length 5
  // around the origin give (-5, 0), then (5, 0).
  return {Polar(centre, angle + 3.141592653589793, halfLength), Polar(centre, angle, halfLength)};
}

double DistanceToSegment(const CPoint2D& p, const CPoint2D& a, const CPoint2D& b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length2 = dx * dx + dy * dy;
  if (length2 <= 0.0) return Distance(p, a);
  // Clamping keeps the nearest point on the segment. For p = (5, 3) and the segment (0, 0)-(4, 0)
  // the fraction 1.25 becomes 1, so the distance is taken from (4, 0).
  const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0);
  return Distance(p, CPoint2D(a.x + t * dx, a.y + t * dy));
}

CPoint2D Polar(const CPoint2D& from, double angle, double length) {
  return CPoint2D(from.x + length * std::cos(angle), from.y + length * std::sin(angle));
}

// The result lies between -pi and pi; coincident points give 0 rather than an error.
double Direction(const CPoint2D& from, const CPoint2D& to) { return std::atan2(to.y - from.y, to.x - from.x); }

double Distance(const CPoint2D& a, const CPoint2D& b) { return std::hypot(b.x - a.x, b.y - a.y); }

bool Coincide(const CPoint2D& a, const CPoint2D& b) {
  return std::fabs(a.x - b.x) + std::fabs(a.y - b.y) < kDimCoincidence;
}

TextExtent FontEngineTextExtent(const TextStyle& style, std::string_view text) {
  const display::TextMeasure m = display::MeasureText(style, text);
  return TextExtent{m.width, m.ascent + m.descent};
}

TextBlockSizes MeasureDimensionText(const drawing::CDimensionStyle& style, std::string_view textOverride,
                                    double value, bool linear, const DimensionLayoutContext& context,
                                    TextPieces& pieces) {
  // An empty function cannot be called, so the font engine takes its place here.
  const TextExtentFunction extent = context.extent ? context.extent : TextExtentFunction(FontEngineTextExtent);
  return MeasureText(style, textOverride, value, linear, extent, pieces);
}

}  // namespace dimensions
