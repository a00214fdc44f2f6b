#pragma once
// Drawing symbols: thumbnails and their fingerprints, symbols drawn onto a
// painter or through a drawing context, symbols added to display lists and
// stamp bitmaps for hatch fills; and bringing a drawing's symbols into the
// program's library folder.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "display/painter.h"
#include "styles/color_palette.h"

namespace drawing {
class ShapeSymbol;
class ShapeLibrary;
}  // namespace drawing

namespace platform {
class UserInteraction;
}

namespace display {

class CDisplayList;
class CDrawingContext;

// The symbol on white with its origin in the centre and a red cross on the
// origin; null when no bitmap can be made.
std::unique_ptr<Bitmap> DrawThumbnail(const drawing::ShapeSymbol& symbol, int width, int height, int margin);
// A number that equal symbols share: a weighted sum over the bytes of their
// 32 x 32 thumbnails; none when no thumbnail can be made.
std::optional<uint32_t> GetFingerprint(const drawing::ShapeSymbol& symbol);

// The symbol's origin at device (x, y), its larger side size pixels, turned
// by angle (radians). DrawInDC makes a context of its own on the painter
// (with the program's palette) and can add the origin cross; DrawScaled
// borrows the given context.
void DrawInDC(const drawing::ShapeSymbol& symbol, Painter& painter, int x, int y, double size, double angle,
              bool withCross);
void DrawScaled(const drawing::ShapeSymbol& symbol, CDrawingContext& dc, int x, int y, double size, double angle);

// The symbol's entities added to a list: at an offset, turned about a pivot,
// with its larger side size units (Scaled, Rotated) or at a scale.
void AddToDisplayListScaled(const drawing::ShapeSymbol& symbol, CDisplayList& list, double x, double y, double size,
                            double cosine, double sine, double pivotX, double pivotY);
void AddToDisplayListRotated(const drawing::ShapeSymbol& symbol, CDisplayList& list, double x, double y,
                             double size, double angle, double pivotX, double pivotY);
void AddToDisplayList(const drawing::ShapeSymbol& symbol, CDisplayList& list, double x, double y, double scale,
                      double cosine, double sine, double pivotX, double pivotY);

// One bitmap of the symbol that hatch fills stamp repeatedly.
struct StampBitmap {
  std::unique_ptr<Bitmap> bitmap;
  int size = 0;       // half the side, pixels
  int centre = 0;     // of the side: the symbol's origin
  ColorRef key = 0;   // the colour left out when stamping
  int factor = 1;     // the stamp is this many times smaller than asked
};
// False when no bitmap can be made.
bool RenderStampBitmap(const drawing::ShapeSymbol& symbol, CDrawingContext& dc, int size, double angle,
                       StampBitmap& out);

// Saves the drawing's symbols that the program's library lacks, or holds
// with another look, into the library folder after asking once; reloads the
// library when any was saved. Returns how many were missing or different
// (1 when the user said No at the first). Symbols whose thumbnails cannot
// be made never count as equal.
int SyncWithFolder(const drawing::ShapeLibrary& drawingSymbols, drawing::ShapeLibrary& programSymbols,
                   const std::string& folder, platform::UserInteraction& ui);

}  // namespace display
