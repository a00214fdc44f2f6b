/*
 * Creates, lays out, splits into drawable parts and serialises dimensions that show the length of
 * a circular arc. MakeArcLengthDimension fills a fresh payload and hands over to
 * UpdateArcDimension, which derives radius and value, rebuilds the entity's curve and passes on to
 * RegenArcDimension for the text layout. BuildArcLengthDimension later turns payload and placement
 * into text, lines and arrowheads. The payload inside the entity is the shared state, reached
 * through GetArcLengthDimension, so the entity's kind must be set before that lookup succeeds.
 */
#include "dimensions/arc_length_dimension.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "dimensions/dimension_record.h"
#include "display/drawing_context.h"
#include "display/text_entity.h"

namespace dimensions {

using drawing::CDimensionStyle;

namespace {

constexpr double kCoincide = 1e-7;
// The arc symbol, set before or after the number by the style.
constexpr char kArcSymbol = 'A';


// Uses arcRadius, not measuredRadius: layout, line pieces and arrowheads all belong to the
// dimension arc, not to the arc being measured.
DimensionArc ArcOf(const CArcLengthDimData& d) { return {d.centre, d.arcRadius, d.startAngle, d.endAngle}; }

// One open path: out from the first end of the measured arc, along the dimension arc, back to the
// second end.
void RebuildCurve(CQvxCurve& entity, const CArcLengthDimData& d) {
  const DimensionArc arc = ArcOf(d);
  const CPoint2D def1 = Polar(d.centre, d.startAngle, d.measuredRadius);
  const CPoint2D def2 = Polar(d.centre, d.endAngle, d.measuredRadius);
  auto path = CQvxCurve::ConstructTemp();
  path->StartPolyline(def1);
  path->AddVertex(arc.PointAt(arc.a1));
  // At a tiny radius the arc is left out and the two vertices around it join directly.
  if (arc.radius > kArcDimensionTinyRadius) path->AddArc(arc.centre, arc.radius, arc.a1, arc.a2 - arc.a1, false);
  path->AddVertex(arc.PointAt(arc.a2));
  path->AddVertex(def2);
  entity.SetCurve(path->DetachCurve());
}

// Writes into the entity's own copy of the style. Position 0 puts the symbol before the number, 1
// after it, 2 drops it; any other value leaves prefix and suffix as they are.
void SetArcSymbol(CDimensionStyle& style) {
  switch (style.arcSymbolPosition) {
    case 0:
      style.kindPrefix.assign(1, kArcSymbol);
      style.kindSuffix.clear();
      break;
    case 1:
      style.kindPrefix.clear();
      style.kindSuffix.assign(1, kArcSymbol);
      break;
    case 2:
      style.kindPrefix.clear();
      style.kindSuffix.clear();
      break;
    default:
      break;
  }
}

}  // namespace

// Null for another kind or a payload of another class. The pointer is writable even for a const
// entity, which BuildArcLengthDimension uses to refresh the value.
CArcLengthDimData* GetArcLengthDimension(const CQvxCurve& entity) {
  if (entity.GetKind() != kKindArcLengthDimension) return nullptr;
  return dynamic_cast<CArcLengthDimData*>(entity.GetPayload());
}

bool MakeArcLengthDimension(CQvxCurve& entity, const CPoint2D& centre, double startAngle, double endAngle,
                            double measuredRadius, const CPoint2D& pickPoint, double textAngle, bool textAngleFixed,
                            std::string_view text, const CDimensionStyle& style) {
  entity.Reset(false, false);
  auto d = std::make_unique<CArcLengthDimData>();
  d->textOverride = text;
  display::NormalizeTextCodes(d->textOverride);
  d->centre = centre;
  d->startAngle = startAngle;
  d->endAngle = endAngle;
  d->measuredRadius = measuredRadius;
  d->placement.textAngle = textAngle;
  d->placement.textAngleFixed = textAngleFixed ? 1 : 0;
  d->style.CopyFrom(style);
  entity.SetPayload(std::move(d));
  // Must come before the update, whose payload lookup tests the kind and would otherwise return
  // false.
  entity.SetKind(kKindArcLengthDimension);
  const bool ok = UpdateArcDimension(entity, pickPoint);
  entity.SetChanged(true);
  entity.InvalidateCaches();
  return ok;
}

bool UpdateArcDimension(CQvxCurve& entity, const CPoint2D& pickPoint, const TextExtentFunction& extent) {
  CArcLengthDimData* d = GetArcLengthDimension(entity);
  if (!d) return false;
  d->reserved.fill(0);
  // With this style setting the one pick places both the dimension arc and the text.
  if (d->style.userTextPosition == 1) {
    d->placement.userTextPosition = 1;
    d->placement.textPosition = pickPoint;
  }
  // The floor keeps a pick near the centre from collapsing the arc: with a measured radius of 8, a
  // pick 0.5 away gives max(0.5, 8 * 0.125) = 1.
  d->arcRadius = std::max(std::hypot(pickPoint.x - d->centre.x, pickPoint.y - d->centre.y),
                          d->measuredRadius * kMinDimensionArcRatio);
  // Arc length with angles in radians: a sweep of pi/2 at radius 10 gives about 15.708. The sign
  // follows the stored sweep.
  d->measuredValue = (d->endAngle - d->startAngle) * d->measuredRadius;
  RebuildCurve(entity, *d);
  return RegenArcDimension(entity, extent);
}

bool RegenArcDimension(CQvxCurve& entity, const TextExtentFunction& extent) {
  CArcLengthDimData* d = GetArcLengthDimension(entity);
  if (!d) return false;
  // Goes before MeasureText, which is handed this style, so that the symbol is already in place.
  SetArcSymbol(d->style);
  TextPieces pieces;
  const TextBlockSizes sizes = MeasureText(d->style, d->textOverride, d->measuredValue, true, extent, pieces);
  LayoutArcDimension(d->style, ArcOf(*d), sizes.widths[8], sizes.heights[8],
                     display::GetDisplaySettings().toleranceUnits, d->placement);
  entity.InvalidateCaches();
  return true;
}

CPoint2D ArcDimDefPoint1(const CQvxCurve& entity) {
  const CArcLengthDimData* d = GetArcLengthDimension(entity);
  return d ? Polar(d->centre, d->startAngle, d->measuredRadius) : CPoint2D();
}

CPoint2D ArcDimDefPoint2(const CQvxCurve& entity) {
  const CArcLengthDimData* d = GetArcLengthDimension(entity);
  return d ? Polar(d->centre, d->endAngle, d->measuredRadius) : CPoint2D();
}

CPoint2D ArcDimArcEnd1(const CQvxCurve& entity) {
  const CArcLengthDimData* d = GetArcLengthDimension(entity);
  return d ? Polar(d->centre, d->startAngle, d->arcRadius) : CPoint2D();
}

CPoint2D ArcDimArcEnd2(const CQvxCurve& entity) {
  const CArcLengthDimData* d = GetArcLengthDimension(entity);
  return d ? Polar(d->centre, d->endAngle, d->arcRadius) : CPoint2D();
}

CPoint2D ArcDimArcPoint(const CQvxCurve& entity) {
  const CArcLengthDimData* d = GetArcLengthDimension(entity);
  if (!d) return CPoint2D();
  // The sweep is divided before the start is added: from 0 to pi/2 the grip sits at pi/6.
  return Polar(d->centre, d->startAngle + (d->endAngle - d->startAngle) / 3.0, d->arcRadius);
}

bool BuildArcLengthDimension(const CQvxCurve& entity, ArcDimensionParts& parts, const TextExtentFunction& extent) {
  CArcLengthDimData* d = GetArcLengthDimension(entity);
  if (!d) return false;
  const CDimensionStyle& style = d->style;
  // The record does not hold the value, so it is worked out again here for entities that were read
  // rather than made.
  d->measuredValue = (d->endAngle - d->startAngle) * d->measuredRadius;
  const TextBlockSizes sizes = MeasureText(style, d->textOverride, d->measuredValue, true, extent, parts.pieces);
  const DimensionArc arc = ArcOf(*d);
  parts.textBox = ArcDimensionTextBox(style, sizes.widths[8], sizes.heights[8], d->placement);
  parts.texts = ArrangeTextBlock(style, parts.pieces, sizes, d->placement.textPosition, d->placement.textAngle);
  parts.dimensionLine = ArcDimensionLinePieces(style, arc, d->placement);
  parts.leader = ArcDimensionTextLeader(arc, d->placement);
  parts.arrowheads = ArcDimensionArrowheads(style, arc, d->placement);

  // Both extension lines run radially over the same distances.
  const double s = style.overallScale;
  const double rd = d->arcRadius, r = d->measuredRadius;
  // p is the end at the dimension arc, q the end towards the measured arc. With r = 10, rd = 15,
  // scale 2, extension 1 and offset 0.5, p is 17 and q is 11; with rd = 6 the signs turn and they
  // become 4 and 9.
  double p = rd, q = r;
  if (style.extBeyondDimLine > 0.0f) p = rd > r ? rd + style.extBeyondDimLine * s : rd - style.extBeyondDimLine * s;
  if (style.fixedLengthExtLines == 1) {
    // A fixed length is counted back from the dimension arc and takes precedence over the offset.
    q = rd > r ? rd - style.extLineLength * s : rd + style.extLineLength * s;
  } else if (style.extLineOffset > 0.0f) {
    q = rd > r ? r + style.extLineOffset * s : r - style.extLineOffset * s;
  }
  // Cleared first so that a suppressed line stays empty even when the caller reuses parts.
  parts.extensionLines = {};
  if (!style.suppressExtLine1)
    parts.extensionLines[0] = Segment2D{Polar(d->centre, d->startAngle, q), Polar(d->centre, d->startAngle, p)};
  if (!style.suppressExtLine2)
    parts.extensionLines[1] = Segment2D{Polar(d->centre, d->endAngle, q), Polar(d->centre, d->endAngle, p)};
  return true;
}

// The field order is the format and must match ReadArcLengthDimRecord step by step.
bool WriteArcLengthDimRecord(const CArcLengthDimData& d, platform::ByteWriter& out) {
  out.WriteF64(d.measuredRadius);
  out.WriteF64(d.startAngle);
  out.WriteF64(d.endAngle);
  record::WritePoint(out, d.centre);
  for (int32_t v : d.reserved) out.WriteI32(v);
  out.WriteF64(d.arcRadius);
  WritePlacement(out, d.placement);
  out.WriteString(d.textOverride);
  return d.style.Write(out, true);
}

bool ReadArcLengthDimRecord(platform::ByteReader& in, CArcLengthDimData& d, std::string* error,
                            std::string_view sourcePath) {
  using namespace record;
  // Read into a local, so that d keeps its old contents when any field is refused.
  CArcLengthDimData r;
  if (!ReadFinite(in, r.measuredRadius, error) || !ReadFinite(in, r.startAngle, error) ||
      !ReadFinite(in, r.endAngle, error) || !ReadPoint(in, r.centre, error))
    return false;
  for (int32_t& v : r.reserved)
    if (!Check(in, in.ReadI32(v), error)) return false;
  if (!ReadFinite(in, r.arcRadius, error) || !ReadPlacement(in, r.placement, error) ||
      !Check(in, in.ReadString(r.textOverride), error))
    return false;
  if (!r.style.Read(in, true, sourcePath)) return Refuse(in, error, platform::LoadText(platform::text_id::kDimStyleRecordDamaged));
  d = std::move(r);
  return true;
}

}  // namespace dimensions
