#include "dimensions/dimension_kinds.h"

#include <cmath>
#include <memory>
#include <string>

#include "dimensions/dimension_entity.h"
#include "dimensions/linear_dimension.h"
#include "dimensions/ordinate_dimension.h"
#include "dimensions/radial_dimension.h"
#include "display/entity_drawing.h"
#include "drawing/entity_payloads.h"

namespace dimensions {
namespace {

using drawing::DimensionKindHandlers;

// Coefficients closer than this are equal: the map keeps shapes.
constexpr double kSimilarityTolerance = 1e-9;

// Translations, rotations, uniform scales and mirrors keep the dimension's
// shape: its stored layout follows the map and is laid out again. Other maps
// build it again from its definition points.
bool IsSimilarity(const CMatrix2D& m) {
  const double a = m.GetCoefficient(0, 0), b = m.GetCoefficient(0, 1);
  const double d = m.GetCoefficient(1, 0), e = m.GetCoefficient(1, 1);
  const double scale = std::max(1.0, std::fabs(a) + std::fabs(b) + std::fabs(d) + std::fabs(e));
  return std::fabs(a * a + d * d - (b * b + e * e)) <= kSimilarityTolerance * scale * scale &&
         std::fabs(a * b + d * e) <= kSimilarityTolerance * scale * scale;
}

// The factor by which a similarity changes lengths.
double LengthFactor(const CMatrix2D& m) {
  return std::hypot(m.GetCoefficient(0, 0), m.GetCoefficient(1, 0));
}

void MapPoint(const CMatrix2D& m, CPoint2D& p) {
  double x = p.x, y = p.y;
  m.TransformXY(x, y);
  p = CPoint2D(x, y);
}

// The text box and the display lists are rebuilt at the next draw.
void DropMeasured(CDimensionData& data) {
  if (auto* d = dynamic_cast<CMeasuredDimData*>(&data)) d->textBox.reset();
}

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
  for (CPoint2D* p : {&d->origin, &d->feature, &d->textPosition}) MapPoint(m, *p);
  // Its text keeps its angle, unless it is fixed and mirrored.
  const bool reflects = m.GetCoefficient(0, 0) * m.GetCoefficient(1, 1) -
                            m.GetCoefficient(0, 1) * m.GetCoefficient(1, 0) <
                        0;
  if (reflects && d->textAngleFixed) m.TransformAngle(d->textAngle);
  OrdinateDimValue(entity);
  RegenOrdinateDimension(entity);
}

void TransformRadial(CQvxCurve& entity, const CMatrix2D& m) {
  CRadialDimData* d = GetRadialDimension(entity);
  if (!d) return;
  CPoint2D onCircle = RadialDimDefPoint(entity), pick = RadialDimLeaderPoint(entity);
  MapPoint(m, onCircle);
  MapPoint(m, pick);
  MapPoint(m, d->centre);
  MapPoint(m, d->textPosition);
  m.TransformAngle(d->textAngle);
  d->radius = Distance(d->centre, onCircle);
  if (IsSimilarity(m)) {
    d->pickDistance *= LengthFactor(m);
    m.TransformAngle(d->angle);
    d->measuredValue = d->diameter == 1 ? 2 * d->radius : d->radius;
    RegenRadialDimension(entity);
  } else {
    UpdateRadialDimension(entity, pick);
  }
}

}  // namespace

void InstallDimensionKinds() {
  drawing::SetDimensionKindHandlers(
      kKindLinearDimension,
      {[](platform::ByteWriter& out, const CDimensionData& data) {
         const auto* d = dynamic_cast<const CLinearDimData*>(&data);
         return d && WriteLinearDimRecord(out, *d);
       },
       ReaderOf<CLinearDimData>(ReadLinearDimRecord), TransformLinear, DropMeasured});
  drawing::SetDimensionKindHandlers(
      kKindOrdinateDimension,
      {[](platform::ByteWriter& out, const CDimensionData& data) {
         const auto* d = dynamic_cast<const COrdinateDimData*>(&data);
         return d && WriteOrdinateDimRecord(out, *d);
       },
       ReaderOf<COrdinateDimData>(ReadOrdinateDimRecord), TransformOrdinate, DropMeasured});
  drawing::SetDimensionKindHandlers(
      kKindRadialDimension,
      {[](platform::ByteWriter& out, const CDimensionData& data) {
         const auto* d = dynamic_cast<const CRadialDimData*>(&data);
         return d && WriteRadialDimRecord(out, *d);
       },
       ReaderOf<CRadialDimData>(ReadRadialDimRecord), TransformRadial, DropMeasured});
  display::SetDimensionDrawer(DrawDimension);
}

}  // namespace dimensions
