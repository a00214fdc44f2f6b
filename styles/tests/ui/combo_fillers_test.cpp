/*
 * Fills combo boxes for layers, colours, lineweights and text styles and checks what is left in
 * them: the number of entries, their texts and icons, the integer kept under kComboValueRole and
 * the entry that is current. Each test builds its own tables and combos, so the tests do not
 * depend on each other. Calling one filler twice on the same combo shows which selection is
 * carried over into the new list.
 */
#include <QComboBox>
#include <gtest/gtest.h>

#include "styles/color_palette.h"
#include "styles/layer_table.h"
#include "styles/lineweight_table.h"
#include "styles/text_style.h"
#include "styles/ui/combo_fillers.h"

namespace {

using namespace styles::ui;

TEST(ComboFillers, LayerComboSelectsTheCurrentLayer) {
  LayerTable layers;
  layers.Add(Layer("Walls"));
  layers.Add(Layer("Doors"));
  // Removing layer 1 makes combo position and layer index differ: Doors is the second of the three
  // entries but still carries index 2. The last entry is no layer and has the value -1.
  layers.Delete(1);
  layers.SetCurrent(2);
  CDialColor palette;
  QComboBox combo;
  FillLayerCombo(combo, layers, palette);
  ASSERT_EQ(combo.count(), 3);
  EXPECT_EQ(combo.currentData(kComboValueRole).toInt(), 2);
  EXPECT_EQ(combo.currentText(), "  Doors");
  EXPECT_FALSE(combo.itemIcon(0).isNull());
  EXPECT_TRUE(combo.itemIcon(2).isNull());
  EXPECT_EQ(combo.itemData(2, kComboValueRole).toInt(), -1);
}

TEST(ComboFillers, SpecialSelectionSurvivesARefill) {
  CDialColor palette;
  QComboBox combo;
  FillColorCombo(combo, palette, 3, false);
  EXPECT_EQ(combo.currentText(), "  ByLayer");
  combo.setCurrentIndex(1);  // ByBlock
  // The changed third argument does not disturb the choice: ByBlock stays current across the
  // refill.
  FillColorCombo(combo, palette, 4, false);
  EXPECT_EQ(combo.currentText(), "  ByBlock");
  combo.setCurrentIndex(5);  // a colour: not remembered
  FillColorCombo(combo, palette, 4, false);
  EXPECT_EQ(combo.currentIndex(), 0);
  EXPECT_EQ(combo.itemData(combo.count() - 1, kComboValueRole).toInt(), -4);

  LineweightTable table;
  QComboBox weights;
  FillLineweightCombo(weights, table, false, 64, 16, 25, 30, 35);
  weights.setCurrentIndex(2);  // Default
  FillLineweightCombo(weights, table, false, 64, 16, 25, 30, 35);
  // The remembered entry is recognised by its value -3, not just by its position.
  EXPECT_EQ(weights.currentData(kComboValueRole).toInt(), -3);
  EXPECT_EQ(weights.itemData(weights.count() - 1, kComboValueRole).toInt(), LineweightTable::kManagerItem);
}

TEST(ComboFillers, TextStylesWithPreviews) {
  TextStyleTable styles;
  TextStyle italic;
  italic.name = "Slanted";
  italic.obliqueAngle = 0.3f;
  italic.backwards = 1;
  styles.Add(italic);
  QComboBox combo;
  FillTextStyleCombo(combo, styles);
  ASSERT_EQ(combo.count(), 2);
  // The table brings one style of its own, so Slanted comes second and carries index 1.
  EXPECT_EQ(combo.currentIndex(), 0);
  EXPECT_EQ(combo.itemText(1), "  Slanted");
  EXPECT_EQ(combo.itemData(1, kComboValueRole).toInt(), 1);

  const QImage preview = DrawTextStylePreview(italic, 120, 40, true);
  int black = 0;
  // The comparison adds 1 for each pixel darker than grey 100 and 0 otherwise, so an empty preview
  // would give 0.
  for (int y = 0; y < preview.height(); ++y)
    for (int x = 0; x < preview.width(); ++x) black += qGray(preview.pixel(x, y)) < 100;
  EXPECT_GT(black, 100);
  EXPECT_EQ(preview.pixelColor(0, 0), QColor(Qt::white));  // 10 percent margin stays blank
}

}  // namespace
