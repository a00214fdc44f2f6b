/*
 * Lays out and draws a radius or diameter dimension from a centre, a radius and a pick point. The
 * pick is kept as an angle and a distance from the centre; the point on the circle and the leader
 * point are both derived from these, so they stay on one ray. The update stores the pick and the
 * entity's curve, then the regeneration places the text and the leader and drops the text box. The
 * build refills the display lists and text parts when that box is missing, and drawing calls the
 * build first. The record functions keep the placed text and leader, so a dimension read back can
 * be built from them.
 */
#include "dimensions/radial_dimension.h"

#include <cmath>
#include <numbers>

#include "dimensions/arrowheads.h"
#include "dimensions/dimension_entity.h"
#include "dimensions/dimension_record.h"
#include "display/entity_drawing.h"
#include "display/text_entity.h"
#include "drawing/qvx_curve.h"

namespace dimensions {

using drawing::ArrowheadKind;
using drawing::CDimensionStyle;

namespace {

// The horizontal through the text reaches this many radii each way when the
// pick point is found.
constexpr double kPickReachRadii = 100.0;
// Horizontal text outside leaves room for two arrowheads besides the gap.
constexpr double kOutsideArrowheadRoom = 2.0;
// Centre lines start this many mark sizes from the centre.
constexpr double kCentreLineStart = 2.0;

// The factors multiply and the unit factor divides: entity scale 2, linetype scale 0.5, context
// scale 3, unit factor 1.5 and drawing scale 10 give 20. Without a linetype the scale is a neutral
// 1.
double DashScale(const CQvxCurve& entity, const display::CDrawingContext& dc, const drawing::Linetype* linetype) {
  if (!linetype) return 1.0;
  return entity.GetLinetypeScale() * linetype->scale * dc.linetypeScale / dc.unitFactor * dc.drawingScale;
}

CPoint2D CirclePoint(const CRadialDimData& d) { return Polar(d.centre, d.angle, d.radius); }
CPoint2D LeaderPoint(const CRadialDimData& d) { return Polar(d.centre, d.angle, d.pickDistance); }

// A pick on the circle counts as outside, as in the regeneration. With angle 0 and radius 5, a
// pick distance of 8 gives half a turn and one of 3 gives 0.
double ArrowheadAngle(const CRadialDimData& d) {
  return d.pickDistance >= d.radius ? d.angle + std::numbers::pi : d.angle;
}

}  // namespace

// Both lists exist from the start, and drawing dereferences them without a test.
CRadialDimData::CRadialDimData()
    : dimLineList(std::make_unique<display::CDisplayList>()),
      centreMarkList(std::make_unique<display::CDisplayList>()) {}

// The members are listed by hand, so a field added to the class must be added here too or clones
// lose it. The display lists are not shared or copied: each object owns its own, starting empty.
CRadialDimData::CRadialDimData(const CRadialDimData& o)
    : CMeasuredDimData(o),
      radius(o.radius),
      pickDistance(o.pickDistance),
      angle(o.angle),
      centre(o.centre),
      diameter(o.diameter),
      reserved(o.reserved),
      leaderStart(o.leaderStart),
      leaderEnd(o.leaderEnd),
      textAngleFixed(o.textAngleFixed),
      textAngle(o.textAngle),
      userTextPosition(o.userTextPosition),
      textPosition(o.textPosition),
      dimLineList(std::make_unique<display::CDisplayList>()),
      centreMarkList(std::make_unique<display::CDisplayList>()) {}

std::unique_ptr<CEntityPayload> CRadialDimData::Clone() const { return std::make_unique<CRadialDimData>(*this); }

// A matching kind with a payload of another type also gives null, so callers need a single test.
CRadialDimData* GetRadialDimension(const CQvxCurve& entity) {
  if (entity.GetKind() != kKindRadialDimension) return nullptr;
  return dynamic_cast<CRadialDimData*>(entity.GetPayload());
}

CPoint2D RadialDimDefPoint(const CQvxCurve& entity) {
  const CRadialDimData* d = GetRadialDimension(entity);
  return d ? CirclePoint(*d) : CPoint2D(0, 0);
}

CPoint2D RadialDimLeaderPoint(const CQvxCurve& entity) {
  const CRadialDimData* d = GetRadialDimension(entity);
  return d ? LeaderPoint(*d) : CPoint2D(0, 0);
}

// Stores the definition, then derives the pick from the text position. Payload and kind are set
// before the update, which would otherwise find no data and return.
void MakeRadialDimension(CQvxCurve& entity, const RadialDimDefinition& def, const CDimensionStyle& style,
                         const DimensionLayoutContext& context) {
  entity.Reset(false, false);
  auto data = std::make_unique<CRadialDimData>();
  data->textOverride = def.text;
  display::NormalizeTextCodes(data->textOverride);
  data->centre = def.centre;
  data->radius = Distance(def.centre, def.circlePoint);
  data->diameter = def.diameter ? 1 : 0;
  data->textPosition = def.textPosition;
  // Marks the text as placed by the user, which keeps the regeneration from moving it off the
  // given position.
  data->userTextPosition = 1;
  data->textAngle = def.textAngle;
  data->textAngleFixed = def.textAngleFixed ? 1 : 0;
  data->style.CopyFrom(style);
  // Copied out now because the data pointer is empty after the move below.
  const double r = data->radius;
  entity.SetPayload(std::move(data));
  entity.SetKind(kKindRadialDimension);

  // The radial line and the horizontal through the text, both unbounded.
  const double reach = kPickReachRadii * r;
  // Centre (0,0), circle point (3,4) and text (9,8) cross at (6,8), a pick at distance 10 with
  // radius 5. Text at (-9,-8) crosses at (-6,-8), so the dimension turns to the opposite side of
  // the circle.
  const auto pick = CrossLines(def.centre, def.circlePoint, CPoint2D(def.textPosition.x - reach, def.textPosition.y),
                               CPoint2D(def.textPosition.x + reach, def.textPosition.y));
  // Used when the lines do not cross, as with a horizontal radial line: circle point (5,0) and
  // text (9,2) give the pick (7,1).
  const CPoint2D mid((def.textPosition.x + def.circlePoint.x) / 2, (def.textPosition.y + def.circlePoint.y) / 2);
  UpdateRadialDimension(entity, pick ? *pick : mid, context);
  entity.SetChanged(true);
  entity.InvalidateCaches();
}

// Moves the dimension to a new pick. The radius stays as it is; just the angle and the distance
// follow the pick, so the arrowhead slides along the circle.
void UpdateRadialDimension(CQvxCurve& entity, const CPoint2D& pick, const DimensionLayoutContext& context) {
  CRadialDimData* d = GetRadialDimension(entity);
  if (!d) return;
  d->reserved = {};
  // A style that asks for user placed text takes the first pick as the text position. The flag
  // then keeps that position through later updates with other picks.
  if (d->style.userTextPosition == 1 && !d->userTextPosition) {
    d->userTextPosition = 1;
    d->textPosition = CPoint2D(pick.x, pick.y);
  }
  d->pickDistance = Distance(d->centre, pick);
  d->angle = Direction(d->centre, pick);
  // Radius 5 gives the value 5, or 10 for a diameter.
  d->measuredValue = d->diameter == 1 ? 2 * d->radius : d->radius;
  // The entity's own curve is the straight piece from the circle to the leader point. It is set
  // here and not in the regeneration, which changes only the payload.
  const CPoint2D a = CirclePoint(*d), b = LeaderPoint(*d);
  GeoCurvePtr line = drawing::NewPolylineFromXY(a.x, a.y);
  drawing::PolylineAddXY(line.get(), b.x, b.y);
  entity.SetCurve(std::move(line));
  RegenRadialDimension(entity, context);
}

RotatedBox RadialDimTextBox(CRadialDimData& d, const TextBlockSizes* sizes, const DimensionLayoutContext& context) {
  return DimensionTextBox(d, d.textPosition, d.textAngle, sizes, context);
}

// The prefix goes into the style before the text is measured, since the measured width decides
// where the text and the leader end. The angle must be settled before the position, because raised
// text moves at right angles to it.
void RegenRadialDimension(CQvxCurve& entity, const DimensionLayoutContext& context) {
  CRadialDimData* d = GetRadialDimension(entity);
  if (!d) return;
  CDimensionStyle& s = d->style;
  s.kindPrefix.assign(d->diameter ? kDiameterPrefix.data() : kRadiusPrefix.data());
  s.kindSuffix.clear();
  d->textBox.reset();
  TextPieces pieces;
  const TextBlockSizes sizes = MeasureDimensionText(s, d->textOverride, d->measuredValue, true, context, pieces);
  const double w = sizes.widths[8], h = sizes.heights[8];
  const double gs = s.Scaled(s.textGap);
  const bool outside = d->pickDistance >= d->radius;

  if (!d->textAngleFixed) {
    // Setting 0 keeps the text horizontal and 1 turns it along the radial line. With other values
    // it follows the line inside the circle and is horizontal outside.
    d->textAngle = s.textAligned == 0 || (outside && s.textAligned != 1) ? 0.0 : d->angle;
  }
  drawing::NormalizeIntoRange(d->textAngle, -std::numbers::pi / 2, std::numbers::pi / 2);

  const CPoint2D leader = LeaderPoint(*d);
  // Text the user placed keeps its position; the rest of this block finds one from the leader
  // point.
  if (!d->userTextPosition) {
    if (!outside) {
      // Inside, the text lies back towards the centre: gap 1 and width 20 put its centre 11 from
      // the leader point, leaving the gap between the point and the text.
      d->textPosition = Polar(leader, d->angle + std::numbers::pi, gs + w / 2);
    } else if (s.textAligned == 1) {
      d->textPosition = Polar(leader, d->angle, gs + w / 2);
    } else {
      // At scale 1, arrowhead size 3, gap 1 and width 20 give 2 * 3 + 1 + 10 = 17. The text goes
      // away from the centre, and to the left when the leader point is straight above or below it.
      const double reach = s.Scaled(kOutsideArrowheadRoom * s.arrowSize + s.textGap) + w / 2;
      d->textPosition = CPoint2D(leader.x > d->centre.x ? leader.x + reach : leader.x - reach, leader.y);
    }
    // Lifts the text clear of its line by the gap plus half its height.
    if (s.textVerticalPosition > 0) d->textPosition = Polar(d->textPosition, d->textAngle + std::numbers::pi / 2, gs + h / 2);
  }

  const RotatedBox box = MakeRotatedBox(d->textPosition, gs + w / 2, gs + h / 2, d->textAngle);
  // The leader runs from the pick towards the text centre and stops at the box, one gap short of
  // the text. Without a crossing both ends coincide, and the build then leaves the leader out.
  d->leaderStart = leader;
  const auto hits = CrossBox(box, leader, d->textPosition);
  d->leaderEnd = hits.empty() ? leader : hits.front();
}

// An existing text box means the lists and parts are current, so this returns early. Anything that
// changes the layout must drop the box, as the regeneration does.
bool BuildRadialDimension(CQvxCurve& entity, display::CDrawingContext& dc, const DimensionLayoutContext& context) {
  CRadialDimData* d = GetRadialDimension(entity);
  if (!d) return false;
  if (d->textBox) return true;
  const CDimensionStyle& s = d->style;
  // Computed again because the record reader does not restore it, and the text measured below
  // depends on it.
  d->measuredValue = d->diameter == 1 ? 2 * d->radius : d->radius;
  if (!d->dimLineList) d->dimLineList = std::make_unique<display::CDisplayList>();
  if (!d->centreMarkList) d->centreMarkList = std::make_unique<display::CDisplayList>();
  TextPieces pieces;
  const TextBlockSizes sizes = MeasureDimensionText(s, d->textOverride, d->measuredValue, true, context, pieces);
  d->textBox = RadialDimTextBox(*d, &sizes, context).ToCurve();
  d->parts->RemoveAll();
  MakeDimensionTextParts(*d->parts, s, pieces, sizes, d->textPosition, d->textAngle);
  RecolorDimensionText(entity, *d->parts);

  // Emptied before the attributes are asked for: when none come back, no lines of an earlier build
  // remain.
  d->dimLineList->RemoveAll();
  if (const auto a = GetDimLineAttributes(entity, dc)) {
    const double scale = DashScale(entity, dc, a->linetype);
    const auto colour = static_cast<int16_t>(a->colour);
    const CPoint2D p = CirclePoint(*d), q = LeaderPoint(*d);
    d->dimLineList->AddLineDashed(p.x, p.y, q.x, q.y, a->linetype, scale, colour);
    // The sum of the x and y differences stands in for the length, which is enough to leave out a
    // leader whose ends coincide.
    if (std::fabs(d->leaderStart.x - d->leaderEnd.x) + std::fabs(d->leaderStart.y - d->leaderEnd.y) > kDimCoincidence)
      d->dimLineList->AddLineDashed(d->leaderStart.x, d->leaderStart.y, d->leaderEnd.x, d->leaderEnd.y, a->linetype,
                                    scale, colour);
  }

  d->centreMarkList->RemoveAll();
  // Centre marks take their colour and first linetype from the extension line settings, not from
  // those of the dimension line.
  if (const auto a = GetExtLineAttributes(entity, dc)) {
    const double scale = DashScale(entity, dc, a->linetype1);
    const auto colour = static_cast<int16_t>(a->colour);
    auto add = [&](double x1, double y1, double x2, double y2) {
      d->centreMarkList->AddLineDashed(x1, y1, x2, y2, a->linetype1, scale, colour);
    };
    const double m = s.Scaled(s.centreMarkSize), r = d->radius;
    const double cx = d->centre.x, cy = d->centre.y;
    // Types 1 and 2 get the small cross, type 2 also gets the centre lines, and other values leave
    // the list empty.
    if (s.centreMarkType == 1 || s.centreMarkType == 2) {
      add(cx - m, cy, cx + m, cy);
      add(cx, cy - m, cx, cy + m);
    }
    if (s.centreMarkType == 2) {
      // With mark size 1 and radius 10 the cross reaches 1 from the centre and each line runs from
      // 2 to 11. That leaves a gap of 1 after the cross and an overhang of 1 past the circle.
      const double inner = kCentreLineStart * m, outer = r + m;
      add(cx - outer, cy, cx - inner, cy);
      add(cx + outer, cy, cx + inner, cy);
      add(cx, cy - outer, cx, cy - inner);
      add(cx, cy + outer, cx, cy + inner);
    }
  }
  return true;
}

// Fills the first entry alone, with its tip on the circle; the others keep their defaults. For
// another kind the whole result is left at its defaults.
DimensionArrowheads RadialDimArrowheads(const CQvxCurve& entity) {
  DimensionArrowheads out;
  const CRadialDimData* d = GetRadialDimension(entity);
  if (!d) return out;
  out[0].kind = static_cast<int>(d->style.arrowhead1);
  out[0].size = d->style.Scaled(d->style.arrowSize);
  out[0].tip = CirclePoint(*d);
  out[0].angle = ArrowheadAngle(*d);
  return out;
}

// Changes the dotted mode and the pen width of the shared context while it draws lines, and puts
// both back before the text parts, so these settings reach neither the text nor the next entity.
bool DrawRadialDimension(CQvxCurve& entity, display::CDrawingContext& dc, const DimensionLayoutContext& context) {
  if (!BuildRadialDimension(entity, dc, context)) return false;
  CRadialDimData* d = GetRadialDimension(entity);
  const CDimensionStyle& s = d->style;
  const bool keepDotted = dc.dottedMode;
  const int keepWidth = dc.overridePenWidth;
  if (entity.IsSelected()) dc.dottedMode = true;
  dc.displayListColour = dc.ResolveColor(entity);

  // A width override already set by the caller wins over the style, and a negative lineweight in
  // the style leaves the width alone.
  if (keepWidth < 0 && s.extLineLineweight >= 0) dc.overridePenWidth = dc.LineWeightToPixels(s.extLineLineweight);
  d->centreMarkList->Draw(dc, &entity);
  // Put back between the lists, or the centre mark width would carry over to a dimension line
  // without a lineweight of its own.
  dc.overridePenWidth = keepWidth;
  if (keepWidth < 0 && s.dimLineLineweight >= 0) dc.overridePenWidth = dc.LineWeightToPixels(s.dimLineLineweight);
  d->dimLineList->Draw(dc, &entity);

  if (d->textBox && s.frameText == 1 && dc.painter && dc.mapping)
    display::DrawCurvePath(dc.GetPainter(), *dc.mapping, d->textBox.get());

  // Drawn whatever the suppress settings.
  const DimensionArrowheads head = RadialDimArrowheads(entity);
  // The attributes may be absent, and the arrowhead then takes palette colour 7.
  const auto a = GetDimLineAttributes(entity, dc);
  DrawArrowhead(dc, static_cast<ArrowheadKind>(head[0].kind), head[0].size, head[0].tip, head[0].angle,
                dc.PaletteColor(a ? a->colour : 7));

  dc.dottedMode = keepDotted;
  dc.overridePenWidth = keepWidth;
  DrawDimensionParts(entity, *d->parts, dc);
  return true;
}

// Writes the leader ends and the text position along with the definition, so the build can work
// after reading without a new layout. The order must stay equal to the reader's.
bool WriteRadialDimRecord(platform::ByteWriter& out, const CRadialDimData& d) {
  out.WriteF64(d.radius);
  out.WriteF64(d.pickDistance);
  out.WriteF64(d.angle);
  record::WritePoint(out, d.centre);
  out.WriteU8(d.diameter);
  for (int32_t r : d.reserved) out.WriteI32(r);
  record::WritePoint(out, d.leaderStart);
  record::WritePoint(out, d.leaderEnd);
  out.WriteU8(d.textAngleFixed);
  out.WriteF64(d.textAngle);
  out.WriteU8(d.userTextPosition);
  record::WritePoint(out, d.textPosition);
  out.WriteString(d.textOverride);
  return d.style.Write(out, true);
}

// The chain stops at the first failed read, and one message covers every field before the style.
// Null is returned on failure, with the partly read data freed.
std::unique_ptr<CRadialDimData> ReadRadialDimRecord(platform::ByteReader& in, std::string_view sourcePath,
                                                    std::string* error) {
  auto d = std::make_unique<CRadialDimData>();
  bool ok = record::ReadFinite(in, d->radius, nullptr) && record::ReadFinite(in, d->pickDistance, nullptr) && record::ReadFinite(in, d->angle, nullptr) &&
            record::ReadPoint(in, d->centre, nullptr) && in.ReadU8(d->diameter);
  ok = ok && in.ReadI32(d->reserved[0]) && in.ReadI32(d->reserved[1]);
  ok = ok && record::ReadPoint(in, d->leaderStart, nullptr) && record::ReadPoint(in, d->leaderEnd, nullptr) && in.ReadU8(d->textAngleFixed) &&
       record::ReadFinite(in, d->textAngle, nullptr) && in.ReadU8(d->userTextPosition) && record::ReadPoint(in, d->textPosition, nullptr) &&
       in.ReadString(d->textOverride);
  if (!ok) {
    if (error) *error = record::NamingFile(platform::LoadText(platform::text_id::kRadialRecordDamaged), sourcePath);
    return nullptr;
  }
  // The style closes the record and has its own message, which tells a bad style from damaged
  // dimension fields.
  if (!d->style.Read(in, true, sourcePath)) {
    if (error) *error = record::NamingFile(platform::LoadText(platform::text_id::kRadialStyleUnreadable), sourcePath);
    return nullptr;
  }
  return d;
}

}  // namespace dimensions
