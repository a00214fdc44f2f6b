#pragma once
// Fill the picture combo boxes of the toolbars and dialogs from the style
// tables: one picture per item, the item's value as its data.

#include <QComboBox>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSignalBlocker>
#include <vector>

#include "platform/qt/qt_user_interaction.h"

class CDialColor;
class LayerTable;
class LineweightTable;
class TextStyle;
class TextStyleTable;

namespace styles::ui {

// Item data of the combos (Qt::UserRole).
constexpr int kComboValueRole = Qt::UserRole;

// The text of a special item (ByLayer, ByBlock, Solid line: values -1 to -3)
// that survives a refill; empty for any other selection.
QString RememberedComboText(const QComboBox& combo);

// Refills the combo with the items (text, value, index of their picture or
// -1 for none), then selects the first item whose text begins with
// remembered, else item 0.
template <typename Item>
void FillPictureCombo(QComboBox& combo, const std::vector<Item>& items, const std::vector<QImage>& images,
                      QSize iconSize, const QString& remembered) {
  const QSignalBlocker block(&combo);
  combo.clear();
  combo.setIconSize(iconSize);
  for (const auto& item : items) {
    const QString text = platform::qt::ToQ(item.text);
    if (item.image >= 0 && item.image < static_cast<int>(images.size()))
      combo.addItem(QIcon(QPixmap::fromImage(images[static_cast<size_t>(item.image)])), text, item.value);
    else
      combo.addItem(text, item.value);
  }
  int select = -1;
  for (int i = 0; i < combo.count(); ++i)
    if (combo.itemText(i).startsWith(remembered)) {
      select = i;
      break;
    }
  if (select < 0 && combo.count() > 0) select = 0;
  combo.setCurrentIndex(select);
}

void FillLayerCombo(QComboBox& combo, const LayerTable& layers, const CDialColor& palette);
void FillColorCombo(QComboBox& combo, const CDialColor& palette, int layerColor, bool allColors);
void FillFillColorCombo(QComboBox& combo, const CDialColor& palette, bool allColors);
void FillLineweightCombo(QComboBox& combo, const LineweightTable& table, bool skipSpecial, int imageWidth,
                         int imageHeight, int byLayerValue, int byLinetypeValue, int byColorValue);
void FillTextStyleCombo(QComboBox& combo, const TextStyleTable& styles);

// Sample text of a style fitted into the picture: "Aa%%uBb" below 71 pixels
// of width, else "Aa%%uBbCc%%uDc" ("%%u" switches underlining).
QImage DrawTextStylePreview(const TextStyle& style, int width, int height, bool whiteBackground);

}  // namespace styles::ui
