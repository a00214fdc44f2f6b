/*
 * Lets the shared drawing layer save, load, transform and clear the caches of seven annotation
 * kinds, through handlers registered in the display services. A transform handler fetches its
 * kind's payload, leaves the entity alone when there is none, maps the stored points and angles,
 * then has the kind laid out again. Linear and radial dimensions carry their layout along under a
 * similarity and are rebuilt under other maps. Points that a kind derives from its entity are
 * fetched before the payload's fields change. No state is kept here: it lives in the payloads and
 * in the services.
 */
#include "dimensions/dimension_kinds.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <memory>
#include <string>

#include "dimensions/angular_dimension.h"
#include "dimensions/arc_length_dimension.h"
#include "dimensions/dimension_entity.h"
#include "dimensions/leader.h"
#include "dimensions/linear_dimension.h"
#include "dimensions/ordinate_dimension.h"
#include "dimensions/radial_dimension.h"
#include "dimensions/tolerance_frame.h"
#include "display/display_services.h"
#include "display/entity_drawing.h"
#include "drawing/entity_payloads.h"
#include "drawing/qvx_curve.h"
#include "drawing/undo_manager.h"

namespace dimensions {
namespace {

using drawing::DimensionKindHandlers;

// Coefficients closer than this are equal: the map keeps shapes.
constexpr double kSimilarityTolerance = 1e-9;

// Translations, rotations, uniform scales and mirrors keep the dimension's
// shape: its stored layout follows the map and is laid out again. Other maps
// build it again from its definition points.
bool IsSimilarity(const CMatrix2D& m) {
  // The columns (a, d) and (b, e) are the images of the two axes; a similarity keeps them equally
  // long and perpendicular. A quarter turn has the columns (0, 1) and (-1, 0): equal lengths and a
  // product of 0, so it passes. Scaling by 2 in x and 1 in y compares 4 with 1 and fails.
  const double a = m.GetCoefficient(0, 0), b = m.GetCoefficient(0, 1);
  const double d = m.GetCoefficient(1, 0), e = m.GetCoefficient(1, 1);
  // Both tests below compare products of two coefficients, so the tolerance grows with the square
  // of their size. Otherwise rounding alone could refuse a turn combined with a large scale.
  const double scale = std::max(1.0, std::fabs(a) + std::fabs(b) + std::fabs(d) + std::fabs(e));
  return std::fabs(a * a + d * d - (b * b + e * e)) <= kSimilarityTolerance * scale * scale &&
         std::fabs(a * b + d * e) <= kSimilarityTolerance * scale * scale;
}

// The factor by which a similarity changes lengths.
double LengthFactor(const CMatrix2D& m) {
  // Under a similarity all directions stretch alike, so the image of the x axis is enough:
  // tripling with a quarter turn sends (1, 0) to (0, 3), a factor of 3.
  return std::hypot(m.GetCoefficient(0, 0), m.GetCoefficient(1, 0));
}

void MapPoint(const CMatrix2D& m, CPoint2D& p) {
  double x = p.x, y = p.y;
  m.TransformXY(x, y);
  p = CPoint2D(x, y);
}

// The text box and the display lists are rebuilt at the next draw.
void DropMeasured(CDimensionData& data) {
  // Only the text box is released; the measured value and the text parts stay in the payload. A
  // payload that is not of a measured kind is left as it is.
  if (auto* d = dynamic_cast<CMeasuredDimData*>(&data)) d->textBox.reset();
}

// A negative determinant means that counter-clockwise becomes clockwise. Mirroring in the x axis
// gives 1 * -1 - 0 = -1, while a plain turn gives 1.
bool Reflects(const CMatrix2D& m) {
  return m.GetCoefficient(0, 0) * m.GetCoefficient(1, 1) - m.GetCoefficient(0, 1) * m.GetCoefficient(1, 0) < 0;
}

// The records of these kinds are read into a payload made here.
template <class Data, bool (*Read)(platform::ByteReader&, Data&, std::string*, std::string_view)>
std::unique_ptr<CDimensionData> ReadInto(platform::ByteReader& in, std::string_view path, std::string* error) {
  auto d = std::make_unique<Data>();
  // The reader is marked as failed even if Read only returned false, and the half-filled payload
  // is freed on return.
  if (!Read(in, *d, error, path)) {
    in.Fail();
    return nullptr;
  }
  return d;
}

// A payload of another class fails the cast, so the result is false and nothing is written.
template <class Data, bool (*Write)(const Data&, platform::ByteWriter&)>
bool WriteFrom(platform::ByteWriter& out, const CDimensionData& data) {
  const auto* d = dynamic_cast<const Data*>(&data);
  return d && Write(*d, out);
}

// For the kinds whose record reader makes the payload itself and returns null on refusal; the
// outcome for the caller matches that of ReadInto.
template <class Data, class Reader>
DimensionKindHandlers::ReadFunction ReaderOf(Reader read) {
  return [read](platform::ByteReader& in, std::string_view path, std::string* error) -> std::unique_ptr<CDimensionData> {
    std::unique_ptr<Data> d = read(in, path, error);
    if (!d) in.Fail();
    return d;
  };
}

void TransformLinear(CQvxCurve& entity, const CMatrix2D& m) {
  CLinearDimData* d = GetLinearDimension(entity);
  if (!d) return;
  for (CPoint2D* p : {&d->first, &d->second, &d->end1, &d->end2, &d->textPosition}) MapPoint(m, *p);
  m.TransformAngle(d->dimLineAngle);
  m.TransformAngle(d->obliqueAngle);
  m.TransformAngle(d->textAngle);
  // The points must be mapped by now, because the value is taken from the new ends: ends 10 apart
  // under a scale of 2 measure 20. Under other maps the dimension is worked out again, with the
  // mapped end1 as the point it is placed by.
  if (IsSimilarity(m)) {
    d->measuredValue = Distance(d->end1, d->end2);
    RegenLinearDimension(entity);
  } else {
    UpdateLinearDimension(entity, d->end1);
  }
}

void TransformOrdinate(CQvxCurve& entity, const CMatrix2D& m) {
  COrdinateDimData* d = GetOrdinateDimension(entity);
  if (!d) return;
  // There is no split by kind of map here: the value and layout calls below follow every map, and
  // both need the points already mapped.
  for (CPoint2D* p : {&d->origin, &d->feature, &d->textPosition}) MapPoint(m, *p);
  // Its text keeps its angle, unless it is fixed and mirrored.
  if (Reflects(m) && d->textAngleFixed) m.TransformAngle(d->textAngle);
  OrdinateDimValue(entity);
  RegenOrdinateDimension(entity);
}

void TransformRadial(CQvxCurve& entity, const CMatrix2D& m) {
  CRadialDimData* d = GetRadialDimension(entity);
  if (!d) return;
  // Both points come from the entity as it stands, so they must be fetched before the centre,
  // radius or angle changes.
  CPoint2D onCircle = RadialDimDefPoint(entity), pick = RadialDimLeaderPoint(entity);
  MapPoint(m, onCircle);
  MapPoint(m, pick);
  MapPoint(m, d->centre);
  MapPoint(m, d->textPosition);
  m.TransformAngle(d->textAngle);
  // Measured between mapped points rather than multiplied by a factor, so it also has a value when
  // the map is no similarity.
  d->radius = Distance(d->centre, onCircle);
  if (IsSimilarity(m)) {
    // The pick distance is a bare length and needs the factor; the radius above is already in new
    // units. A radius of 5 under a scale of 2 is now 10, and a diameter dimension shows 20.
    d->pickDistance *= LengthFactor(m);
    m.TransformAngle(d->angle);
    d->measuredValue = d->diameter == 1 ? 2 * d->radius : d->radius;
    RegenRadialDimension(entity);
  } else {
    UpdateRadialDimension(entity, pick);
  }
}

void MapPlacement(const CMatrix2D& m, ArcDimensionPlacement& p) {
  MapPoint(m, p.textPosition);
  // Text that is not fixed keeps its stored angle here; only a fixed angle follows the map.
  if (p.textAngleFixed) m.TransformAngle(p.textAngle);
}

// Built again from the mapped point on its arc; the complement choice of
// the two-line form is the stored one.
void TransformAngular(CQvxCurve& entity, const CMatrix2D& m) {
  CAngularDimData* d = GetAngularDimension(entity);
  if (!d) return;
  // Taken before the sides and the vertex move, since it is worked out from the entity's present
  // state. It later tells the update where the arc runs.
  CPoint2D arcPoint = AngularDimArcPoint(entity);
  MapPoint(m, arcPoint);
  for (CPoint2D* p : {&d->side1.start, &d->side1.end, &d->side2.start, &d->side2.end, &d->vertex}) MapPoint(m, *p);
  MapPlacement(m, d->placement);
  // The sector runs counter-clockwise from side 1: mirrored, the sides change
  // places so that the arc point picks the same sector.
  if (Reflects(m)) AngularDimSwapSides(*d);
  UpdateAngularDimension(entity, arcPoint);
}

void TransformArcLength(CQvxCurve& entity, const CMatrix2D& m) {
  CArcLengthDimData* d = GetArcLengthDimension(entity);
  if (!d) return;
  // Fetched while the centre and radii still have their old values.
  CPoint2D arcPoint = ArcDimArcPoint(entity);
  MapPoint(m, arcPoint);
  MapPoint(m, d->centre);
  const double f = LengthFactor(m);
  d->measuredRadius *= f;
  d->arcRadius *= f;
  m.TransformAngle(d->startAngle);
  m.TransformAngle(d->endAngle);
  // A mirrored arc runs the other way: its ends change places.
  if (Reflects(m)) std::swap(d->startAngle, d->endAngle);
  // The start goes first, because the end is then brought into the turn that begins at it. An arc
  // from 30 to 90 degrees mirrored in the x axis has the ends -30 and -90; swapped and normalized
  // they become 270 and 330, and the sweep is still 60 degrees.
  drawing::NormalizeIntoRange(d->startAngle, 0.0, 2 * std::numbers::pi);
  drawing::NormalizeIntoRange(d->endAngle, d->startAngle, d->startAngle + 2 * std::numbers::pi);
  MapPlacement(m, d->placement);
  UpdateArcDimension(entity, arcPoint);
}

void TransformToleranceFrame(CQvxCurve& entity, const CMatrix2D& m) {
  CToleranceData* d = GetToleranceFrame(entity);
  if (!d) return;
  MapPoint(m, d->insertion);
  m.TransformAngle(d->rotation);
  drawing::NormalizeIntoRange(d->rotation, 0.0, 2 * std::numbers::pi);
  RegenAnnotation(entity);
}

void TransformLeader(CQvxCurve& entity, const CMatrix2D& m) {
  CLeaderData* d = GetLeader(entity);
  if (!d) return;
  for (CPoint2D& p : d->leaderPoints) MapPoint(m, p);
  // The annotation's angle is a direction without sense.
  m.TransformAngle(d->annotationRotation);
  // A range of half a turn is enough for such a direction and keeps the annotation from standing
  // on its head.
  drawing::NormalizeIntoRange(d->annotationRotation, -std::numbers::pi / 2, std::numbers::pi / 2);
  RegenLeader(entity);
}

// These kinds build their parts at every draw: nothing to drop.
void KeepsNothingBuilt(CDimensionData&) {}

// The arc kinds keep only the text box of their last draw.
void DropArcTextBox(CDimensionData& data) {
  // A cast that does not match gives null, so this one function can serve both arc kinds.
  if (auto* d = dynamic_cast<CArcLengthDimData*>(&data)) d->builtTextBox.curve.reset();
  if (auto* d = dynamic_cast<CAngularDimData*>(&data)) d->builtTextBox.curve.reset();
}

}  // namespace

void AddDimensionKinds(display::Services& services) {
  // The handlers are matched by position: writer, reader, transform, then cache drop. The writers
  // of the first three kinds take the stream before the payload, the reverse of what WriteFrom
  // expects, hence their own lambdas.
  services.drawing.SetDimensionKind(
      kKindLinearDimension,
      {[](platform::ByteWriter& out, const CDimensionData& data) {
         const auto* d = dynamic_cast<const CLinearDimData*>(&data);
         return d && WriteLinearDimRecord(out, *d);
       },
       ReaderOf<CLinearDimData>(ReadLinearDimRecord), TransformLinear, DropMeasured});
  services.drawing.SetDimensionKind(
      kKindOrdinateDimension,
      {[](platform::ByteWriter& out, const CDimensionData& data) {
         const auto* d = dynamic_cast<const COrdinateDimData*>(&data);
         return d && WriteOrdinateDimRecord(out, *d);
       },
       ReaderOf<COrdinateDimData>(ReadOrdinateDimRecord), TransformOrdinate, DropMeasured});
  services.drawing.SetDimensionKind(
      kKindRadialDimension,
      {[](platform::ByteWriter& out, const CDimensionData& data) {
         const auto* d = dynamic_cast<const CRadialDimData*>(&data);
         return d && WriteRadialDimRecord(out, *d);
       },
       ReaderOf<CRadialDimData>(ReadRadialDimRecord), TransformRadial, DropMeasured});
  services.drawing.SetDimensionKind(kKindArcLengthDimension,
                                    {WriteFrom<CArcLengthDimData, WriteArcLengthDimRecord>,
                                     ReadInto<CArcLengthDimData, ReadArcLengthDimRecord>, TransformArcLength,
                                     DropArcTextBox});
  services.drawing.SetDimensionKind(kKindAngularDimension,
                                    {WriteFrom<CAngularDimData, WriteAngularDimRecord>,
                                     ReadInto<CAngularDimData, ReadAngularDimRecord>, TransformAngular,
                                     DropArcTextBox});
  services.drawing.SetDimensionKind(kKindToleranceFrame,
                                    {WriteFrom<CToleranceData, WriteToleranceDataRecord>,
                                     ReadInto<CToleranceData, ReadToleranceDataRecord>, TransformToleranceFrame,
                                     KeepsNothingBuilt});
  services.drawing.SetDimensionKind(kKindLeader, {WriteFrom<CLeaderData, WriteLeaderRecord>,
                                                  ReadInto<CLeaderData, ReadLeaderRecord>, TransformLeader,
                                                  KeepsNothingBuilt});
  services.dimensionDrawer = DrawDimension;
  services.drawing.gripEdits.applyDimensionStyle = [](CQvxCurve& e, const drawing::CDimensionStyle& style) {
    // False tells the caller that nothing was applied, either because the entity is no dimension
    // or because it has no dimension style.
    if (!e.IsDimension() || !GetDimensionStyle(e)) return false;
    ApplyDimensionStyle(e, style);
    return true;
  };
}

}  // namespace dimensions
