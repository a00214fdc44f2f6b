/*
 * Fills real combo boxes through FillLinetypeCombo and FillHatchCombo and checks item texts,
 * stored values and pictures. Each test builds a small table in memory, fills the combo and
 * compares it through the helpers Items and Picture. Pictures are judged by counting dark pixels,
 * so small differences in line drawing are tolerated. The Qt bitmap backend is installed during
 * static initialisation, before a test runs.
 */
#include <QApplication>
#include <QComboBox>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/display_services.h"
#include "display/qt/qt_painter.h"
#include "drawing/hatch_style.h"
#include "drawing/linetype.h"
#include "styles/color_palette.h"
#include "styles/ui/combo_fillers.h"
#include "styles/ui/managers/style_combos.h"

namespace {

using drawing::Linetype;
using styles::ui::kComboValueRole;

const bool kBackendInstalled = [] {
  display::Services services = display::CurrentServices();
  // Starting from the current services, only the bitmaps are replaced; the others stay as they
  // were.
  services.bitmaps = display::qt::QtBitmaps();
  display::InstallServices(services);
  return true;
}();

Linetype Dashed(const char* name) {
  Linetype lt(name);
  lt.solid = 0;
  lt.elements = {CPoint2D(0, 0, false), CPoint2D(6, 0, true), CPoint2D(6, 0, false)};
  lt.UpdatePatternLength();
  return lt;
}

// Dark pixels along the picture's middle row.
int InkedAcross(const QImage& image) {
  int inked = 0;
  for (int x = 0; x < image.width(); ++x)
    if (qGray(image.pixel(x, image.height() / 2)) < 128) ++inked;
  return inked;
}

std::vector<std::pair<std::string, int>> Items(const QComboBox& combo) {
  std::vector<std::pair<std::string, int>> items;
  // An item without a stored value reads as 0, the same as table index 0, because toInt() on an
  // empty QVariant gives 0.
  for (int i = 0; i < combo.count(); ++i)
    items.emplace_back(combo.itemText(i).toStdString(), combo.itemData(i, kComboValueRole).toInt());
  return items;
}

QImage Picture(const QComboBox& combo, int item) {
  return combo.itemIcon(item).pixmap(combo.iconSize()).toImage();
}

TEST(StyleCombos, TheLinetypeComboListsTheFixedItemsAndEachNamedEntryWithItsPicture) {
  drawing::LinetypeTable table;
  table.Add(Dashed("Dashed"));
  table.Add(Linetype("Erased"));
  // Erasing entry 1 leaves its slot in place: Continuous, added next, is expected under value 2,
  // not 1.
  table.Erase(1);
  table.Add(Linetype("Continuous"));
  QComboBox combo;
  styles::ui::FillLinetypeCombo(combo, table, 0, 80);
  EXPECT_EQ(Items(combo), (std::vector<std::pair<std::string, int>>{
                              {"  ByLayer", -1}, {"  ByBlock", -2}, {"  Solid line", -3}, {"  Dashed", 0},
                              {"  Continuous", 2}}));
  EXPECT_EQ(combo.currentIndex(), 0);
  EXPECT_EQ(combo.iconSize(), QSize(80, 20));
  // ByLayer shows the layer's dashes; the solid items and entries a full line.
  const int solid = InkedAcross(Picture(combo, 2));
  // The picture is 80 pixels wide, so 78 leaves room for two lighter pixels.
  EXPECT_GE(solid, 78);
  EXPECT_EQ(InkedAcross(Picture(combo, 4)), solid);
  // Half of 80 pixels is 40; the limits 25 and 55 allow for where the dashes start and end, yet
  // exclude a full line.
  for (int dashed : {0, 3}) {
    const int inked = InkedAcross(Picture(combo, dashed));
    EXPECT_GT(inked, 25) << dashed;
    EXPECT_LT(inked, 55) << dashed;
  }

  // A chosen fixed item survives the refill; an entry does not.
  combo.setCurrentIndex(1);
  styles::ui::FillLinetypeCombo(combo, table, -1, 80);
  EXPECT_EQ(combo.currentData(kComboValueRole).toInt(), -2);
  EXPECT_EQ(InkedAcross(Picture(combo, 0)), solid);  // no valid layer linetype: solid
  combo.setCurrentIndex(3);
  styles::ui::FillLinetypeCombo(combo, table, -1, 80);
  EXPECT_EQ(combo.currentIndex(), 0);
}

TEST(StyleCombos, TheHatchComboStartsWithNoStyleAndShowsEachStyle) {
  drawing::HatchStyleTable table;
  drawing::HatchStyle lines;
  lines.name = "Lines";
  drawing::HatchPatternLine family;
  family.rowDistance = 5.0;
  lines.lines.push_back(family);
  table.Add(lines);
  CDialColor palette;
  QComboBox combo;
  styles::ui::FillHatchCombo(combo, table, palette);
  EXPECT_EQ(Items(combo), (std::vector<std::pair<std::string, int>>{{"  No Style", -1}, {"  Lines", 0}}));
  EXPECT_TRUE(combo.itemIcon(0).isNull());
  ASSERT_FALSE(combo.itemIcon(1).isNull());
  // Horizontal rows 5 pixels apart: some rows are inked, most are not.
  const QImage picture = Picture(combo, 1);
  EXPECT_EQ(picture.size(), QSize(40, 40));
  int inkedRows = 0;
  // One column is enough for horizontal rows. 40 pixels at a distance of 5 give about 8 rows, and
  // the limits leave room for lines blurred over two pixel rows.
  for (int y = 0; y < picture.height(); ++y)
    if (qGray(picture.pixel(picture.width() / 2, y)) < 200) ++inkedRows;
  EXPECT_GE(inkedRows, 4);
  EXPECT_LE(inkedRows, 20);
}

}  // namespace
