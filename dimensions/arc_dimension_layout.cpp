/*
 * Computes where the parts of an arc-shaped dimension go. LayoutArcDimension comes first: it
 * settles what fits inside, the text position and angle, and the two arc limits, and stores them
 * in the placement. The functions for line pieces, text leader and arrowheads then work from that
 * placement, so they need the same arc the layout was given. Equal limits mean an uncut arc,
 * limits within the sweep a gap for the text, limits beyond it tails for arrowheads that did not
 * fit. Angles are in radians, and a length along the arc becomes an angle when divided by the
 * radius.
 */
#include "dimensions/arc_dimension_layout.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "dimensions/dimension_record.h"
#include "display/text_entity.h"
#include "drawing/qvx_curve.h"

namespace dimensions {

using drawing::ArrowheadKind;
using drawing::CDimensionStyle;

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Points, limits and ends closer than this coincide.
constexpr double kCoincide = 1e-7;


// The angle brought into [from, from + 2 pi).
double AngleFrom(double angle, double from) {
  // fmod keeps the sign of its first argument, so a negative remainder needs one more turn. For
  // angle 0.5 and from 6.0 it gives -5.5, which becomes 0.783, and the result is 6.783.
  double a = std::fmod(angle - from, kTwoPi);
  if (a < 0.0) a += kTwoPi;
  return from + a;
}

// Needs a2 at or above a1, as the angle is first brought to a1 or later. The small slack keeps a
// point at a2 on the arc despite rounding.
bool OnArcSweep(const DimensionArc& arc, double angle) { return AngleFrom(angle, arc.a1) <= arc.a2 + 1e-12; }

// The points where a segment meets the circle of the arc within its sweep.
void SegmentArcHits(const CPoint2D& p, const CPoint2D& q, const DimensionArc& arc, std::vector<CPoint2D>& hits) {
  const double dx = q.x - p.x, dy = q.y - p.y;
  const double fx = p.x - arc.centre.x, fy = p.y - arc.centre.y;
  const double a = dx * dx + dy * dy;
  // A segment of practically no length would make the division by 2a below meaningless.
  if (a < kCoincide * kCoincide) return;
  const double b = 2.0 * (fx * dx + fy * dy);
  const double c = fx * fx + fy * fy - arc.radius * arc.radius;
  const double disc = b * b - 4.0 * a * c;
  if (disc < 0.0) return;
  const double root = std::sqrt(disc);
  for (double t : {(-b - root) / (2.0 * a), (-b + root) / (2.0 * a)}) {
    if (t < -1e-12 || t > 1.0 + 1e-12) continue;
    const CPoint2D h(p.x + t * dx, p.y + t * dy);
    if (!OnArcSweep(arc, Direction(arc.centre, h))) continue;
    // A box corner lying on the arc is found by both edges that meet there, and a tangent edge
    // gives the same root twice. Counting such a point once matters because the layout cuts the
    // arc only for exactly two hits.
    const bool seen = std::any_of(hits.begin(), hits.end(), [&](const CPoint2D& o) {
      return std::fabs(o.x - h.x) + std::fabs(o.y - h.y) < kCoincide;
    });
    if (!seen) hits.push_back(h);
  }
}

std::vector<CPoint2D> BoxArcHits(const std::array<CPoint2D, 4>& box, const DimensionArc& arc) {
  std::vector<CPoint2D> hits;
  if (arc.radius <= kArcDimensionTinyRadius) return hits;
  for (size_t i = 0; i < box.size(); ++i) SegmentArcHits(box[i], box[(i + 1) % box.size()], arc, hits);
  return hits;
}

// Beyond the sweep the nearest point of the arc is one of its ends, not the point at the same
// direction.
double DistanceToArc(const DimensionArc& arc, const CPoint2D& p) {
  if (OnArcSweep(arc, Direction(arc.centre, p))) return std::fabs(Distance(arc.centre, p) - arc.radius);
  return std::min(Distance(p, arc.PointAt(arc.a1)), Distance(p, arc.PointAt(arc.a2)));
}

bool IsTickKind(ArrowheadKind kind) {
  return kind == ArrowheadKind::ArchitecturalTick || kind == ArrowheadKind::Oblique ||
         kind == ArrowheadKind::Integral || kind == ArrowheadKind::None;
}

// Decides where arrowheads and text go on an arc of length b, with f the
// room of the arrowheads and d the text's diagonal.
void DecideFit(int fitOption, double b, double f, double d, ArcLayoutDecision& out) {
  bool& arrows = out.arrowheadsInside;
  bool& text = out.textInside;
  arrows = text = true;
  switch (fitOption) {
    // Option 0 moves as little as possible. With b = 10, f = 6 and d = 5 the two need 11, so the
    // text, the smaller of the two, goes out and the arrowheads stay. With f = 5 and d = 6 it is
    // the arrowheads that leave.
    case 0:
      if (b >= f + d) break;
      if (f >= d) {
        if (f < b) {
          text = false;
        } else {
          arrows = false;
          text = b > d;
        }
      } else if (b > d) {
        arrows = false;
      } else {
        text = false;
        arrows = f < b;
      }
      break;
    // Option 1 gives up the arrowheads first; the text stays as long as it fits by itself.
    case 1:
      arrows = !(b < f + d);
      text = d <= b;
      break;
    // Option 2 is the reverse: the text leaves first, the arrowheads only when they do not fit
    // alone.
    case 2:
      text = b >= f + d;
      arrows = !(f > b);
      break;
    // Option 3 keeps both together, inside or outside.
    case 3:
      arrows = text = b >= f + d;
      break;
    // Option 4 leaves the text inside whatever its size.
    case 4:
      arrows = !(f > b);
      break;
    default:
      break;
  }
}

}  // namespace

