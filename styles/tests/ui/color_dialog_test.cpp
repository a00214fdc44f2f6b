/*
 * Drives the colour dialog as a user would, with clicks on cells and buttons, and compares the
 * dialog's working state with the model. Palette and background edits collect in the dialog and
 * reach the CDialColor and the caller's background only on OK. Widgets are found by numeric id,
 * where 1 is OK and 2 is Cancel. The last test leaves the dialog and samples pixels of the small
 * pictures drawn for colours and lineweights.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "controls/testing/standard_buttons.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"
#include "styles/ui/color_dialog.h"
#include "styles/ui/style_pictures.h"

namespace {

using styles::ui::ColorDialog;

// Takes the cell from the dialog's own geometry, so the clicks follow the layout instead of fixed
// pixels.
QPoint CenterOf(const ColorDialog& d, int index) {
  const PixelRect r = d.Geometry().CellRect(index);
  return QPoint(r.left + r.width / 2, r.top + r.height / 2);
}

template <typename W>
W* Find(QWidget& parent, int id) {
  // Relies on each control having the object name "id" plus its number; a missing control or one
  // of another type gives null.
  return parent.findChild<W*>(QString("id%1").arg(id));
}

TEST(ColorDialog, OkTakesTheTypedIndexPaletteAndBackground) {
  CDialColor model;
  // -2 stands for ByBlock, which the edit shows as a word instead of a number.
  model.shownIndex = -2;
  ColorRef background = MakeRgb(10, 10, 10);
  ColorDialog d(model, &background);
  EXPECT_EQ(controls::testing::StandardButtonsWithQtTexts(d), std::vector<std::string>{});
  d.show();
  auto* edit = Find<QLineEdit>(d, 1831);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->text(), "ByBlock");

  // A real click on the cell of colour 40 types its number.
  QTest::mouseClick(d.View(), Qt::LeftButton, {}, CenterOf(d, 40));
  EXPECT_EQ(edit->text(), "40");
  const QPoint p41 = CenterOf(d, 41);
  d.HoverAt(p41.x(), p41.y());
  EXPECT_EQ(d.HoveredIndex(), 41);

  // Replaces the colour picker with a fixed answer, so a double click finishes without opening a
  // second window.
  d.SetColorChooser([](ColorRef) { return std::optional<ColorRef>(MakeRgb(1, 2, 3)); });
  d.DoubleClickAt(p41.x(), p41.y());
  const QPoint p5 = CenterOf(d, 5);
  d.DoubleClickAt(p5.x(), p5.y());  // basic colours cannot be edited
  const PixelRect bg = d.Geometry().background;
  d.DoubleClickAt(bg.left + 2, bg.top + 2);
  EXPECT_EQ(d.WorkingPalette()[41], MakeRgb(1, 2, 3));
  EXPECT_EQ(d.WorkingPalette()[5], MakeRgb(0, 0, 255));
  EXPECT_EQ(model.GetPaletteColor(41), DefaultPalette()[41]);  // not before OK

  Find<QPushButton>(d, 1)->click();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  // Still 40 although colours 41 and 5 were double-clicked afterwards: editing a palette entry
  // does not change the typed index.
  EXPECT_EQ(model.resultIndex, 40);
  EXPECT_TRUE(model.IsUsed(40, false));
  EXPECT_EQ(model.GetPaletteColor(41), MakeRgb(1, 2, 3));
  EXPECT_EQ(background, MakeRgb(1, 2, 3));
}

TEST(ColorDialog, CancelChangesNothing) {
  platform::testing::TempDir dir;
  // Saves a palette that differs in colour 200, so the Load button has something visible to bring
  // in.
  CDialColor other;
  other.SetPaletteColor(200, MakeRgb(5, 5, 5));
  const std::string path = dir.File("other.cco");
  ASSERT_TRUE(other.SavePaletteFile(path));

  CDialColor model;
  model.SetPaletteColor(100, MakeRgb(9, 9, 9));
  model.resultIndex = 3;
  const auto before = model.Palette();
  ColorRef background = MakeRgb(200, 200, 200);
  platform::testing::RecordingUserInteraction ui;
  // Queues the answer to the file dialog that Load opens; it must be in place before the click.
  ui.openChoices.push_back({path});
  ColorDialog d(model, &background);
  d.show();
  Find<QPushButton>(d, 1209)->click();  // Load
  EXPECT_EQ(d.WorkingPalette()[200], MakeRgb(5, 5, 5));
  Find<QPushButton>(d, 1336)->click();  // Reset to default
  EXPECT_EQ(d.WorkingPalette()[100], DefaultPalette()[100]);
  d.SetColorChooser([](ColorRef) { return std::optional<ColorRef>(MakeRgb(0, 0, 0)); });
  const PixelRect bg = d.Geometry().background;
  d.DoubleClickAt(bg.left + 2, bg.top + 2);
  Find<QPushButton>(d, 1828)->click();  // By Block
  Find<QPushButton>(d, 2)->click();
  EXPECT_EQ(d.result(), QDialog::Rejected);
  // Loading, resetting, editing the background and typing ByBlock have all happened by now, so
  // each would show up here if it wrote through to the model.
  EXPECT_EQ(model.Palette(), before);
  EXPECT_EQ(model.resultIndex, 3);
  EXPECT_EQ(background, MakeRgb(200, 200, 200));
  EXPECT_FALSE(model.IsUsed(3, false));
}

TEST(ColorDialog, ButtonsFollowTheFlagsAndTypeTheirWords) {
  CDialColor model;
  model.showByBlock = false;
  model.fillMode = true;
  // The background is optional; null means the caller has none to edit.
  ColorDialog d(model, nullptr);
  // Qt reports children as invisible until their window is shown, so the visibility checks need
  // this call.
  d.show();
  EXPECT_FALSE(Find<QPushButton>(d, 1828)->isVisible());
  EXPECT_TRUE(Find<QPushButton>(d, 1827)->isVisible());
  auto* daEdge = Find<QPushButton>(d, 1830);
  ASSERT_TRUE(daEdge->isVisible());
  daEdge->click();
  EXPECT_EQ(Find<QLineEdit>(d, 1831)->text(), "ByBoundary");
  // The word ByBoundary maps to index -1, which OK then hands to the model.
  EXPECT_EQ(d.TypedIndex(), -1);
  Find<QPushButton>(d, 1)->click();
  EXPECT_EQ(model.resultIndex, -1);
}

TEST(StylePictures, SwatchGeometry) {
  CDialColor palette;
  // With a margin of 3 in a 20 by 20 image, pixel (3, 3) lies on the outline and (1, 1) outside
  // it.
  const QImage s = styles::ui::DrawColorSwatch(palette, 1, 20, 20, 3, true);
  EXPECT_EQ(s.pixelColor(10, 10), QColor(255, 0, 0));
  EXPECT_EQ(s.pixelColor(3, 3), QColor(0, 0, 0));    // outline
  EXPECT_EQ(s.pixelColor(1, 1), styles::ui::WindowBackground());
  // Colour 7 is drawn as two halves divided by a diagonal, black at the upper right and white at
  // the lower left.
  const QImage split = styles::ui::DrawColorSwatch(palette, 7, 20, 20, 3, true);
  EXPECT_EQ(split.pixelColor(13, 6), QColor(0, 0, 0));        // upper right
  EXPECT_EQ(split.pixelColor(6, 13), QColor(255, 255, 255));  // lower left
  const QImage thick = styles::ui::DrawLineweightPreview(200, 64, 40);
  const QImage thin = styles::ui::DrawLineweightPreview(5, 64, 40);
  // Counts dark pixels down column 32, the middle of the 64-pixel image, which gives the line's
  // thickness.
  auto inked = [](const QImage& img) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y) n += qGray(img.pixel(32, y)) < 128;
    return n;
  };
  EXPECT_EQ(inked(thick), 10);
  // Even a weight of 5 must leave one pixel, so that a thin line does not vanish from the preview.
  EXPECT_EQ(inked(thin), 1);
}

}  // namespace
