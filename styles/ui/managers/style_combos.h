#pragma once
// The linetype and hatch style pick lists, with pictures drawn through the
// ordinary entity drawing.

#include <QComboBox>
#include <QImage>

class CDialColor;

namespace drawing {
class HatchStyle;
class HatchStyleTable;
class Linetype;
class LinetypeTable;
}  // namespace drawing

namespace styles::ui {

// A line across the picture in the linetype on the background; a solid line
// for a null linetype.
QImage DrawLinetypePicture(const drawing::Linetype* linetype, int width, int height, unsigned int background);
// The style filling the whole picture on white.
QImage DrawHatchStylePicture(const drawing::HatchStyle& style, const CDialColor& palette, int size);

// "  ByLayer" (-1, the picture of the layer's linetype), "  ByBlock" (-2),
// "  Solid line" (-3), then every named entry (its index); pictures are
// imageWidth x 20. A selected ByLayer, ByBlock or Solid line survives a refill.
void FillLinetypeCombo(QComboBox& combo, const drawing::LinetypeTable& table, int layerLinetypeIndex,
                       int imageWidth);
// "  No Style" (-1, no picture), then every named style (its index) with a
// 40 x 40 picture.
void FillHatchCombo(QComboBox& combo, const drawing::HatchStyleTable& table, const CDialColor& palette);

}  // namespace styles::ui
