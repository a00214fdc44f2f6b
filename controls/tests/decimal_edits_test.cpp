/*
 * Tests the number fields: plain, never negative, and lengths shown in the program's unit. Text
 * gets in by typing, pasting, step keys or a spin button, and each way has its own rules for
 * filtering, rounding and notifying. Length fields take and return millimetres but show the
 * current unit, so those tests set the unit first. Focus signals and the field colours, which the
 * colour combo shares, come last.
 */
#include "controls/decimal_edits.h"

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/units_of_measure.h"

namespace {

QString Text(const QLineEdit& e) { return e.text(); }

TEST(DecimalEdits, StepKeysOfTheDecimalEdit) {
  struct Case {
    double start;
    Qt::Key key;
    const char* shown;
  };
  // The step depends on the value: 10 and 1 at 100, but 2.5 and 0.5 at 10. Negative values take
  // the small steps whatever their size, so -100 moves by 2.5, and at 0 the arrow keys move by 1.
  const Case cases[] = {
      {100, Qt::Key_PageUp, "110.00"}, {100, Qt::Key_Up, "101.00"},     {10, Qt::Key_PageUp, "12.50"},
      {10, Qt::Key_Up, "10.50"},       {-100, Qt::Key_PageUp, "-97.50"}, {-100, Qt::Key_PageDown, "-102.50"},
      {0, Qt::Key_Up, "1.00"},         {0, Qt::Key_Down, "-1.00"},
  };
  for (const Case& c : cases) {
    CEditDouble edit;
    edit.SetValue(c.start, 2);
    QSignalSpy notify(&edit, &controls::ColorEditBase::editNotify);
    QTest::keyClick(&edit, c.key);
    EXPECT_EQ(Text(edit), QString(c.shown)) << c.start << " " << c.key;
    EXPECT_EQ(notify.count(), 1);
  }
}

TEST(DecimalEdits, PositiveEditClampsAtZero) {
  CEditDoublePos edit;
  edit.SetValue(1, 2);
  QTest::keyClick(&edit, Qt::Key_PageDown);
  EXPECT_EQ(Text(edit), "0.00");
  QTest::keyClick(&edit, Qt::Key_Down);
  EXPECT_EQ(Text(edit), "0.00");
  // Negative zero must not show up as "-0.00".
  edit.SetValue(-0.0, 2);
  EXPECT_EQ(Text(edit), "0.00");
  edit.SetValue(-5, 1);
  EXPECT_EQ(Text(edit), "0.0");
}

TEST(DecimalEdits, StepsKeepTheRememberedDecimals) {
  CEditDouble edit;
  edit.SetValue(100, 3);
  QTest::keyClick(&edit, Qt::Key_Up);
  EXPECT_EQ(Text(edit), "101.000");
}

TEST(DecimalEdits, TypingIsFilteredAndCommaReadsAsSeparator) {
  CEditDouble edit;
  QSignalSpy notify(&edit, &controls::ColorEditBase::editNotify);
  QTest::keyClicks(&edit, "1x2,5");
  // The comma stays in the text as typed; only reading the value treats it as the decimal point.
  EXPECT_EQ(Text(edit), "12,5");
  EXPECT_DOUBLE_EQ(edit.GetValue(), 12.5);
  EXPECT_EQ(notify.count(), 5);  // refused characters notify too

  CEditDoublePos pos;
  QTest::keyClicks(&pos, "-3.5");
  EXPECT_EQ(Text(pos), "3.5");
}

TEST(DecimalEdits, PasteKeepsNumberCharactersThenRewrites) {
  CEditDouble edit;
  QSignalSpy notify(&edit, &controls::ColorEditBase::editNotify);
  QApplication::clipboard()->setText("a1b2.5c-3");
  QTest::keySequence(&edit, QKeySequence::Paste);
  // The letters are dropped and the number ends at the minus: the result is 12.50, not 12.53. It
  // is then written with two decimals, and unlike typing this sends no notification.
  EXPECT_EQ(Text(edit), "12.50");
  EXPECT_EQ(notify.count(), 0);

  CEditDoubleUM length;
  const ScopedProgramUnits inch(CUnitsOfMeasure::WithCode(1));
  QApplication::clipboard()->setText("x2");
  QTest::keySequence(&length, QKeySequence::Paste);
  // A pasted number is taken in the unit on display, so 2 stays 2 inches, shown with the three
  // decimals used for inches.
  EXPECT_EQ(Text(length), "2.000");
}

TEST(DecimalEdits, LengthEditShowsTheUserUnit) {
  const ScopedProgramUnits inch(CUnitsOfMeasure::WithCode(1));
  CEditDoubleUM edit;
  // With false the value is in millimetres and gets converted, 25.4 / 25.4 = 1. The -1 leaves the
  // number of decimals to the unit.
  edit.SetValue(25.4, -1, false);
  EXPECT_EQ(Text(edit), "1.000");
  EXPECT_DOUBLE_EQ(edit.GetValue(false), 25.4);
  EXPECT_DOUBLE_EQ(edit.GetValue(true), 1.0);
  edit.SetValue(25.4, 2, false);
  EXPECT_EQ(Text(edit), "1.00");
  // With true the number is shown unconverted, and 0 decimals gives two places here, not "25".
  edit.SetValue(25.4, 0, true);
  EXPECT_EQ(Text(edit), "25.40");

  CEditDoubleUMPos pos;
  pos.SetValue(-3, 2, false);
  EXPECT_EQ(Text(pos), "0.00");
  pos.setText("-2");
  // setText() goes past the key filter. Reading drops the sign, 2 x 25.4 = 50.8, whereas
  // SetValue() turned a negative value into 0.
  EXPECT_DOUBLE_EQ(pos.GetValue(false), 50.8);
}

TEST(DecimalEdits, LengthStepsFollowTheDisplayUnit) {
  struct Case {
    int unit;
    double startMm;
    Qt::Key key;
    const char* shown;
  };
  const Case cases[] = {
      {1, 25.4, Qt::Key_Up, "1.025"},  // inch steps: 0.025 in ...
      {1, 25.4, Qt::Key_PageUp, "1.100"},  // ... and 0.1 in
      {1, 0.0, Qt::Key_Up, "0.050"},
      {0, 100, Qt::Key_PageUp, "110.00"},
      {0, 10, Qt::Key_Up, "10.50"},
  };
  for (const Case& c : cases) {
    const ScopedProgramUnits units(CUnitsOfMeasure::WithCode(c.unit));
    CEditDoubleUM edit;
    edit.SetValue(c.startMm, -1, false);
    QTest::keyClick(&edit, c.key);
    EXPECT_EQ(Text(edit), QString(c.shown)) << c.unit << " " << c.startMm;
  }
  const ScopedProgramUnits inch(CUnitsOfMeasure::WithCode(1));
  CEditDoubleUMPos pos;
  // 1.27 / 25.4 = 0.05 inch, and the large step down stops at zero.
  pos.SetValue(1.27, -1, false);  // 0.050 in
  QTest::keyClick(&pos, Qt::Key_PageDown);
  EXPECT_EQ(Text(pos), "0.000");
}

TEST(DecimalEdits, UnitStepsFlagOfThePlainEdit) {
  const ScopedProgramUnits inch(CUnitsOfMeasure::WithCode(1));
  CEditDouble edit;
  edit.SetValue(1, 3);
  QTest::keyClick(&edit, Qt::Key_Up);
  // The unit alone does not change the steps of a plain field: 1 still moves by 0.5 until
  // SetUnitSteps() turns the inch steps on.
  EXPECT_EQ(Text(edit), "1.500");
  edit.SetUnitSteps(true);
  edit.SetValue(1, 3);
  QTest::keyClick(&edit, Qt::Key_Up);
  EXPECT_EQ(Text(edit), "1.025");
}

TEST(DecimalEdits, SpinDelta) {
  CEditDouble edit;
  edit.SetValue(59.5, 1);
  // A negative delta counts upwards: 59.5 + 1 would be 60.5 and is held at 60. The second call
  // finds the value at its limit already and returns false.
  EXPECT_TRUE(edit.ApplySpinDelta(-1, 1, 10, -60, 60));
  EXPECT_EQ(Text(edit), "60.00");
  EXPECT_FALSE(edit.ApplySpinDelta(-1, 1, 10, -60, 60));
  EXPECT_EQ(Text(edit), "60.00");

  const ScopedProgramUnits inch(CUnitsOfMeasure::WithCode(1));
  CEditDoubleUM length;
  length.SetValue(25.4, -1, false);
  // Step and limits are in millimetres for a length field: 25.4 + 25.4 = 50.8, which is 2 inches.
  EXPECT_TRUE(length.ApplySpinDelta(-1, 25.4, 254, 0, 1000));
  EXPECT_EQ(Text(length), "2.000");
}

TEST(DecimalEdits, FocusNotifications) {
  QWidget dialog;
  auto* edit = new CEditDouble(&dialog, 1800);
  auto* other = new QLineEdit(&dialog);
  other->move(0, 40);
  dialog.show();
  QApplication::setActiveWindow(&dialog);
  // Focus events only arrive in the active window, so the test has to wait for it.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  // Puts the focus elsewhere before the spy exists, so that it counts just one arrival and one
  // departure.
  other->setFocus();
  QSignalSpy notify(edit, &controls::ColorEditBase::editNotify);
  edit->setFocus();
  other->setFocus();
  ASSERT_EQ(notify.count(), 2);
  // The signal carries the field itself when it gains the focus and null when it loses it.
  EXPECT_EQ(notify[0][0].value<QWidget*>(), edit);
  EXPECT_EQ(notify[1][0].value<QWidget*>(), nullptr);
  EXPECT_EQ(dialog.findChild<CEditDouble*>("id1800"), edit);

  auto* combo = new CComboBoxColor(&dialog, 1801);
  combo->move(0, 80);
  // A child added to a window already on screen stays hidden until shown, and a hidden widget
  // cannot take the focus.
  combo->show();
  QSignalSpy comboNotify(combo, &CComboBoxColor::editNotify);
  combo->setFocus();
  other->setFocus();
  ASSERT_EQ(comboNotify.count(), 2);
  EXPECT_EQ(comboNotify[0][0].value<QWidget*>(), combo);
  EXPECT_EQ(comboNotify[1][0].value<QWidget*>(), nullptr);
}

TEST(DecimalEdits, ColourStates) {
  CEditDouble edit;
  const QColor platformBase = edit.palette().color(QPalette::Base);
  edit.SetRedText(true);
  EXPECT_EQ(edit.palette().color(QPalette::Base), platformBase);  // kind 0: platform colours
  // The red text asked for earlier was remembered and appears as soon as a colour kind other than
  // 0 is set.
  EXPECT_EQ(edit.SetColorKind(2).color(), QColor(220, 255, 220));
  EXPECT_EQ(edit.palette().color(QPalette::Base), QColor(220, 255, 220));
  EXPECT_EQ(edit.palette().color(QPalette::Text), QColor(255, 0, 0));
  edit.SetRedText(false);
  EXPECT_EQ(edit.palette().color(QPalette::Text), QColor(0, 0, 0));
  edit.setEnabled(false);  // a disabled field has the platform's colours
  EXPECT_EQ(edit.palette().color(QPalette::Base), QApplication::palette(&edit).color(QPalette::Disabled, QPalette::Base));
  edit.setEnabled(true);
  // The colour kind survives the disabled state and comes back without another call.
  EXPECT_EQ(edit.palette().color(QPalette::Base), QColor(220, 255, 220));

  CComboBoxColor combo;
  EXPECT_NE(dynamic_cast<CColorCtrl*>(&combo), nullptr);
  combo.SetColorKind(1);
  EXPECT_EQ(combo.GetColorKind(), 1);
  // SetRedText() was never called on this combo, so true is what it reports on its own.
  EXPECT_TRUE(combo.GetRedText());
}

}  // namespace
