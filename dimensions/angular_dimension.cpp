/*
 * Measures the angle between two sides around a vertex and keeps it as a payload on a curve
 * entity. The Make functions fill the payload and call UpdateAngularDimension, which finds the
 * vertex and radius and reorders or reverses the sides until they enclose the sector picked by the
 * arc point. ComputeAngularDimension then derives angles, value and curve from the sides, and
 * RegenAngularDimension lays out the text. BuildAngularDimension turns the stored result into
 * drawable parts, so it has to come after these steps. The record functions save and restore the
 * payload without recomputing it.
 */
#include "dimensions/angular_dimension.h"

#include <cmath>
#include <functional>
#include <optional>
#include <numbers>
#include <utility>

#include "dimensions/dimension_record.h"
#include "display/drawing_context.h"
#include "display/text_entity.h"

namespace dimensions {

using drawing::CDimensionStyle;

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Points closer than this (|dx| + |dy|) coincide.
constexpr double kCoincide = 1e-7;

double Manhattan(const CPoint2D& a, const CPoint2D& b) { return std::fabs(a.x - b.x) + std::fabs(a.y - b.y); }

// Returns the same direction as a value from "from" up to, but not including, one turn more. fmod
// keeps the sign of its first argument, hence the added turn: angle 0.5 from 1.0 gives -0.5, then
// about 5.78, and the result is about 6.78.
double AngleFrom(double angle, double from) {
  double a = std::fmod(angle - from, kTwoPi);
  if (a < 0.0) a += kTwoPi;
  return from + a;
}

// A pie of the given radius around centre from start by sweep (either
// sign); its apex belongs to it.
bool SectorContains(const CPoint2D& centre, double radius, double start, double sweep, const CPoint2D& p) {
  // A negative sweep is turned into a positive one from the other end: start 3 with sweep -2
  // becomes start 1 with sweep 2.
  if (sweep < 0.0) {
    start += sweep;
    sweep = -sweep;
  }
  const double r = Distance(centre, p);
  if (r > radius) return false;
  // At the apex a direction means nothing, so the point is accepted before the angle test.
  if (r < kCoincide) return true;
  return AngleFrom(Direction(centre, p), start) - start <= sweep;
}

// Crossing of the two unbounded lines, none for parallel or degenerate sides.
std::optional<CPoint2D> LineCrossing(const Segment2D& a, const Segment2D& b) {
  const double ax = a.end.x - a.start.x, ay = a.end.y - a.start.y;
  const double bx = b.end.x - b.start.x, by = b.end.y - b.start.y;
  const double den = ax * by - ay * bx;
  const double scale = std::hypot(ax, ay) * std::hypot(bx, by);
  // den is the product of both lengths and the sine of the angle between the lines. Comparing it
  // with the lengths makes the test for parallel sides independent of their size.
  if (scale < kCoincide || std::fabs(den) <= 1e-12 * scale) return std::nullopt;
  // The position along a, 0 at its start and 1 at its end; values outside that range are valid
  // because the lines are unbounded.
  const double t = ((b.start.x - a.start.x) * by - (b.start.y - a.start.y) * bx) / den;
  return CPoint2D(a.start.x + t * ax, a.start.y + t * ay);
}

// Keeps secondAngle at or above firstAngle and less than a full turn away, so their difference can
// be used directly as the sweep. Directions 3.0 and -3.0 give 3.0 and about 3.28. Has to run again
// after a side is swapped or reversed.
void ComputeAngles(CAngularDimData& d) {
  d.firstAngle = Direction(d.side1.start, d.side1.end);
  d.secondAngle = AngleFrom(Direction(d.side2.start, d.side2.end), d.firstAngle);
}

DimensionArc ArcOf(const CAngularDimData& d) { return {d.vertex, d.arcRadius, d.firstAngle, d.secondAngle}; }

// The point of a side where its extension line starts, for an arc end.
CPoint2D DefinitionPoint(const CAngularDimData& d, const Segment2D& side, const CPoint2D& arcEnd) {
  if (d.form != AngularDimForm::TwoLine) return side.end;
  const double length = Distance(side.start, side.end);
  // The two distances add up to the side's length only when the arc end lies on the side; no
  // extension line is needed then. For a side from (1,0) to (4,0) and an arc end at (6,0) the sum
  // is 7 against 3, so the nearer end (4,0) is taken.
  if (Distance(arcEnd, side.start) + Distance(arcEnd, side.end) - length < kCoincide) return arcEnd;
  return Distance(side.start, arcEnd) < Distance(side.end, arcEnd) ? side.start : side.end;
}

// The entity's own curve: definition point, arc end, the arc, arc end,
// definition point (the points only where they differ).
void RebuildCurve(CQvxCurve& entity, const CAngularDimData& d, const CPoint2D& def1, const CPoint2D& def2) {
  const DimensionArc arc = ArcOf(d);
  const CPoint2D end1 = arc.PointAt(arc.a1), end2 = arc.PointAt(arc.a2);
  auto path = CQvxCurve::ConstructTemp();
  path->StartPolyline(Manhattan(def1, end1) > kCoincide ? def1 : end1);
  path->AddVertex(end1);
  // At a tiny radius the arc is left out and only the straight pieces remain.
  if (d.arcRadius > kArcDimensionTinyRadius) path->AddArc(arc.centre, arc.radius, arc.a1, arc.a2 - arc.a1, false);
  path->AddVertex(end2);
  if (Manhattan(def2, end2) > kCoincide) path->AddVertex(def2);
  entity.SetCurve(path->DetachCurve());
}

}  // namespace

