#include "display/region_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "display/display_list.h"
#include "display/symbol_drawing.h"
#include "drawing/hatch_style.h"
#include "drawing/polyline_pieces.h"
#include "drawing/qvx_curves.h"
#include "drawing/region_hatch.h"
#include "drawing/shape_symbol.h"

namespace display {
namespace {

using drawing::HatchStyle;
using drawing::Linetype;

// The grey that stands for a fill colour where no palette is at hand.
constexpr ColorRef kNoPaletteGrey = MakeRgb(128, 128, 128);
constexpr int kOpaque = 255;
constexpr int kFullTransparency = 100;

// The device rings of the outline and every island.
void TraceRings(const CQvxCurve& region, const CViewMapping& mapping, std::vector<DevicePoint>& points,
                std::vector<int>& sizes) {
  // A chord of half a pixel is as fine as a clip can follow.
  const double tolerance = std::fabs(mapping.LengthToWorldX(1)) / 2;
  auto trace = [&](const GeoCurve* curve) {
    if (!curve) return;
    GeoCurvePtr flat = drawing::FlattenCurve(curve, tolerance);
    const GeoVertexArray* v = flat ? drawing::PolylineVertices(flat.get()) : nullptr;
    if (!v || v->count < 3) return;
    for (int i = 0; i < v->count; ++i)
      points.push_back({mapping.ToDeviceX(v->verts[i].x), mapping.ToDeviceY(v->verts[i].y)});
    sizes.push_back(v->count);
  };
  trace(region.GetCurve());
  if (const CRegionData* data = region.GetRegionData())
    for (const auto& loop : data->loops)
      if (loop) trace(loop->GetDisplayCurve());
}

geometry::DeviceRect DeviceBox(const CQvxCurve& region, const CDrawingContext& dc) {
  CRectD box = region.GetExtents();
  if (dc.visibleRect) {
    CRectD cut;
    if (cut.SetIntersection(box.left, box.top, box.right, box.bottom, dc.visibleRect->left, dc.visibleRect->top,
                            dc.visibleRect->right, dc.visibleRect->bottom))
      box = cut;
  }
  geometry::DeviceRect r;
  dc.mapping->ToDeviceRect(r, box.left, box.top, box.right, box.bottom);
  if (r.left > r.right) std::swap(r.left, r.right);
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
  // One past the far side, unless it already sits at the end of the int range.
  if (r.right < std::numeric_limits<int>::max()) ++r.right;
  if (r.bottom < std::numeric_limits<int>::max()) ++r.bottom;
  return r;
}

ColorRef FillColour(CQvxCurve& region, CDrawingContext& dc) {
  if (dc.overrideColour != -1) return static_cast<ColorRef>(dc.overrideColour);
  if (!dc.palette) return kNoPaletteGrey;
  const int16_t fill = region.GetRegionFillColor();
  return fill < 0 ? dc.ResolveColor(region) : dc.palette->GetPaletteColor(fill);
}

void DrawFillGrid(Painter& painter, const geometry::DeviceRect& r, ColorRef colour) {
  painter.SetPen(PenStyle::Solid, 0, colour);
  for (int x = r.left; x <= r.right; x += kFillGridPixels) {
    painter.MoveTo(x, r.top);
    painter.LineTo(x, r.bottom);
  }
  for (int y = r.top; y <= r.bottom; y += kFillGridPixels) {
    painter.MoveTo(r.left, y);
    painter.LineTo(r.right, y);
  }
}

bool NeedsClip(const HatchStyle& style) {
  if (style.backgroundFill || !style.symbolPatterns.empty()) return true;
  return std::any_of(style.lines.begin(), style.lines.end(),
                     [](const drawing::HatchPatternLine& l) { return !l.linetype.symbols.empty(); });
}

// The unscaled period of the linetype's dashes, derived afresh: a record
// built in memory may not have derived it yet.
double PatternLengthOf(const Linetype& linetype) {
  Linetype copy = linetype;
  copy.UpdatePatternLength();
  return copy.patternLength;
}

bool IsContinuous(const Linetype& linetype) {
  return linetype.solid != 0 || linetype.elements.empty() || PatternLengthOf(linetype) <= 0;
}

// Every line family of the style, cut at the region, into the list.
void BuildHatchLines(const CQvxCurve& region, const CDrawingContext& dc, const HatchStyle& style,
                     CDisplayList& list) {
  const double baseAngle = region.GetRegionHatchAngle() + style.angle;
  for (const drawing::HatchPatternLine& family : style.lines) {
    const double k = HatchScale(region, dc, style.scale, family.linetype.scale);
    const bool continuous = IsContinuous(family.linetype);
    const double pattern = continuous ? 0.0 : PatternLengthOf(family.linetype);
    const drawing::HatchFamilyLayout layout = drawing::MakeHatchFamilyLayout(
        k, baseAngle, family.angle, family.originX, family.originY, family.shift, family.rowDistance, pattern);
    const int16_t colour = family.colour > 0 ? family.colour : kEntityColour;
    if (family.lineweight > 0) list.AddPenChange(colour, family.lineweight);
    const std::vector<drawing::HatchPiece> pieces = drawing::BuildHatchFamilyPieces(region, layout);
    // The dash budget holds for the family over the whole region, not for
    // each line: a fine pattern on many lines once made gigabytes of dashes.
    bool tooFine = false;
    if (!continuous) {
      double periods = 0;
      const double period = pattern * k;
      for (const drawing::HatchPiece& piece : pieces)
        periods += std::hypot(piece.second.x - piece.first.x, piece.second.y - piece.first.y) / period;
      tooFine = !(periods <= kMostDashPeriods);
    }
    for (const drawing::HatchPiece& piece : pieces) {
      if (continuous || tooFine) {
        list.AddLine(piece.first.x, piece.first.y, piece.second.x, piece.second.y, colour);
      } else {
        list.AddHatchLineDashed(piece.second.x, piece.second.y, piece.first.x, piece.first.y, &family.linetype, k,
                                colour, piece.phase);
      }
    }
    if (family.lineweight > 0) list.AddPenChange(kEntityColour, -1);
  }
}

// Spacings of symbol grids are at least one drawing unit.
constexpr double kLeastSymbolSpacing = 1.0;
// Stamps farther from the view's origin than this many pixels are not drawn
// (and their device coordinates need no int arithmetic).
constexpr double kMostStampDevice = 1e8;
// The pixels of a large screen: no lattice stamps more often than this.
constexpr double kMostStamps = 4e6;

double RaisedSpacing(double value) {
  const double a = std::max(std::fabs(value), kLeastSymbolSpacing);
  return value < 0 ? -a : a;
}

// The stamp of a symbol whose larger side is size drawing units, turned by
// angle, in the given pen colour and width; false when it would not show.
bool MakeStamp(const drawing::ShapeSymbol& symbol, CDrawingContext& dc, double size, double angle, ColorRef colour,
               int width, StampBitmap& stamp) {
  const double pixels = dc.mapping->PixelsX(size);
  if (!(pixels >= 1)) return false;
  dc.SelectPen(PenStyle::Solid, width, colour);
  // The stamp is drawn smaller past its largest size: a billion pixels is no limit.
  return RenderStampBitmap(symbol, dc, static_cast<int>(std::min(pixels, 1e9)), angle, stamp) && stamp.bitmap;
}

double LargerSide(const drawing::ShapeSymbol& symbol) {
  const CRectD box = symbol.GetExtents();
  return std::max(std::fabs(box.Width()), std::fabs(box.Height()));
}

// Stamps at offset + m step along every line of the lattice (step in its
// patternLength) over the region grown by twice the symbol size. Only the
// part a stamp in the view can reach is walked, steps below a pixel are
// raised to one and a lattice with more stamps than the view has pixels is
// left out, so that a huge symbol or a far view stays bounded in time.
void StampLattice(const CQvxCurve& region, CDrawingContext& dc, const drawing::HatchFamilyLayout& lattice,
                  double offset, double symbolSize, const StampBitmap& stamp) {
  const CViewMapping& mapping = *dc.mapping;
  CRectD reach = region.GetExtents();
  reach.Inflate(2 * symbolSize, 2 * symbolSize);
  if (dc.visibleRect) {
    CRectD view = *dc.visibleRect;
    view.Inflate(2 * symbolSize, 2 * symbolSize);
    if (!reach.SetIntersection(reach.left, reach.top, reach.right, reach.bottom, view.left, view.top, view.right,
                               view.bottom))
      return;
  }
  const double pixel = 1.0 / std::max(std::fabs(mapping.scaleX), 1e-300);
  auto raised = [&](double v) { return std::copysign(std::max(std::fabs(v), pixel), v); };
  if (!std::isfinite(lattice.patternLength) || !std::isfinite(lattice.spacing) || lattice.patternLength == 0 ||
      lattice.spacing == 0)
    return;
  const double step = raised(lattice.patternLength), spacing = raised(lattice.spacing);
  const CPoint2D r0 = drawing::HatchFamilyOrigin(region.GetExtents().Center(), lattice);
  const double c = std::cos(lattice.angle), s = std::sin(lattice.angle);
  // The reach in lattice coordinates: u along the lines, v across them.
  double uLo = HUGE_VAL, uHi = -HUGE_VAL, vLo = HUGE_VAL, vHi = -HUGE_VAL;
  for (double x : {reach.left, reach.right})
    for (double y : {reach.bottom, reach.top}) {
      const double u = (x - r0.x) * c + (y - r0.y) * s, v = -(x - r0.x) * s + (y - r0.y) * c;
      uLo = std::min(uLo, u);
      uHi = std::max(uHi, u);
      vLo = std::min(vLo, v);
      vHi = std::max(vHi, v);
    }
  const double nLo = std::ceil(std::min(vLo / spacing, vHi / spacing));
  const double nHi = std::floor(std::max(vLo / spacing, vHi / spacing));
  const double perLine = (uHi - uLo) / std::fabs(step) + 2;
  const CRectD& seen = dc.visibleRect ? *dc.visibleRect : reach;
  const double pixels =
      std::min(std::fabs(seen.Width() * mapping.scaleX) * std::fabs(seen.Height() * mapping.scaleY), kMostStamps) + 1;
  if (!(nHi >= nLo) || !((nHi - nLo + 1) * perLine <= pixels)) return;
  Painter& painter = dc.GetPainter();
  auto stampAt = [&](double x, double y) {
    if (!reach.ContainsPoint(x, y)) return;
    // Tested in double before the int conversion clamps anything.
    const double px = (x - mapping.originX) * mapping.scaleX, py = (y - mapping.originY) * mapping.scaleY;
    if (!(std::fabs(px) < kMostStampDevice && std::fabs(py) < kMostStampDevice)) return;
    const DevicePoint p = dc.ToDevice(x, y);
    painter.DrawBitmap(*stamp.bitmap, p.x - stamp.centre, p.y - stamp.centre, stamp.key);
  };
  // Past 2^52 steps from the lattice's origin a double no longer counts by
  // ones (the loops once stopped advancing): no stamp can be placed there.
  constexpr double kMostLatticeIndex = 0x1p52;
  if (!(std::fabs(nLo) < kMostLatticeIndex && std::fabs(nHi) < kMostLatticeIndex)) return;
  const auto lines = static_cast<int64_t>(nHi - nLo) + 1;
  for (int64_t line = 0; line < lines; ++line) {
    const double n = nLo + static_cast<double>(line);
    const double along = n * lattice.shift;
    const double j = along - step * std::trunc(along / step);
    const double x0 = r0.x + j * c - n * spacing * s, y0 = r0.y + j * s + n * spacing * c;
    const double a = (uLo - j - offset) / step, b = (uHi - j - offset) / step;
    const double mLo = std::ceil(std::min(a, b)), mHi = std::floor(std::max(a, b));
    if (!(mHi >= mLo) || !(std::fabs(mLo) < kMostLatticeIndex && std::fabs(mHi) < kMostLatticeIndex)) continue;
    const auto stamps = static_cast<int64_t>(mHi - mLo) + 1;
    for (int64_t k = 0; k < stamps; ++k) {
      const double m = mLo + static_cast<double>(k);
      stampAt(x0 + (offset + m * step) * c, y0 + (offset + m * step) * s);
    }
  }
}

// One grid of symbols of the style over the region.
void DrawHatchSymbolGrid(CQvxCurve& region, CDrawingContext& dc, const HatchStyle& style,
                         const drawing::HatchSymbolPattern& grid) {
  if (!grid.symbol) return;
  // The entity's linetype scale and the first unit value do not size grids.
  const double k = region.GetRegionHatchScale() * style.scale / dc.unitFactor * dc.drawingScale;
  const double symbolSize = LargerSide(*grid.symbol) * grid.scale * k;
  drawing::HatchFamilyLayout lattice;
  const double baseAngle = region.GetRegionHatchAngle() + style.angle;
  lattice.angle = baseAngle + grid.gridAngle;
  lattice.spacing = RaisedSpacing(k * grid.rowDistance);
  lattice.patternLength = RaisedSpacing(k * grid.spacing);
  lattice.shift = std::tan(grid.skewAngle) * lattice.spacing;
  lattice.originX = k * grid.originX;
  lattice.originY = k * grid.originY;
  const ColorRef colour = grid.colour > 0 ? dc.PaletteColor(grid.colour) : dc.ResolveColor(region);
  const int width = grid.lineweight > 0 ? dc.LineWeightToPixels(grid.lineweight) : dc.ResolvePenWidth(region);
  StampBitmap stamp;
  if (!MakeStamp(*grid.symbol, dc, symbolSize, baseAngle + grid.rotation, colour, width, stamp)) return;
  StampLattice(region, dc, lattice, 0.0, symbolSize, stamp);
}

// The symbols of one family's linetype, stamped along the family's lines.
void DrawHatchLineSymbols(CQvxCurve& region, CDrawingContext& dc, const HatchStyle& style,
                          const drawing::HatchPatternLine& family) {
  const double k = HatchScale(region, dc, style.scale, family.linetype.scale);
  const double baseAngle = region.GetRegionHatchAngle() + style.angle;
  const ColorRef colour = family.colour > 0 ? dc.PaletteColor(family.colour) : dc.ResolveColor(region);
  const int width = family.lineweight > 0 ? dc.LineWeightToPixels(family.lineweight) : dc.ResolvePenWidth(region);
  for (const drawing::LinetypeSymbol& element : family.linetype.symbols) {
    if (!element.symbol) continue;
    const double symbolSize = LargerSide(*element.symbol) * k;
    drawing::HatchFamilyLayout lattice = drawing::MakeHatchFamilyLayout(
        k, baseAngle, family.angle, family.originX, family.originY, family.shift, family.rowDistance, element.spacing);
    const double angle = baseAngle + element.angle + (element.align ? family.angle : 0.0);
    StampBitmap stamp;
    if (!MakeStamp(*element.symbol, dc, symbolSize, angle, colour, width, stamp)) continue;
    StampLattice(region, dc, lattice, k * element.offset, symbolSize, stamp);
  }
}

}  // namespace

double HatchScale(const CQvxCurve& region, const CDrawingContext& dc, double styleScale, double linetypeScale) {
  return region.GetLinetypeScale() * linetypeScale * region.GetRegionHatchScale() * dc.firstUnitValue * styleScale /
         dc.unitFactor * dc.drawingScale;
}

void ClipToRegion(const CQvxCurve& region, CDrawingContext& dc) {
  std::vector<DevicePoint> points;
  std::vector<int> sizes;
  TraceRings(region, *dc.mapping, points, sizes);
  // The islands are further rings: the odd-even rule leaves them out.
  dc.GetPainter().ClipToPolyPolygon(points, sizes);
  if (dc.clipRect) dc.GetPainter().ClipToRect(dc.clipRect->left, dc.clipRect->top, dc.clipRect->right, dc.clipRect->bottom);
}

void DrawSolidFill(CQvxCurve& region, CDrawingContext& dc, bool nested) {
  const CRegionData* data = region.GetRegionData();
  if (!data || !dc.fillEnabled || !dc.painter || !dc.mapping) return;
  const int transparency = std::min<int>(data->transparency, kFullTransparency);
  if (transparency >= kFullTransparency) return;
  Painter& painter = dc.GetPainter();
  const geometry::DeviceRect r = DeviceBox(region, dc);
  if (!nested) {
    painter.Save();
    ClipToRegion(region, dc);
  }
  const ColorRef colour = FillColour(region, dc);
  const bool secondMode = (region.GetFlags() & CQvxCurve::kSelected2) != 0;
  if (!dc.palette || !painter.FillsSolidAreas() || secondMode) {
    DrawFillGrid(painter, r, colour);
  } else if (transparency == 0) {
    // A selected region would get a pattern-inverting checker; the painter
    // has no inverting raster mode, so it is filled plainly like the rest.
    painter.FillRect(r.left, r.top, r.right, r.bottom, colour);
  } else {
    painter.BlendRect(r.left, r.top, r.right, r.bottom, colour, (kFullTransparency - transparency) * kOpaque / 100);
  }
  if (!nested) {
    painter.Restore();
    dc.ResetPenCache();
  }
}

const CDisplayList* RegionHatchList(CQvxCurve& region, const CDrawingContext& dc) {
  CRegionData* data = region.GetRegionData();
  const int index = region.GetRegionHatchStyle();
  if (!data || !dc.hatchStyles || index < 0 || index >= dc.hatchStyles->GetCount()) return nullptr;
  const HatchStyle* style = dc.hatchStyles->GetAt(index);
  if (!style) return nullptr;
  auto* list = dynamic_cast<CDisplayList*>(data->hatchCache.get());
  if (!list) {
    auto built = std::make_unique<CDisplayList>();
    BuildHatchLines(region, dc, *style, *built);
    list = built.get();
    data->hatchCache = std::move(built);
  }
  return list;
}

void DrawHatch(CQvxCurve& region, CDrawingContext& dc) {
  CRegionData* data = region.GetRegionData();
  const int index = region.GetRegionHatchStyle();
  if (!data || !dc.hatchStyles || index < 0 || index >= dc.hatchStyles->GetCount()) return;
  const HatchStyle* style = dc.hatchStyles->GetAt(index);
  if (!style || !dc.painter || !dc.mapping) return;
  Painter& painter = dc.GetPainter();
  const bool clipped = NeedsClip(*style);
  if (clipped) {
    painter.Save();
    ClipToRegion(region, dc);
  }
  if (style->backgroundFill) {
    const int16_t keepColour = data->fillColour;
    const uint8_t keepTransparency = data->transparency;
    data->fillColour = style->fillColour;
    data->transparency = std::min<uint8_t>(style->fillTransparency, kFullTransparency);
    DrawSolidFill(region, dc, true);
    data->fillColour = keepColour;
    data->transparency = keepTransparency;
  }
  const CDisplayList* list = RegionHatchList(region, dc);
  dc.displayListColour = dc.ResolveColor(region);
  dc.SelectEntityPen(region);
  list->Draw(dc, &region);
  for (const drawing::HatchPatternLine& family : style->lines)
    if (!family.linetype.symbols.empty()) DrawHatchLineSymbols(region, dc, *style, family);
  for (const drawing::HatchSymbolPattern& grid : style->symbolPatterns) DrawHatchSymbolGrid(region, dc, *style, grid);
  if (clipped) {
    painter.Restore();
    dc.ResetPenCache();
  }
}

void DrawRegionFill(CQvxCurve& region, CDrawingContext& dc) {
  if (!dc.fillEnabled || !region.GetRegionData()) return;
  if (region.GetRegionHatchStyle() < 0)
    DrawSolidFill(region, dc, false);
  else
    DrawHatch(region, dc);
}

}  // namespace display
