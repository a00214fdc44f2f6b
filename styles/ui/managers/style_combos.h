#pragma once
// The linetype, hatch style and symbol pick lists, with pictures drawn
// through the ordinary entity drawing.

#include <QComboBox>
#include <QImage>
#include <string>

class CDialColor;

namespace drawing {
class HatchStyle;
class HatchStyleTable;
class Linetype;
class LinetypeTable;
class ShapeLibrary;
class ShapeSymbol;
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
// The symbol on white, its origin marked, in a square picture.
QImage DrawSymbolPicture(const drawing::ShapeSymbol& symbol, int side);
// defaultText (0, no picture), then every symbol of the library by name (1)
// with its side x side thumbnail.
void FillSymbolCombo(QComboBox& combo, const drawing::ShapeLibrary* symbols, const std::string& defaultText, int side);

}  // namespace styles::ui
