/*
 * Drives the DXF options dialog against a settings file in a temporary folder, with inches as the
 * program's length unit. The fixture stores one mode and two tolerances before each test; a test
 * then opens the dialog on that file, finds controls by their numbered object names and clicks or
 * types into them. What OK or Cancel left behind is read back through a fresh settings object on
 * the same path. The remaining tests check the help page and the translated texts.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "controls/testing/clipped_texts.h"
#include "controls/testing/shipped_help.h"
#include "dxf/ui/dxf_options_dialog.h"
#include "platform/settings_file.h"
#include "platform/string_table.h"
#include "platform/testing/temp_dir.h"
#include "platform/units_of_measure.h"

namespace {

using dxf::PolylineMode;
using dxf::ui::DxfOptionsDialog;

template <class W>
W* Control(QWidget& dialog, int id) {
  // Matches the "id" plus number names that the dialog gives its controls. A wrong id or widget
  // type is reported here and yields null.
  W* w = dialog.findChild<W*>(QStringLiteral("id%1").arg(id));
  EXPECT_NE(w, nullptr) << "no control " << id;
  return w;
}

// The dialog shows what the file holds in inches and writes millimetres back.
class DxfOptionsDialogTest : public ::testing::Test {
 protected:
  DxfOptionsDialogTest() : inch_(CUnitsOfMeasure::WithCode(1)), path_(dir_.File("VelkorFoam.ini")) {
    // Stored lengths are millimetres: 2.54 and 5.08 must show as 0.1000 and 0.2000 inch. Mode 1 is
    // LinesToArcs, radio button 1696.
    CSettingsFile file(path_);
    file.WriteInt("DXF", "TipoPolilinee", 1);
    file.WriteDouble("DXF", "ErrOttArchi", 2.54);
    file.WriteDouble("DXF", "ErrOttVertici", 5.08);
  }
  // Declared ahead of path_, which is built from it: members are initialised in declaration order.
  platform::testing::TempDir dir_;
  ScopedProgramUnits inch_;
  std::string path_;
};

TEST_F(DxfOptionsDialogTest, OpensOnTheStoredValuesAndEnablesOneToleranceByMode) {
  CSettingsFile file(path_);
  DxfOptionsDialog dialog(file);
  EXPECT_TRUE(Control<QRadioButton>(dialog, 1696)->isChecked());
  auto* arc = Control<QLineEdit>(dialog, 1646);
  auto* vertex = Control<QLineEdit>(dialog, 1647);
  EXPECT_EQ(arc->text(), "0.1000");
  EXPECT_EQ(vertex->text(), "0.2000");
  EXPECT_EQ(Control<QLabel>(dialog, 1299)->text(), "in");
  EXPECT_EQ(Control<QLabel>(dialog, 1300)->text(), "in");

  // The dialog opens on 1696, so this order makes each click select a different button and change
  // at least one edit's state.
  const struct {
    int radio;
    bool arc, vertex;
  } cases[] = {{1695, false, false}, {1697, false, true}, {1696, true, false}};
  for (const auto& c : cases) {
    QTest::mouseClick(Control<QRadioButton>(dialog, c.radio), Qt::LeftButton);
    EXPECT_EQ(arc->isEnabled(), c.arc) << c.radio;
    EXPECT_EQ(vertex->isEnabled(), c.vertex) << c.radio;
  }
}

TEST_F(DxfOptionsDialogTest, OkWritesModeAndAbsoluteMillimetresCancelWritesNothing) {
  {
    CSettingsFile file(path_);
    DxfOptionsDialog dialog(file);
    QTest::mouseClick(Control<QRadioButton>(dialog, 1697), Qt::LeftButton);
    Control<QLineEdit>(dialog, 1646)->setText("0.5");
    Control<QLineEdit>(dialog, 1647)->setText("-0.01");
    dialog.reject();
  }
  {
    // Cancel must have left the fixture's values, so mode 1 and 5.08 are still expected here.
    CSettingsFile file(path_);
    const dxf::DxfOutputSettings kept = dxf::DxfOutputSettings::Load(file);
    EXPECT_EQ(kept.mode, PolylineMode::LinesToArcs);
    EXPECT_DOUBLE_EQ(kept.vertexTolerance, 5.08);

    DxfOptionsDialog dialog(file);
    QTest::mouseClick(Control<QRadioButton>(dialog, 1697), Qt::LeftButton);
    Control<QLineEdit>(dialog, 1646)->setText("0.5");
    // The minus sign must not reach the file: 0.01 inch is stored as 0.254 mm, and the 0.5 typed
    // above as 12.7 mm.
    Control<QLineEdit>(dialog, 1647)->setText("-0.01");
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Settings().mode, PolylineMode::FewerVertices);
  }
  CSettingsFile file(path_);
  EXPECT_EQ(file.GetInt("DXF", "TipoPolilinee", -1), 2);
  // A disabled edit still goes out, converted like the other.
  EXPECT_NEAR(file.GetDouble("DXF", "ErrOttArchi", -1), 12.7, 1e-12);
  EXPECT_NEAR(file.GetDouble("DXF", "ErrOttVertici", -1), 0.254, 1e-12);
}

TEST_F(DxfOptionsDialogTest, HelpOpensAShippedPageWithTheCaption) {
  CSettingsFile file(path_);
  DxfOptionsDialog dialog(file);
  EXPECT_NE(controls::testing::PageOfHelpButton(dialog).find(dialog.windowTitle().toStdString()), std::string::npos);
  EXPECT_EQ(controls::testing::ControlsWithoutPopup(dialog), std::vector<int>{});
}

TEST_F(DxfOptionsDialogTest, GermanTextsShowWhole) {
  // Must be in force before the dialog is built, because the constructor loads the texts.
  controls::testing::ScopedGermanCatalogue german;
  ASSERT_TRUE(german.Loaded()) << german.Error();
  CSettingsFile file(path_);
  DxfOptionsDialog dialog(file);
  EXPECT_EQ(controls::testing::ClippedTextsShown(dialog, "DXF options"), std::vector<std::string>{});
}

TEST_F(DxfOptionsDialogTest, ALanguageCatalogueGivesTheTitleModesAndButtons) {
  namespace tid = platform::text_id;
  const std::string catalogue = dir_.File("VelkorFoam_fr.tsv");
  {
    std::ofstream out(catalogue);
    // Each row is id, name and text, separated by tabs. The OK button gets no row, so it must keep
    // its built-in "&OK".
    out << tid::kDxfOptionsTitle << "\tDxfOptionsTitle\tOptimisations de la sortie DXF :\n"
        << tid::kDxfModeArcs << "\tDxfModeArcs\tConvertir les lignes en arcs et cercles\n"
        << tid::kDxfButtonCancel << "\tDxfButtonCancel\t&Annuler\n";
  }
  ASSERT_TRUE(platform::LoadCatalogue(catalogue));
  CSettingsFile file(path_);
  DxfOptionsDialog dialog(file);
  // The dialog already holds its texts, so the checks below still see French although the
  // catalogue is gone.
  platform::ClearCatalogue();
  EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("Optimisations de la sortie DXF :"));
  EXPECT_EQ(Control<QRadioButton>(dialog, 1696)->text(), QStringLiteral("Convertir les lignes en arcs et cercles"));
  EXPECT_EQ(Control<QPushButton>(dialog, 2)->text(), QStringLiteral("&Annuler"));
  EXPECT_EQ(Control<QPushButton>(dialog, 1)->text(), QStringLiteral("&OK"));
}

}  // namespace
