/*
 * Exercises the dialogs for one material and for the material library, and the functions that fill
 * their combo boxes. The library dialog edits its list through the editMaterial hook, which the
 * tests replace with a stub or with the real properties dialog. Changes reach the settings file on
 * OK, so the tests reload a CMaterialList to see what was stored. Weights are kept in metric units
 * and converted for display, which is why the program units are set before a dialog is built.
 */
#include "wing/ui/material_dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "controls/decimal_edits.h"
#include "controls/testing/clipped_texts.h"
#include "controls/testing/shipped_help.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/string_table.h"
#include "platform/units_of_measure.h"
#include "project/tests/wing_test_env.h"

namespace {

using platform::qt::FromQ;
using platform::qt::ToQ;

// Finds a child by the object name "id" plus number and by type; null means that no child matches
// both.
template <class T>
T* Control(QWidget* dialog, int id) {
  return dialog->findChild<T*>(QStringLiteral("id%1").arg(id));
}

TEST(MaterialDialogs, PropertiesShowInchDensitiesAndRefuseATakenName) {
  WingTestEnv env;
  ScopedProgramUnits units(CUnitsOfMeasure::WithCode(1));
  CMaterial balsa;
  balsa.Id = 2;
  balsa.Nome = "Light Balsa";
  balsa.Peso = 90.0;
  CDialMaterialProperties dialog(balsa, {"Solartex", "Oracover"});
  dialog.show();
  EXPECT_EQ(Control<QLineEdit>(&dialog, 1818)->text(), "2");
  EXPECT_TRUE(Control<QLineEdit>(&dialog, 1818)->isReadOnly());
  auto* weight = Control<CEditDoublePos>(&dialog, 1108);
  ASSERT_NE(weight, nullptr);
  // The stored 90 is shown multiplied by about 0.99885, giving 89.8963. The comma is replaced
  // because the decimal sign may follow the locale.
  EXPECT_EQ(weight->text().replace(',', '.'), "89.8963");
  auto* unit = Control<QLabel>(&dialog, 1643);
  EXPECT_EQ(unit->text(), "oz/cu ft");
  auto* kind = Control<QComboBox>(&dialog, 1819);
  ASSERT_EQ(kind->count(), 3);
  EXPECT_EQ(FromQ(kind->itemText(1)), platform::LoadText(platform::text_id::kWeightRatioOptions + 1));
  // The combo index is not the stored kind: index 1 ends up as TipoPeso 2 in the record. Changing
  // it also changes the unit label from a weight per volume to a weight per area.
  kind->setCurrentIndex(1);
  EXPECT_EQ(unit->text(), "oz/sq ft");

  // The name differs from the taken "Solartex" in case alone, so this passes only if names are
  // compared without regard to case. A refusal gives exactly one error message and leaves the
  // dialog open for another try.
  Control<QLineEdit>(&dialog, 1106)->setText("solarTEX");
  Control<QPushButton>(&dialog, 1)->click();
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(env.ui.Texts(), std::vector<std::string>{platform::LoadText(platform::text_id::kMaterialExists)});
  EXPECT_EQ(env.ui.messages.back().kind, platform::MessageKind::Error);

  Control<QLineEdit>(&dialog, 1106)->setText("Thin film");
  weight->SetValue(3.2770650043199956, 6);  // 10 g/dm² shown in oz/sq ft
  Control<QPushButton>(&dialog, 1)->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.Record().Nome, "Thin film");
  EXPECT_EQ(dialog.Record().TipoPeso, 2);
  // The record goes back to metric, about 3.27707 oz/sq ft becoming 10 g/dm², whatever units the
  // edit showed.
  EXPECT_NEAR(dialog.Record().Peso, 10.0, 1e-5);
}

