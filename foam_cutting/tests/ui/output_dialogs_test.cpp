// The small dialogs of the machine outputs, driven through their controls.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include "controls/decimal_edits.h"
#include "foam_cutting/ui/output_dialogs.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/settings_file.h"
#include "platform/units_of_measure.h"
#include "project/tests/wing_test_env.h"

namespace {

using platform::qt::FromQ;

// Looks a child up by its object name, "id" plus the number, and by its class T, so both must
// match. EXPECT_NE reports a missing id but does not end the test, and the null pointer goes back
// to the caller.
template <class T>
T* Control(QWidget* dialog, int id) {
  T* c = dialog->findChild<T*>(QStringLiteral("id%1").arg(id));
  EXPECT_NE(c, nullptr) << "control " << id;
  return c;
}

TEST(OutputDialogs, AdvancedPathTakesInchHomesAndStoresTheDefaults) {
  WingTestEnv env;
  // Inch units are set before the dialog is built, so its length edits read inches: the "1" typed
  // below reaches the record as 25.4 mm.
  ScopedProgramUnits inch(CUnitsOfMeasure::WithCode(1));
  CAdvancedPathSettings record;
  record.ResetDefaults();
  CDialAdvancedPath dialog(record);
  EXPECT_EQ(Control<QLabel>(&dialog, 1643)->text(), "in");
  auto* homeIn = Control<QCheckBox>(&dialog, 1730);
  auto* x = Control<CEditDoubleUM>(&dialog, 1850);
  auto* xOut = Control<CEditDoubleUM>(&dialog, 1854);
  EXPECT_FALSE(x->isEnabled()) << "home edits follow their check box";
  homeIn->setChecked(true);
  EXPECT_TRUE(x->isEnabled());
  EXPECT_FALSE(xOut->isEnabled());
  x->setText("1");
  // This edit holds a plain number, not a length, so -1 is stored as typed, without conversion.
  Control<CEditDouble>(&dialog, 1858)->setText("-1");
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.Record().APPLY_HOME_IN, 1);
  EXPECT_NEAR(dialog.Record().XHomeIn0, 25.4, 1e-9);
  EXPECT_EQ(dialog.Record().kx0, -1.0);
  // A default-built record reads the program settings, so comparing it with the dialog's record
  // proves that accept() wrote them.
  const CAdvancedPathSettings defaults;
  EXPECT_EQ(defaults, dialog.Record()) << "OK stores the program defaults";
  // 25.4 mm is 1 in, and the factor kx0 of -1 turns it into -1.0.
  EXPECT_NEAR(defaults.HorizontalLeft(defaults.XHomeIn0), -1.0, 1e-12);

  CDialAdvancedPath again(defaults);
  // One click both stores and closes, with no accept() call here; the records built afterwards
  // read the reset values back.
  Control<QPushButton>(&again, 1866)->click();
  EXPECT_EQ(again.result(), QDialog::Accepted) << "reset closes as OK";
  EXPECT_EQ(CAdvancedPathSettings().APPLY_HOME_IN, 0) << "and overwrites the program defaults";
  EXPECT_EQ(CAdvancedPathSettings().kx0, 1.0);
}

TEST(OutputDialogs, StrategyListsTheFeedModesAndKeepsATenthAtLeast) {
  WingTestEnv env;
  CGCodeStrategy record;
  record.ResetDefaults();
  CDialGCodeStrategy dialog(record);
  auto* modes = Control<QComboBox>(&dialog, 1834);
  ASSERT_EQ(modes->count(), 7);
  EXPECT_EQ(FromQ(modes->itemText(6)), "Don't worry, use the G93 Gcode (see Help)");
  EXPECT_EQ(modes->currentIndex(), 6);
  auto* limit = Control<CEditDoubleUM>(&dialog, 1867);
  EXPECT_FALSE(limit->isEnabled());
  Control<QCheckBox>(&dialog, 1730)->setChecked(true);
  EXPECT_TRUE(limit->isEnabled());
  EXPECT_TRUE(Control<QLineEdit>(&dialog, 1799)->isEnabled());
  EXPECT_FALSE(Control<QLineEdit>(&dialog, 1801)->isEnabled());
  // Edit 1799 follows this box, which starts checked after ResetDefaults, so clearing it disables
  // the edit.
  Control<QCheckBox>(&dialog, 1732)->setChecked(false);
  EXPECT_FALSE(Control<QLineEdit>(&dialog, 1799)->isEnabled());
  // 0.05 lies under the lowest limit, so accept() raises it to 0.1.
  limit->setText("0.05");
  modes->setCurrentIndex(3);
  dialog.accept();
  EXPECT_DOUBLE_EQ(dialog.Record().SpeedLimitMM_Sec, 0.1);
  EXPECT_EQ(dialog.Record().TipoCalcoloF, 3);
  EXPECT_EQ(dialog.Record().AddStopCommandOnHomeXExit, 0);
  EXPECT_EQ(CGCodeStrategy(), dialog.Record());
}

