/*
 * Resolves an entity's stored colour, lineweight and linetype codes to what the painter needs,
 * following them to the layer or the block reference, and remembers the last pen so that an
 * unchanged one isn't sent again. Begin prepares the painter and resets the inherited block
 * values; End restores the painter, and the two must be paired. The lookups leave their results in
 * members that later steps read: a pen width may depend on the linetype and the colour index
 * resolved just before it, so those come first.
 */
#include "display/drawing_context.h"

#include <algorithm>

#include "drawing/hatch_style.h"
#include "drawing/linetype.h"
#include "drawing/shape_symbol.h"
#include "drawing/qvx_curve.h"
#include "styles/layer_table.h"
#include "styles/lineweight_table.h"

namespace display {

namespace {
// Components summing below this make a dark background.
constexpr int kDarkSum = 383;
CDialColor* g_programPalette = nullptr;
const drawing::ShapeLibrary* g_programSymbols = nullptr;

CDialColor& FallbackPalette() {
  static CDialColor palette;
  return palette;
}
}  // namespace

DisplaySettings& GetDisplaySettings() {
  static DisplaySettings settings;
  return settings;
}

CDialColor& GetProgramPalette() { return g_programPalette ? *g_programPalette : FallbackPalette(); }
void SetProgramPalette(CDialColor* palette) { g_programPalette = palette; }
const drawing::ShapeLibrary* GetProgramSymbols() { return g_programSymbols; }
void SetProgramSymbols(const drawing::ShapeLibrary* library) { g_programSymbols = library; }

BackgroundColours ComputeBackgroundColours(ColorRef background) {
  const int r = RedOf(background), g = GreenOf(background), b = BlueOf(background);
  BackgroundColours out;
  // Three channels of 127 sum to 381 and count as dark, three of 128 sum to 384 and do not.
  out.dark = r + g + b < kDarkSum;
  out.backgroundOrInverse = out.dark ? MakeRgb(255 - r, 255 - g, 255 - b) : background;
  out.contrast = out.dark ? 0xFFFFFF : 0;
  return out;
}

CDrawingContext::CDrawingContext() = default;

int CDrawingContext::Begin() {
  // A second Begin without an End changes nothing, so the saved painter state stays paired with
  // one Restore.
  if (begun_) return 0;
  begun_ = true;
  const BackgroundColours bg = ComputeBackgroundColours(backgroundColour);
  backgroundOrInverse = bg.backgroundOrInverse;
  contrastColour = bg.contrast;
  darkBackground = bg.dark;
  if (!palette) palette = &GetProgramPalette();
  // Entries 0 and 7 are written into the palette itself, so with the program palette the change
  // reaches the other contexts that use it.
  palette->SetPaletteColor(0, contrastColour);
  palette->SetPaletteColor(7, contrastColour);
  // Begin clears the layer table, so the owner has to set it afterwards; until then by-layer
  // lookups use their fallbacks.
  layers = nullptr;
  if (painter) {
    painter->Save();
    savedState_ = true;
    painter->SetBackground(backgroundColour);
    if (clipRect) painter->ClipToRect(clipRect->left, clipRect->top, clipRect->right, clipRect->bottom);
    painter->ResetWorldTransform();
  }
  penSelected_ = false;
  SelectPen(PenStyle::Solid, 0, 0);
  brushASet_ = brushBSet_ = false;
  constructionColour = GetDisplaySettings().constructionColour;
  // Zero counts as an override, since only -1 means none, and ResolvePenWidth then returns it at
  // once.
  if (lineweights && lineweights->applyToScreen == 0) overridePenWidth = 0;
  resolvedLinetype = nullptr;
  resolvedColourIndex = 0;
  blockColour = 7;
  blockLinetype = -3;
  blockLineweight = 0;
  insideBlock = false;
  nestedReferenceDepth = 0;
  return 1;
}

void CDrawingContext::End() {
  begun_ = false;
  if (painter && savedState_) painter->Restore();
  savedState_ = false;
  penSelected_ = false;
  brushASet_ = brushBSet_ = false;
  penWidth_ = -1;
  resolvedLinetype = nullptr;
  resolvedColourIndex = 0;
}

int CDrawingContext::ResolveColorIndex(const CQvxCurve& entity) const {
  int c = entity.GetColor();
  // Code -2 follows the block reference and -1 the layer. An entity with -2 in a reference whose
  // own colour is -1 takes the colour of blockLayer while insideBlock is set, and 7 otherwise.
  if (c == -2) {
    const int b = blockColour;
    if (b == -2) {
      c = 7;
    } else if (b == -1) {
      c = (blockLayer && insideBlock) ? blockLayer->color : 7;
    } else {
      c = b;
    }
  } else if (c == -1) {
    const Layer* layer = layers ? layers->Peek(entity.GetLayer()) : nullptr;
    c = layer ? layer->color : 7;
  }
  return c;
}

ColorRef CDrawingContext::PaletteColor(int index) const {
  if (overrideColour != -1) return static_cast<ColorRef>(overrideColour);
  return palette ? palette->GetPaletteColor(index) : 0;
}

ColorRef CDrawingContext::ResolveColor(const CQvxCurve& entity) {
  if (entity.GetColor() == -1 && forcedLayerColour) return displayListColour;
  resolvedColourIndex = ResolveColorIndex(entity);
  return PaletteColor(resolvedColourIndex);
}

int CDrawingContext::LineWeightToPixels(int hundredths) const {
  if (!mapping) return 0;
  // The weight is in hundredths of a millimetre: 25 with a unitFactor of 1 and a drawingScale of 2
  // is 0.5 drawing units, which the mapping turns into pixels.
  const int px = mapping->LengthToDeviceX(hundredths * 0.01 / unitFactor * drawingScale);
  return IsPrinting() ? px : std::min(px, kMostScreenPenWidth);
}

int CDrawingContext::ResolvePenWidth(const CQvxCurve& entity) const {
  if (overridePenWidth != -1) return overridePenWidth;
  int w = entity.GetLineweight();
  // Printing by colour puts aside the entity's own weight and sends it through the -5 case.
  if (IsPrinting() && lineweights && lineweights->colorWeightsWhenPrinting != 0) w = -5;
  switch (w) {
    case -5:
      return lineweights ? LineWeightToPixels(lineweights->GetByColor(resolvedColourIndex)) : 0;
    case -4:
      // The linetype must have been looked up for this entity beforehand, as resolvedLinetype
      // holds the result of the last lookup, whichever entity that was for.
      if (!lineweights || !resolvedLinetype) return 0;
      return LineWeightToPixels(lineweights->ToHundredths(resolvedLinetype->lineweight, 0));
    case -3:
      return lineweights ? LineWeightToPixels(lineweights->defaultWeight) : 0;
    case -2: {
      const int b = static_cast<int16_t>(blockLineweight);
      if (b == -2) return 0;
      if (b == -1) return (blockLayer && insideBlock) ? LineWeightToPixels(blockLayer->lineweight) : 0;
      return LineWeightToPixels(b);
    }
    case -1: {
      const Layer* layer = layers ? layers->Peek(entity.GetLayer()) : nullptr;
      return layer ? LineWeightToPixels(layer->lineweight) : 0;
    }
    default:
      return LineWeightToPixels(w);
  }
}

int16_t CDrawingContext::ResolveLinetypeIndex(const CQvxCurve& entity) const {
  if (overrideLinetype != -1) return overrideLinetype;
  const int16_t t = entity.GetLinetype();
  if (t == -2) {
    // The result -3 is below zero, so GetLinetypeRecord answers it with null, meaning no linetype
    // record.
    if (blockLinetype == -2) return -3;
    if (blockLinetype == -1) return (blockLayer && insideBlock) ? blockLayer->linetype : int16_t{-3};
    return blockLinetype;
  }
  if (t == -1) {
    if (!layers) return -3;
    const Layer* layer = layers->Peek(entity.GetLayer());
    return layer ? layer->linetype : int16_t{-3};
  }
  return t;
}

const drawing::Linetype* CDrawingContext::GetLinetypeRecord(int index) {
  resolvedLinetype = (linetypes && index >= 0) ? linetypes->GetAt(index) : nullptr;
  return resolvedLinetype;
}

const drawing::Linetype* CDrawingContext::GetEntityLinetype(const CQvxCurve& entity) {
  return GetLinetypeRecord(ResolveLinetypeIndex(entity));
}

const drawing::HatchStyle* CDrawingContext::GetHatchRecord(int index) {
  resolvedHatchStyle = (hatchStyles && index >= 0) ? hatchStyles->GetAt(index) : nullptr;
  return resolvedHatchStyle;
}

const drawing::ShapeSymbol* CDrawingContext::FindShape(std::string_view name) const {
  if (symbolLibrary) {
    if (const drawing::ShapeSymbol* s = symbolLibrary->FindByName(name)) return s;
  }
  return g_programSymbols ? g_programSymbols->FindByName(name) : nullptr;
}

void CDrawingContext::SelectPen(PenStyle style, int width, ColorRef colour) {
  if (dottedMode) {
    style = PenStyle::Dotted;
    width = 0;
  } else if (overridePenWidth != -1) {
    width = overridePenWidth;
  }
  // Compared after the dotted mode and the width override are applied, so the cache is checked
  // against what was last selected for the painter.
  if (penSelected_ && style == penStyle_ && width == penWidth_ && colour == penColour_) return;
  penStyle_ = style;
  penWidth_ = width;
  penColour_ = colour;
  penSelected_ = true;
  if (painter) painter->SetPen(style, width, colour);
}

void CDrawingContext::SelectEntityPen(const CQvxCurve& entity) {
  // The colour goes first: it sets resolvedColourIndex, from which a by-colour width is read.
  const ColorRef colour = ResolveColor(entity);
  SelectPen(PenStyle::Solid, ResolvePenWidth(entity), colour);
}

void CDrawingContext::SelectBrush(ColorRef colour) {
  if (!brushASet_ || brushA_ != colour) {
    brushA_ = colour;
    brushASet_ = true;
  }
  // Sent even when the colour matches, because SelectSecondBrush sets the same brush of the
  // painter.
  if (painter) painter->SetBrush(colour);
}

void CDrawingContext::SelectSecondBrush(ColorRef colour) {
  if (!brushBSet_ || brushB_ != colour) {
    brushB_ = colour;
    brushBSet_ = true;
  }
  if (painter) painter->SetBrush(colour);
}

void CDrawingContext::ResetPenCache() { penSelected_ = false; }

}  // namespace display

namespace display {

bool CDrawingContext::ShowsSelection(const CQvxCurve& entity) const { return !IsPrinting() && entity.IsSelected(); }

}  // namespace display
