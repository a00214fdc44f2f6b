/*
 * Runs the two input prompts, for a value and for a name, through the modal loop a user would
 * meet. exec blocks, so the user's part is queued beforehand on a zero timer, which fires once the
 * dialog's event loop runs and ends by closing it. Afterwards the dialog's public fields hold the
 * result.
 */
#include "controls/input_dialogs.h"
#include "controls/testing/clipped_texts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "controls/decimal_edits.h"

namespace {

// Controls are found by their number through the object name: 1 is OK, 2 is Cancel. The result is
// null if the id is absent or belongs to another widget type.
template <typename W>
W* Child(QWidget& d, int id) {
  return d.findChild<W*>(QStringLiteral("id%1").arg(id));
}

TEST(InputValueDialog, ShowsTheValueWithItsDecimalsAndOkReadsTheEdit) {
  struct Case {
    double value;
    int decimals;
    const char* typed;  // null: OK at once
    const char* shown;
    double result;
  };
  // The result is read from the displayed text, so digits beyond the shown decimals are lost:
  // 3.14159 with two decimals comes back as 3.14 even when nothing is typed.
  const Case cases[] = {
      {3.14159, 2, nullptr, "3.14", 3.14},
      {2.0, 3, nullptr, "2.000", 2.0},
      {1.0, 2, "-0.5", "1.00", -0.5},
  };
  for (const auto& c : cases) {
    CDialInputValue d;
    d.SetTexts("Specify Lineweight...", "mm", "second");
    d.Value = c.value;
    d.Decimals = c.decimals;
    QString shown;
    QTimer::singleShot(0, &d, [&] {
      // Taken before any typing, as the expected text is the one the dialog fills in on opening.
      shown = d.Edit()->text();
      EXPECT_EQ(Child<QLabel>(d, 1443)->text(), "Specify Lineweight...");
      EXPECT_EQ(Child<QLabel>(d, 1445)->text(), "mm");
      EXPECT_EQ(Child<QLabel>(d, 1446)->text(), "second");
      if (c.typed) d.Edit()->setText(c.typed);
      Child<QPushButton>(d, 1)->click();
    });
    EXPECT_EQ(d.exec(), QDialog::Accepted);
    EXPECT_EQ(shown.toStdString(), c.shown);
    EXPECT_DOUBLE_EQ(d.Value, c.result);
  }
}

TEST(InputValueDialog, CommaIsTheDecimalSeparator) {
  CDialInputValue d;
  // The dialog is never shown here, so it is prepared by hand, and that has to come before the
  // text is set.
  d.Prepare();
  d.Edit()->setText("2,5");
  d.accept();
  EXPECT_DOUBLE_EQ(d.Value, 2.5);
}

TEST(InputPrompts, WithoutLeaveToCancelOnlyOkCloses) {
  for (const bool allowed : {true, false}) {
    CDialInputName d;
    d.CancelAllowed = allowed;
    d.Name = "kept";
    bool stillOpen = false;
    // Starts as true so that the run without leave to cancel passes only if the queued code has
    // really looked at the button.
    bool cancelShown = true;
    QTimer::singleShot(0, &d, [&] {
      cancelShown = Child<QPushButton>(d, 2)->isVisible();
      QTest::keyClick(d.Edit(), Qt::Key_Escape);
      stillOpen = d.isVisible();
      // Reached while Escape has not closed the prompt. The close button must fail too, and then
      // OK has to be clicked, or exec would never return.
      if (stillOpen) {
        d.close();  // the caption's close button
        stillOpen = d.isVisible();
        d.Edit()->setText("typed");
        Child<QPushButton>(d, 1)->click();
      }
    });
    const int result = d.exec();
    EXPECT_EQ(cancelShown, allowed);
    EXPECT_EQ(stillOpen, !allowed);
    EXPECT_EQ(result, allowed ? QDialog::Rejected : QDialog::Accepted);
    EXPECT_EQ(d.Name, allowed ? "kept" : "typed");
  }
}

TEST(InputNameDialog, AnEmptyNameComesBackEmpty) {
  CDialInputName d;
  d.Name = "old";
  QTimer::singleShot(0, &d, [&] {
    EXPECT_EQ(d.Edit()->text(), "old");
    d.Edit()->clear();
    Child<QPushButton>(d, 1)->click();
  });
  EXPECT_EQ(d.exec(), QDialog::Accepted);
  // An emptied edit overwrites the old name, so callers must expect an empty name together with
  // Accepted.
  EXPECT_EQ(d.Name, "");
}

TEST(InputPrompts, GermanTextsShowWhole) {
  // Declared before the dialogs, so it is in force while they are built and is destroyed after
  // them.
  controls::testing::ScopedGermanCatalogue german;
  ASSERT_TRUE(german.Loaded()) << german.Error();
  CDialInputValue value;
  CDialInputName name;
  for (QDialog* d : std::initializer_list<QDialog*>{&value, &name})
    EXPECT_EQ(controls::testing::ClippedTextsShown(*d, d->metaObject()->className()), std::vector<std::string>{});
}

}  // namespace
