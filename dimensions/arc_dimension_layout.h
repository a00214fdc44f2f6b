#pragma once
// The layout that angular and arc length dimensions share: an arc-shaped
// dimension line around a centre between two angles, the fit of text and
// arrowheads on it, the text position and angle, the gap the text leaves in
// the arc, the text leader, the dimension line pieces and the arrowheads.
// Plain geometry: the kinds feed it their centre, radius and angles.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "dimensions/dimension_layout.h"
#include "dimensions/dimension_text.h"
#include "drawing/dimension_style.h"
#include "geometry/point2d.h"
#include "platform/byte_stream.h"

namespace dimensions {

// Below this a radius counts as zero: no tails, no arrow offset, nothing
// divided by it.
inline constexpr double kArcDimensionTinyRadius = 1e-7;

struct Segment2D {
  CPoint2D start;
  CPoint2D end;
};

// The placement fields both kinds store, in their record order from the arc
// limits on.
struct ArcDimensionPlacement {
  double arcLimit1 = 0.0;
  double arcLimit2 = 0.0;
  CPoint2D leaderStart;
  CPoint2D leaderEnd;
  uint8_t textAngleFixed = 0;
  double textAngle = 0.0;
  uint8_t userTextPosition = 0;
  CPoint2D textPosition;

  bool ArcIsOnePiece() const;
};
void WritePlacement(platform::ByteWriter& out, const ArcDimensionPlacement& p);
bool ReadPlacement(platform::ByteReader& in, ArcDimensionPlacement& p, std::string* error);

// The dimension arc: centre, radius, from a1 counter-clockwise to a2.
struct DimensionArc {
  CPoint2D centre;
  double radius = 0.0;
  double a1 = 0.0;
  double a2 = 0.0;
  CPoint2D PointAt(double angle) const;
};

// What the layout decided besides the stored placement.
struct ArcLayoutDecision {
  bool arrowheadsInside = true;
  bool textInside = true;
  double textWidth = 0.0;
  double textHeight = 0.0;
};

// Lays out the text on the arc for a text block of width w and height h;
// pickTolerance decides whether the text position lies on the arc.
ArcLayoutDecision LayoutArcDimension(const drawing::CDimensionStyle& style, const DimensionArc& arc, double w,
                                     double h, double pickTolerance, ArcDimensionPlacement& placement);

// The closed rectangle around the text block: half sizes gap + w/2 and
// gap + h/2, centred on the text position and turned by the text angle.
std::array<CPoint2D, 4> ArcDimensionTextBox(const drawing::CDimensionStyle& style, double w, double h,
                                            const ArcDimensionPlacement& placement);

// A piece of the dimension arc: from start, counter-clockwise by sweep
// (negative: clockwise).
struct ArcPiece {
  double start = 0.0;
  double sweep = 0.0;
};
// The dimension line pieces: one whole arc, or two pieces from the ends to
// the arc limits (each unless suppressed), stretched past the extension lines
// for tick arrowheads.
std::vector<ArcPiece> ArcDimensionLinePieces(const drawing::CDimensionStyle& style, const DimensionArc& arc,
                                             const ArcDimensionPlacement& placement);

// The text leader as drawn: a segment, or an arc on the dimension circle
// when the text sits on it; none when start and end coincide.
struct TextLeaderShape {
  bool present = false;
  bool onCircle = false;
  CPoint2D start;
  CPoint2D end;
  ArcPiece arc;
};
TextLeaderShape ArcDimensionTextLeader(const DimensionArc& arc, const ArcDimensionPlacement& placement);

// The two arrowheads at the arc ends, as drawn and as exported.
std::array<ArrowheadPlacement, 2> ArcDimensionArrowheads(const drawing::CDimensionStyle& style, const DimensionArc& arc,
                                                         const ArcDimensionPlacement& placement);

// Brings a text angle into [-pi/2, pi/2] by half turns, both ends kept.
double UprightTextAngle(double angle);

}  // namespace dimensions