bool ArcDimensionPlacement::ArcIsOnePiece() const { return std::fabs(arcLimit2 - arcLimit1) < kCoincide; }

// The order and widths here must match ReadPlacement field by field.
void WritePlacement(platform::ByteWriter& out, const ArcDimensionPlacement& p) {
  out.WriteF64(p.arcLimit1);
  out.WriteF64(p.arcLimit2);
  record::WritePoint(out, p.leaderStart);
  record::WritePoint(out, p.leaderEnd);
  out.WriteU8(p.textAngleFixed);
  out.WriteF64(p.textAngle);
  out.WriteU8(p.userTextPosition);
  record::WritePoint(out, p.textPosition);
}

bool ReadPlacement(platform::ByteReader& in, ArcDimensionPlacement& p, std::string* error) {
  using namespace record;
  // Stops at the first field that fails, with the fields before it already overwritten, so a
  // placement is usable only after a true result.
  return ReadFinite(in, p.arcLimit1, error) && ReadFinite(in, p.arcLimit2, error) &&
         ReadPoint(in, p.leaderStart, error) && ReadPoint(in, p.leaderEnd, error) &&
         Check(in, in.ReadU8(p.textAngleFixed), error) && ReadFinite(in, p.textAngle, error) &&
         Check(in, in.ReadU8(p.userTextPosition), error) && ReadPoint(in, p.textPosition, error);
}

CPoint2D DimensionArc::PointAt(double angle) const { return Polar(centre, angle, radius); }

double UprightTextAngle(double angle) {
  drawing::NormalizeIntoRange(angle, -std::numbers::pi / 2.0, std::numbers::pi / 2.0);
  return angle;
}

std::array<CPoint2D, 4> ArcDimensionTextBox(const CDimensionStyle& style, double w, double h,
                                            const ArcDimensionPlacement& placement) {
  const double gap = style.Scaled(style.textGap);
  return MakeRotatedBox(placement.textPosition, gap + w / 2.0, gap + h / 2.0, placement.textAngle).Corners();
}

