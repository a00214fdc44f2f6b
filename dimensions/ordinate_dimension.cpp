/*
 * Turns an origin, a feature point and a text position into a measured x or y distance, a
 * four-point leader and the text parts. Making the entity installs the payload and runs the
 * update, which settles the datum and hands over to the regeneration. That step replaces the
 * entity's curve and drops the text box. A missing text box is the signal for the build to measure
 * the text again, and drawing starts with the build, so a changed layout shows up at the next
 * draw. The record functions store the definition and the style, while the distance is computed
 * again from the points.
 */
#include "dimensions/ordinate_dimension.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "dimensions/dimension_entity.h"
#include "dimensions/dimension_record.h"
#include "display/entity_drawing.h"
#include "display/linetype_drawing.h"
#include "display/text_entity.h"
#include "drawing/qvx_curve.h"

namespace dimensions {

using drawing::CDimensionStyle;

namespace {

// The segment that finds the text box edge reaches this many times the
// text block's width plus height.
constexpr double kReachFactor = 10.0;

// Guards the casts to the enumeration: the reader rejects a stored integer outside 0 to 2 before
// the update, layout or drawing code can see it.
bool IsKnownDatum(int32_t datum) { return datum >= 0 && datum <= 2; }

}  // namespace

// Kind and payload type must both match, so a kind set without its payload also gives null. The
// payload comes back writable even from a const entity, which the value function relies on.
COrdinateDimData* GetOrdinateDimension(const CQvxCurve& entity) {
  if (entity.GetKind() != kKindOrdinateDimension) return nullptr;
  return dynamic_cast<COrdinateDimData*>(entity.GetPayload());
}

CPoint2D OrdinateDimFeaturePoint(const CQvxCurve& entity) {
  const COrdinateDimData* d = GetOrdinateDimension(entity);
  return d ? d->feature : CPoint2D(0, 0);
}

// The payload and the kind must both be in place before the update runs, because the update looks
// the data up through them and returns without doing anything when either is missing.
void MakeOrdinateDimension(CQvxCurve& entity, const OrdinateDimDefinition& def, const CDimensionStyle& style,
                           const DimensionLayoutContext& context) {
  entity.Reset(false, false);
  auto data = std::make_unique<COrdinateDimData>();
  data->textOverride = def.text;
  display::NormalizeTextCodes(data->textOverride);
  data->origin = def.origin;
  data->feature = def.feature;
  data->textPosition = def.textPosition;
  data->datum = static_cast<int32_t>(def.datum);
  data->textAngle = def.textAngle;
  data->textAngleFixed = def.textAngleFixed ? 1 : 0;
  // The dimension works on its own style object, since the regeneration clears the prefix and
  // suffix in it.
  data->style.CopyFrom(style);
  entity.SetPayload(std::move(data));
  entity.SetKind(kKindOrdinateDimension);
  UpdateOrdinateDimension(entity, context);
  entity.SetChanged(true);
  entity.InvalidateCaches();
}

void UpdateOrdinateDimension(CQvxCurve& entity, const DimensionLayoutContext& context) {
  COrdinateDimData* d = GetOrdinateDimension(entity);
  if (!d) return;
  // The longer offset from feature to text decides: feature (0,0) with text (3,10) has 10 > 3 and
  // becomes X, text (10,3) becomes Y, and equal offsets give Y. The choice is stored, so moving
  // the text later does not switch the axis.
  if (d->datum == static_cast<int32_t>(OrdinateDatum::Automatic)) {
    const bool vertical = std::fabs(d->textPosition.y - d->feature.y) > std::fabs(d->textPosition.x - d->feature.x);
    d->datum = static_cast<int32_t>(vertical ? OrdinateDatum::X : OrdinateDatum::Y);
  }
  OrdinateDimValue(entity);
  RegenOrdinateDimension(entity, context);
}

// Writes the distance into the payload although the entity is const. The sign is dropped: origin x
// 2 and feature x 7.5 give 5.5, as does a feature at x -3.5.
double OrdinateDimValue(const CQvxCurve& entity) {
  COrdinateDimData* d = GetOrdinateDimension(entity);
  if (!d) return 0.0;
  switch (static_cast<OrdinateDatum>(d->datum)) {
    case OrdinateDatum::X:
      d->measuredValue = std::fabs(d->feature.x - d->origin.x);
      break;
    case OrdinateDatum::Y:
      d->measuredValue = std::fabs(d->feature.y - d->origin.y);
      break;
    default:
      break;
  }
  return d->measuredValue;
}

RotatedBox OrdinateDimTextBox(COrdinateDimData& d, const TextBlockSizes* sizes, const DimensionLayoutContext& context) {
  return DimensionTextBox(d, d.textPosition, d.textAngle, sizes, context);
}

// Works in a fixed order: the value comes first because the text is measured from it, then the
// text size, the angle, and last the leader, which ends at the box made from both. Resetting the
// text box here makes the next build replace the text parts.
void RegenOrdinateDimension(CQvxCurve& entity, const DimensionLayoutContext& context) {
  COrdinateDimData* d = GetOrdinateDimension(entity);
  if (!d) return;
  CDimensionStyle& s = d->style;
  s.kindPrefix.clear();
  s.kindSuffix.clear();
  d->textBox.reset();
  OrdinateDimValue(entity);
  TextPieces pieces;
  const TextBlockSizes sizes = MeasureDimensionText(s, d->textOverride, d->measuredValue, true, context, pieces);
  const double W = sizes.widths[8], H = sizes.heights[8];

  // Datum values no update produces lead along x.
  double direction = 0.0;
  switch (static_cast<OrdinateDatum>(d->datum)) {
    case OrdinateDatum::X:
      // The leader runs towards the side the text is on, up or down for X and right or left for Y.
      // Text level with the feature counts as up or right.
      direction = d->textPosition.y >= d->feature.y ? std::numbers::pi / 2 : 3 * std::numbers::pi / 2;
      if (!d->textAngleFixed) d->textAngle = std::numbers::pi / 2;
      break;
    case OrdinateDatum::Y:
      direction = d->textPosition.x >= d->feature.x ? 0.0 : std::numbers::pi;
      if (!d->textAngleFixed) d->textAngle = 0.0;
      break;
    default:
      if (!d->textAngleFixed) d->textAngle = 0.0;
      break;
  }
  // Applies to a fixed angle from the definition as well as to one chosen above.
  drawing::NormalizeIntoRange(d->textAngle, -std::numbers::pi / 2, std::numbers::pi / 2);

  const double gs = s.Scaled(s.textGap), as = s.Scaled(s.arrowSize);
  // Half sizes include the gap on each side: width 20, height 4 and gap 1 give 11 and 3, a box of
  // 22 by 6 around the text centre.
  const RotatedBox box = MakeRotatedBox(d->textPosition, gs + W / 2, gs + H / 2, d->textAngle);
  const CPoint2D start = Polar(d->feature, direction, s.Scaled(s.extLineOffset));
  // Looks from the text centre back towards the feature for the box side the leader should touch.
  // Starting inside the box, the segment normally crosses it once; with another number of hits the
  // leader ends at the text centre.
  const auto hits = CrossBox(box, d->textPosition, Polar(d->textPosition, direction + std::numbers::pi, kReachFactor * (W + H)));
  const CPoint2D edge = hits.size() == 1 ? hits.front() : d->textPosition;
  const CPoint2D jog = Polar(edge, direction + std::numbers::pi, as);
  // The slanted piece between run and jog is meant to take one arrowhead size along the leader.
  // With arrowhead size 3, start at y 0 and jog at y 20, the run is 17 and the slant covers 17 to
  // 20. With the jog at y 4 the difference is 1, so the minimum run of 3 applies.
  double run = as;
  if (d->datum == static_cast<int32_t>(OrdinateDatum::X)) {
    run = std::max(as, std::fabs(jog.y - start.y) - as);
  } else if (d->datum == static_cast<int32_t>(OrdinateDatum::Y)) {
    run = std::max(as, std::fabs(jog.x - start.x) - as);
  }
  const CPoint2D runEnd = Polar(start, direction, run);

  GeoCurvePtr leader = drawing::NewPolylineFromXY(start.x, start.y);
  for (const CPoint2D* p : {&runEnd, &jog, &edge}) drawing::PolylineAddXY(leader.get(), p->x, p->y);
  entity.SetCurve(std::move(leader));
}

// Returns at once while a text box exists, so a change to the data has no effect on the text until
// the regeneration has dropped the box. Position and angle are taken as stored; the leader is not
// touched here.
bool BuildOrdinateDimension(CQvxCurve& entity, display::CDrawingContext&, const DimensionLayoutContext& context) {
  COrdinateDimData* d = GetOrdinateDimension(entity);
  if (!d) return false;
  if (d->textBox) return true;
  OrdinateDimValue(entity);
  TextPieces pieces;
  const TextBlockSizes sizes = MeasureDimensionText(d->style, d->textOverride, d->measuredValue, true, context, pieces);
  d->textBox = OrdinateDimTextBox(*d, &sizes, context).ToCurve();
  // The old parts go first, otherwise each rebuild would add a second copy of the text. Box and
  // parts use the same sizes and so fit each other.
  if (d->parts) {
    d->parts->RemoveAll();
    MakeDimensionTextParts(*d->parts, d->style, pieces, sizes, d->textPosition, d->textAngle);
    RecolorDimensionText(entity, *d->parts);
  }
  return true;
}

bool DrawOrdinateDimension(CQvxCurve& entity, display::CDrawingContext& dc, const DimensionLayoutContext& context) {
  if (!BuildOrdinateDimension(entity, dc, context)) return false;
  COrdinateDimData* d = GetOrdinateDimension(entity);
  // Without a painter or a mapping the leader and the frame are skipped, while the definition
  // point and the text parts are still passed on with the context.
  if (dc.painter && dc.mapping) {
    const drawing::Linetype* linetype = dc.GetEntityLinetype(entity);
    bool drawn = false;
    if (linetype && !display::LinetypeIsPlain(*linetype)) {
      dc.displayListColour = dc.ResolveColor(entity);
      drawn = display::DrawWithLinetype(entity, dc, *linetype) != 0;
    }
    // Also the fallback for a patterned linetype whose drawing reports 0: the leader then appears
    // as a plain path.
    if (!drawn) display::DrawCurvePath(dc.GetPainter(), *dc.mapping, entity.GetCurve());
    if (d->textBox && d->style.frameText == 1) display::DrawCurvePath(dc.GetPainter(), *dc.mapping, d->textBox.get());
  }
  DrawDefinitionPoint(dc, d->feature);
  if (d->parts) DrawDimensionParts(entity, *d->parts, dc);
  return true;
}

// The field order is the file format and must match the reader step by step, with the style last.
// The measured value is not written here.
bool WriteOrdinateDimRecord(platform::ByteWriter& out, const COrdinateDimData& d) {
  for (const CPoint2D* p : {&d.origin, &d.feature, &d.textPosition}) record::WritePoint(out, *p);
  for (int32_t r : d.reserved) out.WriteI32(r);
  out.WriteI32(d.datum);
  out.WriteU8(d.textAngleFixed);
  out.WriteF64(d.textAngle);
  out.WriteString(d.textOverride);
  return d.style.Write(out, true);
}

// Each read runs only if those before it succeeded, so nothing is taken from a stream that has
// already failed. On an error the partly filled data is freed and the caller gets null.
std::unique_ptr<COrdinateDimData> ReadOrdinateDimRecord(platform::ByteReader& in, std::string_view sourcePath,
                                                        std::string* error) {
  auto d = std::make_unique<COrdinateDimData>();
  bool ok = record::ReadPoint(in, d->origin, nullptr) && record::ReadPoint(in, d->feature, nullptr) &&
            record::ReadPoint(in, d->textPosition, nullptr);
  ok = ok && in.ReadI32(d->reserved[0]) && in.ReadI32(d->reserved[1]);
  ok = ok && in.ReadI32(d->datum);
  // Tested only after a successful read, so a short record is reported as damaged and not as a bad
  // datum. A stored 3 fails here.
  if (ok && !IsKnownDatum(d->datum)) {
    in.Fail();
    if (error)
      *error = record::NamingFile(
          platform::text::StrFormat(platform::LoadText(platform::text_id::kOrdinateDatumInvalid).c_str(), static_cast<int>(d->datum)),
          sourcePath);
    return nullptr;
  }
  ok = ok && in.ReadU8(d->textAngleFixed) && record::ReadFinite(in, d->textAngle, nullptr) && in.ReadString(d->textOverride);
  if (!ok) {
    if (error) *error = record::NamingFile(platform::LoadText(platform::text_id::kOrdinateRecordDamaged), sourcePath);
    return nullptr;
  }
  if (!d->style.Read(in, true, sourcePath)) {
    if (error) *error = record::NamingFile(platform::LoadText(platform::text_id::kOrdinateStyleUnreadable), sourcePath);
    return nullptr;
  }
  return d;
}

}  // namespace dimensions
