/*
 * Draws symbols at a wanted pixel size and angle, and compares symbols by their pictures. A
 * symbol's entities are first turned into a display list in the symbol's own units, then replayed
 * through a temporary mapping that puts the origin at the wanted device point. Thumbnails, direct
 * drawing and hatch stamps share that path, while the list functions stop after filling the
 * caller's list. Code that borrows a drawing context swaps parts of it and restores them before
 * returning. The folder synchronisation builds on the thumbnails: a symbol whose fingerprint
 * matches its namesake's is left alone.
 */
#include "display/symbol_drawing.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "display/collection_drawing.h"
#include "display/display_list.h"
#include "display/drawing_context.h"
#include "display/linetype_drawing.h"
#include "drawing/shape_symbol.h"
#include "platform/string_table.h"
#include "platform/user_interaction.h"
#include "styles/style_file.h"

namespace display {

namespace {
// Angles, extents, scales and sizes below this count as zero, which also keeps the divisions by a
// symbol's side or reach away from zero.
constexpr double kTiny = 1e-7;
// Thumbnails that decide whether two symbols are equal.
constexpr int kFingerprintSide = 32;
// Leaves 32 - 2 * 4 = 24 pixels for the symbol, 12 on each side of its origin.
constexpr int kFingerprintMargin = 4;
constexpr size_t kFingerprintBytes = 3267;
// Stamps above this many pixels are rendered smaller and scaled by the caller.
constexpr int kMostStampSize = 500;
constexpr ColorRef kRed = MakeRgb(255, 0, 0);

// The larger side of the symbol's extents; 0 when it has none.
double LargerSide(const drawing::ShapeSymbol& symbol) {
  // Callers compare the result with kTiny before dividing by it, so 0 means that nothing is drawn
  // or added.
  if (symbol.IsEmpty()) return 0.0;
  const CRectD e = symbol.GetExtents();
  return std::max(e.Width(), e.Height());
}

// The red origin cross, end points excluded.
void DrawOriginCross(Painter& painter, int cx, int cy) {
  painter.SetPen(PenStyle::Solid, 0, kRed);
  painter.MoveTo(cx, cy - 4);
  painter.LineTo(cx, cy + 4);
  painter.MoveTo(cx - 4, cy);
  painter.LineTo(cx + 4, cy);
}

// The symbol's entities, turned about its origin, replayed with the origin
// at device (x, y) and the given pixels per unit, y up.
void DrawSymbolEntities(const drawing::ShapeSymbol& symbol, CDrawingContext& dc, int x, int y, double scale,
                        double angle) {
  CDisplayList list;
  ListTransform turn;
  if (std::fabs(angle) > kTiny) {
    turn.cosine = std::cos(angle);
    turn.sine = std::sin(angle);
  }
  DrawIntoDisplayList(symbol.GetEntities(), list, turn);
  CViewMapping mapping;
  // Device = (value - origin) * scale, so the origins are chosen to send symbol point (0, 0) to
  // (x, y). For x = y = 16 and scale 2 they are -8 and 8: (0 + 8) * 2 = 16 and (0 - 8) * -2 = 16.
  // The scale must not be zero, since both origins divide by it.
  mapping.scaleX = scale;
  mapping.scaleY = -scale;
  mapping.originX = -x / scale;
  mapping.originY = y / scale;
  // The temporary mapping lives on this stack frame, so the context must get its former pointer
  // back before the function returns.
  CViewMapping* keep = dc.mapping;
  dc.mapping = &mapping;
  list.Draw(dc, nullptr);
  dc.mapping = keep;
}
}  // namespace

std::unique_ptr<Bitmap> DrawThumbnail(const drawing::ShapeSymbol& symbol, int width, int height, int margin) {
  std::unique_ptr<Bitmap> bitmap = CreateBitmap(width, height);
  if (!bitmap) return nullptr;
  Painter& painter = bitmap->GetPainter();
  painter.FillRect(0, 0, width + 1, height + 1, 0xFFFFFF);
  const int cx = width / 2, cy = height / 2;
  CRectD e;
  if (!symbol.IsEmpty()) e = symbol.GetExtents();
  // The farthest reach from the origin in any direction, not half the extents, because the origin
  // stays in the centre. Extents from -1 to 3 across and -2 to 1 up give 3; at width 32 and margin
  // 4 the scale is 24 / 6 = 4 pixels per unit. Doubling every coordinate halves the scale, so size
  // alone does not change where points land.
  const double half = std::max({e.right, e.top, -e.left, -e.bottom, 0.0});
  if (half > kTiny) {
    CDrawingContext dc;
    dc.painter = &painter;
    CViewMapping mapping;
    dc.mapping = &mapping;
    dc.Begin();
    dc.SelectPen(PenStyle::Solid, 0, 0);
    dc.displayListColour = 0;
    DrawSymbolEntities(symbol, dc, cx, cy, (width - 2 * margin) / (2.0 * half), 0.0);
    dc.End();
  }
  // Drawn last so that it lies over the symbol, and drawn even when the symbol has no reach.
  DrawOriginCross(painter, cx, cy);
  return bitmap;
}

std::optional<uint32_t> GetFingerprint(const drawing::ShapeSymbol& symbol) {
  std::unique_ptr<Bitmap> thumbnail = DrawThumbnail(symbol, kFingerprintSide, kFingerprintSide, kFingerprintMargin);
  if (!thumbnail) return std::nullopt;
  const std::vector<uint8_t> bytes = thumbnail->PixelBytes();
  uint32_t sum = 0;
  for (size_t i = 0; i < std::min(bytes.size(), kFingerprintBytes); ++i) {
    // The weight depends on the byte's position, from 2 at i = 0 to 8 + 7 + 2 = 17 at i = 71, and
    // repeats every 72 bytes. The sum stays below 3267 * 17 * 255, about 14 million, so it cannot
    // overflow. Equal pictures give equal sums, but an equal sum alone does not prove equal
    // pictures.
    sum += static_cast<uint32_t>(i % 9 + i % 8 + 2) * bytes[i];
  }
  return sum;
}

void DrawScaled(const drawing::ShapeSymbol& symbol, CDrawingContext& dc, int x, int y, double size, double angle) {
  const double side = LargerSide(symbol);
  if (side < kTiny || !dc.painter) return;
  // A symbol whose larger side is 5 units, asked for at 100 pixels, is drawn at 20 pixels per
  // unit.
  DrawSymbolEntities(symbol, dc, x, y, size / side, angle);
}

void DrawInDC(const drawing::ShapeSymbol& symbol, Painter& painter, int x, int y, double size, double angle,
              bool withCross) {
  const double side = LargerSide(symbol);
  // Returns before the cross, so a symbol without extents leaves the painter untouched even when
  // withCross is set.
  if (side < kTiny) return;
  CDrawingContext dc;
  dc.painter = &painter;
  CViewMapping mapping;
  dc.mapping = &mapping;
  dc.Begin();
  DrawSymbolEntities(symbol, dc, x, y, size / side, angle);
  dc.End();
  if (withCross) DrawOriginCross(painter, x, y);
}

void AddToDisplayList(const drawing::ShapeSymbol& symbol, CDisplayList& list, double x, double y, double scale,
                      double cosine, double sine, double pivotX, double pivotY) {
  // Only the magnitude is tested, so negative scales pass.
  if (std::fabs(scale) < kTiny) return;
  const ListTransform t{x, y, scale, cosine, sine, pivotX, pivotY};
  DrawIntoDisplayList(symbol.GetEntities(), list, t);
}

void AddToDisplayListScaled(const drawing::ShapeSymbol& symbol, CDisplayList& list, double x, double y, double size,
                            double cosine, double sine, double pivotX, double pivotY) {
  const double side = LargerSide(symbol);
  if (std::fabs(size) < kTiny || side < kTiny) return;
  AddToDisplayList(symbol, list, x, y, size / side, cosine, sine, pivotX, pivotY);
}

void AddToDisplayListRotated(const drawing::ShapeSymbol& symbol, CDisplayList& list, double x, double y,
                             double size, double angle, double pivotX, double pivotY) {
  AddToDisplayListScaled(symbol, list, x, y, size, std::cos(angle), std::sin(angle), pivotX, pivotY);
}

bool RenderStampBitmap(const drawing::ShapeSymbol& symbol, CDrawingContext& dc, int size, double angle,
                       StampBitmap& out) {
  if (size < 1) return false;
  int factor = 1;
  // A size of 1200 becomes 600 and then 300, with factor 4. Halving drops the remainder: 1001
  // becomes 500 with factor 2.
  while (size > kMostStampSize) {
    size /= 2;
    factor *= 2;
  }
  // Twice the size on each side, so there are size pixels in every direction from the origin at
  // the centre.
  std::unique_ptr<Bitmap> bitmap = CreateBitmap(2 * size, 2 * size);
  if (!bitmap) return false;
  const CDialColor& palette = dc.palette ? *dc.palette : GetProgramPalette();
  // A colour no palette entry has, so that no drawn pixel is left out.
  ColorRef key = 0;
  // The search starts near black on a dark background and near white on a light one, and steps on
  // until the palette does not hold the colour.
  if (dc.darkBackground) {
    for (key = 0x010000; key < 0xFFFFFF && palette.IsPaletteColor(key); ++key) {
    }
  } else {
    for (key = 0xFEFFFF; key > 0 && palette.IsPaletteColor(key); --key) {
    }
  }
  Painter& painter = bitmap->GetPainter();
  painter.FillRect(0, 0, 2 * size, 2 * size, key);
  Painter* keepPainter = dc.painter;
  const bool keepDotted = dc.dottedMode;
  // The pen is read before the painter is swapped, because it has to be selected again on the
  // stamp's painter and later on the caller's. Both early failures come before this point, so they
  // leave the context and out unchanged.
  const PenStyle style = dc.GetPenStyle();
  const int width = dc.GetPenWidth();
  const ColorRef colour = dc.GetPenColour();
  dc.painter = &painter;
  // The cached pen belongs to the previous painter; without the reset, selecting the same pen
  // again could be skipped on the new one.
  dc.ResetPenCache();
  if (style == PenStyle::Dotted) dc.dottedMode = true;
  dc.SelectPen(style, width, colour);
  DrawScaled(symbol, dc, size, size, size, angle);
  dc.painter = keepPainter;
  dc.dottedMode = keepDotted;
  dc.ResetPenCache();
  if (keepPainter) dc.SelectPen(style, width, colour);
  out.bitmap = std::move(bitmap);
  out.size = size;
  out.centre = size;
  out.key = key;
  out.factor = factor;
  return true;
}

int SyncWithFolder(const drawing::ShapeLibrary& drawingSymbols, drawing::ShapeLibrary& programSymbols,
                   const std::string& folder, platform::UserInteraction& ui) {
  int differing = 0;
  bool asked = false, saved = false;
  for (int i = 0; i < drawingSymbols.GetCount(); ++i) {
    const drawing::ShapeSymbol* symbol = drawingSymbols.GetAt(i);
    if (!symbol) continue;
    const drawing::ShapeSymbol* known = programSymbols.FindByName(symbol->name);
    if (known) {
      const std::optional<uint32_t> a = GetFingerprint(*known), b = GetFingerprint(*symbol);
      // Both fingerprints must exist. If either thumbnail failed, the symbol is treated as
      // different.
      if (a && b && *a == *b) continue;
    }
    ++differing;
    // The question comes up at the first difference only; after a Yes, later symbols are saved
    // without asking.
    if (!asked) {
      asked = true;
      platform::MessageRequest question;
      question.kind = platform::MessageKind::Question;
      question.text = platform::LoadText(platform::text_id::kSymbolsNotInArchive);
      question.buttons = platform::Buttons::YesNo;
      question.defaultAnswer = platform::Answer::Yes;
      if (ui.ShowMessage(question) != platform::Answer::Yes) return differing;
    }
    // A differing symbol is kept beside the library's under a new name.
    const std::string path = known ? symbol->MakeLibraryPath(folder)
                                   : styles::StyleLibraryFilePath(folder, symbol->name,
                                                                  drawing::ShapeSymbol::kFileExtension);
    // A symbol with no path or a failed save still counts in the result, but does not cause a
    // reload by itself.
    if (!path.empty() && symbol->SaveFile(path)) saved = true;
  }
  // Reloading once after the loop means that every comparison above used the library as it was on
  // entry.
  if (saved) programSymbols.LoadFolder(folder);
  return differing;
}

}  // namespace display
