#pragma once
// The pictures of linetypes and hatch styles that the pick lists and
// managers show, drawn through the ordinary entity drawing.

#include <memory>

#include "display/painter.h"
#include "styles/color_palette.h"

namespace drawing {
class Linetype;
class HatchStyle;
}  // namespace drawing

class CQvxCurves;

namespace display {

// A line across the middle of a width x height picture in the linetype, in
// colour 0 (the contrast of the background); null when no bitmap can be made.
std::unique_ptr<Bitmap> DrawPreview(const drawing::Linetype& linetype, int width, int height,
                                    ColorRef windowColour);
// A region inset by margin filled with the style, in colour 7 with the given
// palette, on white or on the window colour.
std::unique_ptr<Bitmap> DrawPreview(const drawing::HatchStyle& style, int width, int height, int margin,
                                    const CDialColor& palette, bool whiteBackground, ColorRef windowColour);

// A dialog's sample drawing: the collection's extents grown by growPercent
// on each side, fitted into a white width x height picture and drawn in
// colour 0 with the given global linetype scale; null without a bitmap.
std::unique_ptr<Bitmap> DrawCollectionPreview(CQvxCurves& collection, int width, int height, double growPercent,
                                              double linetypeScale);

}  // namespace display