TEST(MaterialDialogs, LibraryDialogAddsModifiesRemovesAndSavesOnOk) {
  WingTestEnv env;
  ScopedProgramUnits units(CUnitsOfMeasure::WithCode(1));
  {
    CDialMaterials dialog;
    dialog.show();
    QTreeWidget* list = Control<QTreeWidget>(&dialog, 1188);
    ASSERT_EQ(list->topLevelItemCount(), 24);
    EXPECT_EQ(list->topLevelItem(1)->text(3), "89.89628 oz/cu ft");
    EXPECT_EQ(list->headerItem()->text(1), ToQ(platform::LoadText(platform::text_id::kNameLabel)));
    auto* modify = Control<QPushButton>(&dialog, 1105);
    auto* remove = Control<QPushButton>(&dialog, 1066);
    EXPECT_FALSE(modify->isEnabled());
    // Row 23 is the last of the materials the library starts with. Such a row can be modified but
    // not removed, unlike the row added below.
    dialog.Select(23);
    EXPECT_TRUE(modify->isEnabled());
    EXPECT_FALSE(remove->isEnabled());

    std::vector<std::string> takenSeen;
    // This stub answers in place of the properties dialog: returning true commits the record, and
    // false would drop it. The names are copied out because the reference is good only during the
    // call.
    dialog.editMaterial = [&](CMaterial& record, const std::vector<std::string>& taken) {
      takenSeen = taken;
      record.Nome = "Kevlar";
      return true;
    };
    Control<QPushButton>(&dialog, 1104)->click();
    ASSERT_EQ(list->topLevelItemCount(), 25);
    EXPECT_EQ(takenSeen.size(), 24u);
    EXPECT_EQ(list->topLevelItem(24)->text(0), "25");
    EXPECT_EQ(list->topLevelItem(24)->data(0, Qt::UserRole + 1).toInt(), 3);
    EXPECT_EQ(dialog.Selection(), 24);
    EXPECT_TRUE(remove->isEnabled());

    // Modifying through the real properties dialog, answered when it shows.
    dialog.editMaterial = [&](CMaterial& record, const std::vector<std::string>& taken) {
      CDialMaterialProperties props(record, taken, &dialog);
      // The timer has to be set before exec, which blocks until the dialog closes. It fires once
      // exec runs the event loop, so the clicks reach an open dialog. Since the first name is
      // refused, the second OK is what ends exec.
      QTimer::singleShot(0, &props, [&] {
        Control<QLineEdit>(&props, 1106)->setText("ORACOVER");
        Control<QPushButton>(&props, 1)->click();  // refused, stays open
        Control<QLineEdit>(&props, 1106)->setText("Aramid");
        Control<QPushButton>(&props, 1)->click();
      });
      if (props.exec() != QDialog::Accepted) return false;
      record = props.Record();
      return true;
    };
    dialog.OnModify();
    EXPECT_EQ(list->topLevelItem(24)->text(1), "Aramid");
    EXPECT_TRUE(env.ui.Saw(platform::LoadText(platform::text_id::kMaterialExists)));
    Control<QPushButton>(&dialog, 1)->click();
  }
  // A separate list reads the library back from the settings, so the 25 entries prove that OK
  // wrote them and did not just update the dialog.
  CMaterialList saved;
  saved.LoadLibrary();
  ASSERT_EQ(saved.GetSize(), 25);
  EXPECT_EQ(saved[24].Nome, "Aramid");
  {
    // Cancel keeps the library as it was.
    CDialMaterials dialog;
    dialog.Select(24);
    // Removing the last row moves the selection to the new last row, 24 to 23. The removal stays
    // inside the dialog, so after the reject a reload still finds 25 entries.
    dialog.OnRemove();
    EXPECT_EQ(dialog.List()->topLevelItemCount(), 24);
    EXPECT_EQ(dialog.Selection(), 23);
    dialog.reject();
  }
  saved.LoadLibrary();
  EXPECT_EQ(saved.GetSize(), 25);
  {
    // OK with a library that cannot be written reports it and stays open.
    const std::string blocked = env.dir.File("blocked.ini");
    // A folder now stands where the INI file should be, so writing the file must fail. The default
    // name is put back at the end of the block, while the environment is still in use.
    platform::paths::EnsureFolder(blocked);
    CSettingsFile::SetDefaultFileName(blocked);
    CDialMaterials dialog;
    dialog.show();
    // Earlier messages are cleared so that the one naming the file can only come from this OK.
    env.ui.messages.clear();
    Control<QPushButton>(&dialog, 1)->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_TRUE(env.ui.Saw("blocked.ini"));
    CSettingsFile::SetDefaultFileName(env.ProgramIni());
  }
}

TEST(MaterialDialogs, ComboFillers) {
  ScopedProgramUnits units(CUnitsOfMeasure::WithCode(0));
  CMaterialList library;
  library.AddBuiltIn();
  CMaterial current;
  current.Id = 22;
  QComboBox combo;
  FillMaterialComboBox(&combo, current, library, 2, nullptr);
  ASSERT_EQ(combo.count(), 4);
  EXPECT_EQ(combo.currentIndex(), 1);
  EXPECT_EQ(combo.currentData().toLongLong(), 22);
  // The same combo is filled a second time and holds 3 entries, not 4 + 3, so the filler has to
  // clear it first. The last call shows that a null combo is accepted.
  FillWeightTypeCombo(&combo);
  EXPECT_EQ(combo.count(), 3);
  EXPECT_EQ(combo.itemData(2).toInt(), 2);
  FillWeightTypeCombo(nullptr);
}

TEST(MaterialDialogs, HelpOpensAShippedPageWithTheCaption) {
  WingTestEnv env;
  ScopedProgramUnits units(CUnitsOfMeasure::WithCode(1));
  CDialMaterials library;
  CDialMaterialProperties properties(CMaterial(), {});
  // Both dialogs go through the same checks as plain QDialog pointers; the caption in the failure
  // text tells which one failed.
  for (QDialog* d : std::initializer_list<QDialog*>{&library, &properties}) {
    EXPECT_NE(controls::testing::PageOfHelpButton(*d).find(d->windowTitle().toStdString()), std::string::npos)
        << d->windowTitle().toStdString();
    EXPECT_EQ(controls::testing::ControlsWithoutPopup(*d), std::vector<int>{}) << d->windowTitle().toStdString();
  }
}

TEST(MaterialDialogs, GermanTextsShowWhole) {
  controls::testing::ScopedGermanCatalogue german;
  ASSERT_TRUE(german.Loaded()) << german.Error();
  WingTestEnv env;
  ScopedProgramUnits units(CUnitsOfMeasure::WithCode(1));
  // Both dialogs are built after the German catalogue is loaded, so that the longer texts are the
  // ones measured.
  CDialMaterials library;
  CDialMaterialProperties properties(CMaterial(), {});
  for (QDialog* d : std::initializer_list<QDialog*>{&library, &properties})
    EXPECT_EQ(controls::testing::ClippedTextsShown(*d, d->windowTitle().toStdString()), std::vector<std::string>{});
}

}  // namespace