// Null unless both the kind and the payload type match; the other functions rely on this to turn
// away foreign entities. The data can be changed even through a const entity.
CAngularDimData* GetAngularDimension(const CQvxCurve& entity) {
  if (entity.GetKind() != kKindAngularDimension) return nullptr;
  return dynamic_cast<CAngularDimData*>(entity.GetPayload());
}

// The reserved values and reversal flags travel with their sides, and the swap flag toggles, so
// two swaps restore the data. The stored angles are not touched; callers recompute them.
void AngularDimSwapSides(CAngularDimData& d) {
  std::swap(d.side1, d.side2);
  std::swap(d.reserved[0], d.reserved[1]);
  std::swap(d.reserved[2], d.reserved[3]);
  std::swap(d.side1Reversed, d.side2Reversed);
  d.sidesSwapped ^= 1;
}

// Turns the side's direction by half a turn; any number other than 1 means side 2. In the
// three-point form the start of side 1 is the vertex, so only two-line dimensions are reversed
// here.
void AngularDimReverseSide(CAngularDimData& d, int side) {
  Segment2D& s = side == 1 ? d.side1 : d.side2;
  std::swap(s.start, s.end);
  (side == 1 ? d.side1Reversed : d.side2Reversed) ^= 1;
}

namespace {

bool MakeCommon(CQvxCurve& entity, std::string_view text, const CDimensionStyle& style,
                const std::function<void(CAngularDimData&)>& fill, const CPoint2D& arcPoint) {
  entity.Reset(false, false);
  auto d = std::make_unique<CAngularDimData>();
  d->textOverride = text;
  display::NormalizeTextCodes(d->textOverride);
  fill(*d);
  d->style.CopyFrom(style);
  entity.SetPayload(std::move(d));
  // Payload and kind must both be in place before the update, which finds its data through
  // GetAngularDimension and returns false otherwise.
  entity.SetKind(kKindAngularDimension);
  const bool ok = UpdateAngularDimension(entity, arcPoint);
  entity.SetChanged(true);
  entity.InvalidateCaches();
  return ok;
}

}  // namespace

