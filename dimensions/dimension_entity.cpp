/*
 * Gives the rest of the program one entry point for all dimension kinds. Restyling, drawing and
 * arrowhead queries switch on the entity's kind and forward to that kind's own functions, while
 * style, text and colour queries work on the common CDimensionData payload. Colours and linetypes
 * set by block or by layer are resolved here against the entity, its layer and the drawing
 * context. The last functions serve the drawing step: they create text entities, recolour them and
 * draw the finished parts. Entities that are not dimensions get null, empty or false results.
 */
#include "dimensions/dimension_entity.h"

#include "dimensions/angular_dimension.h"
#include "dimensions/annotation_drawing.h"
#include "dimensions/arc_length_dimension.h"
#include "dimensions/leader.h"
#include "dimensions/linear_dimension.h"
#include "dimensions/ordinate_dimension.h"
#include "dimensions/radial_dimension.h"
#include "dimensions/tolerance_frame.h"
#include "display/entity_drawing.h"
#include "display/text_entity.h"
#include "drawing/entity_payloads.h"
#include "drawing/qvx_curves.h"
#include "styles/layer_table.h"

namespace dimensions {

using drawing::CDimensionStyle;

namespace {

// Null unless the entity reports itself a dimension and its payload derives from CDimensionData.
// The payload stays owned by the entity.
CDimensionData* Payload(const CQvxCurve& entity) {
  if (!entity.IsDimension()) return nullptr;
  return dynamic_cast<CDimensionData*>(entity.GetPayload());
}

// Kinds 17 to 21 carry a measured value and a text override.
bool HasMeasuredText(const CQvxCurve& entity) { return entity.GetKind() <= 21; }

// Null when the context has no layer table or the table yields no layer, so callers need a
// fallback.
const Layer* EntityLayer(const CQvxCurve& entity, const display::CDrawingContext& dc) {
  return dc.layers ? dc.layers->Peek(entity.GetLayer()) : nullptr;
}

// Null stands for a continuous line, and also results when the layer is not found. In the default
// case the pointer leads into the entity's own style, so it must not outlive that style.
const drawing::Linetype* ResolveLinetype(const CQvxCurve& entity, display::CDrawingContext& dc, int16_t mode,
                                         const drawing::Linetype& embedded) {
  switch (mode) {
    case drawing::kDimLinetypeContinuous:
      return nullptr;
    case drawing::kDimByBlock:
      return dc.GetEntityLinetype(entity);
    case drawing::kDimByLayer: {
      const Layer* layer = EntityLayer(entity, dc);
      return layer ? dc.GetLinetypeRecord(layer->linetype) : nullptr;
    }
    default:
      return &embedded;
  }
}

int LayerColour(const CQvxCurve& entity, const display::CDrawingContext& dc) {
  const Layer* layer = EntityLayer(entity, dc);
  // Colour 7 stands in when there is no layer.
  return layer ? layer->color : 7;
}

}  // namespace

// Points into the payload. Changes made through it neither lay out the dimension again nor drop
// its caches; ApplyDimensionStyle does both.
CDimensionStyle* GetDimensionStyle(const CQvxCurve& entity) {
  CDimensionData* d = Payload(entity);
  return d ? &d->style : nullptr;
}

std::string GetDimensionStyleName(const CQvxCurve& entity) {
  const CDimensionStyle* s = GetDimensionStyle(entity);
  return s ? s->name : std::string();
}

void ApplyDimensionStyle(CQvxCurve& entity, const CDimensionStyle& style) {
  CDimensionData* d = Payload(entity);
  if (!d) return;
  // Copied before the switch, because the regenerate functions read the style from the entity. For
  // an arc length dimension that step also rewrites the arc symbol's prefix and suffix in the
  // copy.
  d->style.CopyFrom(style);
  switch (entity.GetKind()) {
    case kKindLinearDimension:
      RegenLinearDimension(entity);
      break;
    case kKindOrdinateDimension:
      RegenOrdinateDimension(entity);
      break;
    case kKindRadialDimension:
      RegenRadialDimension(entity);
      break;
    case kKindArcLengthDimension:
      RegenArcDimension(entity);
      break;
    case kKindAngularDimension:
      RegenAngularDimension(entity);
      break;
    case kKindToleranceFrame:
      RegenAnnotation(entity);
      break;
    case kKindLeader:
      RegenLeader(entity);
      break;
    default:
      break;
  }
  // Also reached by kinds without a regenerate function, whose style has changed all the same.
  entity.InvalidateCaches();
}

// Returns the value as last computed, without measuring again.
double GetMeasuredValue(const CQvxCurve& entity, bool* isAngle) {
  const CDimensionData* p = Payload(entity);
  if (!p || !HasMeasuredText(entity)) return 0.0;
  // Only ever set to true, so the caller must initialise it to false.
  if (isAngle && entity.GetKind() == kKindAngularDimension) *isAngle = true;
  // The value is not reached through CDimensionData but through the separate payload classes, so
  // each is tried in turn.
  if (const auto* d = dynamic_cast<const CMeasuredDimData*>(p)) return d->measuredValue;
  if (const auto* d = dynamic_cast<const CAngularDimData*>(p)) return d->measuredValue;
  if (const auto* d = dynamic_cast<const CArcLengthDimData*>(p)) return d->measuredValue;
  return 0.0;
}

DimensionArrowheads GetDimensionArrowheads(const CQvxCurve& entity) {
  switch (entity.GetKind()) {
    case kKindLinearDimension:
      return LinearDimArrowheads(entity);
    case kKindRadialDimension:
      return RadialDimArrowheads(entity);
    case kKindArcLengthDimension:
    case kKindAngularDimension: {
      // The arrowheads of these two kinds come out of a full build, text measuring included, so
      // this costs more than a plain lookup.
      ArcDimensionParts parts;
      const bool built = entity.GetKind() == kKindAngularDimension ? BuildAngularDimension(entity, parts)
                                                                   : BuildArcLengthDimension(entity, parts);
      return built ? parts.arrowheads : DimensionArrowheads{};
    }
    case kKindLeader:
      return LeaderArrowheads(entity);
    default:
      return {};  // none for the ordinate and the tolerance frame
  }
}

bool DrawDimension(CQvxCurve& entity, display::CDrawingContext& dc) {
  switch (entity.GetKind()) {
    case kKindLinearDimension:
      return DrawLinearDimension(entity, dc);
    case kKindOrdinateDimension:
      return DrawOrdinateDimension(entity, dc);
    case kKindRadialDimension:
      return DrawRadialDimension(entity, dc);
    case kKindArcLengthDimension:
      return DrawArcLengthDimension(entity, dc);
    case kKindAngularDimension:
      return DrawAngularDimension(entity, dc);
    case kKindToleranceFrame:
      return DrawToleranceFrame(entity, dc);
    case kKindLeader:
      return DrawLeader(entity, dc);
    default:
      // Tells the caller that nothing was drawn because the kind is not a dimension handled here.
      return false;
  }
}

std::string GetDimensionTextOverride(const CQvxCurve& entity) {
  const CDimensionData* d = Payload(entity);
  return d && HasMeasuredText(entity) ? d->textOverride : std::string();
}

// Replaces the text alone and drops the caches. The stored placement is not laid out again here.
void SetDimensionTextOverride(CQvxCurve& entity, std::string_view text) {
  CDimensionData* d = Payload(entity);
  if (!d || !HasMeasuredText(entity)) return;
  d->textOverride = text;
  entity.InvalidateCaches();
}

std::optional<LineAttributes> GetDimLineAttributes(const CQvxCurve& entity, display::CDrawingContext& dc) {
  const CDimensionStyle* s = GetDimensionStyle(entity);
  if (!s) return std::nullopt;
  LineAttributes a;
  switch (s->dimLineColor) {
    case drawing::kDimByBlock:
      // An entity colour of -1 means by layer and is followed through to the layer, so by-block
      // dimension lines do not come back as -1.
      a.colour = entity.GetColor() == -1 ? LayerColour(entity, dc) : entity.GetColor();
      break;
    case drawing::kDimByLayer:
      a.colour = LayerColour(entity, dc);
      break;
    default:
      // Any other value is already a colour number: a style colour of 3 is returned as 3.
      a.colour = s->dimLineColor;
      break;
  }
  a.linetype = ResolveLinetype(entity, dc, s->dimLineLinetypeMode, s->dimLineLinetype);
  return a;
}

// Works like GetDimLineAttributes, except that a by-block colour is not followed to the layer, so
// callers must be ready for -1.
std::optional<ExtensionLineAttributes> GetExtLineAttributes(const CQvxCurve& entity, display::CDrawingContext& dc) {
  const CDimensionStyle* s = GetDimensionStyle(entity);
  if (!s) return std::nullopt;
  ExtensionLineAttributes a;
  switch (s->extLineColor) {
    case drawing::kDimByBlock:
      a.colour = entity.GetColor();  // as it is, by layer (-1) included
      break;
    case drawing::kDimByLayer:
      a.colour = LayerColour(entity, dc);
      break;
    default:
      a.colour = s->extLineColor;
      break;
  }
  // Each extension line has its own mode and linetype, while the colour is shared.
  a.linetype1 = ResolveLinetype(entity, dc, s->extLine1LinetypeMode, s->extLine1Linetype);
  a.linetype2 = ResolveLinetype(entity, dc, s->extLine2LinetypeMode, s->extLine2Linetype);
  return a;
}

void DrawDefinitionPoint(display::CDrawingContext& dc, const CPoint2D& point) {
  if (!dc.painter || !dc.mapping) return;
  const display::DevicePoint p = dc.ToDevice(point.x, point.y);
  display::Painter& painter = dc.GetPainter();
  // A pen with width draws the point as a stroke of no length; at width 0 a single pixel in the
  // pen's colour is set instead.
  if (dc.GetPenWidth() > 0) {
    painter.MoveTo(p.x, p.y);
    painter.LineTo(p.x, p.y);
  } else {
    painter.SetPixel(p.x, p.y, dc.GetPenColour());
  }
}

// No value means that the text gets no background of its own, which DrawDimensionParts takes as a
// reason to leave the painter's setting alone.
std::optional<ColorRef> TextBackgroundColour(const CQvxCurve& entity, display::CDrawingContext& dc) {
  const CDimensionStyle* s = GetDimensionStyle(entity);
  if (!s) return std::nullopt;
  switch (s->textBackground) {
    case drawing::kDimTextBackgroundNone:
      return std::nullopt;
    case drawing::kDimTextBackgroundView:
      // Matches the surface behind the text, which is taken as white on paper.
      return dc.IsPrinting() ? MakeRgb(255, 255, 255) : dc.backgroundColour;
    case drawing::kDimByBlock:
      return dc.ResolveColor(entity);
    case drawing::kDimByLayer: {
      const Layer* layer = EntityLayer(entity, dc);
      // A missing layer or palette counts as no background rather than as a default colour.
      if (!layer || !dc.palette) return std::nullopt;
      return dc.PaletteColor(layer->color);
    }
    default:
      // The remaining values are palette indices.
      return dc.PaletteColor(s->textBackground);
  }
}

// Appends one text entity for each placed piece and leaves parts already in the list untouched.
void MakeDimensionTextParts(CQvxCurves& parts, const CDimensionStyle& style, const TextPieces& pieces,
                            const TextBlockSizes& sizes, const CPoint2D& centre, double angle) {
  for (const TextPartPlacement& place : ArrangeTextBlock(style, pieces, sizes, centre, angle)) {
    CQvxCurve* part = parts.GetAt(parts.AddNew());
    if (!part) continue;
    const std::string& text = pieces[static_cast<size_t>(place.piece)];
    // When no text can be made, the entity just added is taken off again. That works because it is
    // still the last one.
    if (!display::MakeText(*part, text, place.position, angle, 0.0, place.height, static_cast<int>(place.alignment),
                           style.textStyle))
      parts.RemoveLast();
  }
}

void RecolorDimensionText(const CQvxCurve& entity, CQvxCurves& parts) {
  const CDimensionStyle* s = GetDimensionStyle(entity);
  if (!s) return;
  // By block takes the entity's own colour unresolved, so -1 may be passed on to the parts; other
  // values are used as they stand.
  const int colour = s->textColor == drawing::kDimByBlock ? entity.GetColor() : s->textColor;
  for (int i = 0; i < parts.GetCount(); ++i) {
    CQvxCurve* part = parts.GetAt(i);
    // Lines and other parts keep their colours. Parts of kind 22 are included only inside an
    // entity of kind 23.
    if (part->GetKind() == drawing::kKindText || (entity.GetKind() == 23 && part->GetKind() == 22))
      part->SetColor(colour);
  }
}

// Expects parts already built and coloured. It changes their selection state but not that of the
// entity.
void DrawDimensionParts(const CQvxCurve& entity, CQvxCurves& parts, display::CDrawingContext& dc) {
  if (!dc.painter) return;
  if (const std::optional<ColorRef> background = TextBackgroundColour(entity, dc))
    dc.GetPainter().SetBackground(*background);
  const bool selected = entity.IsSelected();
  for (int i = 0; i < parts.GetCount(); ++i) {
    CQvxCurve* part = parts.GetAt(i);
    // The parts are separate entities, so they must take over the dimension's selection state to
    // be drawn like it.
    CQvxCurve::SelectEntity(*part, selected, 0);
    display::DrawEntity(*part, dc);
  }
  // Set back to the context's colour, not to whatever the painter had before, so that a text
  // background does not carry over to later entities.
  dc.GetPainter().SetBackground(dc.backgroundColour);
}

}  // namespace dimensions
