/*
 * Checks the multi-column combo box and the layer picker built on it. Column layout, text colour
 * and the cell under a press are plain rules tested with tables of values. The combo's records are
 * followed through insertions and removals, and its items are drawn into an image whose pixels are
 * counted. The picker gets a fake view that counts the calls it receives: a press is turned into a
 * cell, the cell changes a layer, and the view is told to update.
 */
#include "controls/combo_box_super.h"

#include <QApplication>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

#include "styles/color_palette.h"
#include "styles/layer_table.h"
#include "styles/ui/style_pictures.h"

namespace {

using controls::ChooseComboTextColor;
using controls::ComboTextColor;

TEST(ComboItemRules, ColumnLayout) {
  // One column: the text takes the whole range, no line.
  auto one = controls::LayOutComboColumns(20, 300, {100});
  ASSERT_EQ(one.columns.size(), 1u);
  EXPECT_EQ(one.columns[0].textLeft, 20);
  EXPECT_EQ(one.columns[0].right, 300);
  EXPECT_TRUE(one.separators.empty());

  // The widths add up from the left edge. The line takes pixel 100 itself, so the second text
  // starts at 101, and the last column ignores its width of 60 and runs to 300.
  auto two = controls::LayOutComboColumns(0, 300, {100, 60});
  ASSERT_EQ(two.columns.size(), 2u);
  EXPECT_EQ(two.columns[0].right, 100);
  EXPECT_EQ(two.separators, std::vector<int>{100});
  EXPECT_EQ(two.columns[1].textLeft, 101);
  EXPECT_EQ(two.columns[1].right, 300);  // the last column reaches the edge

  auto three = controls::LayOutComboColumns(0, 300, {50, 50, 50});
  EXPECT_EQ(three.separators, (std::vector<int>{50, 100}));
}

TEST(ComboItemRules, TextColour) {
  // A record colour of 0 is used as it is on an unselected item, but gives way to the highlight
  // text colour on a selected one. Any other record colour survives the selection.
  struct Case {
    bool selected, hasRecord;
    uint32_t color;
    ComboTextColor expected;
  } cases[] = {
      {false, false, 0, ComboTextColor::Default},
      {false, true, 0, ComboTextColor::Record},
      {true, true, 0, ComboTextColor::HighlightText},
      {true, true, MakeRgb(255, 0, 0), ComboTextColor::Record},
      {true, false, 0, ComboTextColor::HighlightText},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ChooseComboTextColor(c.selected, c.hasRecord, c.color), c.expected) << c.selected << c.hasRecord;
}

TEST(ComboBoxSuper, RecordsFollowTheItems) {
  CComboBoxSuper combo(nullptr, 33743);
  EXPECT_EQ(combo.objectName(), "id33743");
  EXPECT_EQ(combo.GetColumnCount(), 100);
  EXPECT_EQ(combo.GetItemHeight(), 20);
  combo.addItems({"a", "b", "c"});
  // PeekItemRecord() only looks, whereas GetItemValue() creates a missing record, with no image
  // (-1), as the next lines show.
  EXPECT_EQ(combo.PeekItemRecord(1), nullptr);
  EXPECT_EQ(combo.GetItemValue(1), 0);  // never given: 0, and a record is left behind
  ASSERT_NE(combo.PeekItemRecord(1), nullptr);
  EXPECT_EQ(combo.PeekItemRecord(1)->image, -1);

  for (int i = 0; i < 3; ++i) combo.SetItemValue(i, 10 + i);
  // The value is kept in the item's Qt data as well, so code that knows only QComboBox can read
  // it.
  EXPECT_EQ(combo.itemData(2, Qt::UserRole).toInt(), 12);
  // The records move with their items: "b" takes its 11 away and "c" brings its 12 to index 1.
  combo.removeItem(1);
  EXPECT_EQ(combo.GetItemValue(0), 10);
  EXPECT_EQ(combo.GetItemValue(1), 12);
  // The new item starts with value 0 instead of inheriting the 10 of the item it pushed down.
  combo.insertItem(0, "new");
  EXPECT_EQ(combo.GetItemValue(0), 0);
  EXPECT_EQ(combo.GetItemValue(1), 10);

  // Invalid indexes are ignored.
  EXPECT_EQ(combo.GetItemRecord(-1), nullptr);
  // Three items are left after one removal and one insertion, so 3 is the first invalid index.
  EXPECT_EQ(combo.GetItemRecord(3), nullptr);
  EXPECT_EQ(combo.GetItemValue(7), 0);
  combo.SetItemImage(9, 1);
  combo.SetItemColor(-1, 5);
  combo.clear();
  EXPECT_EQ(combo.GetItemRecord(0), nullptr);
}

TEST(ComboBoxSuper, ColumnWidths) {
  CComboBoxSuper combo;
  combo.SetColumnWidth(0, 80);
  // Columns added by a larger count are 50 wide; a width set earlier is kept.
  combo.SetColumnCount(2);
  EXPECT_EQ(combo.ColumnWidths(), (std::vector<int>{80, 50}));
  combo.SetColumnCount(3);
  EXPECT_EQ(combo.ColumnWidths(), (std::vector<int>{80, 50, 50}));
  combo.SetColumnWidth(3, 10);  // outside: nothing
  EXPECT_EQ(combo.GetColumnCount(), 3);
}

// Draws one item straight into an image, with no window needed. The white fill matters because a
// new QImage has undefined pixels.
QImage Render(CComboBoxSuper& combo, int index, bool selected) {
  QImage img(300, 20, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  combo.DrawItem(p, QRect(0, 0, 300, 20), index, selected);
  return img;
}

// Compares only red, green and blue; the top byte is masked off because it holds no colour in an
// RGB32 image.
int CountPixels(const QImage& img, QRgb rgb) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) n += (img.pixel(x, y) & 0xFFFFFF) == (rgb & 0xFFFFFF);
  return n;
}