bool MakeAngularDimension(CQvxCurve& entity, const CPoint2D& vertex, const CPoint2D& point1, const CPoint2D& point2,
                          const CPoint2D& arcPoint, double textAngle, bool textAngleFixed, std::string_view text,
                          const CDimensionStyle& style) {
  return MakeCommon(
      entity, text, style,
      [&](CAngularDimData& d) {
        d.form = AngularDimForm::ThreePoint;
        // Both sides start at the vertex; UpdateAngularDimension takes the vertex from the start
        // of side 1.
        d.side1 = {vertex, point1};
        d.side2 = {vertex, point2};
        d.placement.textAngle = textAngle;
        d.placement.textAngleFixed = textAngleFixed ? 1 : 0;
      },
      arcPoint);
}

bool MakeTwoLineAngularDimension(CQvxCurve& entity, const Segment2D& side1, const Segment2D& side2,
                                 const CPoint2D& arcPoint, bool measureComplement, std::string_view text,
                                 const CDimensionStyle& style) {
  return MakeCommon(
      entity, text, style,
      [&](CAngularDimData& d) {
        d.form = AngularDimForm::TwoLine;
        // The ends of a side may come in either order, as the update turns each side away from the
        // crossing.
        d.side1 = side1;
        d.side2 = side2;
        d.measureComplement = measureComplement;
      },
      arcPoint);
}

// Chooses which of the possible angles is measured. The steps depend on each other: first the
// vertex, then the radius, then the picking point, then the sides turned outwards, and last the
// sector that holds the picking point. Returns false for an entity that is no angular dimension.
bool UpdateAngularDimension(CQvxCurve& entity, const CPoint2D& arcPoint, const TextExtentFunction& extent) {
  CAngularDimData* d = GetAngularDimension(entity);
  if (!d) return false;
  d->reserved.fill(0);
  // With this style setting the arc point places the text as well as the arc.
  if (d->style.userTextPosition == 1) {
    d->placement.userTextPosition = 1;
    d->placement.textPosition = arcPoint;
  }
  const bool twoLine = d->form == AngularDimForm::TwoLine;
  if (!twoLine) {
    d->vertex = d->side1.start;
  } else if (const std::optional<CPoint2D> crossing = LineCrossing(d->side1, d->side2)) {
    d->vertex = *crossing;
  } else if (std::fabs(d->vertex.x) + std::fabs(d->vertex.y) < kCoincide) {
    // Parallel sides have no crossing. A vertex at the origin counts as not set and becomes the
    // midpoint of the two starts; any other vertex is kept.
    d->vertex = CPoint2D((d->side1.start.x + d->side2.start.x) / 2.0, (d->side1.start.y + d->side2.start.y) / 2.0);
  }
  d->arcRadius = Distance(d->vertex, arcPoint);

  // The point that picks the sector. An arc point inside an already measured
  // complement stands for the sector left out, so that updating again (after a
  // move, a rotation, a mirror that keeps the turn) keeps the same angle.
  CPoint2D picker = arcPoint;
  if (twoLine && d->measureComplement) {
    ComputeAngles(*d);
    const double sweep = d->secondAngle - d->firstAngle;
    // Moves the picking point to the middle of the sector left out. With a measured sweep from 0
    // to 3/2 pi and an arc point inside it, the point goes to 7/4 pi; the quarter turn found there
    // is swapped at the end and gives 3/2 pi again.
    if (sweep > std::numbers::pi && d->arcRadius > kArcDimensionTinyRadius &&
        SectorContains(d->vertex, 2.0 * d->arcRadius, d->firstAngle, sweep, arcPoint))
      picker = Polar(d->vertex, d->secondAngle + (kTwoPi - sweep) / 2.0, d->arcRadius);
  }

  if (twoLine) {
    // Each side must start at its end nearer the vertex, so that its direction points away from
    // the vertex and the sector tests below hold.
    if (Distance(d->side1.start, d->vertex) > Distance(d->side1.end, d->vertex)) AngularDimReverseSide(*d, 1);
    if (Distance(d->side2.start, d->vertex) > Distance(d->side2.end, d->vertex)) AngularDimReverseSide(*d, 2);
    ComputeAngles(*d);
    // Keeps the sweep at half a turn or less: directions 0 and 3/2 pi become 3/2 pi and 2 pi, a
    // quarter turn.
    if (d->secondAngle - d->firstAngle > std::numbers::pi) AngularDimSwapSides(*d);
  }
  ComputeAngles(*d);
  const double i = d->firstAngle, l = d->secondAngle;
  // Twice the arc radius, so that a point on the arc is well inside the pie and only its angle
  // decides.
  const double pie = 2.0 * d->arcRadius;
  if (!twoLine) {
    // The sides of this form are never reversed, so the choice is between the sector and the rest
    // of the circle. With sides at 0 and 1/2 pi, a point at pi gives a sweep of 3/2 pi.
    if (!SectorContains(d->vertex, pie, i, l - i, picker)) AngularDimSwapSides(*d);
  } else {
    // Two crossing lines make four sectors, tried in turn; on a shared border the first match
    // wins. With sides at 0 and 1/3 pi they run from 0 to 1/3 pi, 1/3 pi to pi, pi to 4/3 pi and
    // 4/3 pi to 2 pi. Reversing moves a side to the opposite ray, and the swap restores the order
    // where only one side was reversed.
    if (SectorContains(d->vertex, pie, i, l - i, picker)) {
    } else if (SectorContains(d->vertex, pie, i + std::numbers::pi, l - i - std::numbers::pi, picker)) {
      AngularDimReverseSide(*d, 1);
      AngularDimSwapSides(*d);
    } else if (SectorContains(d->vertex, pie, i + std::numbers::pi, l - i, picker)) {
      AngularDimReverseSide(*d, 1);
      AngularDimReverseSide(*d, 2);
    } else if (SectorContains(d->vertex, pie, i, l - i - std::numbers::pi, picker)) {
      AngularDimReverseSide(*d, 2);
      AngularDimSwapSides(*d);
    }
    // Swapped sides measure the rest of the circle: 1/3 pi becomes 5/3 pi.
    if (d->measureComplement) AngularDimSwapSides(*d);
  }
  return ComputeAngularDimension(entity, extent);
}

