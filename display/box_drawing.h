#pragma once
// Drawing the box entities: raster images (kind 16) and rich-text boxes
// (kind 15), their selection mark, and the world transform that turns a box
// drawn about the device origin into its place.

#include <cstdint>
#include <memory>
#include <span>

#include "display/drawing_context.h"
#include "drawing/entity_payloads.h"

class CQvxCurve;

namespace display {

// Gives the painter a transform from box coordinates (device pixels about
// the origin, y down) to the device: the angle, then the payload's
// transform, placed at the centre. Saves the painter's state first.
void BeginEntityTransform(CDrawingContext& dc, double angle, const CMatrix2D& transform, const CPoint2D& centre);
// Restores what BeginEntityTransform saved.
void EndEntityTransform(CDrawingContext& dc);

// The checkerboard mark over a selected box; a negative colour marks in
// dark grey, any other in that colour at half strength.
void DrawSelectionHatch(CDrawingContext& dc, int left, int top, int right, int bottom, int64_t colour);

// The picture stretched into the rectangle, its transparent colour left
// out; 0 when there is no valid picture.
int BlitRaster(Painter& painter, const imaging::Image* picture, int left, int top, int right, int bottom);
// Both always return 1.
int DrawRaster(CQvxCurve& entity, CDrawingContext& dc);
int DrawRichText(CQvxCurve& entity, CDrawingContext& dc);

// Lays out RTF text and plays it into rectangles; the program installs the
// Qt one at start-up. Without one a box draws its fill and outline.
class RichTextRenderer {
 public:
  virtual ~RichTextRenderer() = default;
  // The text laid out on a page of the given size in millimetres; null when
  // it cannot be laid out.
  virtual std::shared_ptr<CRichTextRendering> Render(std::span<const uint8_t> rtf, int widthMm, int heightMm) = 0;
  // Plays a rendering scaled to fill the device rectangle.
  virtual void Play(const CRichTextRendering& rendering, Painter& painter, int left, int top, int right,
                    int bottom) = 0;
};
// The renderer of the installed services (display/display_services.h), or null.
RichTextRenderer* GetRichTextRenderer();

// The rendering of the box at the context's scale, made again only when its
// size in whole millimetres changed; null without text or renderer.
CRichTextRendering* UpdateRichTextMetafile(CRichTextData& box, CDrawingContext& dc);

}  // namespace display
