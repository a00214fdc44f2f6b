/*
 * Draws one small picture per table entry and hands the pictures, with the item list supplied by
 * the table, to FillPictureCombo. An item refers to its picture by index, so the pictures must be
 * pushed in the order the table numbers them. Colour, lineweight and text style combos carry a
 * special selection across the refill by its text, while the layer combo returns to the table's
 * current layer. The text style pictures come from an outline path that is shaped by the style and
 * then fitted to the image.
 */
#include "styles/ui/combo_fillers.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <cmath>

#include "platform/qt/qt_user_interaction.h"
#include "styles/color_palette.h"
#include "styles/layer_table.h"
#include "styles/lineweight_table.h"
#include "styles/text_style.h"
#include "styles/ui/style_pictures.h"

namespace styles::ui {

// Has to run before the combo is cleared, because it reads the current item. With nothing selected
// it gives an empty text, and FillPictureCombo then ends on item 0.
QString RememberedComboText(const QComboBox& combo) {
  if (combo.currentIndex() < 0) return {};
  const int v = combo.currentData(kComboValueRole).toInt();
  return (v == -1 || v == -2 || v == -3) ? combo.currentText() : QString();
}

void FillLayerCombo(QComboBox& combo, const LayerTable& layers, const CDialColor& palette) {
  std::vector<QImage> images;
  for (int i = 0; i < layers.GetSize(); ++i)
    if (layers.IsValid(i))
      images.push_back(DrawLayerComboImage(*layers.Peek(i), palette, 160, 20, i == layers.GetCurrentIndex()));
  // No text is remembered here: the lookup below selects the current layer by its index, and item
  // 0 stays selected if that index is not listed.
  FillPictureCombo(combo, layers.LayerComboItems(), images, QSize(160, 20), QString());
  const int current = combo.findData(layers.GetCurrentIndex(), kComboValueRole);
  if (current >= 0) combo.setCurrentIndex(current);
}

namespace {
void ApplyColors(QComboBox& combo, const CDialColor& palette, const CDialColor::ComboContents& contents) {
  std::vector<QImage> images;
  for (const int c : contents.imageColors) images.push_back(DrawColorSwatch(palette, c, 20, 20, 3, true));
  FillPictureCombo(combo, contents.items, images, QSize(20, 20), RememberedComboText(combo));
}
}  // namespace

void FillColorCombo(QComboBox& combo, const CDialColor& palette, int layerColor, bool allColors) {
  ApplyColors(combo, palette, palette.FillColorCombo(layerColor, allColors));
}

void FillFillColorCombo(QComboBox& combo, const CDialColor& palette, bool allColors) {
  ApplyColors(combo, palette, palette.FillFillColorCombo(allColors));
}

void FillLineweightCombo(QComboBox& combo, const LineweightTable& table, bool skipSpecial, int imageWidth,
                         int imageHeight, int byLayerValue, int byLinetypeValue, int byColorValue) {
  const auto contents = table.FillLineweightCombo(skipSpecial, byLayerValue, byLinetypeValue, byColorValue);
  std::vector<QImage> images;
  for (const int v : contents.imageValues) images.push_back(DrawLineweightPreview(v, imageWidth, imageHeight));
  FillPictureCombo(combo, contents.items, images, QSize(imageWidth, imageHeight), RememberedComboText(combo));
}

void FillTextStyleCombo(QComboBox& combo, const TextStyleTable& styles) {
  std::vector<QImage> images;
  for (int i = 0; i < styles.GetCount(); ++i)
    if (styles.IsValid(i)) images.push_back(DrawTextStylePreview(*styles.GetAt(i), 40, 20, false));
  FillPictureCombo(combo, styles.TextStyleComboItems(), images, QSize(40, 20), RememberedComboText(combo));
}

QImage DrawTextStylePreview(const TextStyle& style, int width, int height, bool whiteBackground) {
  QImage img(qMax(1, width), qMax(1, height), QImage::Format_RGB32);
  img.fill(whiteBackground ? QColor(Qt::white) : WindowBackground());

  QFont font(platform::qt::ToQ(style.font));
  font.setPixelSize(100);
  font.setWeight((style.fontStyle & 1) ? QFont::Black : QFont::Normal);
  font.setItalic((style.fontStyle & 2) != 0);
  const QFontMetricsF metrics(font);
  const QString sample = width < 71 ? "Aa%%uBb" : "Aa%%uBbCc%%uDc";
  QPainterPath path;
  double x = 0.0;
  bool underline = false;
  // Underlining toggles after each part, so "Aa%%uBbCc%%uDc" splits into Aa, BbCc and Dc with BbCc
  // alone underlined. An empty part draws nothing but still toggles.
  for (const QString& part : sample.split("%%u")) {
    if (!part.isEmpty()) {
      path.addText(x, 0.0, font, part);
      const double w = metrics.horizontalAdvance(part);
      if (underline) path.addRect(x, metrics.underlinePos(), w, qMax(1.0, metrics.lineWidth()));
      x += w;
    }
    underline = !underline;
  }
  // Width factor, slant and the two mirror switches, in the style's order.
  QTransform shape;
  // QTransform applies the last call first: the outline is widened, then slanted, then mirrored,
  // so the width factor does not alter the slant. As y points down, -tan moves points above the
  // baseline to the right for a positive angle in radians; at 0.2 a point 100 up shifts by about
  // 20.
  shape.scale(style.backwards ? -1.0 : 1.0, style.upsideDown ? -1.0 : 1.0);
  shape.shear(-std::tan(static_cast<double>(style.obliqueAngle)), 0.0);
  shape.scale(style.widthFactor > 0.0f ? style.widthFactor : 1.0, 1.0);
  path = shape.map(path);

  QRectF box = path.boundingRect();
  // A sample without any outline gives an empty box, which would lead to a division by zero below.
  if (box.isEmpty()) return img;
  // A tenth of margin on each side makes the box 1.2 times as large, so the text fills about 83
  // percent of the tighter direction.
  box.adjust(-box.width() * 0.1, -box.height() * 0.1, box.width() * 0.1, box.height() * 0.1);
  const double scale = std::min(width / box.width(), height / box.height());
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.translate(width / 2.0, height / 2.0);
  p.scale(scale, scale);
  p.translate(-box.center());
  p.fillPath(path, Qt::black);
  return img;
}

}  // namespace styles::ui
