/*
 * Paints the small pictures shown in style and layer lists: colour swatches, layer rows and
 * lineweight samples. The functions that return a picture start from an image of at least 1 x 1
 * filled with the window background, and the layer row reuses the colour swatch.
 */
#include "styles/ui/style_pictures.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QPolygon>

#include "styles/color_palette.h"
#include "styles/layer_table.h"

namespace styles::ui {

QColor ToQColor(unsigned int c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }
unsigned int FromQColor(const QColor& c) { return MakeRgb(c.red(), c.green(), c.blue()); }

// Asked for at each drawing, so a changed application palette shows in the next picture.
QColor WindowBackground() { return QApplication::palette().color(QPalette::Base); }

// Splits the cell along the diagonal from top left to bottom right, black above and white below.
// The white half comes second, so its outline decides the colour of the diagonal. Saving and
// restoring keeps the caller's pen and brush.
void DrawWhiteBlackCell(QPainter& p, const QRect& cell, bool blackOutline) {
  const QPoint tl = cell.topLeft(), tr = cell.topRight(), bl = cell.bottomLeft(), br = cell.bottomRight();
  p.save();
  p.setPen(Qt::black);
  p.setBrush(Qt::black);
  p.drawPolygon(QPolygon({tl, tr, br}));
  p.setPen(blackOutline ? Qt::black : Qt::white);
  p.setBrush(Qt::white);
  p.drawPolygon(QPolygon({bl, tl, br}));
  p.restore();
}

QImage DrawColorSwatch(const CDialColor& palette, int index, int width, int height, int margin, bool split) {
  QImage img(qMax(1, width), qMax(1, height), QImage::Format_RGB32);
  img.fill(WindowBackground());
  QPainter p(&img);
  // One pixel less than the margins leave, because drawRect with a thin pen reaches one pixel past
  // the rectangle. At 20 x 20 with margin 2 the outline runs from pixel 2 to 17, leaving two free
  // on each side.
  const QRect cell(margin, margin, width - 2 * margin - 1, height - 2 * margin - 1);
  if (index == 7 && split) {
    DrawWhiteBlackCell(p, cell, true);
  } else {
    // Out-of-range indices are drawn as the palette gives them (black).
    p.fillRect(cell, ToQColor(palette.GetPaletteColor(index)));
    p.setPen(Qt::black);
    p.setBrush(Qt::NoBrush);
    p.drawRect(cell);
  }
  return img;
}

namespace {
// Icons of the six switches: filled when on, hollow when off.
void DrawSwitchIcon(QPainter& p, int x, int height, int which, bool on) {
  // A 12-pixel box centred in the switch's 20-pixel slot.
  const QRect box(x + 4, height / 2 - 6, 12, 12);
  static const QColor kColors[6] = {QColor(230, 190, 0), QColor(0, 140, 0), QColor(180, 40, 40),
                                    QColor(40, 80, 200), QColor(200, 0, 200), QColor(80, 80, 80)};
  p.setPen(QPen(kColors[which], 1));
  p.setBrush(on ? QBrush(kColors[which]) : Qt::NoBrush);
  switch (which) {
    case 0: p.drawEllipse(box); break;                      // On
    case 1: p.drawRect(box.adjusted(2, 2, -2, -2)); break;  // Add
    case 2: p.drawRoundedRect(box.adjusted(1, 4, -1, 0), 2, 2); break;  // Lock
    // Switches 3 to 5 share this triangle and differ only by colour.
    default: p.drawPolygon(QPolygon({box.topLeft(), box.bottomLeft(), box.center() + QPoint(6, 0)})); break;
  }
  if (!on) p.drawLine(box.topLeft(), box.bottomRight());
}
}  // namespace

QImage DrawLayerComboImage(const Layer& layer, const CDialColor& palette, int width, int height, bool current) {
  QImage img(qMax(1, width), qMax(1, height), QImage::Format_RGB32);
  img.fill(WindowBackground());
  QPainter p(&img);
  // The order must match the shape and colour numbers in DrawSwitchIcon.
  const bool states[6] = {layer.on != 0, layer.add != 0, layer.lock != 0, layer.IsSelectable(), layer.IsSnappable(),
                          layer.print != 0};
  for (int i = 0; i < 6; ++i) DrawSwitchIcon(p, 20 * i, height, i, states[i]);
  // Six slots of 20 pixels end at 120, the swatch takes the next 20, and the check mark of the
  // current layer runs from 144 to 156; a narrower image cuts these off.
  p.drawImage(120, 0, DrawColorSwatch(palette, layer.color, 20, 20, 2, true));
  if (current) {
    p.setPen(QPen(Qt::darkGreen, 2));
    p.drawLine(144, height / 2, 148, height / 2 + 4);
    p.drawLine(148, height / 2 + 4, 156, height / 2 - 5);
  }
  return img;
}

QImage DrawLineweightPreview(int hundredths, int width, int height) {
  QImage img(qMax(1, width), qMax(1, height), QImage::Format_RGB32);
  img.fill(WindowBackground());
  QPainter p(&img);
  // Five pixels per 100 hundredths, kept between 1 and 20: 20 or less gives 1 pixel, 100 gives 5,
  // and 400 or more gives 20.
  const double px = qBound(1.0, hundredths * 0.05, 20.0);
  p.setPen(QPen(Qt::black, px, Qt::SolidLine, Qt::FlatCap));
  p.drawLine(QPointF(0, height / 2.0), QPointF(width, height / 2.0));
  return img;
}

}  // namespace styles::ui
