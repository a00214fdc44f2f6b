#pragma once
// Fill the picture combo boxes of the toolbars and dialogs from the style
// tables: one picture per item, the item's value as its data.

#include <QComboBox>
#include <QImage>

class CDialColor;
class LayerTable;
class LineweightTable;
class TextStyle;
class TextStyleTable;

namespace styles::ui {

// Item data of the combos (Qt::UserRole).
constexpr int kComboValueRole = Qt::UserRole;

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
