/*
 * Renders sample pictures into new bitmaps through the same entity drawing that real drawings use.
 * For a single style, a copy goes into a temporary table as its first entry, and a temporary
 * entity refers to that entry by index 0. The drawing context only points at the painter, mapping,
 * palette and table, so these locals must live until drawing has ended. The collection sample has
 * no table of its own and instead borrows the caller's collection, changing its linetype scale
 * while it draws.
 */
#include "display/style_previews.h"

#include "display/drawing_context.h"
#include "display/collection_drawing.h"
#include "display/entity_drawing.h"
#include "drawing/entity_payloads.h"
#include "drawing/hatch_style.h"
#include "drawing/linetype.h"
#include "drawing/qvx_curve.h"
#include "drawing/qvx_curves.h"

namespace display {

namespace {
// One pixel per drawing unit, y up, the origin at the bottom-left corner.
CViewMapping PixelMapping(int height) {
  // A device coordinate is (value - origin) * scale. With a height of 40, y = 0 gives (0 - 40) *
  // -1 = 40 and y = 40 gives 0, so larger y values lie higher in the picture.
  CViewMapping mapping;
  mapping.scaleX = 1.0;
  mapping.scaleY = -1.0;
  mapping.originY = height;
  return mapping;
}
}  // namespace

std::unique_ptr<Bitmap> DrawPreview(const drawing::Linetype& linetype, int width, int height,
                                    ColorRef windowColour) {
  std::unique_ptr<Bitmap> bitmap = CreateBitmap(width, height);
  if (!bitmap) return nullptr;
  Painter& painter = bitmap->GetPainter();
  painter.FillRect(0, 0, width + 1, height + 1, windowColour);
  drawing::LinetypeTable table;
  drawing::Linetype copy(linetype);
  copy.name = "Preview";
  table.Add(copy);
  CQvxCurve line;
  line.SetKind(drawing::kKindLine);
  line.SetAsLine(CPoint2D(0, height / 2), CPoint2D(width, height / 2));
  // Index 0 is the copy added to the table above; the context finds it through dc.linetypes.
  line.SetLinetype(0);
  line.SetLineweight(0);
  CViewMapping mapping = PixelMapping(height);
  CDialColor palette;
  CDrawingContext dc;
  dc.painter = &painter;
  dc.mapping = &mapping;
  dc.palette = &palette;
  dc.linetypes = &table;
  dc.backgroundColour = windowColour;
  dc.linetypeScale = 1.0;
  dc.Begin();
  dc.overrideColour = palette.GetPaletteColor(0);
  DrawEntity(line, dc);
  dc.End();
  return bitmap;
}

std::unique_ptr<Bitmap> DrawPreview(const drawing::HatchStyle& style, int width, int height, int margin,
                                    const CDialColor& palette, bool whiteBackground, ColorRef windowColour) {
  std::unique_ptr<Bitmap> bitmap = CreateBitmap(width, height);
  if (!bitmap) return nullptr;
  Painter& painter = bitmap->GetPainter();
  const ColorRef background = whiteBackground ? 0xFFFFFF : windowColour;
  painter.FillRect(0, 0, width + 1, height + 1, background);
  drawing::HatchStyleTable table;
  drawing::HatchStyle copy(style);
  copy.name = "Preview";
  table.Add(copy);
  const double left = margin, bottom = margin;
  // With a width of 100 and a margin of 10 the region runs from 10 to 89. The region has an area
  // only while width and height both exceed 2 * margin + 1.
  const double right = left + (width - 2 * margin - 1), top = bottom + (height - 2 * margin - 1);
  CQvxCurve region;
  // The first corner is repeated as the fifth vertex so that the outline ends where it began.
  for (auto [x, y] : {std::pair{left, bottom}, {right, bottom}, {right, top}, {left, top}, {left, bottom}}) {
    region.AddVertex(CPoint2D(x, y));
  }
  region.SetKind(drawing::kKindRegion);
  auto data = std::make_unique<CRegionData>();
  data->hatchStyle = 0;
  data->transparency = 100;
  data->seedX = (left + right) / 2;
  data->seedY = (bottom + top) / 2;
  region.SetPayload(std::move(data));
  region.SetColor(7);
  region.SetLinetype(-3);
  region.SetLineweight(0);
  CViewMapping mapping = PixelMapping(height);
  // The context gets a copy, so the caller's palette stays as it was.
  CDialColor ownPalette = palette;
  CDrawingContext dc;
  dc.painter = &painter;
  dc.mapping = &mapping;
  dc.palette = &ownPalette;
  dc.hatchStyles = &table;
  dc.backgroundColour = background;
  dc.linetypeScale = 1.0;
  dc.Begin();
  DrawEntity(region, dc);
  dc.End();
  return bitmap;
}

std::unique_ptr<Bitmap> DrawCollectionPreview(CQvxCurves& collection, int width, int height, double growPercent,
                                              double linetypeScale) {
  std::unique_ptr<Bitmap> bitmap = CreateBitmap(width, height);
  if (!bitmap) return nullptr;
  Painter& painter = bitmap->GetPainter();
  painter.FillRect(0, 0, width + 1, height + 1, 0xFFFFFF);
  CRectD extents = collection.GetExtents(false);
  extents.InflatePercent(growPercent);
  CViewMapping mapping;
  mapping.FitRect(geometry::DeviceRect{0, 0, width, height}, extents, true, 0);
  CDialColor palette;
  CDrawingContext dc;
  dc.painter = &painter;
  dc.mapping = &mapping;
  dc.palette = &palette;
  dc.backgroundColour = 0xFFFFFF;
  // Colour 0 is the contrast of the white background: black.
  dc.overrideColour = 0x000000;
  // The sample is drawn at the caller's scale, not the collection's own.
  const double ownScale = collection.GlobalLinePatternLength;
  // The scale is changed in the caller's own collection, so it must be put back before returning;
  // a return added between these lines would leave the drawing with the sample's scale.
  collection.GlobalLinePatternLength = linetypeScale;
  DrawDrawing(collection, dc);
  collection.GlobalLinePatternLength = ownScale;
  return bitmap;
}

}  // namespace display