// The placement is input and output. The two flags are read and kept, a user's text position is
// respected, and a fixed text angle is only turned upright; limits and leader are computed anew on
// each call.
ArcLayoutDecision LayoutArcDimension(const CDimensionStyle& style, const DimensionArc& arc, double w, double h,
                                     double pickTolerance, ArcDimensionPlacement& p) {
  ArcLayoutDecision out;
  out.textWidth = w;
  out.textHeight = h;
  const double s = style.overallScale;
  const double arrow = style.arrowSize * s;
  const double gap = style.textGap * s;
  const double r = arc.radius;
  const bool tinyRadius = r <= kArcDimensionTinyRadius;
  const double a1 = arc.a1, a2 = arc.a2;
  const double b = (a2 - a1) * r;
  // Room for both arrowheads, counted as two arrow lengths each.
  const double f = 4.0 * arrow;
  double d = std::hypot(w, h);
  const bool aboveAndAligned = style.textVerticalPosition == 1 && style.textAligned == 1;

  // Horizontal positions 3 and 4 run the text along the extension line at that end, so its angle
  // is the end's own direction from the centre.
  if (!p.textAngleFixed) {
    if (style.textHorizontalPosition == 3) {
      p.textAngle = a1;
    } else if (style.textHorizontalPosition == 4) {
      p.textAngle = a2;
    } else if (style.textAligned == 0) {
      p.textAngle = 0.0;
    } else if (p.userTextPosition) {
      p.textAngle = Direction(arc.centre, p.textPosition) + std::numbers::pi / 2.0;
    }
  }
  const double mid = a1 + (a2 - a1) / 2.0;
  const CPoint2D midPoint = arc.PointAt(mid);
  // Text above an aligned line takes no room on the arc, so only the arrowheads count in the fit.
  if (aboveAndAligned) d = 0.0;

  // Text the user has placed counts as inside, and the arrowheads go out only when they do not fit
  // by themselves.
  if (p.userTextPosition) {
    out.arrowheadsInside = !(f > b);
    out.textInside = true;
  } else {
    DecideFit(style.fitOption, b, f, d, out);
  }

  if (!p.userTextPosition) {
    if (out.textInside) {
      // Distance from the arc to the text's middle, so that its near edge clears the part of the
      // extension line beyond the arc by the text gap.
      const double beside = (style.textGap + style.extBeyondDimLine) * s + w / 2.0;
      switch (style.textHorizontalPosition) {
        case 0:
        case 1:
        case 2:
          p.textPosition = midPoint;
          break;
        case 3:
          p.textPosition = Polar(arc.centre, a1, r + beside);
          break;
        case 4:
          p.textPosition = Polar(arc.centre, a2, r + beside);
          break;
        default:
          break;
      }
      if (style.textVerticalPosition != 0) {
        const double up = p.textAngle + std::numbers::pi / 2.0;
        p.textPosition.x += h / 2.0 * std::cos(up);
        p.textPosition.y += std::fabs(h / 2.0 * std::sin(up));
      }
    } else if (style.textMovement == 0) {
      // Arc length from the second end to the middle of the text. Outside arrowheads add two arrow
      // lengths, the same as the tail drawn there, so the text starts after the tail.
      double n = gap + d / 2.0;
      if (!out.arrowheadsInside && !style.suppressOutside) n += f / 2.0;
      p.textPosition = arc.PointAt(a2 + (tinyRadius ? 0.0 : n / r));
      if (!p.textAngleFixed) p.textAngle = 0.0;
    } else if (style.textMovement == 1) {
      p.textPosition = Polar(arc.centre, mid, r + gap + d / 2.0);
    }
    // The tangent direction depends on where the text ended up, so it comes after the position.
    // Text straight above the centre gets pi/2 + pi/2 = pi, which the upright step below turns
    // into 0.
    if (style.textAligned != 0 && !p.textAngleFixed) p.textAngle = Direction(arc.centre, p.textPosition) + std::numbers::pi / 2.0;
  }
  p.textAngle = UprightTextAngle(p.textAngle);

  // Uses the final position and angle; a later change to either would leave the gap in the wrong
  // place.
  const std::array<CPoint2D, 4> box = ArcDimensionTextBox(style, w, h, p);
  const std::vector<CPoint2D> hits = BoxArcHits(box, arc);
  p.arcLimit1 = p.arcLimit2 = 0.0;
  if (out.arrowheadsInside) {
    // Exactly two hits mean the box crosses the arc, and the limits become the edges of the gap,
    // measured from a1 so that the smaller comes first. With another count the limits stay equal
    // and the arc is drawn whole.
    if (hits.size() == 2) {
      const double h1 = AngleFrom(Direction(arc.centre, hits[0]), a1);
      const double h2 = AngleFrom(Direction(arc.centre, hits[1]), a1);
      p.arcLimit1 = std::min(h1, h2);
      p.arcLimit2 = std::max(h1, h2);
    }
  } else if (!style.suppressOutside && !tinyRadius) {
    // Tails of two arrow lengths beyond each end: arrow size 2.5 on radius 50 gives 0.1 radians.
    p.arcLimit1 = a1 - 2.0 * arrow / r;
    p.arcLimit2 = a2 + 2.0 * arrow / r;
  }
  if (aboveAndAligned) p.arcLimit1 = p.arcLimit2 = 0.0;

  p.leaderStart = p.leaderEnd = CPoint2D();
  // A leader is needed only when the text box does not touch the arc and the text is also farther
  // from it than the pick tolerance.
  if (hits.empty() && DistanceToArc(arc, p.textPosition) > pickTolerance) {
    const CPoint2D end1 = out.arrowheadsInside ? arc.PointAt(a1) : arc.PointAt(p.arcLimit1);
    const CPoint2D end2 = out.arrowheadsInside ? arc.PointAt(a2) : arc.PointAt(p.arcLimit2);
    const CPoint2D& t = p.textPosition;
    CPoint2D start = midPoint;
    // Starts at the middle of the arc while the text is nearer to it than the first end is,
    // otherwise at the end closer to the text.
    if (Distance(t, midPoint) >= Distance(end1, midPoint)) start = Distance(t, end1) < Distance(t, end2) ? end1 : end2;
    p.leaderStart = start;
    const std::vector<CPoint2D> hits = CrossBox(box, start, t);
    // The leader stops at the text box instead of running into the text. Without a crossing it
    // gets zero length and is not drawn.
    p.leaderEnd = hits.empty() ? start : hits.front();
  }
  return out;
}