TEST(ComboBoxSuper, DrawsColumnsLinesAndColours) {
  CComboBoxSuper combo;
  combo.addItem("MMMM");
  combo.SetColumnCount(2);
  combo.SetColumnWidth(0, 100);
  combo.SetColumnWidth(1, 60);
  // Column 0 shows the item's own text, and further columns take theirs from the record, which
  // GetItemRecord() creates here.
  combo.GetItemRecord(0)->columnTexts[1] = "WWWW";
  QImage two = Render(combo, 0, false);
  // The grey line sits at the first column's right edge (after the 1-pixel margin).
  EXPECT_EQ(two.pixel(101, 10) & 0xFFFFFF, qRgb(192, 192, 192) & 0xFFFFFF);

  combo.SetColumnCount(1);
  QImage one = Render(combo, 0, false);
  EXPECT_EQ(CountPixels(one, qRgb(192, 192, 192)), 0);

  // A red record colour stays red while selected.
  combo.SetItemColor(0, MakeRgb(255, 0, 0));
  // Smoothed letters have blended edges, so the test asks only for some pixels of the pure colour.
  EXPECT_GT(CountPixels(Render(combo, 0, true), qRgb(255, 0, 0)), 0);
  combo.SetItemColor(0, 0);
  const QColor highlightText = combo.palette().color(QPalette::HighlightedText);
  const QImage sel = Render(combo, 0, true);
  EXPECT_GT(CountPixels(sel, highlightText.rgb()), 0);

  // No items or an empty selection: nothing is drawn.
  EXPECT_EQ(CountPixels(Render(combo, -1, true), qRgb(255, 255, 255)), 300 * 20);
}

// A view over a drawing of three layers.
class FakeView : public controls::LayerPickerView {
 public:
  // The table already holds layer "0", so the two added here get the indexes 1 and 2.
  FakeView() {
    layers.Add(Layer("Walls"));
    layers.Add(Layer("Doors"));
  }
  LayerTable& Layers() override { return layers; }
  const CDialColor& Palette() const override { return palette; }
  void DeselectHidden() override { ++deselected; }
  // Stands in for the colour dialog: it notes which layer was asked for and gives it a new colour.
  void ChooseLayerColor(int index) override {
    chosenColorOf = index;
    layers.GetAt(index)->color = 1;
  }
  void RefreshColorCombo() override { ++colorRefreshed; }
  void UpdateFormatToolbar() override { ++toolbarUpdated; }
  void RefreshLayerCombo() override { ++layerComboRefreshed; }
  void MarkModified() override { ++modified; }
  void RedrawDrawing() override { ++redrawn; }

  LayerTable layers;
  CDialColor palette;
  int deselected = 0, chosenColorOf = -1, colorRefreshed = 0, toolbarUpdated = 0, layerComboRefreshed = 0,
      modified = 0, redrawn = 0;
};

TEST(LayerPickerRules, CellOfAPress) {
  struct Case {
    int x;
    bool view, selected;
    int cell;
  } cases[] = {{0, true, true, 0},    {19, true, true, 0},   {20, true, true, 1}, {119, true, true, 5},
               {120, true, true, 6},  {159, true, true, 7},  {160, true, true, -1},
               {10, false, true, -1}, {10, true, false, -1}};
  for (const Case& c : cases) EXPECT_EQ(controls::LayerPickerCell(c.x, c.view, c.selected), c.cell) << c.x;
}

class LayerPickerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    picker.resize(250, 24);
    controls::FillLayerPicker(view.layers, picker, view.palette);
  }
  // A press without a release is enough, as the picker acts on the press.
  void PressAt(int x) { QTest::mousePress(&picker, Qt::LeftButton, Qt::NoModifier, QPoint(x, 10)); }

  FakeView view;
  CComboBoxLayer picker;
};

TEST_F(LayerPickerTest, FillListsLayersAndTheManagerEntry) {
  ASSERT_EQ(picker.count(), 4);
  EXPECT_EQ(picker.itemText(1), "  Walls");
  EXPECT_EQ(picker.GetItemValue(2), 2);
  // Layer entries carry the layer's index as their value; -1 marks the manager entry, which has no
  // picture either. That is why four items go with three images.
  EXPECT_EQ(picker.GetItemValue(3), -1);
  EXPECT_EQ(picker.PeekItemRecord(3)->image, -1);
  EXPECT_EQ(picker.imageList.Count(), 3);
  EXPECT_EQ(picker.currentIndex(), 0);

  view.layers.SetCurrent(2);
  picker.SelectCurrentLayer();  // no view yet: unchanged
  EXPECT_EQ(picker.currentIndex(), 0);
  picker.SetView(&view);
  picker.SelectCurrentLayer();
  EXPECT_EQ(picker.currentIndex(), 2);
}

TEST_F(LayerPickerTest, CellClicksToggleFlagsAndMarkTheDrawingModified) {
  picker.SetView(&view);
  picker.setCurrentIndex(0);  // layer "0", the current layer
  PressAt(5);
  EXPECT_EQ(view.layers.GetAt(0)->on, 0);
  EXPECT_EQ(view.modified, 1);
  EXPECT_EQ(view.redrawn, 1);
  EXPECT_EQ(view.deselected, 1);
  // The row picture is rendered again and keeps the current-layer mark.
  const QImage expected = styles::ui::DrawLayerComboImage(*view.layers.GetAt(0), view.palette, 160, 20, true);
  EXPECT_EQ(picker.imageList.Get(0).toImage().convertToFormat(QImage::Format_RGB32),
            expected.convertToFormat(QImage::Format_RGB32));

  // 65 / 20 is cell 3. The count of DeselectHidden() calls goes from 1 to 3, so this one press
  // makes two of them.
  PressAt(65);  // Select on again (it was on): now off, entities deselected once more
  EXPECT_EQ(view.layers.GetAt(0)->select, 0);
  EXPECT_EQ(view.deselected, 3);
  PressAt(65);  // Select back on switches the layer on
  EXPECT_EQ(view.layers.GetAt(0)->select, 1);
  EXPECT_EQ(view.layers.GetAt(0)->on, 1);
  EXPECT_EQ(view.modified, 3);

  // 125 / 20 is cell 6. The view picks the colour, and then the colour combo and the format
  // toolbar must be refreshed to show it.
  PressAt(125);  // colour
  EXPECT_EQ(view.chosenColorOf, 0);
  EXPECT_EQ(view.colorRefreshed, 1);
  EXPECT_EQ(view.toolbarUpdated, 1);
  EXPECT_EQ(view.modified, 4);
}

TEST_F(LayerPickerTest, LastCellMakesTheLayerCurrentAndPastItTheListOpens) {
  picker.SetView(&view);
  picker.setCurrentIndex(1);
  // Cell 7 changes which layer is current but no layer's flags, so the drawing does not count as
  // modified.
  PressAt(159);
  EXPECT_EQ(view.layers.GetCurrentIndex(), 1);
  EXPECT_EQ(view.layerComboRefreshed, 1);
  EXPECT_EQ(view.modified, 0);
  // One pixel further there is no cell: the press opens the list as in a plain combo, and the
  // layer stays as it was.
  PressAt(160);
  EXPECT_EQ(view.modified, 0);
  EXPECT_EQ(view.layers.GetAt(1)->on, 1);
  picker.hidePopup();
}

TEST_F(LayerPickerTest, ManagerEntryChangesNoLayer) {
  picker.SetView(&view);
  picker.setCurrentIndex(3);  // "Layer manager...", value -1
  // The position would be cell 0, but the value -1 names no layer to switch.
  PressAt(5);
  picker.hidePopup();
  EXPECT_EQ(view.modified, 0);
  EXPECT_EQ(view.deselected, 0);
  for (int i = 0; i < view.layers.GetSize(); ++i) EXPECT_EQ(view.layers.GetAt(i)->on, 1) << i;
}

TEST_F(LayerPickerTest, WithoutAViewItIsAPlainCombo) {
  PressAt(5);
  picker.hidePopup();
  EXPECT_EQ(view.layers.GetAt(0)->on, 1);
  EXPECT_EQ(view.modified, 0);
}

}  // namespace
