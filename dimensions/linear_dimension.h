#pragma once
// Linear and aligned dimensions (kind 17): the distance of two points along
// a fixed direction or along the line through them, between two extension
// lines, with arrowheads, the text and a leader to a text moved away.

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "dimensions/dimension_layout.h"
#include "display/display_list.h"

namespace dimensions {

inline constexpr int kKindLinearDimension = 17;

// Other stored values keep the stored angle (a rotated dimension).
enum class LinearOrientation : int16_t { Automatic = 0, Horizontal = 1, Vertical = 2, Aligned = 3 };

class CLinearDimData : public CMeasuredDimData {
 public:
  CLinearDimData();
  // Definition fields, text, style, value and parts; new empty lists.
  CLinearDimData(const CLinearDimData& other);
  std::unique_ptr<CEntityPayload> Clone() const override;
  VELKOR_DIMENSION_HANDLES;

  CPoint2D first, second;
  std::array<int32_t, 4> reserved{};
  CPoint2D end1, end2;
  // Both at the origin: the dimension line is one piece.
  CPoint2D break1, break2;
  CPoint2D leaderStart, leaderEnd;
  double dimLineAngle = 0.0;
  int16_t orientation = 0;
  double obliqueAngle = 0.0;
  uint8_t oblique = 0;
  uint8_t textAngleFixed = 0;
  double textAngle = 0.0;
  uint8_t userTextPosition = 0;
  CPoint2D textPosition;

  // Dimension line with its tails and the leader; extension lines.
  std::unique_ptr<display::CDisplayList> dimLineList;
  std::unique_ptr<display::CDisplayList> extLineList;
};

// Null unless the entity is kind 17 with its payload.
CLinearDimData* GetLinearDimension(const CQvxCurve& entity);

struct LinearDimDefinition {
  CPoint2D first, second;
  CPoint2D dimLinePoint;  // a point the dimension line passes through
  double dimLineAngle = 0.0;
  int16_t orientation = 0;
  double textAngle = 0.0;
  bool textAngleFixed = false;
  std::string text{};
  std::array<int32_t, 4> reserved{};
};
void MakeLinearDimension(CQvxCurve& entity, const LinearDimDefinition& definition,
                         const drawing::CDimensionStyle& style, const DimensionLayoutContext& context = {});
// The ends, angle and value from the two points and the dimension line
// point, then the layout.
void UpdateLinearDimension(CQvxCurve& entity, const CPoint2D& dimLinePoint,
                           const DimensionLayoutContext& context = {});
// Fit, text place and angle, break points and leader; drops the built parts.
void RegenLinearDimension(CQvxCurve& entity, const DimensionLayoutContext& context = {});
// The length of dimension line the text takes; sets the break points.
double LinearDimTextGap(CLinearDimData& data, double width, double height);
// The text box around the text position; without sizes the text is measured.
RotatedBox LinearDimTextBox(CLinearDimData& data, const TextBlockSizes* sizes,
                            const DimensionLayoutContext& context = {});

// Display lists, text box and text parts, only when the text box is missing.
bool BuildLinearDimension(CQvxCurve& entity, display::CDrawingContext& dc,
                          const DimensionLayoutContext& context = {});
bool DrawLinearDimension(CQvxCurve& entity, display::CDrawingContext& dc,
                         const DimensionLayoutContext& context = {});
DimensionArrowheads LinearDimArrowheads(const CQvxCurve& entity);

// The payload record after the entity's common header.
bool WriteLinearDimRecord(platform::ByteWriter& out, const CLinearDimData& data);
// Null (and the reason in error) when the record is short or damaged.
std::unique_ptr<CLinearDimData> ReadLinearDimRecord(platform::ByteReader& in, std::string_view sourcePath = {},
                                                    std::string* error = nullptr);

}  // namespace dimensions
