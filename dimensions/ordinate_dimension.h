#pragma once
// Ordinate dimensions (kind 19): the x or y distance of a feature point from
// an origin, written at the end of a leader from the feature point at right
// angles to the measured axis. The leader is the entity's own curve, drawn
// with the entity's pen and linetype; there are no display lists.

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "dimensions/dimension_layout.h"

namespace dimensions {

inline constexpr int kKindOrdinateDimension = 19;

// Automatic becomes X or Y at the first update. The stored integer is the
// file's value.
enum class OrdinateDatum : int32_t {
  Automatic = 0,
  X = 1,  // distance along x, vertical leader
  Y = 2,  // distance along y, horizontal leader
};

class COrdinateDimData : public CMeasuredDimData {
 public:
  std::unique_ptr<CEntityPayload> Clone() const override { return std::make_unique<COrdinateDimData>(*this); }
  VELKOR_DIMENSION_HANDLES;

  CPoint2D origin, feature;
  CPoint2D textPosition;  // centre of the text block
  std::array<int32_t, 2> reserved{};
  int32_t datum = 0;
  uint8_t textAngleFixed = 0;
  double textAngle = 0.0;
};

COrdinateDimData* GetOrdinateDimension(const CQvxCurve& entity);
// The feature point; (0,0) for another kind or no payload.
CPoint2D OrdinateDimFeaturePoint(const CQvxCurve& entity);

struct OrdinateDimDefinition {
  CPoint2D origin, feature, textPosition;
  OrdinateDatum datum = OrdinateDatum::Automatic;
  double textAngle = 0.0;
  bool textAngleFixed = false;
  std::string text{};
};
void MakeOrdinateDimension(CQvxCurve& entity, const OrdinateDimDefinition& definition,
                           const drawing::CDimensionStyle& style, const DimensionLayoutContext& context = {});
// Settles an automatic datum, then the value and the layout.
void UpdateOrdinateDimension(CQvxCurve& entity, const DimensionLayoutContext& context = {});
// Computes and stores the distance; other datum values keep the stored one.
double OrdinateDimValue(const CQvxCurve& entity);
// The text angle and the leader: a run from the feature point, the jog and
// one arrowhead size into the text box.
void RegenOrdinateDimension(CQvxCurve& entity, const DimensionLayoutContext& context = {});
RotatedBox OrdinateDimTextBox(COrdinateDimData& data, const TextBlockSizes* sizes,
                              const DimensionLayoutContext& context = {});

bool BuildOrdinateDimension(CQvxCurve& entity, display::CDrawingContext& dc,
                            const DimensionLayoutContext& context = {});
// Uses the pen the entity drawing selected for the entity.
bool DrawOrdinateDimension(CQvxCurve& entity, display::CDrawingContext& dc,
                           const DimensionLayoutContext& context = {});

bool WriteOrdinateDimRecord(platform::ByteWriter& out, const COrdinateDimData& data);
// Null (and the reason in error) when the record is short or damaged or its
// datum is none of 0, 1 and 2; the stream is then failed.
std::unique_ptr<COrdinateDimData> ReadOrdinateDimRecord(platform::ByteReader& in, std::string_view sourcePath = {},
                                                        std::string* error = nullptr);

}  // namespace dimensions