// Works from the stored sides, vertex and radius without choosing a sector again. The angles come
// first because the value, the arc ends and the definition points are all derived from them.
bool ComputeAngularDimension(CQvxCurve& entity, const TextExtentFunction& extent) {
  CAngularDimData* d = GetAngularDimension(entity);
  if (!d) return false;
  ComputeAngles(*d);
  d->measuredValue = d->secondAngle - d->firstAngle;
  RebuildCurve(entity, *d, AngularDimDefPoint1(entity), AngularDimDefPoint2(entity));
  return RegenAngularDimension(entity, extent);
}

// Redoes only the text measurement and placement, with the angles and value already stored; after
// a change of the sides ComputeAngularDimension is needed instead.
bool RegenAngularDimension(CQvxCurve& entity, const TextExtentFunction& extent) {
  CAngularDimData* d = GetAngularDimension(entity);
  if (!d) return false;
  d->style.kindPrefix.clear();
  d->style.kindSuffix.clear();
  TextPieces pieces;
  const TextBlockSizes sizes = MeasureText(d->style, d->textOverride, d->measuredValue, false, extent, pieces);
  LayoutArcDimension(d->style, ArcOf(*d), sizes.widths[8], sizes.heights[8],
                     display::GetDisplaySettings().toleranceUnits, d->placement);
  entity.InvalidateCaches();
  return true;
}

// Like the other point getters, gives a default point for an entity of another kind.
CPoint2D AngularDimArcEnd1(const CQvxCurve& entity) {
  const CAngularDimData* d = GetAngularDimension(entity);
  return d ? Polar(d->vertex, d->firstAngle, d->arcRadius) : CPoint2D();
}

