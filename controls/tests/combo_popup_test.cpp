/*
 * Covers three small helpers: a popup dialog with an editable list, the exchange between a check
 * box and a one-byte value, and the creation of off-screen images. The popup runs modally, so each
 * test queues its user actions before exec() and checks the result after it returns.
 */
#include "controls/combo_popup_dialog.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "controls/check_box_exchange.h"
#include "controls/offscreen_bitmap.h"

namespace {

TEST(ComboPopup, ChoosingAnEntryReturnsItsText) {
  // The popup is given a pointer to the list, so the list is declared first and outlives it.
  const std::vector<std::string> choices = {"pear", "apple", "fig"};
  ComboPopupDialog popup;
  popup.SetChoices(&choices);
  popup.SetPlacement(QRect(100, 100, 180, 26));
  popup.SetText("fig");
  // exec() blocks in its own event loop, and a timer of 0 runs this code as soon as that loop
  // starts.
  QTimer::singleShot(0, &popup, [&] {
    QComboBox* combo = popup.findChild<QComboBox*>("id2084");
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->itemText(0), "apple");  // sorted
    EXPECT_EQ(combo->currentText(), "fig");
    // Emits the signal of a user's choice. The sorted order is apple, fig, pear, so row 2 is
    // "pear", although it was given first.
    combo->activated(2);
  });
  EXPECT_EQ(popup.exec(), QDialog::Accepted);
  EXPECT_EQ(popup.GetText(), "pear");
  EXPECT_EQ(popup.geometry().size(), QSize(180, 26));
}

TEST(ComboPopup, ClosingTheListKeepsTheTypedText) {
  const std::vector<std::string> choices = {"a", "b"};
  ComboPopupDialog popup;
  popup.SetChoices(&choices);
  QTimer::singleShot(0, &popup, [&] {
    popup.Combo()->setEditText("typed");
    popup.Combo()->showPopup();
    // Closing the list without a choice ends the dialog as accepted, and the text need not be one
    // of the choices.
    popup.Combo()->hidePopup();
  });
  EXPECT_EQ(popup.exec(), QDialog::Accepted);
  EXPECT_EQ(popup.GetText(), "typed");
}

TEST(ComboPopup, WithoutChoicesOnlyTheInitialText) {
  ComboPopupDialog popup;
  popup.SetText("start");
  QTimer::singleShot(0, &popup, [&] {
    EXPECT_EQ(popup.Combo()->count(), 0);
    EXPECT_EQ(popup.Combo()->currentText(), "start");
    popup.reject();
  });
  EXPECT_EQ(popup.exec(), QDialog::Rejected);
}

TEST(CheckBoxExchange, OneByteBoolean) {
  QCheckBox box;
  box.setTristate(true);
  // With false the value goes to the box, with true the box goes to the value. Any nonzero value
  // such as 5 means checked, never partly checked, even on a three-state box.
  std::uint8_t value = 5;
  ExchangeCheckBool(false, &box, value);
  EXPECT_EQ(box.checkState(), Qt::Checked);
  value = 0;
  ExchangeCheckBool(false, &box, value);
  EXPECT_EQ(box.checkState(), Qt::Unchecked);
  box.setCheckState(Qt::PartiallyChecked);
  // A partly checked box counts as true and is stored as exactly 1.
  ExchangeCheckBool(true, &box, value);
  EXPECT_EQ(value, 1);
  box.setCheckState(Qt::Unchecked);
  ExchangeCheckBool(true, &box, value);
  EXPECT_EQ(value, 0);
}

TEST(OffscreenBitmap, MatchesTheDeviceAndReplacesTheOld) {
  QImage device(10, 10, QImage::Format_RGB32);
  QImage bitmap;
  ASSERT_TRUE(CreateBitmapForDC(bitmap, device, 64, 32));
  EXPECT_EQ(bitmap.size(), QSize(64, 32));
  EXPECT_EQ(bitmap.depth(), 32);
  ASSERT_TRUE(CreateBitmapForDC(bitmap, device, 8, 4));
  EXPECT_EQ(bitmap.size(), QSize(8, 4));
  // A size of zero fails and also clears the target: the 8 x 4 image from before is gone.
  EXPECT_FALSE(CreateBitmapForDC(bitmap, device, 0, 4));
  EXPECT_TRUE(bitmap.isNull());

  struct Case {
    int bits, depth, colours;
  };
  // QImage has no 4-bit format, so 4 bits are stored at depth 8 with a table of 16 colours. 16 and
  // 24 bits hold the colour directly and have no table.
  for (const Case& c : {Case{1, 1, 2}, Case{4, 8, 16}, Case{8, 8, 256}, Case{16, 16, 0}, Case{24, 24, 0}}) {
    const QImage image = controls::CreateDibSection(5, 5, c.bits);
    ASSERT_FALSE(image.isNull()) << c.bits;
    EXPECT_EQ(image.depth(), c.depth) << c.bits;
    EXPECT_EQ(image.colorCount(), c.colours) << c.bits;
  }
  EXPECT_TRUE(controls::CreateDibSection(5, 5, 7).isNull());
}

}  // namespace
