#pragma once
// Geometric tolerance frames (kind 22): up to four stacked rows of boxed
// cells with characteristic symbols, tolerances, datums, a projected zone
// height and a datum identifier. Symbols are single characters of the
// program's symbol font; values and datums are texts in the style's text
// style. The frame record is shared with leaders.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dimensions/arc_dimension_layout.h"
#include "dimensions/dimension_handles.h"
#include "dimensions/dimension_text.h"
#include "drawing/entity_payloads.h"
#include "drawing/qvx_curve.h"

namespace dimensions {

inline constexpr int kKindToleranceFrame = 22;
// The program's own font that holds the tolerance symbols.
inline constexpr std::string_view kToleranceSymbolFont = "OrmaltTSB";
// A row is this many text heights high.
inline constexpr double kToleranceRowHeightFactor = 1.7;

// The content of a frame. Symbols are character codes of the symbol font,
// 0 for none; index [row][column] for the two full rows.
struct CToleranceFrame {
  std::array<uint8_t, 2> characteristic{};
  std::array<std::array<uint8_t, 2>, 2> diameter{};
  std::array<std::array<std::string, 2>, 2> tolerance;
  std::array<std::array<uint8_t, 2>, 2> toleranceCondition{};
  std::array<std::array<std::string, 3>, 2> datum;
  std::array<std::array<uint8_t, 3>, 2> datumCondition{};
  std::string projectedZoneHeight;
  std::string datumIdentifier;
  uint8_t projectedZoneSymbol = 0;

  void Clear() { *this = CToleranceFrame(); }
  bool operator==(const CToleranceFrame&) const = default;
};
void WriteToleranceFrameRecord(const CToleranceFrame& frame, platform::ByteWriter& out);
bool ReadToleranceFrameRecord(platform::ByteReader& in, CToleranceFrame& frame, std::string* error = nullptr);

// One text or symbol of a cell: its left end on the row's centre line
// (middle-left alignment), before the frame's rotation.
struct ToleranceFramePart {
  std::string text;
  bool symbol = false;
  CPoint2D position;
};
struct ToleranceFrameRow {
  bool present = false;
  double width = 0.0;
  double centreY = 0.0;
  std::vector<double> cellWidths;
};
struct ToleranceFrameLayout {
  double textHeight = 0.0;
  double rowHeight = 0.0;
  std::array<ToleranceFrameRow, 4> rows;
  std::vector<ToleranceFramePart> parts;
  double Width() const;
};
// Cells measured at the style's text height, rows stacked downwards from the
// first present one, which is centred on the insertion point.
ToleranceFrameLayout LayoutToleranceFrame(const CToleranceFrame& frame, const drawing::CDimensionStyle& style,
                                          const CPoint2D& insertion, const TextExtentFunction& extent);
// The stepped closed outline (first point = last point), turned by rotation
// about the insertion point.
std::vector<CPoint2D> ToleranceFrameOutline(const ToleranceFrameLayout& layout, const CPoint2D& insertion,
                                            double rotation);
// The outline's sides, the cell dividers and the rows' bottom edges.
std::vector<Segment2D> ToleranceFrameLines(const ToleranceFrameLayout& layout, const CPoint2D& insertion,
                                           double rotation);

class CToleranceData : public CDimensionData, public DimensionHandles {
 public:
  std::unique_ptr<CEntityPayload> Clone() const override { return std::make_unique<CToleranceData>(*this); }
  VELKOR_DIMENSION_HANDLES;

  CPoint2D insertion;
  double rotation = 0.0;
  CToleranceFrame frame;
  // Built by the regen, not stored: the cell texts turned with the frame.
  std::vector<ToleranceFramePart> parts;
};

CToleranceData* GetToleranceFrame(const CQvxCurve& entity);
bool MakeToleranceFrame(CQvxCurve& entity, const CPoint2D& insertion, double rotation, const CToleranceFrame& frame,
                        const drawing::CDimensionStyle& style, const TextExtentFunction& extent = FontEngineTextExtent);
// The cells and the entity's own curve (the outline).
bool RegenAnnotation(CQvxCurve& entity, const TextExtentFunction& extent = FontEngineTextExtent);
CPoint2D GetToleranceInsertionPoint(const CQvxCurve& entity);
double GetToleranceRotation(const CQvxCurve& entity);

bool WriteToleranceDataRecord(const CToleranceData& d, platform::ByteWriter& out);
bool ReadToleranceDataRecord(platform::ByteReader& in, CToleranceData& d, std::string* error = nullptr,
                             std::string_view sourcePath = {});

}  // namespace dimensions
