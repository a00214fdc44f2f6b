/*
 * Holds the exchange and display names of the arrowhead kinds and draws their shapes straight into
 * a drawing context. The name tables are indexed by kind and copied into CArrowheadNames when it
 * is constructed. DrawArrowhead sets up a ShapeFrame at the tip, picks the shape by kind, states
 * its points as distance and angle, and passes them to small helpers that convert to device
 * coordinates and paint. ArrowheadSolidCorners uses the same frame and barb angle, so an exported
 * solid has the same corners as the drawn triangle.
 */
#include "dimensions/arrowheads.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "display/entity_drawing.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"
#include "platform/text.h"

namespace dimensions {

using drawing::ArrowheadKind;

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;
// The angles and size factors of the shapes, measured from the shaft.
constexpr double kBarb = std::numbers::pi / 20.0;         // 9 degrees
// To each side of the shaft, so the open head spans 30 degrees.
constexpr double kWideBarb = std::numbers::pi / 12.0;     // 15 degrees
constexpr double kTickLow = 40.0 * kDegree;  // 45 - 5 degrees
constexpr double kTickHigh = 5.0 * std::numbers::pi / 18.0;  // 50 degrees
// Half the tick's length, since its points lie at this distance on both sides of the tip.
constexpr double kTickFactor = 0.7;
// Close to 1/sqrt(2), so a corner on the diagonal lies about half the size away along each axis:
// for size 10 at 5.05, 5.05.
constexpr double kBoxFactor = 0.714;
// About tan 30 degrees. As half the base of a triangle of height 1 it gives three nearly equal
// sides.
constexpr double kDatumFactor = 0.577;
// A radius, so the small dot is a fifth of the size across.
constexpr double kSmallDotFactor = 0.1;

// In kind order, index 5 being OBLIQUE. Entries must stay in upper case, because
// KindByExchangeName raises only the name it looks for.
constexpr std::array<std::string_view, drawing::kArrowheadKindCount> kExchangeNames = {
    "CLOSEDFILLED", "CLOSEDBLANK", "CLOSED",   "DOT",      "ARCHTICK", "OBLIQUE",    "OPEN",
    "ORIGIN",       "ORIGIN2",     "OPEN90",   "OPEN30",   "DOTSMALL", "DOTBLANK",   "SMALL",
    "BOXBLANK",     "BOXFILLED",   "DATUMBLANK", "DATUMFILLED", "INTEGRAL", "NONE"};

// Parallel to kExchangeNames; a new kind needs its entry at the same index in both.
const int kDisplayNameIds[drawing::kArrowheadKindCount] = {
    platform::text_id::kArrowClosedFilled,     platform::text_id::kArrowClosedBlank,
    platform::text_id::kArrowClosed,           platform::text_id::kArrowDot,
    platform::text_id::kArrowArchitecturalTick, platform::text_id::kArrowOblique,
    platform::text_id::kArrowOpen,             platform::text_id::kArrowOriginIndicator,
    platform::text_id::kArrowOriginIndicator2, platform::text_id::kArrowRightAngle,
    platform::text_id::kArrowOpen30,           platform::text_id::kArrowDotSmall,
    platform::text_id::kArrowDotBlank,         platform::text_id::kArrowDotSmallBlank,
    platform::text_id::kArrowBox,              platform::text_id::kArrowBoxFilled,
    platform::text_id::kArrowDatumTriangle,    platform::text_id::kArrowDatumTriangleFilled,
    platform::text_id::kArrowIntegral,         platform::text_id::kArrowNone};

// Points of a shape: distance d from the tip in direction shaft + a.
struct ShapeFrame {
  CPoint2D tip;
  // Direction from the tip back along the line, which is the pointing angle plus pi. For a tip at
  // 0, 0 pointing along angle 0, At(10, 9 degrees) is about -9.88, -1.56.
  double shaft;
  // A negative d lands on the opposite side of the tip, which the ticks and the integral use for
  // their second half.
  CPoint2D At(double d, double a) const {
    return CPoint2D(tip.x + d * std::cos(shaft + a), tip.y + d * std::sin(shaft + a));
  }
};

// Needs at least one corner, since the first is repeated to close the ring. Corners must follow
// the outline in order.
void Polygon(display::CDrawingContext& dc, std::initializer_list<CPoint2D> corners, ColorRef fill) {
  std::vector<display::DevicePoint> points;
  for (const CPoint2D& p : corners) points.push_back(dc.ToDevice(p.x, p.y));
  points.push_back(points.front());  // closes on the first corner
  const int ring = static_cast<int>(points.size());
  display::Painter& painter = dc.GetPainter();
  // Save and Restore keep the fill brush from leaking into whatever is drawn next.
  painter.Save();
  painter.SetBrush(fill);
  painter.PolyPolygon(points, std::span<const int>(&ring, 1));
  painter.Restore();
}

void Disc(display::CDrawingContext& dc, const CPoint2D& centre, double radius, ColorRef fill) {
  const display::DevicePoint a = dc.ToDevice(centre.x - radius, centre.y - radius);
  const display::DevicePoint b = dc.ToDevice(centre.x + radius, centre.y + radius);
  display::Painter& painter = dc.GetPainter();
  painter.Save();
  painter.SetBrush(fill);
  // The mapping may flip an axis, so the converted corners are sorted into left, top, right,
  // bottom.
  painter.Ellipse(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
  painter.Restore();
}

// Does not close the shape; a caller that wants an outline repeats the first point.
void Line(display::CDrawingContext& dc, std::initializer_list<CPoint2D> points) {
  display::Painter& painter = dc.GetPainter();
  bool first = true;
  for (const CPoint2D& p : points) {
    const display::DevicePoint d = dc.ToDevice(p.x, p.y);
    if (first) {
      painter.MoveTo(d.x, d.y);
    } else {
      painter.LineTo(d.x, d.y);
    }
    first = false;
  }
}

// An arc from one point of a circle counter-clockwise to another.
void Arc(display::CDrawingContext& dc, const CPoint2D& centre, double radius, const CPoint2D& from,
         const CPoint2D& to) {
  // Only the directions of from and to count, so they need not lie exactly on the circle.
  const double start = std::atan2(from.y - centre.y, from.x - centre.x);
  // Brought into the range above 0 up to 2 pi: from 170 to -170 degrees gives -340, then 20. Equal
  // directions give a full circle.
  double sweep = std::atan2(to.y - centre.y, to.x - centre.x) - start;
  while (sweep <= 0.0) sweep += 2.0 * std::numbers::pi;
  while (sweep > 2.0 * std::numbers::pi) sweep -= 2.0 * std::numbers::pi;
  display::DrawArcPolyline(dc.GetPainter(), *dc.mapping, centre.x, centre.y, radius, start, sweep, true);
}

void Circle(display::CDrawingContext& dc, const CPoint2D& centre, double radius) {
  display::DrawArcPolyline(dc.GetPainter(), *dc.mapping, centre.x, centre.y, radius, 0.0, 2.0 * std::numbers::pi, true);
}

}  // namespace

CArrowheadNames::CArrowheadNames() {
  for (int kind = 0; kind < drawing::kArrowheadKindCount; ++kind) {
    displayNames_.push_back(platform::LoadText(kDisplayNameIds[kind]));
    exchangeNames_.emplace_back(kExchangeNames[static_cast<size_t>(kind)]);
  }
}

const std::string& CArrowheadNames::ExchangeName(int kind) const {
  // Kind 0 shares this path because its name is the fallback anyway.
  if (kind <= 0 || kind >= static_cast<int>(exchangeNames_.size())) return exchangeNames_.front();
  return exchangeNames_[static_cast<size_t>(kind)];
}

int CArrowheadNames::KindByExchangeName(std::string_view name) const {
  const std::string key = platform::text::ToUpper(name);
  for (size_t i = 0; i < exchangeNames_.size(); ++i)
    if (exchangeNames_[i] == key) return static_cast<int>(i);
  // Also the kind of CLOSEDFILLED, so a caller cannot tell an unknown name from that one.
  return 0;
}

void DrawArrowhead(display::CDrawingContext& dc, ArrowheadKind kind, double s, const CPoint2D& tip, double angle,
                   ColorRef colour) {
  // Everything below dereferences the painter or the mapping.
  if (!dc.painter || !dc.mapping) return;
  const ShapeFrame f{tip, angle + std::numbers::pi};
  // Blank shapes are painted in the background colour rather than left unfilled, so they cover the
  // line beneath them.
  const ColorRef blank = dc.IsPrinting() ? MakeRgb(255, 255, 255) : dc.backgroundColour;
  switch (kind) {
    case ArrowheadKind::ClosedFilled:
    case ArrowheadKind::ClosedBlank:
      Polygon(dc, {tip, f.At(s, kBarb), f.At(s, -kBarb)}, kind == ArrowheadKind::ClosedFilled ? colour : blank);
      break;
    case ArrowheadKind::Closed:
      // Outline only, so unlike ClosedBlank a line running to the tip stays visible inside.
      Line(dc, {tip, f.At(s, kBarb), f.At(s, -kBarb), tip});
      break;
    case ArrowheadKind::Dot:
      Disc(dc, tip, s / 2.0, colour);
      break;
    case ArrowheadKind::ArchitecturalTick:
      // Two points 10 degrees apart on each side of the tip make a thin slanted bar. The order 50,
      // 40, 230, 220 degrees runs round it without crossing.
      Polygon(dc,
              {f.At(kTickFactor * s, kTickHigh), f.At(kTickFactor * s, kTickLow), f.At(-kTickFactor * s, kTickHigh),
               f.At(-kTickFactor * s, kTickLow)},
              colour);
      break;
    case ArrowheadKind::Oblique:
      Line(dc, {f.At(kTickFactor * s, kTickHigh), f.At(-kTickFactor * s, kTickHigh)});
      break;
    case ArrowheadKind::Open:
      Line(dc, {f.At(s, kBarb), tip, f.At(s, -kBarb)});
      break;
    case ArrowheadKind::OriginIndicator:
      Circle(dc, tip, s / 2.0);
      break;
    case ArrowheadKind::OriginIndicator2:
      Circle(dc, tip, s / 4.0);
      Circle(dc, tip, s / 2.0);
      break;
    case ArrowheadKind::Open30:
      Line(dc, {f.At(s, kWideBarb), tip, f.At(s, -kWideBarb)});
      break;
    case ArrowheadKind::DotSmall:
    case ArrowheadKind::DotSmallBlank:
      Disc(dc, tip, kSmallDotFactor * s, kind == ArrowheadKind::DotSmall ? colour : blank);
      break;
    case ArrowheadKind::DotBlank:
      Disc(dc, tip, s / 2.0, blank);
      break;
    case ArrowheadKind::Box:
    case ArrowheadKind::BoxFilled:
      Polygon(dc,
              {f.At(kBoxFactor * s, std::numbers::pi / 4.0), f.At(kBoxFactor * s, -std::numbers::pi / 4.0),
               f.At(kBoxFactor * s, 5.0 * std::numbers::pi / 4.0), f.At(kBoxFactor * s, 3.0 * std::numbers::pi / 4.0)},
              kind == ArrowheadKind::BoxFilled ? colour : blank);
      break;
    case ArrowheadKind::DatumTriangle:
    case ArrowheadKind::DatumTriangleFilled:
      // The base is centred on the tip and the apex lies back along the shaft.
      Polygon(dc, {f.At(s, 0.0), f.At(kDatumFactor * s, -std::numbers::pi / 2.0), f.At(kDatumFactor * s, std::numbers::pi / 2.0)},
              kind == ArrowheadKind::DatumTriangleFilled ? colour : blank);
      break;
    case ArrowheadKind::Integral:
      // Two arcs of roughly a quarter circle, centred half a size before and behind the tip, meet
      // there with opposite bends and form an S.
      Arc(dc, f.At(s / 2.0, 0.0), s / 2.0, f.At(kBoxFactor * s, std::numbers::pi / 4.0), tip);
      Arc(dc, f.At(-s / 2.0, 0.0), s / 2.0, f.At(-kBoxFactor * s, std::numbers::pi / 4.0), tip);
      break;
    case ArrowheadKind::RightAngle:  // named in both lists, drawn as nothing
    default:
      break;
  }
}

// The repeated tip makes a triangle out of a four-cornered solid.
std::array<CPoint2D, 4> ArrowheadSolidCorners(double size, const CPoint2D& tip, double angle) {
  const ShapeFrame f{tip, angle + std::numbers::pi};
  return {tip, f.At(size, kBarb), f.At(size, -kBarb), tip};
}

}  // namespace dimensions
