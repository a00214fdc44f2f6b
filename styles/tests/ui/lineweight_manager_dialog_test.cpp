/*
 * Operates the lineweight manager through its buttons, lists and value prompt and checks the
 * LineweightTable behind it. The dialog edits the table handed in directly, so changes are visible
 * there while it is still open, and Cancel has to take them back. Table values are hundredths of a
 * millimetre. The prompt for a value is either replaced by a callback given to SetValueInput or
 * answered by a timer that reaches into the modal window.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "controls/testing/standard_buttons.h"
#include "controls/decimal_edits.h"
#include "controls/testing/clipped_texts.h"
#include "controls/input_dialogs.h"
#include "platform/testing/recording_user_interaction.h"
#include "styles/ui/lineweight_manager_dialog.h"
#include "styles/tests/ui/find_control.h"

namespace {

using styles::ui::LineweightManagerDialog;


// Serializes the table, so that comparing two results covers everything Write puts out and not
// just the fields a test names.
std::vector<uint8_t> Stored(const LineweightTable& t) {
  platform::ByteWriter w;
  t.Write(w);
  return w.Buffer();
}

TEST(LineweightManager, ButtonsFollowTheSelection) {
  LineweightTable table;
  LineweightManagerDialog d(table);
  EXPECT_EQ(controls::testing::StandardButtonsWithQtTexts(d), std::vector<std::string>{});
  d.show();
  auto* modify = Find<QPushButton>(d, 1002);
  auto* remove = Find<QPushButton>(d, 1193);
  auto* setDefault = Find<QPushButton>(d, 1844);
  struct Case {
    int value;
    bool modify, setDefault;
  };
  // In a new table 25 is the default, so it can neither be modified nor set as default again. 0
  // may become the default but cannot be modified or removed, 50 allows everything and -3 nothing.
  const Case cases[] = {{25, false, false}, {0, false, true}, {50, true, true}, {-3, false, false}};
  for (const auto& c : cases) {
    // A value missing from the list ends the test here, since the button states would still belong
    // to the previous row.
    ASSERT_TRUE(d.SelectValue(c.value));
    EXPECT_EQ(modify->isEnabled(), c.modify) << c.value;
    EXPECT_EQ(remove->isEnabled(), c.modify) << c.value;
    EXPECT_EQ(setDefault->isEnabled(), c.setDefault) << c.value;
  }
  EXPECT_EQ(Find<QListWidget>(d, 1843)->count(), 30);
  EXPECT_EQ(Find<QTreeWidget>(d, 1845)->topLevelItemCount(), 255);
  d.reject();
}

TEST(LineweightManager, GermanTextsShowWhole) {
  // Declared before the dialog, so that the German texts are in place while it is built and go
  // away after it is destroyed.
  controls::testing::ScopedGermanCatalogue german;
  ASSERT_TRUE(german.Loaded()) << german.Error();
  LineweightTable table;
  LineweightManagerDialog d(table);
  EXPECT_EQ(controls::testing::ClippedTextsShown(d, "lineweights"), std::vector<std::string>{});
}

TEST(LineweightManager, CancelRestoresTheTableExactly) {
  LineweightTable table;
  // Changed before the dialog opens, so that Cancel has to bring back this state and not that of a
  // fresh table.
  table.colorWeights[9] = 60;
  const auto before = Stored(table);
  LineweightManagerDialog d(table);
  // Stands in for the modal prompt. The 0.333 mm it returns ends up in the table as 33.
  d.SetValueInput([](const std::string&, const std::string& unit, int decimals, double) {
    EXPECT_EQ(unit, "mm");
    EXPECT_EQ(decimals, 2);
    return std::optional<double>(0.333);
  });
  d.show();
  Find<QPushButton>(d, 1001)->click();  // New: 33
  ASSERT_TRUE(d.SelectValue(50));
  Find<QPushButton>(d, 1193)->click();  // Remove 50
  ASSERT_TRUE(d.SelectValue(100));
  Find<QPushButton>(d, 1844)->click();  // Set as default
  d.SelectColors({1, 2});
  auto* combo = Find<QComboBox>(d, 1846);
  // The entry is looked up by its value. findData gives -1 for a value that is not there, which
  // would leave the combo without a selection.
  combo->setCurrentIndex(combo->findData(140));
  auto* apply = Find<QPushButton>(d, 1026);
  ASSERT_TRUE(apply->isEnabled());
  apply->click();
  Find<QRadioButton>(d, 1707)->setChecked(true);
  Find<QCheckBox>(d, 1142)->setChecked(true);
  // All edits are in the table before the dialog closes, which proves that Cancel has something to
  // undo.
  EXPECT_GE(table.FindValue(33), 0);
  EXPECT_EQ(table.FindValue(50), -1);
  EXPECT_EQ(table.defaultWeight, 100);
  EXPECT_EQ(table.GetByColor(2), 140);
  EXPECT_EQ(table.unit, 1);
  EXPECT_EQ(table.colorWeightsWhenPrinting, 1);

  Find<QPushButton>(d, 2)->click();
  EXPECT_EQ(d.result(), QDialog::Rejected);
  EXPECT_EQ(Stored(table), before);
  // 25 is the default again after 100 had taken its place.
  EXPECT_EQ(table.GetText(table.FindValue(25)), "0.25 mm (Default)");
}

TEST(LineweightManager, OkPicksTheSelectedValue) {
  LineweightTable table;
  {
    LineweightManagerDialog d(table);
    d.SetValueInput([](const std::string&, const std::string&, int, double initial) {
      // The prompt starts with the selected weight in millimetres, 50 / 100 = 0.5.
      EXPECT_NEAR(initial, 0.5, 1e-9);
      return std::optional<double>(0.4);  // into an existing value
    });
    d.show();
    ASSERT_TRUE(d.SelectValue(50));
    Find<QPushButton>(d, 1002)->click();  // Modify 50 into 40
    // 40 is in the table already, so modifying 50 into 40 merges the two: 50 disappears and the
    // count drops by one to 29.
    EXPECT_EQ(table.FindValue(50), -1);
    EXPECT_EQ(table.GetCount(), 29);
    ASSERT_TRUE(d.SelectValue(120));
    Find<QPushButton>(d, 1)->click();
    EXPECT_EQ(table.picked, 120);
  }
  {
    // The table still holds picked = 120 from the first dialog, so OK without a selection must
    // overwrite it and not just leave it alone.
    LineweightManagerDialog d(table);
    d.show();
    Find<QPushButton>(d, 1)->click();
    EXPECT_EQ(table.picked, LineweightTable::kNothingPicked);
  }
}

TEST(LineweightManager, NewAndModifyAskThroughTheValuePrompt) {
  struct Case {
    int unit;  // 0 mm, 1 inches
    const char* typed;
    int stored;  // hundredths of a millimetre
    const char* unitText;
    const char* shown;  // the prompt's start value
  };
  // A comma is accepted as decimal sign, and a minus sign is dropped. In inches 0.02 * 25.4 =
  // 0.508 mm, or 50.8 hundredths, which is stored as 51.
  const Case cases[] = {{0, "0,33", 33, "mm", "0.00"}, {1, "-0.02", 51, "in", "0.000"}};
  for (const auto& c : cases) {
    LineweightTable table;
    table.unit = c.unit;
    LineweightManagerDialog d(table);
    d.show();
    QString unitShown, valueShown;
    bool prompted = false;
    // The click further down does not return while the prompt is open. The answer is therefore
    // queued first and runs inside the prompt's own event loop.
    QTimer::singleShot(0, &d, [&] {
      auto* prompt = qobject_cast<CDialInputValue*>(QApplication::activeModalWidget());
      // A failed ASSERT leaves just this lambda, not the test. The flag prompted tells the test
      // body whether the prompt was really reached.
      ASSERT_NE(prompt, nullptr);
      prompted = true;
      unitShown = prompt->findChild<QLabel*>("id1445")->text();
      valueShown = prompt->Edit()->text();
      prompt->Edit()->setText(c.typed);
      prompt->findChild<QPushButton*>("id1")->click();
    });
    Find<QPushButton>(d, 1001)->click();
    ASSERT_TRUE(prompted) << c.typed;
    EXPECT_EQ(unitShown.toStdString(), c.unitText);
    EXPECT_EQ(valueShown.toStdString(), c.shown);
    EXPECT_GE(table.FindValue(c.stored), 0) << c.typed;
  }
}

TEST(LineweightManager, CancelledPromptChangesNothing) {
  LineweightTable table;
  const auto before = Stored(table);
  LineweightManagerDialog d(table);
  d.show();
  ASSERT_TRUE(d.SelectValue(50));
  // Queued before the click for the same reason as above. The cast gives null if some other window
  // or none is active, and then nothing is rejected.
  QTimer::singleShot(0, &d, [] {
    if (auto* prompt = qobject_cast<CDialInputValue*>(QApplication::activeModalWidget())) prompt->reject();
  });
  Find<QPushButton>(d, 1002)->click();
  EXPECT_EQ(Stored(table), before);
  d.reject();
}

}  // namespace