TEST(OutputDialogs, FormatBlanksExcludeEachOtherAndOkStoresTheSettings) {
  WingTestEnv env;
  CDialGCode4Assi format;
  {
    GCodeFormatDialog dialog(format);
    auto* first = Control<QLineEdit>(&dialog, 1636);
    EXPECT_FALSE(first->isEnabled());
    Control<QCheckBox>(&dialog, 1635)->setChecked(true);
    EXPECT_TRUE(first->isEnabled());
    auto* space = Control<QCheckBox>(&dialog, 1649);
    auto* afterG = Control<QCheckBox>(&dialog, 1650);
    space->setChecked(true);
    // Checking this box must uncheck space, so the two blanks are not both set.
    afterG->setChecked(true);
    EXPECT_FALSE(space->isChecked());
    Control<QComboBox>(&dialog, 1764)->setEditText("U");
    Control<QPlainTextEdit>(&dialog, 1633)->setPlainText("G40\nG49");
    first->setText("10");
    dialog.reject();
  }
  EXPECT_EQ(format.AbilitaNumBlocchi, 0) << "cancel leaves the record";
  // The rejected dialog kept its edits to itself. They are made again on the untouched record,
  // this time to be accepted.
  GCodeFormatDialog dialog(format);
  Control<QCheckBox>(&dialog, 1635)->setChecked(true);
  Control<QCheckBox>(&dialog, 1650)->setChecked(true);
  Control<QComboBox>(&dialog, 1764)->setEditText("U");
  Control<QPlainTextEdit>(&dialog, 1633)->setPlainText("G40\nG49");
  Control<QLineEdit>(&dialog, 1636)->setText("10");
  dialog.accept();
  EXPECT_EQ(format.AbilitaNumBlocchi, 1);
  EXPECT_EQ(format.NumBloccoIniziale, 10);
  EXPECT_EQ(format.AddSpazioDopoG, 1);
  EXPECT_EQ(format.NomeAsseHR, "U");
  // The edit's "\n" becomes "\r\n" in the record, while the settings file holds the same break as
  // "<CR>", which keeps the header on one line.
  EXPECT_EQ(format.Header, "G40\r\nG49");
  CSettingsFile program;
  EXPECT_EQ(program.GetString("GCode4Assi", "Header"), "G40<CR>G49");
  EXPECT_EQ(program.GetString("GCode4Assi", "NomeAsseHR"), "U");
}

TEST(OutputDialogs, GmfcKeepsItsValuesInRange) {
  WingTestEnv env;
  CDialGmfcCut script;
  GmfcCutDialog dialog(script);
  Control<QLineEdit>(&dialog, 1279)->setText("150");
  Control<CEditDouble>(&dialog, 1277)->setText("0");
  Control<QLineEdit>(&dialog, 1275)->setText("XPS");
  // accept() brings the values into range: heat 150 falls to 100 and speed 0 rises to 0.01. The
  // CDialGmfcCut objects built below then load the stored, already limited values.
  dialog.accept();
  EXPECT_EQ(script.Heat, 100);
  EXPECT_EQ(script.CutSpeed1, 0.01);
  EXPECT_EQ(CDialGmfcCut().FoamName, "XPS");
  EXPECT_EQ(CDialGmfcCut().Heat, 100);
}

}  // namespace