CPoint2D AngularDimArcEnd2(const CQvxCurve& entity) {
  const CAngularDimData* d = GetAngularDimension(entity);
  return d ? Polar(d->vertex, d->secondAngle, d->arcRadius) : CPoint2D();
}

CPoint2D AngularDimDefPoint1(const CQvxCurve& entity) {
  const CAngularDimData* d = GetAngularDimension(entity);
  return d ? DefinitionPoint(*d, d->side1, AngularDimArcEnd1(entity)) : CPoint2D();
}

CPoint2D AngularDimDefPoint2(const CQvxCurve& entity) {
  const CAngularDimData* d = GetAngularDimension(entity);
  return d ? DefinitionPoint(*d, d->side2, AngularDimArcEnd2(entity)) : CPoint2D();
}

CPoint2D AngularDimVertex(const CQvxCurve& entity) {
  const CAngularDimData* d = GetAngularDimension(entity);
  return d ? d->vertex : CPoint2D();
}

CPoint2D AngularDimArcPoint(const CQvxCurve& entity) {
  const CAngularDimData* d = GetAngularDimension(entity);
  if (!d) return CPoint2D();
  // A third of the way along the arc: angles 0 and 1/2 pi give 1/6 pi. Passing this point to
  // UpdateAngularDimension also moves the text there when the style's userTextPosition is 1.
  return Polar(d->vertex, d->firstAngle + (d->secondAngle - d->firstAngle) / 3.0, d->arcRadius);
}

bool BuildAngularDimension(const CQvxCurve& entity, ArcDimensionParts& parts, const TextExtentFunction& extent) {
  CAngularDimData* d = GetAngularDimension(entity);
  if (!d) return false;
  const CDimensionStyle& style = d->style;
  // Written into the payload although the entity is const. The angles and the placement are taken
  // as stored.
  d->measuredValue = d->secondAngle - d->firstAngle;
  const TextBlockSizes sizes = MeasureText(style, d->textOverride, d->measuredValue, false, extent, parts.pieces);
  const DimensionArc arc = ArcOf(*d);
  parts.textBox = ArcDimensionTextBox(style, sizes.widths[8], sizes.heights[8], d->placement);
  parts.texts = ArrangeTextBlock(style, parts.pieces, sizes, d->placement.textPosition, d->placement.textAngle);
  parts.dimensionLine = ArcDimensionLinePieces(style, arc, d->placement);
  parts.leader = ArcDimensionTextLeader(arc, d->placement);
  parts.arrowheads = ArcDimensionArrowheads(style, arc, d->placement);

  parts.extensionLines = {};
  const double s = style.overallScale;
  const double r = d->arcRadius;
  const std::array<CPoint2D, 2> defs = {AngularDimDefPoint1(entity), AngularDimDefPoint2(entity)};
  const std::array<double, 2> angles = {d->firstAngle, d->secondAngle};
  const std::array<bool, 2> suppressed = {style.suppressExtLine1 != 0, style.suppressExtLine2 != 0};
  for (size_t k = 0; k < 2; ++k) {
    const CPoint2D end = arc.PointAt(angles[k]);
    // A skipped line keeps the empty segment assigned above.
    if (suppressed[k] || Manhattan(defs[k], end) < kCoincide) continue;
    const double rk = Distance(d->vertex, defs[k]);
    // True when the definition point lies on the far side of the vertex. The remainder drops whole
    // turns, as the second angle can exceed 2 pi.
    const bool opposite =
        rk >= kCoincide && std::fabs(std::remainder(Direction(d->vertex, defs[k]) - angles[k] - std::numbers::pi, kTwoPi)) < 1e-7;
    // p and q are distances from the vertex along the side's angle: p is the end at the arc, q the
    // end at the definition point. With radius 10, definition point at 4, offset 0.5, overshoot 1
    // and scale 1, the line runs from 4.5 to 11.
    double p = r, q = rk;
    const double beyond = style.extBeyondDimLine * s;
    if (style.extBeyondDimLine > 0.0f) p = (r > rk || opposite) ? r + beyond : r - beyond;
    if (style.fixedLengthExtLines == 1) {
      // A fixed length counts from the arc, not from the definition point, and ignores the offset:
      // radius 10 and length 3 start the line at 7 when the definition point is nearer the vertex.
      q = rk < r ? r - style.extLineLength * s : r + style.extLineLength * s;
    } else if (style.extLineOffset > 0.0f) {
      q = opposite ? style.extLineOffset * s : rk + style.extLineOffset * s;
    }
    parts.extensionLines[k] = Segment2D{Polar(d->vertex, angles[k], q), Polar(d->vertex, angles[k], p)};
  }
  return true;
}

