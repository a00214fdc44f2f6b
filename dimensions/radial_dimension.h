#pragma once
// Radius and diameter dimensions (kind 21): one dimension line along a
// radial direction from the circle to a picked distance, one arrowhead on
// the circle, the text with "R" or the diameter sign in front, a leader to
// a text set apart, and the centre mark the style asks for.

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "dimensions/dimension_layout.h"
#include "display/display_list.h"
#include "display/text_entity.h"

namespace dimensions {

inline constexpr int kKindRadialDimension = 21;

// The texts in front of the value.
inline constexpr std::string_view kRadiusPrefix = "R";
inline constexpr std::string_view kDiameterPrefix = display::kDiameterSign;

class CRadialDimData : public CMeasuredDimData {
 public:
  CRadialDimData();
  // Definition fields, text, style, value and parts; new empty lists.
  CRadialDimData(const CRadialDimData& other);
  std::unique_ptr<CEntityPayload> Clone() const override;
  VELKOR_DIMENSION_HANDLES;
  bool HitCentre(CPoint2D& centre) const override;

  double radius = 0.0;
  double pickDistance = 0.0;  // from the centre to the pick point
  double angle = 0.0;         // from the centre towards the pick point
  CPoint2D centre;
  uint8_t diameter = 0;
  std::array<int32_t, 2> reserved{};
  CPoint2D leaderStart, leaderEnd;
  uint8_t textAngleFixed = 0;
  double textAngle = 0.0;
  uint8_t userTextPosition = 0;
  CPoint2D textPosition;

  std::unique_ptr<display::CDisplayList> dimLineList;
  std::unique_ptr<display::CDisplayList> centreMarkList;
};

CRadialDimData* GetRadialDimension(const CQvxCurve& entity);
// The point on the circle and the end of the dimension line; (0,0) for
// another kind or no payload.
CPoint2D RadialDimDefPoint(const CQvxCurve& entity);
CPoint2D RadialDimLeaderPoint(const CQvxCurve& entity);

struct RadialDimDefinition {
  CPoint2D centre, circlePoint, textPosition;
  double textAngle = 0.0;
  bool textAngleFixed = false;
  bool diameter = false;
  std::string text{};
};
// The text stays where it is given; the pick point lies on the radial line
// at the text's height (halfway to the text when that line is horizontal).
void MakeRadialDimension(CQvxCurve& entity, const RadialDimDefinition& definition,
                         const drawing::CDimensionStyle& style, const DimensionLayoutContext& context = {});
void UpdateRadialDimension(CQvxCurve& entity, const CPoint2D& pickPoint, const DimensionLayoutContext& context = {});
void RegenRadialDimension(CQvxCurve& entity, const DimensionLayoutContext& context = {});
RotatedBox RadialDimTextBox(CRadialDimData& data, const TextBlockSizes* sizes,
                            const DimensionLayoutContext& context = {});

bool BuildRadialDimension(CQvxCurve& entity, display::CDrawingContext& dc,
                          const DimensionLayoutContext& context = {});
bool DrawRadialDimension(CQvxCurve& entity, display::CDrawingContext& dc,
                         const DimensionLayoutContext& context = {});
DimensionArrowheads RadialDimArrowheads(const CQvxCurve& entity);

bool WriteRadialDimRecord(platform::ByteWriter& out, const CRadialDimData& data);
std::unique_ptr<CRadialDimData> ReadRadialDimRecord(platform::ByteReader& in, std::string_view sourcePath = {},
                                                    std::string* error = nullptr);

}  // namespace dimensions
