#pragma once
// What every dimension kind (17 to 23) shares on the entity: its own copy
// of a style, the text override, the attributes of its dimension and
// extension lines, its definition points and the background of its texts.
// Each works on any entity and does nothing (or gives the empty value) for
// one that is not a dimension or has no payload.

#include <optional>
#include <string>
#include <string_view>

#include "dimensions/dimension_layout.h"
#include "dimensions/dimension_text.h"
#include "display/drawing_context.h"
#include "drawing/dimension_style.h"
#include "drawing/qvx_curve.h"

namespace dimensions {

drawing::CDimensionStyle* GetDimensionStyle(const CQvxCurve& entity);
std::string GetDimensionStyleName(const CQvxCurve& entity);

// Copies the style into the dimension's own, lays the kind out again and
// drops the built parts, so that the next draw builds them from the new
// settings.
void ApplyDimensionStyle(CQvxCurve& entity, const drawing::CDimensionStyle& style);

// The measured value of kinds 17 to 21 (0 for the others); isAngle is set
// for kind 20 and left alone otherwise.
double GetMeasuredValue(const CQvxCurve& entity, bool* isAngle = nullptr);

// Kinds 17 to 21 only.
std::string GetDimensionTextOverride(const CQvxCurve& entity);
void SetDimensionTextOverride(CQvxCurve& entity, std::string_view text);

// A colour index and a linetype record (null: a continuous line).
struct LineAttributes {
  int colour = 7;
  const drawing::Linetype* linetype = nullptr;
};
struct ExtensionLineAttributes {
  int colour = 7;
  const drawing::Linetype* linetype1 = nullptr;
  const drawing::Linetype* linetype2 = nullptr;
};
// The dimension line's: by block takes the entity's colour (the layer's when
// that is by layer); the linetype by its mode.
std::optional<LineAttributes> GetDimLineAttributes(const CQvxCurve& entity, display::CDrawingContext& dc);
// The extension lines': by block takes the entity's colour index as it is.
std::optional<ExtensionLineAttributes> GetExtLineAttributes(const CQvxCurve& entity, display::CDrawingContext& dc);

// A zero-length line with the current pen when it has a width, else one
// pixel in the pen's colour.
void DrawDefinitionPoint(display::CDrawingContext& dc, const CPoint2D& point);

// The opaque background the text parts are drawn on, or none (transparent).
std::optional<ColorRef> TextBackgroundColour(const CQvxCurve& entity, display::CDrawingContext& dc);

// The arrowheads the dimension shows, for the exchange.
DimensionArrowheads GetDimensionArrowheads(const CQvxCurve& entity);
// The kind's draw; false for kinds without one yet, or without payload.
bool DrawDimension(CQvxCurve& entity, display::CDrawingContext& dc);

// The text parts of a text block: one text entity per placed piece, at the
// block's angle, in the style's embedded text style.
void MakeDimensionTextParts(CQvxCurves& parts, const drawing::CDimensionStyle& style, const TextPieces& pieces,
                            const TextBlockSizes& sizes, const CPoint2D& centre, double angle);
// Gives every text part the style's text colour; by block gives the
// dimension's own colour index.
void RecolorDimensionText(const CQvxCurve& entity, CQvxCurves& parts);
// The parts, selected with the dimension, over the style's text background.
void DrawDimensionParts(const CQvxCurve& entity, CQvxCurves& parts, display::CDrawingContext& dc);

}  // namespace dimensions