std::vector<ArcPiece> ArcDimensionLinePieces(const CDimensionStyle& style, const DimensionArc& arc,
                                             const ArcDimensionPlacement& p) {
  if (p.ArcIsOnePiece()) return {{arc.a1, arc.a2 - arc.a1}};
  double start = arc.a1, end = arc.a2;
  if (style.dimLineExtension > 0.0f && arc.radius > kArcDimensionTinyRadius) {
    const double e = style.Scaled(style.dimLineExtension) / arc.radius;
    // A tick stretches the line through the extension line: away from the gap when the piece runs
    // inwards, into the sweep when it is an outside tail.
    if (IsTickKind(style.arrowhead1)) start = p.arcLimit1 > arc.a1 ? arc.a1 - e : arc.a1 + e;
    if (IsTickKind(style.arrowhead2)) end = p.arcLimit2 > arc.a2 ? arc.a2 - e : arc.a2 + e;
  }
  std::vector<ArcPiece> pieces;
  // Both pieces start at their own end of the arc, so the second usually has a negative sweep. For
  // an arc from 0 to 2 with limits 0.8 and 1.2 they are 0 by 0.8 and 2 by -0.8.
  if (!style.suppressDimLine1) pieces.push_back({start, p.arcLimit1 - start});
  if (!style.suppressDimLine2) pieces.push_back({end, p.arcLimit2 - end});
  return pieces;
}

TextLeaderShape ArcDimensionTextLeader(const DimensionArc& arc, const ArcDimensionPlacement& p) {
  TextLeaderShape shape;
  shape.start = p.leaderStart;
  shape.end = p.leaderEnd;
  shape.present = std::fabs(p.leaderStart.x - p.leaderEnd.x) + std::fabs(p.leaderStart.y - p.leaderEnd.y) > kCoincide;
  if (!shape.present) return shape;
  shape.onCircle = std::fabs(Distance(p.textPosition, arc.centre) - arc.radius) < kCoincide;
  if (shape.onCircle) {
    const double from = Direction(arc.centre, p.leaderStart);
    // Takes the shorter way round: from 3.0 to -3.0 the difference of -6.0 becomes 0.283. A half
    // turn is always given as +pi, so its direction does not depend on rounding to either sign.
    double sweep = std::remainder(Direction(arc.centre, p.leaderEnd) - from, kTwoPi);
    if (sweep <= -std::numbers::pi) sweep += kTwoPi;
    shape.arc = {from, sweep};
  }
  return shape;
}

std::array<ArrowheadPlacement, 2> ArcDimensionArrowheads(const CDimensionStyle& style, const DimensionArc& arc,
                                                         const ArcDimensionPlacement& p) {
  std::array<ArrowheadPlacement, 2> heads;
  const double size = style.Scaled(style.arrowSize);
  for (ArrowheadPlacement& a : heads) a.size = size;
  const bool onePiece = p.ArcIsOnePiece();
  if (style.suppressOutside && onePiece) return heads;
  // Half the angle the arrowhead covers on the arc. Turning the head by it lays the straight head
  // along the chord instead of the tangent at its tip; size 2.5 on radius 10 gives 0.125.
  const double t = arc.radius > kArcDimensionTinyRadius ? size / arc.radius * 0.5 : 0.0;
  if (!style.suppressDimLine1) {
    heads[0].kind = static_cast<int>(style.arrowhead1);
    heads[0].tip = arc.PointAt(arc.a1);
    // A limit before a1 means an outside tail, and the head turns round to point into the sweep.
    // One piece is tested separately because its limits carry no side.
    heads[0].angle = (onePiece || p.arcLimit1 >= arc.a1) ? arc.a1 - std::numbers::pi / 2.0 + t : arc.a1 + std::numbers::pi / 2.0 - t;
  }
  if (!style.suppressDimLine2) {
    heads[1].kind = static_cast<int>(style.arrowhead2);
    heads[1].tip = arc.PointAt(arc.a2);
    heads[1].angle = (!onePiece && p.arcLimit2 >= arc.a2) ? arc.a2 - std::numbers::pi / 2.0 + t : arc.a2 + std::numbers::pi / 2.0 - t;
  }
  return heads;
}

}  // namespace dimensions
