/*
 * Computes, draws and stores a linear dimension. UpdateLinearDimension turns the two measured
 * points and a point on the dimension line into the line's ends, its angle and the measured value,
 * then calls RegenLinearDimension, which decides where text and arrowheads go and sets the break
 * and leader points. BuildLinearDimension turns those points into display lists and text parts,
 * and DrawLinearDimension calls it before drawing. An empty textBox means the parts need building:
 * the regen clears it and the build fills it. Coinciding break points, usually both at the origin,
 * mean an undivided line.
 */
#include "dimensions/linear_dimension.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "dimensions/arrowheads.h"
#include "dimensions/dimension_entity.h"
#include "dimensions/dimension_record.h"
#include "display/entity_drawing.h"
#include "display/text_entity.h"

namespace dimensions {

using drawing::ArrowheadKind;
using drawing::CDimensionStyle;

namespace {

// The text angle range leaves out -pi/2 itself, so that a vertical text
// always reads from the bottom up.
constexpr double kTextAngleMargin = 1e-7;
// The construction segments reach this many times the size of the points.
constexpr double kReachFactor = 10.0;
// Room for the two arrowheads: two arrowhead lengths each.
constexpr double kArrowheadRoom = 4.0;
// A tail runs two arrowhead lengths beyond an extension line.
constexpr double kTailLength = 2.0;
// Outside text with a leader, when the box gives no two crossings.
constexpr double kLeaderTextDistance = 1.5;

CPoint2D Middle(const CPoint2D& a, const CPoint2D& b) { return CPoint2D((a.x + b.x) / 2, (a.y + b.y) / 2); }

CPoint2D Along(const CPoint2D& p, double angle, double length) { return Polar(p, angle, length); }

// A unit vector, or none for coincident points.
CPoint2D Unit(const CPoint2D& from, const CPoint2D& to) {
  const double d = Distance(from, to);
  // Written as a negation so that a distance that is not a number also gives the zero vector.
  // Offset by that vector leaves a point where it is, so callers need no test of their own.
  if (!(d > 0.0)) return CPoint2D(0, 0);
  return CPoint2D((to.x - from.x) / d, (to.y - from.y) / d);
}

CPoint2D Offset(const CPoint2D& p, const CPoint2D& unit, double length) {
  return CPoint2D(p.x + unit.x * length, p.y + unit.y * length);
}

// With these kinds the dimension line may run past the extension lines by the style's
// dimLineExtension; with other kinds it stops at them.
bool IsTick(ArrowheadKind kind) {
  return kind == ArrowheadKind::ArchitecturalTick || kind == ArrowheadKind::Oblique ||
         kind == ArrowheadKind::Integral || kind == ArrowheadKind::None;
}

// Not-a-number and both infinities become positive infinity, so the measured value is never NaN.
double Finite(double v) { return std::isfinite(v) ? v : std::numeric_limits<double>::infinity(); }

const CPoint2D kOrigin(0, 0);

// Says which of the two stay between the extension lines; the starting state is that both do.
struct Fit {
  bool arrowsInside = true;
  bool textInside = true;
};

// T is the length of line the text takes, A the room for two arrowheads and L the measured length.
// Both stay inside while T + A does not exceed L; otherwise the fit option decides which goes out.
Fit DecideFit(const CLinearDimData& d, const CDimensionStyle& s, double T, double A, double L) {
  Fit fit;
  if (!(T + A > L)) return fit;
  // Text placed by the user stays put, so only the arrowheads can give way; option 4 does the same
  // for other text.
  if (d.userTextPosition || s.fitOption == 4) {
    fit.arrowsInside = false;
    return fit;
  }
  // Each of these two helpers keeps its first choice inside if that fits alone, then tries the
  // other, and puts both outside if neither fits.
  auto textFirst = [&] {
    if (T < L) {
      fit.arrowsInside = false;
    } else if (A < L) {
      fit.textInside = false;
    } else {
      fit = {false, false};
    }
  };
  auto arrowsFirst = [&] {
    if (A < L) {
      fit.textInside = false;
    } else if (T < L) {
      fit.arrowsInside = false;
    } else {
      fit = {false, false};
    }
  };
  switch (s.fitOption) {
    case 0:
      // The larger of the two is kept if possible. With L = 10, T = 9 and A = 6 the text stays and
      // the arrowheads go out; with T = 4 and A = 8 the arrowheads stay and the text goes out.
      if (T > A) textFirst(); else arrowsFirst();
      break;
    case 1:
      fit.arrowsInside = false;
      // Options 1 and 2 always send one of the two out, and the other follows only when it does
      // not fit alone.
      fit.textInside = !(T > L);
      break;
    case 2:
      fit.textInside = false;
      fit.arrowsInside = !(A > L);
      break;
    case 3:
      fit = {false, false};
      break;
    default:
      break;
  }
  return fit;
}

}  // namespace

CLinearDimData::CLinearDimData()
    : dimLineList(std::make_unique<display::CDisplayList>()), extLineList(std::make_unique<display::CDisplayList>()) {}

// The copy gets new, empty display lists instead of the source's. The members are listed by hand,
// so a new one must be added here as well or copies will carry its default value.
CLinearDimData::CLinearDimData(const CLinearDimData& o)
    : CMeasuredDimData(o),
      first(o.first),
      second(o.second),
      reserved(o.reserved),
      end1(o.end1),
      end2(o.end2),
      break1(o.break1),
      break2(o.break2),
      leaderStart(o.leaderStart),
      leaderEnd(o.leaderEnd),
      dimLineAngle(o.dimLineAngle),
      orientation(o.orientation),
      obliqueAngle(o.obliqueAngle),
      oblique(o.oblique),
      textAngleFixed(o.textAngleFixed),
      textAngle(o.textAngle),
      userTextPosition(o.userTextPosition),
      textPosition(o.textPosition),
      dimLineList(std::make_unique<display::CDisplayList>()),
      extLineList(std::make_unique<display::CDisplayList>()) {}

std::unique_ptr<CEntityPayload> CLinearDimData::Clone() const { return std::make_unique<CLinearDimData>(*this); }

CLinearDimData* GetLinearDimension(const CQvxCurve& entity) {
  if (entity.GetKind() != kKindLinearDimension) return nullptr;
  return dynamic_cast<CLinearDimData*>(entity.GetPayload());
}

void MakeLinearDimension(CQvxCurve& entity, const LinearDimDefinition& def, const CDimensionStyle& style,
                         const DimensionLayoutContext& context) {
  entity.Reset(false, false);
  auto data = std::make_unique<CLinearDimData>();
  data->textOverride = def.text;
  // The codes are normalised before the update below, which measures this text.
  display::NormalizeTextCodes(data->textOverride);
  data->first = def.first;
  data->second = def.second;
  data->reserved = def.reserved;
  data->dimLineAngle = def.dimLineAngle;
  data->orientation = def.orientation;
  data->textAngle = def.textAngle;
  data->textAngleFixed = def.textAngleFixed ? 1 : 0;
  data->style.CopyFrom(style);
  entity.SetPayload(std::move(data));
  entity.SetKind(kKindLinearDimension);
  // The update looks its data up through GetLinearDimension, so payload and kind must be set by
  // now.
  UpdateLinearDimension(entity, def.dimLinePoint, context);
  entity.SetChanged(true);
  entity.InvalidateCaches();
}

void UpdateLinearDimension(CQvxCurve& entity, const CPoint2D& q, const DimensionLayoutContext& context) {
  CLinearDimData* d = GetLinearDimension(entity);
  if (!d) return;
  d->reserved = {};
  // When the style leaves the text place to the user, the point that sets the dimension line also
  // becomes the text position.
  if (d->style.userTextPosition == 1) {
    d->userTextPosition = 1;
    d->textPosition = CPoint2D(q.x, q.y);
  }
  // The reach grows with the distances between the points, so the segments built from it are long
  // enough to stand in for endless lines.
  const double reach = kReachFactor * (Distance(d->first, d->second) + Distance(q, d->first));
  switch (static_cast<LinearOrientation>(d->orientation)) {
    case LinearOrientation::Automatic: {
      const auto along = SegmentThrough(q, d->dimLineAngle, reach);
      const auto across = SegmentThrough(q, d->dimLineAngle + std::numbers::pi / 2, reach);
      const bool crossesAlong = CrossSegments(d->first, d->second, along.first, along.second).has_value();
      const bool crossesAcross = CrossSegments(d->first, d->second, across.first, across.second).has_value();
      // The line is turned when it would run through the measured segment while its perpendicular
      // misses it. For points (0, 0) and (10, 4), angle 0 and q = (20, 2), the horizontal through
      // q meets the segment at (5, 2) and the vertical misses it, so the dimension becomes
      // vertical. With q = (5, 9) it stays horizontal.
      if (crossesAlong && !crossesAcross) {
        d->dimLineAngle += std::numbers::pi / 2;
        drawing::NormalizeIntoRange(d->dimLineAngle, 0.0, 2 * std::numbers::pi);
      }
      // The choice replaces Automatic in the data, so later updates keep it instead of choosing
      // again.
      d->orientation = static_cast<int16_t>(std::fabs(std::sin(d->dimLineAngle)) >= kDimCoincidence
                                                ? LinearOrientation::Vertical
                                                : LinearOrientation::Horizontal);
      break;
    }
    case LinearOrientation::Horizontal:
      d->dimLineAngle = 0.0;
      break;
    case LinearOrientation::Vertical:
      d->dimLineAngle = std::numbers::pi / 2;
      break;
    case LinearOrientation::Aligned:
      d->dimLineAngle = Direction(d->first, d->second);
      break;
    // The record reader accepts any 16-bit orientation; an unknown one leaves the angle as it is.
    default:
      break;
  }
  // The extension lines run at phi, square to the dimension line unless an oblique angle is set.
  double phi = d->dimLineAngle + std::numbers::pi / 2;
  if (d->oblique == 1) {
    double ob = d->obliqueAngle;
    // Adding half turns leaves the line itself the same and only brings its direction near phi.
    // With phi = 3 pi/2 and ob = pi/3 the difference is 7 pi/6, so ob becomes 4 pi/3.
    drawing::NormalizeIntoRange(ob, 0.0, 2 * std::numbers::pi);
    while (phi - ob > std::numbers::pi) ob += std::numbers::pi;
    phi = ob;
  }
  const auto line = SegmentThrough(q, d->dimLineAngle, reach);
  auto endFrom = [&](const CPoint2D& p) {
    const auto ext = SegmentThrough(p, phi, reach);
    const auto hit = CrossSegments(line.first, line.second, ext.first, ext.second);
    // Without a crossing, as when the oblique angle is parallel to the dimension line, the
    // measured point itself serves as the end.
    return hit ? *hit : CPoint2D(p.x, p.y);
  };
  d->end1 = endFrom(d->first);
  d->end2 = endFrom(d->second);
  d->measuredValue = Finite(Distance(d->end1, d->end2));
  // From here on the angle runs from end1 to end2, which the regen relies on when it steps
  // outwards from either end. Coinciding ends have no direction, so the angle chosen above stays.
  if (!Coincide(d->end1, d->end2)) d->dimLineAngle = Direction(d->end1, d->end2);

  GeoCurvePtr outline = drawing::NewPolylineFromXY(d->first.x, d->first.y);
  for (const CPoint2D* p : {&d->end1, &d->end2, &d->second}) drawing::PolylineAddXY(outline.get(), p->x, p->y);
  entity.SetCurve(std::move(outline));
  RegenLinearDimension(entity, context);
}

// Returns the length of dimension line covered by the text box with its gap, and sets the break
// points as a side effect. It needs the ends and the text angle to be final, so a change of the
// text angle calls for a new run.
double LinearDimTextGap(CLinearDimData& d, double w, double h) {
  d.break1 = kOrigin;
  d.break2 = kOrigin;
  const CDimensionStyle& s = d.style;
  if (s.textHorizontalPosition == 3 || s.textHorizontalPosition == 4) return 0.0;
  const double gs = s.Scaled(s.textGap);
  const CPoint2D c = d.userTextPosition ? d.textPosition : Middle(d.end1, d.end2);
  // The box is given by half sizes. With w = 8, a gap of 1 and text along a line from 0 to 40, the
  // half width is 5, the breaks fall at 15 and 25 and the result is 10.
  const RotatedBox box = MakeRotatedBox(c, gs + w / 2, gs + h / 2, d.textAngle);
  const std::vector<CPoint2D> hits = CrossBox(box, d.end1, d.end2);
  if (hits.size() == 2) {
    // Only text centred on the line splits it; raised text still reports its length for the fit
    // but leaves the breaks at the origin.
    if (s.textVerticalPosition == 0) {
      const bool firstNearer = Distance(hits[0], d.end1) < Distance(hits[1], d.end1);
      d.break1 = firstNearer ? hits[0] : hits[1];
      d.break2 = firstNearer ? hits[1] : hits[0];
    }
    return Distance(hits[0], hits[1]);
  }
  // Fewer than two crossings with an end inside the box means the line is too short to pass
  // through it, so the full box width is returned. If the box misses the line, it takes no room.
  return box.Contains(d.end1) || box.Contains(d.end2) ? 2 * (gs + w / 2) : 0.0;
}

void RegenLinearDimension(CQvxCurve& entity, const DimensionLayoutContext& context) {
  CLinearDimData* d = GetLinearDimension(entity);
  if (!d) return;
  CDimensionStyle& s = d->style;
  s.kindPrefix.clear();
  s.kindSuffix.clear();
  // Clearing the box makes the next BuildLinearDimension run in full instead of returning early.
  d->textBox.reset();
  TextPieces pieces;
  const double L = d->measuredValue;
  const TextBlockSizes sizes = MeasureDimensionText(s, d->textOverride, L, true, context, pieces);
  const double W = sizes.widths[8], H = sizes.heights[8];
  const double gs = s.Scaled(s.textGap), as = s.Scaled(s.arrowSize);
  const bool overLine = s.textHorizontalPosition == 3 || s.textHorizontalPosition == 4;

  // A fixed angle and the angle of text placed by the user are kept; in other cases the angle
  // follows from the style.
  if (!d->textAngleFixed && !d->userTextPosition) {
    if (overLine) {
      d->textAngle = d->dimLineAngle + std::numbers::pi / 2;
    } else if (s.textAligned == 0) {
      d->textAngle = 0.0;
    } else {
      d->textAngle = d->dimLineAngle;
    }
  }
  // The bounds span half a turn, so text on a line running from right to left does not end up
  // upside down.
  drawing::NormalizeIntoRange(d->textAngle, -(std::numbers::pi / 2 - kTextAngleMargin), std::numbers::pi / 2);

  const double A = kArrowheadRoom * as;
  const bool textAboveAligned = s.textVerticalPosition == 1 && s.textAligned == 1;
  double T = LinearDimTextGap(*d, W, H);
  // Aligned text above the line takes none of its length, so only the arrowheads count in the fit.
  if (textAboveAligned) T = 0.0;
  const Fit fit = DecideFit(*d, s, T, A, L);

  const CPoint2D m = Middle(d->end1, d->end2);
  if (!d->userTextPosition) {
    if (fit.textInside) {
      switch (s.textHorizontalPosition) {
        case 0:
          d->textPosition = m;
          break;
        case 1:
        case 2: {
          d->textPosition = m;
          // Half of the spare length is the shift from the middle. With L = 100, A = 10 and T = 20
          // it is 35, so the text centre moves from 50 to 15 and the text covers 5 to 25, leaving
          // the 5 that one arrowhead needs.
          const double n = (L - A - T) / 2;
          if (n > 0) {
            const double towards = s.textHorizontalPosition == 1 ? d->dimLineAngle + std::numbers::pi : d->dimLineAngle;
            d->textPosition = Along(d->textPosition, towards, n);
            // The breaks move with the text. If both are still at the origin they shift by the
            // same amount and go on coinciding, so no gap appears.
            d->break1 = Along(d->break1, towards, n);
            d->break2 = Along(d->break2, towards, n);
          }
          break;
        }
        case 3:
        case 4: {
          const CPoint2D& from = s.textHorizontalPosition == 3 ? d->first : d->second;
          const CPoint2D& end = s.textHorizontalPosition == 3 ? d->end1 : d->end2;
          // This text runs along the extension line, so half its width is added to the gap and the
          // overshoot to bring its near edge clear of the line's tip.
          const double reach = s.Scaled(s.textGap + s.extBeyondDimLine) + W / 2;
          d->textPosition = Offset(end, Unit(from, end), reach);
          break;
        }
        default:
          break;
      }
      // The text moves half its height at right angles to its own direction, and the absolute
      // value keeps the vertical part from going down. Text at pi/2 moves to the left.
      if (s.textVerticalPosition != 0) {
        const double up = d->textAngle + std::numbers::pi / 2;
        d->textPosition = CPoint2D(d->textPosition.x + H / 2 * std::cos(up),
                                   d->textPosition.y + std::fabs(H / 2 * std::sin(up)));
      }
    } else {
      if (s.textAligned == 2) {
        d->textAngle = 0.0;
        // Turning the text changes how much of the line its box covers, so the length is measured
        // again for the placement below.
        T = LinearDimTextGap(*d, W, H);
      }
      if (s.textMovement == 0) {
        // The text goes beyond end2, past the tail if there is one. With an arrow size of 3, a gap
        // of 1 and T = 10, k is 6 + 6 = 12: the tail ends at 6 and the text starts at 7.
        double k = gs + T / 2;
        if (!fit.arrowsInside && !s.suppressOutside) k += A / 2;
        d->textPosition = Along(d->end2, d->dimLineAngle, k);
      } else if (s.textMovement == 1) {
        d->textPosition = m;
        const double hw = gs + W / 2, hh = gs + H / 2;
        const RotatedBox box = MakeRotatedBox(m, hw, hh, d->textAngle);
        const auto across = SegmentThrough(m, d->dimLineAngle + std::numbers::pi / 2, kReachFactor * (hw + hh));
        const auto hits = CrossBox(box, across.first, across.second);
        // Half the box's extent across the dimension line is enough to move the text off it,
        // whatever the text angle. The shift goes the way the first extension line runs.
        const double k = hits.size() == 2 ? Distance(hits[0], hits[1]) / 2 : kLeaderTextDistance * std::max(hw, hh);
        if (k > 0) d->textPosition = Offset(m, Unit(d->first, d->end1), k);
      }
      // Text outside leaves no gap in the line, so the breaks found for the middle position are
      // dropped.
      d->break1 = kOrigin;
      d->break2 = kOrigin;
    }
  }

  if (!fit.arrowsInside) {
    if (s.suppressOutside) {
      d->break1 = d->end1;
      d->break2 = d->end2;
    } else {
      // With breaks beyond the ends, the build draws two outer tails and nothing between the ends.
      // Ends at 0 and 10 and an arrow size of 3 give breaks at -6 and 16.
      d->break1 = Along(d->end1, d->dimLineAngle + std::numbers::pi, kTailLength * as);
      d->break2 = Along(d->end2, d->dimLineAngle, kTailLength * as);
    }
  }
  // This comes last on purpose of order: it also clears tails set just above, so the line is drawn
  // whole between its ends.
  if (textAboveAligned) {
    d->break1 = kOrigin;
    d->break2 = kOrigin;
  }

  d->leaderStart = kOrigin;
  d->leaderEnd = kOrigin;
  const RotatedBox box = MakeRotatedBox(d->textPosition, gs + W / 2, gs + H / 2, d->textAngle);
  // A leader is needed only when the text box does not meet the dimension line and the text lies
  // farther from it than the pick tolerance.
  if (CrossBox(box, d->end1, d->end2).empty() &&
      DistanceToSegment(d->textPosition, d->end1, d->end2) > context.pickTolerance) {
    const double d1 = Distance(d->textPosition, d->end1), d2 = Distance(d->textPosition, d->end2);
    // Text near an undivided line is led from its middle; otherwise the leader starts at the
    // nearer end, since the middle may fall in a gap or between two tails.
    if (d1 < L && d2 < L && Coincide(d->break1, d->break2)) {
      d->leaderStart = m;
    } else {
      d->leaderStart = d1 >= d2 ? d->end2 : d->end1;
    }
    const auto hits = CrossBox(box, d->leaderStart, d->textPosition);
    // The leader stops at the edge of the text box. Without a crossing it gets zero length, and
    // the build then draws none.
    d->leaderEnd = hits.empty() ? d->leaderStart : hits.front();
  }
}

RotatedBox LinearDimTextBox(CLinearDimData& d, const TextBlockSizes* sizes, const DimensionLayoutContext& context) {
  // A caller that passes sizes has measured the text from a current value; without sizes the value
  // is renewed from the ends first.
  if (!sizes) d.measuredValue = Finite(Distance(d.end1, d.end2));
  return DimensionTextBox(d, d.textPosition, d.textAngle, sizes, context);
}

namespace {

double DashScale(const CQvxCurve& entity, const display::CDrawingContext& dc, const drawing::Linetype* linetype) {
  if (!linetype) return 1.0;
  // The scales multiply and unitFactor alone divides, so it must not be zero: 2 * 1 * 10 / 4 * 1
  // gives 5.
  return entity.GetLinetypeScale() * linetype->scale * dc.linetypeScale / dc.unitFactor * dc.drawingScale;
}

}  // namespace

bool BuildLinearDimension(CQvxCurve& entity, display::CDrawingContext& dc, const DimensionLayoutContext& context) {
  CLinearDimData* d = GetLinearDimension(entity);
  if (!d) return false;
  // Existing parts are reused, so a change to the data shows only after textBox has been cleared,
  // as the regen does.
  if (d->textBox) return true;
  const CDimensionStyle& s = d->style;
  d->measuredValue = Finite(Distance(d->end1, d->end2));
  if (!d->dimLineList) d->dimLineList = std::make_unique<display::CDisplayList>();
  if (!d->extLineList) d->extLineList = std::make_unique<display::CDisplayList>();
  TextPieces pieces;
  const TextBlockSizes sizes = MeasureDimensionText(s, d->textOverride, d->measuredValue, true, context, pieces);
  d->textBox = LinearDimTextBox(*d, &sizes, context).ToCurve();
  d->parts->RemoveAll();
  MakeDimensionTextParts(*d->parts, s, pieces, sizes, d->textPosition, d->textAngle);
  RecolorDimensionText(entity, *d->parts);

  display::CDisplayList& lines = *d->dimLineList;
  // The list is emptied before the attributes are asked for, so if there are none, no old lines
  // remain.
  lines.RemoveAll();
  if (const auto a = GetDimLineAttributes(entity, dc)) {
    const double scale = DashScale(entity, dc, a->linetype);
    const auto colour = static_cast<int16_t>(a->colour);
    auto add = [&](const CPoint2D& p, const CPoint2D& q) {
      lines.AddLineDashed(p.x, p.y, q.x, q.y, a->linetype, scale, colour);
    };
    const double es = s.Scaled(s.dimLineExtension);
    CPoint2D e1 = d->end1, e2 = d->end2;
    if (IsTick(s.arrowhead1) && es > 0) e1 = Offset(e1, Unit(d->end2, d->end1), es);
    if (IsTick(s.arrowhead2) && es > 0) e2 = Offset(e2, Unit(d->end1, d->end2), es);
    // The same two calls draw either the halves on both sides of a text gap or the outer tails,
    // depending on where the regen put the breaks.
    if (!Coincide(d->break1, d->break2)) {
      if (!s.suppressDimLine1) add(d->break1, e1);
      if (!s.suppressDimLine2) add(d->break2, e2);
    } else {
      add(e1, e2);
    }
    if (std::fabs(d->leaderStart.x - d->leaderEnd.x) + std::fabs(d->leaderStart.y - d->leaderEnd.y) >
        kDimCoincidence)
      add(d->leaderStart, d->leaderEnd);
  }

  display::CDisplayList& ext = *d->extLineList;
  ext.RemoveAll();
  if (const auto a = GetExtLineAttributes(entity, dc)) {
    const auto colour = static_cast<int16_t>(a->colour);
    auto extension = [&](const CPoint2D& from, const CPoint2D& end, const drawing::Linetype* linetype) {
      // With the measured point at 0, the end at 20, an offset of 1 and an overshoot of 2, the
      // line runs from 1 to 22. With a fixed length of 5 it runs from 15 to 22, however far away
      // the measured point is.
      const CPoint2D u = Unit(from, end);
      const double xs = s.Scaled(s.extBeyondDimLine), os = s.Scaled(s.extLineOffset);
      const CPoint2D stop = xs > 0 ? Offset(end, u, xs) : end;
      CPoint2D start = from;
      if (s.fixedLengthExtLines == 1) {
        start = Offset(end, u, -s.Scaled(s.extLineLength));
      } else if (os > 0) {
        start = Offset(from, u, os);
      }
      ext.AddLineDashed(start.x, start.y, stop.x, stop.y, linetype, DashScale(entity, dc, linetype), colour);
    };
    if (!s.suppressExtLine1) extension(d->first, d->end1, a->linetype1);
    if (!s.suppressExtLine2) extension(d->second, d->end2, a->linetype2);
  }
  return true;
}

DimensionArrowheads LinearDimArrowheads(const CQvxCurve& entity) {
  DimensionArrowheads out;
  const CLinearDimData* d = GetLinearDimension(entity);
  if (!d) return out;
  const CDimensionStyle& s = d->style;
  // The regen puts break1 on end1 when outside arrowheads are suppressed; this is how that
  // decision is recognised here.
  if (s.suppressOutside && Coincide(d->break1, d->end1)) return out;
  const double size = s.Scaled(s.arrowSize);
  // The direction comes from the piece of line that leads to the tip: outwards from a text gap or
  // the far end, inwards from an outer tail. A suppressed half leaves its entry at the default.
  const bool split = !Coincide(d->break1, d->break2);
  if (!s.suppressDimLine1) {
    out[0].kind = static_cast<int>(s.arrowhead1);
    out[0].size = size;
    out[0].tip = d->end1;
    out[0].angle = Direction(split ? d->break1 : d->end2, d->end1);
  }
  if (!s.suppressDimLine2) {
    out[1].kind = static_cast<int>(s.arrowhead2);
    out[1].size = size;
    out[1].tip = d->end2;
    out[1].angle = Direction(split ? d->break2 : d->end1, d->end2);
  }
  return out;
}

bool DrawLinearDimension(CQvxCurve& entity, display::CDrawingContext& dc, const DimensionLayoutContext& context) {
  if (!BuildLinearDimension(entity, dc, context)) return false;
  CLinearDimData* d = GetLinearDimension(entity);
  const CDimensionStyle& s = d->style;
  // Dotted mode and pen width are changed several times below, so both are kept here and put back
  // before the text is drawn.
  const bool keepDotted = dc.dottedMode;
  const int keepWidth = dc.overridePenWidth;
  if (entity.IsSelected()) dc.dottedMode = true;
  dc.displayListColour = dc.ResolveColor(entity);

  // A width already forced by the caller wins; the style's lineweight applies only when none is
  // set, which a negative value marks.
  if (keepWidth < 0 && s.extLineLineweight >= 0) dc.overridePenWidth = dc.LineWeightToPixels(s.extLineLineweight);
  d->extLineList->Draw(dc, &entity);
  DrawDefinitionPoint(dc, d->first);
  DrawDefinitionPoint(dc, d->second);

  // The extension lines' width is taken back before the dimension line gets its own, or it would
  // carry over when the style sets none.
  dc.overridePenWidth = keepWidth;
  dc.SelectEntityPen(entity);
  if (keepWidth < 0 && s.dimLineLineweight >= 0) dc.overridePenWidth = dc.LineWeightToPixels(s.dimLineLineweight);
  d->dimLineList->Draw(dc, &entity);

  if (d->textBox && s.frameText == 1 && dc.painter && dc.mapping)
    display::DrawCurvePath(dc.GetPainter(), *dc.mapping, d->textBox.get());

  const DimensionArrowheads heads = LinearDimArrowheads(entity);
  if (heads[0].kind >= 0 || heads[1].kind >= 0) {
    const auto a = GetDimLineAttributes(entity, dc);
    const ColorRef colour = dc.PaletteColor(a ? a->colour : 7);
    for (const ArrowheadPlacement& head : heads)
      if (head.kind >= 0) DrawArrowhead(dc, static_cast<ArrowheadKind>(head.kind), head.size, head.tip, head.angle, colour);
  }

  // The text parts are drawn after the restore, so the dotted mode and line widths set here do not
  // reach them.
  dc.dottedMode = keepDotted;
  dc.overridePenWidth = keepWidth;
  DrawDimensionParts(entity, *d->parts, dc);
  return true;
}

// ReadLinearDimRecord depends on this field order. The measured value and the text box are not
// written; the build works both out again from the ends and the text.
bool WriteLinearDimRecord(platform::ByteWriter& out, const CLinearDimData& d) {
  record::WritePoint(out, d.first);
  record::WritePoint(out, d.second);
  for (int32_t r : d.reserved) out.WriteI32(r);
  for (const CPoint2D* p : {&d.end1, &d.end2, &d.break1, &d.break2, &d.leaderStart, &d.leaderEnd})
    record::WritePoint(out, *p);
  out.WriteF64(d.dimLineAngle);
  out.WriteI16(d.orientation);
  out.WriteF64(d.obliqueAngle);
  out.WriteU8(d.oblique);
  out.WriteU8(d.textAngleFixed);
  out.WriteF64(d.textAngle);
  out.WriteU8(d.userTextPosition);
  record::WritePoint(out, d.textPosition);
  out.WriteString(d.textOverride);
  return d.style.Write(out, true);
}

std::unique_ptr<CLinearDimData> ReadLinearDimRecord(platform::ByteReader& in, std::string_view sourcePath,
                                                    std::string* error) {
  auto d = std::make_unique<CLinearDimData>();
  bool ok = record::ReadPoint(in, d->first, nullptr) && record::ReadPoint(in, d->second, nullptr);
  // After a failed read the remaining ones are skipped, and one message below covers every field
  // up to the style.
  for (int32_t& r : d->reserved) ok = ok && in.ReadI32(r);
  // Field by field: a loop over their addresses misleads the optimiser's bounds warnings.
  ok = ok && record::ReadPoint(in, d->end1, nullptr) && record::ReadPoint(in, d->end2, nullptr) &&
       record::ReadPoint(in, d->break1, nullptr) && record::ReadPoint(in, d->break2, nullptr) &&
       record::ReadPoint(in, d->leaderStart, nullptr) && record::ReadPoint(in, d->leaderEnd, nullptr);
  ok = ok && record::ReadFinite(in, d->dimLineAngle, nullptr) && in.ReadI16(d->orientation) && record::ReadFinite(in, d->obliqueAngle, nullptr) &&
       in.ReadU8(d->oblique) && in.ReadU8(d->textAngleFixed) && record::ReadFinite(in, d->textAngle, nullptr) &&
       in.ReadU8(d->userTextPosition) && record::ReadPoint(in, d->textPosition, nullptr) && in.ReadString(d->textOverride);
  if (!ok) {
    if (error) *error = record::NamingFile(platform::LoadText(platform::text_id::kLinearRecordDamaged), sourcePath);
    return nullptr;
  }
  // The style comes last and has its own message, so the caller can tell a damaged record from an
  // unreadable style. Null is returned in both cases.
  if (!d->style.Read(in, true, sourcePath)) {
    if (error) *error = record::NamingFile(platform::LoadText(platform::text_id::kLinearStyleUnreadable), sourcePath);
    return nullptr;
  }
  return d;
}

}  // namespace dimensions
