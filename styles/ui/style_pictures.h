#pragma once
// Pictures of the style pick lists and managers: colour swatches, the layer
// combo picture and lineweight previews.

#include <QColor>
#include <QImage>
#include <QRect>

class CDialColor;
class Layer;
class QPainter;

namespace styles::ui {

QColor ToQColor(unsigned int colorRef);
unsigned int FromQColor(const QColor& c);
// The system window colour behind swatches and previews.
QColor WindowBackground();

// Cell of colour 7, whose real colour depends on the background: black
// upper-right half, white lower-left half.
void DrawWhiteBlackCell(QPainter& p, const QRect& cell, bool blackOutline);
// A palette colour inside a margin, outlined in black; null image never returned.
QImage DrawColorSwatch(const CDialColor& palette, int index, int width, int height, int margin, bool split);
// The 160 x 20 picture of a layer: six switch icons, its colour and the current mark.
QImage DrawLayerComboImage(const Layer& layer, const CDialColor& palette, int width, int height, bool current);
// A horizontal line of the lineweight: w hundredths of a millimetre give w * 0.05 pixels, at most 20.
QImage DrawLineweightPreview(int hundredths, int width, int height);

}  // namespace styles::ui
