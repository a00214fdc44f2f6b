/*
 * Draws what an entity or drawing refers to: the pieces of a block reference, the file behind an
 * external reference, and a list of attached drawings. Each function replaces part of the shared
 * drawing context with values that fit the content, passes the collection on to the general
 * drawing code, and then puts the saved values back. The context must leave as it came, since the
 * caller goes on drawing with it.
 */
#include "display/reference_drawing.h"

#include "display/collection_drawing.h"
#include "drawing/block_reference.h"
#include "drawing/cad_drawing.h"
#include "drawing/drawing_list.h"
#include "drawing/entity_payloads.h"
#include "drawing/qvx_curves.h"
#include "drawing/xref.h"
#include "styles/layer_table.h"

namespace display {

using namespace drawing;

bool DrawBlockRef(CQvxCurve& ref, CDrawingContext& dc) {
  CBlockRefData* b = ref.GetBlockRefData();
  if (!b || !b->expansion) return false;
  CQvxCurves& expansion = *b->expansion;
  // The expansion is built when first needed; if it is still empty afterwards, false tells the
  // caller that nothing was drawn.
  if (expansion.GetCount() == 0) RegenBlockRef(ref);
  if (expansion.GetCount() == 0) return false;
  const bool wasInside = dc.insideBlock;
  const int16_t colour = dc.blockColour, linetype = dc.blockLinetype, lineweight = dc.blockLineweight;
  Layer* layer = dc.blockLayer;
  if (!wasInside) {
    // Nested pieces already carry what "by block" meant one level up.
    dc.blockColour = ref.GetColor();
    dc.blockLinetype = ref.GetLinetype();
    dc.blockLineweight = ref.GetLineweight();
    dc.blockLayer = dc.layers ? dc.layers->GetAt(ref.GetLayer()) : nullptr;
  }
  dc.insideBlock = true;
  // The pieces show the reference's selection.
  expansion.SelectAll(ref.IsSelected(), 0);
  DrawCollection(expansion, dc);
  // After a nested reference the flag stays true, so the remaining pieces of the outer one keep
  // its block values.
  dc.insideBlock = wasInside;
  if (!wasInside) {
    dc.blockColour = colour;
    dc.blockLinetype = linetype;
    dc.blockLineweight = lineweight;
    dc.blockLayer = layer;
  }
  return true;
}

bool DrawXref(CQvxCurve& xref, CDrawingContext& dc) {
  CXrefData* x = xref.GetXrefData();
  if (!x) return false;
  // An overlay shows in the drawing that attaches it directly, at depth 0, but not when that
  // drawing is itself shown through a reference.
  if (dc.nestedReferenceDepth > 0 && x->overlay == 1) return false;
  CQvxCurves* loaded = GetXrefEntities(xref);
  if (!x->drawing || !loaded) return false;
  CCadDrawing& referenced = *x->drawing;
  CDialColor* palette = dc.palette;
  const LineweightTable* lineweights = dc.lineweights;
  const ShapeLibrary* symbols = dc.symbolLibrary;
  const LinetypeTable* linetypes = dc.linetypes;
  const HatchStyleTable* hatches = dc.hatchStyles;
  const double firstUnit = dc.firstUnitValue, unitFactor = dc.unitFactor, scale = dc.drawingScale;
  // Entries 0 and 7 follow the view's contrast colour. They are written into the file's own
  // palette and stay there after drawing.
  referenced.palette.SetPaletteColor(0, dc.contrastColour);
  referenced.palette.SetPaletteColor(7, dc.contrastColour);
  dc.palette = &referenced.palette;
  // Without a lineweight table the view shows every pen thin; so do its files.
  if (dc.lineweights) dc.lineweights = &referenced.lineweights;
  dc.symbolLibrary = &referenced.symbols;
  dc.linetypes = loaded->GetLinetypes();
  dc.hatchStyles = loaded->GetHatchStyles();
  dc.firstUnitValue = loaded->firstUnitValue;
  dc.unitFactor = loaded->unitFactor;
  dc.drawingScale = loaded->unitScale;
  // The pen cached for the host's palette must not colour the file's entities.
  dc.ResetPenCache();
  // A counter rather than a flag, so references within references return to the right level.
  ++dc.nestedReferenceDepth;
  DrawCollection(*loaded, dc);
  --dc.nestedReferenceDepth;
  dc.palette = palette;
  dc.lineweights = lineweights;
  dc.symbolLibrary = symbols;
  dc.linetypes = linetypes;
  dc.hatchStyles = hatches;
  dc.firstUnitValue = firstUnit;
  dc.unitFactor = unitFactor;
  dc.drawingScale = scale;
  dc.ResetPenCache();
  return true;
}

void DrawAll(CDrawingList& list, CDrawingContext& dc) {
  if (list.GetCount() == 0) return;
  const int64_t forced = dc.overrideColour;
  CQvxCurves* collector = dc.visibleCollector;
  CDialColor* palette = dc.palette;
  const ShapeLibrary* symbols = dc.symbolLibrary;
  // Attached drawings are shown, not snapped to.
  dc.visibleCollector = nullptr;
  for (int i = 0; i < list.GetCount(); ++i) {
    CCadDrawing* drawing = list.GetAt(i);
    if (list.colourByDrawing && dc.palette) {
      dc.overrideColour = static_cast<int64_t>(dc.palette->GetPaletteColor(CDrawingList::DrawingColourIndex(i)));
    }
    if (!drawing || !drawing->GetCollection()) continue;
    dc.palette = &drawing->palette;
    dc.symbolLibrary = &drawing->symbols;
    // The cached pen may come from the previous drawing's palette.
    dc.ResetPenCache();
    DrawDrawing(*drawing->GetCollection(), dc);
  }
  // Reached after the last drawing, also when entries were skipped, so the caller gets its own
  // colours, symbols and collector back.
  dc.overrideColour = forced;
  dc.visibleCollector = collector;
  dc.palette = palette;
  dc.symbolLibrary = symbols;
  dc.ResetPenCache();
}

}  // namespace display
