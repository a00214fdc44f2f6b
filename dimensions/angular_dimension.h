#pragma once
// Angular dimensions (kind 20): the angle between two sides that meet at a
// vertex, shown on an arc around the vertex. Three-point form (the vertex is
// the first point of both sides) or two-line form (two segments whose lines
// cross at the vertex); the arc point sets the radius and picks the angle.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dimensions/arc_dimension_layout.h"
#include "dimensions/dimension_handles.h"
#include "dimensions/dimension_text.h"
#include "drawing/entity_payloads.h"
#include "drawing/qvx_curve.h"

namespace dimensions {

inline constexpr int kKindAngularDimension = 20;

enum class AngularDimForm : int16_t { ThreePoint = 0, ThreePointAlternate = 1, TwoLine = 2 };

// The style and the text override come from the common dimension payload.
class CAngularDimData : public CDimensionData, public DimensionHandles {
 public:
  std::unique_ptr<CEntityPayload> Clone() const override { return std::make_unique<CAngularDimData>(*this); }
  VELKOR_DIMENSION_HANDLES;
  bool HitCentre(CPoint2D& centre) const override;
  const GeoCurve* TextBox() const override { return builtTextBox.curve.get(); }
  bool FramesText() const override { return style.frameText != 0; }
  // Set by each draw, dropped with the built parts.
  mutable BuiltTextBox builtTextBox;

  Segment2D side1;
  Segment2D side2;
  AngularDimForm form = AngularDimForm::ThreePoint;
  std::array<int32_t, 4> reserved{};
  uint8_t sidesSwapped = 0;
  uint8_t side1Reversed = 0;
  uint8_t side2Reversed = 0;
  CPoint2D vertex;
  double arcRadius = 0.0;
  double firstAngle = 0.0;
  double secondAngle = 0.0;
  ArcDimensionPlacement placement;
  // Two-line form: measure the complement of the sector the arc point picks.
  // Chosen by the command that makes the dimension, never by the keyboard at
  // update time, so that transforms and imports update it unchanged. Not in
  // the record: a stored sweep beyond half a turn implies it.
  bool measureComplement = false;
  double measuredValue = 0.0;  // not stored
};

CAngularDimData* GetAngularDimension(const CQvxCurve& entity);

// The three-point form, as the exchange import makes it.
bool MakeAngularDimension(CQvxCurve& entity, const CPoint2D& vertex, const CPoint2D& point1, const CPoint2D& point2,
                          const CPoint2D& arcPoint, double textAngle, bool textAngleFixed, std::string_view text,
                          const drawing::CDimensionStyle& style);
// The two-line form, as the interactive command makes it.
bool MakeTwoLineAngularDimension(CQvxCurve& entity, const Segment2D& side1, const Segment2D& side2,
                                 const CPoint2D& arcPoint, bool measureComplement, std::string_view text,
                                 const drawing::CDimensionStyle& style);

// Everything from the sides and the arc point; false for another kind.
bool UpdateAngularDimension(CQvxCurve& entity, const CPoint2D& arcPoint,
                            const TextExtentFunction& extent = FontEngineTextExtent);
// Angles, measured angle and the entity's own curve, then the layout.
bool ComputeAngularDimension(CQvxCurve& entity, const TextExtentFunction& extent = FontEngineTextExtent);
// Layout only (the sides are kept).
bool RegenAngularDimension(CQvxCurve& entity, const TextExtentFunction& extent = FontEngineTextExtent);

void AngularDimSwapSides(CAngularDimData& d);
void AngularDimReverseSide(CAngularDimData& d, int side);

// Definition points; (0,0) for another kind.
CPoint2D AngularDimArcEnd1(const CQvxCurve& entity);
CPoint2D AngularDimArcEnd2(const CQvxCurve& entity);
CPoint2D AngularDimDefPoint1(const CQvxCurve& entity);
CPoint2D AngularDimDefPoint2(const CQvxCurve& entity);
CPoint2D AngularDimVertex(const CQvxCurve& entity);
CPoint2D AngularDimArcPoint(const CQvxCurve& entity);

// What the build draws: the text parts and box, the dimension line, the text
// leader, extension lines 1 and 2 (none where suppressed or not needed) and
// the arrowheads.
struct ArcDimensionParts {
  std::vector<TextPartPlacement> texts;
  TextPieces pieces;
  std::array<CPoint2D, 4> textBox{};
  std::vector<ArcPiece> dimensionLine;
  TextLeaderShape leader;
  std::array<std::optional<Segment2D>, 2> extensionLines;
  std::array<ArrowheadPlacement, 2> arrowheads;
};
bool BuildAngularDimension(const CQvxCurve& entity, ArcDimensionParts& parts,
                           const TextExtentFunction& extent = FontEngineTextExtent);

// The payload record inside the entity record.
bool WriteAngularDimRecord(const CAngularDimData& d, platform::ByteWriter& out);
bool ReadAngularDimRecord(platform::ByteReader& in, CAngularDimData& d, std::string* error = nullptr,
                          std::string_view sourcePath = {});

}  // namespace dimensions
