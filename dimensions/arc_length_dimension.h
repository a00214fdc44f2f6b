#pragma once
// Arc length dimensions (kind 18): the length of a circular arc, shown on a
// concentric dimension arc through the picked point, with radial extension
// lines and an arc symbol beside the number. Laid out, built and drawn like
// the angular dimension.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "dimensions/angular_dimension.h"
#include "dimensions/arc_dimension_layout.h"
#include "dimensions/dimension_handles.h"
#include "drawing/entity_payloads.h"
#include "drawing/qvx_curve.h"

namespace dimensions {

inline constexpr int kKindArcLengthDimension = 18;
// The dimension arc never comes closer to the centre than this part of the
// measured radius.
inline constexpr double kMinDimensionArcRatio = 0.125;

class CArcLengthDimData : public CDimensionData, public DimensionHandles {
 public:
  std::unique_ptr<CEntityPayload> Clone() const override { return std::make_unique<CArcLengthDimData>(*this); }
  VELKOR_DIMENSION_HANDLES;
  bool HitCentre(CPoint2D& centre) const override;
  const GeoCurve* TextBox() const override { return builtTextBox.curve.get(); }
  bool FramesText() const override { return style.frameText != 0; }
  // Set by each draw, dropped with the built parts.
  mutable BuiltTextBox builtTextBox;

  double measuredRadius = 0.0;
  double startAngle = 0.0;
  double endAngle = 0.0;  // the sweep is end - start as stored
  CPoint2D centre;
  std::array<int32_t, 2> reserved{};
  double arcRadius = 0.0;  // of the dimension arc
  ArcDimensionPlacement placement;
  double measuredValue = 0.0;  // not stored
};

CArcLengthDimData* GetArcLengthDimension(const CQvxCurve& entity);

bool MakeArcLengthDimension(CQvxCurve& entity, const CPoint2D& centre, double startAngle, double endAngle,
                            double measuredRadius, const CPoint2D& pickPoint, double textAngle, bool textAngleFixed,
                            std::string_view text, const drawing::CDimensionStyle& style);
bool UpdateArcDimension(CQvxCurve& entity, const CPoint2D& pickPoint,
                        const TextExtentFunction& extent = FontEngineTextExtent);
bool RegenArcDimension(CQvxCurve& entity, const TextExtentFunction& extent = FontEngineTextExtent);

// The measured arc's ends (origins of the extension lines), the dimension
// arc's ends (the arrowheads) and its grip at a third of the sweep.
CPoint2D ArcDimDefPoint1(const CQvxCurve& entity);
CPoint2D ArcDimDefPoint2(const CQvxCurve& entity);
CPoint2D ArcDimArcEnd1(const CQvxCurve& entity);
CPoint2D ArcDimArcEnd2(const CQvxCurve& entity);
CPoint2D ArcDimArcPoint(const CQvxCurve& entity);

bool BuildArcLengthDimension(const CQvxCurve& entity, ArcDimensionParts& parts,
                             const TextExtentFunction& extent = FontEngineTextExtent);

bool WriteArcLengthDimRecord(const CArcLengthDimData& d, platform::ByteWriter& out);
bool ReadArcLengthDimRecord(platform::ByteReader& in, CArcLengthDimData& d, std::string* error = nullptr,
                            std::string_view sourcePath = {});

}  // namespace dimensions
