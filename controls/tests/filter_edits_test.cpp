/*
 * Drives the edit widgets with simulated keys and clipboard pastes and compares the text they then
 * show. Typing passes the key filter, pasting takes a path of its own, and setText goes past both,
 * which the tests use to plant text. The clipboard is shared by the whole application, so it is
 * set right before each paste.
 */
#include "controls/filter_edits.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/units_of_measure.h"

namespace {

TEST(IntegerEdits, StepKeys) {
  struct Case {
    bool positive;
    int start;
    Qt::Key key;
    const char* shown;
  };
  const Case cases[] = {
      {false, 5, Qt::Key_PageDown, "-5"}, {false, 5, Qt::Key_PageUp, "15"}, {false, 5, Qt::Key_Up, "6"},
      {true, 5, Qt::Key_PageDown, "0"},   {true, 5, Qt::Key_Down, "4"},     {true, 0, Qt::Key_Down, "0"},
  };
  for (const Case& c : cases) {
    // Both kinds are held through the base class, so SetValue and the key handling are reached the
    // way shared code would reach them.
    std::unique_ptr<CEditInt> edit = c.positive ? std::make_unique<CEditIntPos>() : std::make_unique<CEditInt>();
    edit->SetValue(c.start);
    QTest::keyClick(edit.get(), c.key);
    EXPECT_EQ(edit->text(), QString(c.shown)) << c.positive << " " << c.start;
  }
}

TEST(IntegerEdits, TypingAndPasting) {
  CEditInt edit;
  QTest::keyClicks(&edit, "-1a2.5");
  EXPECT_EQ(edit.text(), "-125");
  edit.clear();
  // The paste filter lets "12-3" through, as it looks at characters only; the edit then shows just
  // the leading number, 12.
  QApplication::clipboard()->setText("12-3");
  QTest::keySequence(&edit, QKeySequence::Paste);
  EXPECT_EQ(edit.text(), "12");

  CEditIntPos pos;
  QTest::keyClicks(&pos, "-4");
  EXPECT_EQ(pos.text(), "4");
  pos.clear();
  QApplication::clipboard()->setText("-7");
  QTest::keySequence(&pos, QKeySequence::Paste);
  EXPECT_EQ(pos.text(), "7");
  pos.SetValue(-2);
  EXPECT_EQ(pos.text(), "0");
  // The number is above 2147483647, so reading it through a 32-bit int would lose it.
  pos.setText("123456789012");
  EXPECT_EQ(pos.GetLong(), 123456789012L);
}

TEST(SpeedAndAreaEdits, UnitsStepsAndFilter) {
  {
    CEditSpeed speed;
    speed.SetValue(10, -1);
    QTest::keyClick(&speed, Qt::Key_PageUp);
    EXPECT_EQ(speed.text(), "12.50");
    speed.SetValue(0, -1);
    QTest::keyClick(&speed, Qt::Key_PageDown);
    EXPECT_EQ(speed.text(), "1.00");  // the absolute value of -1
    speed.clear();
    QTest::keyClicks(&speed, "-1,5a");
    EXPECT_EQ(speed.text(), "1,5");
    EXPECT_DOUBLE_EQ(speed.GetValue(), 1.5);
  }
  // The named object lives to the end of the test, so the edits below work in inches. Speeds are
  // passed in millimetres per second: 25.4 / 60 mm/s is 25.4 mm, one inch, per minute. One square
  // inch is 645.16 square millimetres, so an area shown as 2 reads back as 1290.32.
  const ScopedProgramUnits inch(CUnitsOfMeasure::WithCode(1));
  CEditSpeed speed;
  speed.SetValue(25.4 / 60, -1);
  EXPECT_EQ(speed.text(), "1.000");  // one inch per minute
  speed.SetValue(-25.4 / 60, 1);
  EXPECT_EQ(speed.text(), "1.0");
  CEditArea area;
  area.SetValue(645.16, -1);
  EXPECT_EQ(area.text(), "1.000");
  area.setText("2");
  EXPECT_DOUBLE_EQ(area.GetValue(), 1290.32);
}

TEST(CharacterFilterEdits, RefuseCharacters) {
  CEditFileName fileName;
  QTest::keyClicks(&fileName, "wing.dxf");
  EXPECT_EQ(fileName.text(), "wingdxf");
  CEditName name;
  QTest::keyClicks(&name, "my-style 2");
  EXPECT_EQ(name.text(), "mystyle2");

  CEditCharSet digits;
  digits.setText("1a2.b3");
  // Setting the allowed characters also cleans the text already in the edit. It does not check for
  // a number, so a second dot can be typed afterwards.
  digits.SetAllowedChars("0123456789.");
  EXPECT_EQ(digits.text(), "12.3");
  QTest::keyClicks(&digits, "x.4");
  EXPECT_EQ(digits.text(), "12.3.4");
  // The forbidden set takes over from the allowed one: the dots go, and the letter a, refused
  // until now, can be typed.
  digits.SetForbiddenChars(".");
  EXPECT_EQ(digits.text(), "1234");
  QTest::keyClicks(&digits, "a.");
  EXPECT_EQ(digits.text(), "1234a");
  // No paste filter here: pasted text keeps all its characters.
  QApplication::clipboard()->setText("..z");
  QTest::keySequence(&digits, QKeySequence::Paste);
  EXPECT_EQ(digits.text(), "1234a..z");
}

}  // namespace