// The order and width of the fields must match ReadAngularDimRecord. Neither measureComplement nor
// measuredValue is written.
bool WriteAngularDimRecord(const CAngularDimData& d, platform::ByteWriter& out) {
  for (const CPoint2D* p : {&d.side1.start, &d.side1.end, &d.side2.start, &d.side2.end}) record::WritePoint(out, *p);
  out.WriteI16(static_cast<int16_t>(d.form));
  for (int32_t v : d.reserved) out.WriteI32(v);
  out.WriteU8(d.sidesSwapped);
  out.WriteU8(d.side1Reversed);
  out.WriteU8(d.side2Reversed);
  record::WritePoint(out, d.vertex);
  out.WriteF64(d.arcRadius);
  out.WriteF64(d.firstAngle);
  out.WriteF64(d.secondAngle);
  WritePlacement(out, d.placement);
  out.WriteString(d.textOverride);
  return d.style.Write(out, true);
}

bool ReadAngularDimRecord(platform::ByteReader& in, CAngularDimData& d, std::string* error,
                          std::string_view sourcePath) {
  using namespace record;
  // Everything is read into a local object, so a failed read leaves d unchanged.
  CAngularDimData r;
  for (CPoint2D* p : {&r.side1.start, &r.side1.end, &r.side2.start, &r.side2.end})
    if (!ReadPoint(in, *p, error)) return false;
  int16_t form = 0;
  if (!Check(in, in.ReadI16(form), error)) return false;
  // Checked before the cast, so that form holds a known enumerator.
  if (form < 0 || form > static_cast<int16_t>(AngularDimForm::TwoLine))
    return Refuse(in, error, platform::text::StrFormat(platform::LoadText(platform::text_id::kAngularFormInvalid).c_str(), static_cast<int>(form)));
  r.form = static_cast<AngularDimForm>(form);
  for (int32_t& v : r.reserved)
    if (!Check(in, in.ReadI32(v), error)) return false;
  if (!Check(in, in.ReadU8(r.sidesSwapped) && in.ReadU8(r.side1Reversed) && in.ReadU8(r.side2Reversed), error) ||
      !ReadPoint(in, r.vertex, error) || !ReadFinite(in, r.arcRadius, error) || !ReadFinite(in, r.firstAngle, error) ||
      !ReadFinite(in, r.secondAngle, error) || !ReadPlacement(in, r.placement, error) ||
      !Check(in, in.ReadString(r.textOverride), error))
    return false;
  if (!r.style.Read(in, true, sourcePath)) return Refuse(in, error, platform::LoadText(platform::text_id::kDimStyleRecordDamaged));
  // Rebuilt from the angles: an updated two-line dimension exceeds half a turn only when it
  // measures the complement, so a sweep of 5/3 pi sets the flag and 1/3 pi does not.
  r.measureComplement = r.form == AngularDimForm::TwoLine && r.secondAngle - r.firstAngle > std::numbers::pi;
  d = std::move(r);
  return true;
}

}  // namespace dimensions
