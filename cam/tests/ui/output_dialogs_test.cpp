/*
 * Drives the dialogs for simulation, toolpath output, 3D DXF export and bridges through their
 * controls, then checks the results and the INI entries. Controls are looked up by number, and
 * file choices are queued in the recording user interaction before the click that asks for them.
 * The fixture's settings file is shared by the dialogs of one test, so what one OK stores is there
 * for the next dialog. Two closing tests walk over a list of makers, which also includes the
 * nesting settings, to check help pages and German texts.
 */
#include "cam/ui/output_dialogs.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <filesystem>
#include <functional>
#include <memory>
#include <fstream>
#include <sstream>

#include "controls/dialog_help.h"
#include "controls/testing/clipped_texts.h"
#include "controls/testing/shipped_help.h"
#include "cam/ui/nesting_settings_dialog.h"
#include "platform/settings_file.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"

namespace {

// Uses EXPECT because ASSERT works only in functions that return void. The failure message names
// the number that was not found.
template <class W>
W* Control(QWidget& dialog, int id) {
  W* w = dialog.findChild<W*>(QStringLiteral("id%1").arg(id));
  EXPECT_NE(w, nullptr) << "no control " << id;
  return w;
}

// The old text is selected first, so the typed characters replace it instead of being added.
void TypeInto(QWidget& dialog, int id, const QString& text) {
  QLineEdit* edit = Control<QLineEdit>(dialog, id);
  edit->selectAll();
  QTest::keyClicks(edit, text);
}

void ClickOk(QWidget& dialog) { QTest::mouseClick(Control<QPushButton>(dialog, 1), Qt::LeftButton); }

std::string InstalledDefinitions() { return std::string(VELKOR_INSTALL_DATA_DIR) + "/InstPostProcessor/"; }

// Binary mode keeps line ends as they are on disk, so comparisons are exact on any platform.
std::string WholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The INI file does not exist at first, so a dialog shows its built-in defaults until a test
// writes a value or clicks OK. The directory is declared first because the settings path is made
// from it.
struct CamOutputDialogTest : ::testing::Test {
  platform::testing::TempDir dir;
  platform::testing::RecordingUserInteraction ui;
  CSettingsFile ini{dir.File("program.ini")};
};

TEST_F(CamOutputDialogTest, SimulationShowsThePrecisionAndGreysTheVisibleOnlyBoxForTheWholeStock) {
  // Stored as ticked on purpose: an unticked box below must then come from the areas and not from
  // a missing entry.
  ini.WriteInt("SimulateToolpath", "ShowOnlyViewed", 1);
  // The two areas are the whole stock and the part in view. Both are 60000 here, so there is
  // nothing to leave out and the box is greyed.
  cam_ui::CDialSimulateToolpaths dialog(ini, 300.0 * 200.0, 300.0 * 200.0, false, false);
  dialog.show();
  EXPECT_EQ(Control<QLabel>(dialog, 1044)->text(), QStringLiteral("Molded Block precision = 0.24 mm"));
  QCheckBox* onlyViewed = Control<QCheckBox>(dialog, 1141);
  EXPECT_FALSE(onlyViewed->isEnabled());
  EXPECT_FALSE(onlyViewed->isChecked()) << "the whole stock is visible, whatever the INI file says";
  QComboBox* resolution = Control<QComboBox>(dialog, 2228);
  ASSERT_EQ(resolution->count(), 4);
  EXPECT_EQ(resolution->currentText(), QStringLiteral("Medium"));
  // The last entry is finer than Medium: the precision shown halves from 0.24 to 0.12 mm as soon
  // as the combo changes.
  resolution->setCurrentIndex(3);
  EXPECT_EQ(Control<QLabel>(dialog, 1044)->text(), QStringLiteral("Molded Block precision = 0.12 mm"));
  Control<QComboBox>(dialog, 2227)->setCurrentIndex(2);
  QTest::mouseClick(Control<QRadioButton>(dialog, 2221), Qt::LeftButton);
  ClickOk(dialog);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.Values().what, 2);
  EXPECT_EQ(ini.GetInt("SimulateToolpath", "Quali", -1), 0);
  EXPECT_EQ(ini.GetInt("SimulateToolpath", "Cosa", -1), 2);
  EXPECT_EQ(ini.GetInt("SimulateToolpath", "Resolution", -1), 3);
  // OK stores the state of the greyed box, so the 1 written at the start becomes 0.
  EXPECT_EQ(ini.GetInt("SimulateToolpath", "ShowOnlyViewed", -1), 0);

  // Half the stock in view: the box may be ticked and the precision follows the part.
  cam_ui::CDialSimulateToolpaths part(ini, 300.0 * 200.0, 150.0 * 200.0, true, true);
  part.show();
  QCheckBox* box = Control<QCheckBox>(part, 1141);
  // An ASSERT, because clicking a disabled box does nothing and the density check below would then
  // fail for a misleading reason.
  ASSERT_TRUE(box->isEnabled());
  QTest::mouseClick(box, Qt::LeftButton);
  // The density uses the 30000 in view and not the 60000 of the whole stock: the root of 1000000 /
  // 30000 is about 5.77.
  EXPECT_NEAR(part.GetGridDensity(), std::sqrt(1000000.0 / 30000.0), 1e-9);
  EXPECT_TRUE(Control<QLabel>(part, 1044)->text().endsWith(QStringLiteral(" inches")));
}

TEST_F(CamOutputDialogTest, SaveToolpathsProposesTheDefaultAndTakesTheNewDefinitionsExtension) {
  cam_ui::CDialSaveToolpaths dialog(ini, InstalledDefinitions());
  dialog.show();
  EXPECT_EQ(Control<QLineEdit>(dialog, 2225)->text().toStdString(), InstalledDefinitions() + "gcode_arc_mm.con");
  QPushButton* ok = Control<QPushButton>(dialog, 1);
  EXPECT_FALSE(ok->isEnabled()) << "no output name yet";
  const std::string output = dir.File("part.nc");
  TypeInto(dialog, 2224, QString::fromStdString(output));
  EXPECT_TRUE(ok->isEnabled());

  // A definition whose FILE_EXTENSION is tap.
  std::string tap = WholeFile(InstalledDefinitions() + "gcode_arc_mm.con");
  const size_t at = tap.find("FILE_EXTENSION=nc");
  // Without this check a definition lacking the entry would make the replace below throw instead
  // of failing with a clear message.
  ASSERT_NE(at, std::string::npos);
  // 17 is the length of "FILE_EXTENSION=nc", so exactly the old entry is replaced.
  tap.replace(at, 17, "FILE_EXTENSION=tap");
  const std::string tapDefinition = dir.File("tap_mm.con");
  { std::ofstream(tapDefinition, std::ios::binary) << tap; }
  // The queued path is what the next open request returns, so it has to be there before the browse
  // button is clicked.
  ui.openChoices.push_back({tapDefinition});
  QTest::mouseClick(Control<QPushButton>(dialog, 1937), Qt::LeftButton);
  EXPECT_EQ(Control<QLineEdit>(dialog, 2225)->text().toStdString(), tapDefinition);
  // Only the extension follows the new definition. The folder and the name "part" stay as typed.
  EXPECT_EQ(Control<QLineEdit>(dialog, 2224)->text().toStdString(), dir.File("part.tap"));

  // Help opens the dialog's own topic.
  std::vector<int> topics;
  controls::help::Hooks().openTopic = [&](unsigned data) {
    const int id = static_cast<int>(data) - 0x20000; topics.push_back(id); };
  QTest::mouseClick(Control<QPushButton>(dialog, 9), Qt::LeftButton);
  // The lambda refers to the local topics list, so the hook must not stay set after this test.
  controls::help::Hooks().openTopic = {};
  EXPECT_EQ(topics, std::vector<int>{535});

  // A definition that does not load empties the path and greys OK.
  ui.openChoices.push_back({dir.File("missing.con")});
  QTest::mouseClick(Control<QPushButton>(dialog, 1937), Qt::LeftButton);
  EXPECT_TRUE(Control<QLineEdit>(dialog, 2225)->text().isEmpty());
  EXPECT_FALSE(ok->isEnabled());
}

TEST_F(CamOutputDialogTest, SaveToolpathsOkRefusesAMissingFolderAndNeverEmptiesTheOutput) {
  cam_ui::CDialSaveToolpaths dialog(ini, InstalledDefinitions());
  dialog.show();
  // The folder part does not exist, so no output file could be created there.
  const std::string missing = dir.File("no/folder/part.nc");
  TypeInto(dialog, 2224, QString::fromStdString(missing));
  ClickOk(dialog);
  EXPECT_TRUE(dialog.isVisible()) << "the dialog stays open";
  ASSERT_EQ(ui.messages.size(), 1u);
  // rfind with position 0 matches only at the start, so this tests the beginning of the message
  // and leaves the system's reason after it open.
  EXPECT_EQ(ui.messages[0].text.rfind("Impossible to open file  '" + missing + "'", 0), 0u) << ui.messages[0].text;
  EXPECT_TRUE(ini.GetString("CamExportGCode", "NomeFile", "").empty()) << "choices saved after a refusal";

  const std::string existing = dir.File("part.nc");
  { std::ofstream(existing) << "(the last job)\nM2\n"; }
  // The same dialog goes on after the refusal, which shows that it is still usable and takes a
  // corrected name.
  TypeInto(dialog, 2224, QString::fromStdString(existing));
  Control<QComboBox>(dialog, 2227)->setCurrentIndex(1);
  ClickOk(dialog);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // OK has to find out whether the file can be written without truncating it. The old job must
  // survive until new output is really written.
  EXPECT_EQ(WholeFile(existing), "(the last job)\nM2\n");
  EXPECT_EQ(ini.GetString("CamExportGCode", "NomeFile", ""), existing);
  EXPECT_EQ(ini.GetString("CamExportGCode", "NomeFileCon", ""), InstalledDefinitions() + "gcode_arc_mm.con");
  EXPECT_EQ(ini.GetInt("CamExportGCode", "Cosa", -1), 1);
  // No radio button was clicked, so this 1 is the dialog's own default choice.
  EXPECT_EQ(ini.GetInt("CamExportGCode", "Quali", -1), 1);
}

TEST_F(CamOutputDialogTest, The3dDxfDialogNeedsANameAndRemembersItsChoices) {
  cam_ui::CDialExport3DDxf dialog(ini);
  dialog.show();
  EXPECT_FALSE(Control<QPushButton>(dialog, 1)->isEnabled());
  const std::string output = dir.File("moves.dxf");
  // Queued for the save request, which is separate from the queue for open requests.
  ui.saveChoices.push_back(output);
  QTest::mouseClick(Control<QPushButton>(dialog, 1936), Qt::LeftButton);
  ASSERT_FALSE(ui.fileRequests.empty());
  // The request carries the default extension, so a name chosen without one can still end in .dxf.
  EXPECT_EQ(ui.fileRequests.back().defaultExtension, ".dxf");
  EXPECT_EQ(Control<QLineEdit>(dialog, 2224)->text().toStdString(), output);
  QTest::mouseClick(Control<QRadioButton>(dialog, 2223), Qt::LeftButton);
  ClickOk(dialog);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_FALSE(std::filesystem::exists(output)) << "OK made a file before anything was written";
  EXPECT_EQ(ini.GetString("CamExportDXF", "NomeFileDXF", ""), output);
  // Radio button 2223 is stored as 2, as 2221 is stored as 0 in the simulation dialog.
  EXPECT_EQ(ini.GetInt("CamExportDXF", "Quali", -1), 2);
}

TEST_F(CamOutputDialogTest, BridgesRaiseZeroLengthsAndAskForSelectedRegions) {
  cam_ui::CDialAddBridges dialog(cam::InitialBridgeValues(false), false, "mm", 0);
  dialog.show();
  EXPECT_TRUE(Control<QLineEdit>(dialog, 2147)->isEnabled());
  EXPECT_FALSE(Control<QLineEdit>(dialog, 2149)->isEnabled());
  // The two radio buttons exclude each other, and only the edit belonging to the chosen one
  // accepts input.
  QTest::mouseClick(Control<QRadioButton>(dialog, 2148), Qt::LeftButton);
  EXPECT_FALSE(Control<QLineEdit>(dialog, 2147)->isEnabled());
  EXPECT_TRUE(Control<QLineEdit>(dialog, 2149)->isEnabled());
  // The three entries are below the minimums for length, spacing and height. OK has to raise them
  // to 0.5, 5.0 and 0.1.
  TypeInto(dialog, 1492, QStringLiteral("0"));
  TypeInto(dialog, 2149, QStringLiteral("0"));
  TypeInto(dialog, 1897, QStringLiteral("0.01"));

  QPushButton* select = Control<QPushButton>(dialog, 2030);
  EXPECT_FALSE(select->isVisible());
  // The second entry limits the bridges to selected regions, so the select button and the count
  // appear only now.
  Control<QComboBox>(dialog, 2153)->setCurrentIndex(1);
  EXPECT_TRUE(select->isVisible());
  EXPECT_TRUE(Control<QLabel>(dialog, 1011)->isVisible());
  EXPECT_EQ(Control<QLabel>(dialog, 2157)->text(), QStringLiteral("0 region(s) selected"));
  // The region count passed in is 0, so OK is refused. The sizes are raised before that check,
  // which is why the values and the edit already show the minimums.
  ClickOk(dialog);
  EXPECT_TRUE(dialog.isVisible());
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "No regions selected");
  EXPECT_EQ(dialog.Values().length, 0.5);
  EXPECT_EQ(dialog.Values().spacing, 5.0);
  EXPECT_EQ(dialog.Values().height, 0.1);
  EXPECT_EQ(Control<QLineEdit>(dialog, 1492)->text(), QStringLiteral("0.5"));
  // Selecting regions closes the dialog with a result of its own, so the caller can tell it from
  // OK and Cancel.
  QTest::mouseClick(select, Qt::LeftButton);
  EXPECT_EQ(dialog.result(), cam_ui::kSelectRegionsResult);

  // Starting from the first dialog's values carries over what was entered there, as a caller does
  // when it opens the dialog again.
  cam_ui::CDialAddBridges all(dialog.Values(), false, "mm", 0);
  all.show();
  // The first entry needs no selected regions, so OK is accepted although the count is still 0.
  Control<QComboBox>(all, 2153)->setCurrentIndex(0);
  ClickOk(all);
  EXPECT_EQ(all.result(), QDialog::Accepted);
  EXPECT_EQ(all.Values().mode, 1);
}

TEST_F(CamOutputDialogTest, BridgeParametersNeedOneBoxTickedAndRaiseTypedSizes) {
  cam::BridgeParameterValues shown;
  shown.length = 4.0;
  shown.height = 1.5;
  cam_ui::CDialBridgesParameters dialog(shown, false, "mm");
  dialog.show();
  EXPECT_EQ(Control<QLineEdit>(dialog, 1492)->text(), QStringLiteral("4.0"));
  EXPECT_EQ(Control<QLineEdit>(dialog, 1897)->text(), QStringLiteral("1.5"));
  QCheckBox* applyLength = Control<QCheckBox>(dialog, 1141);
  QCheckBox* applyHeight = Control<QCheckBox>(dialog, 1142);
  QPushButton* ok = Control<QPushButton>(dialog, 1);
  ASSERT_TRUE(applyLength->isChecked() && applyHeight->isChecked());
  EXPECT_TRUE(ok->isEnabled());
  // One ticked box is enough for OK. It is greyed only when both are off.
  QTest::mouseClick(applyLength, Qt::LeftButton);
  EXPECT_TRUE(ok->isEnabled());
  QTest::mouseClick(applyHeight, Qt::LeftButton);
  EXPECT_FALSE(ok->isEnabled()) << "nothing would be applied";
  QTest::mouseClick(applyLength, Qt::LeftButton);
  TypeInto(dialog, 1492, QStringLiteral("0.1"));
  // The height box is unticked at this point, but its edit still takes input and its value is
  // still raised to 0.1. Only applyHeight tells the caller to ignore it.
  TypeInto(dialog, 1897, QStringLiteral("0"));
  ClickOk(dialog);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.Values().length, 0.5);
  EXPECT_EQ(dialog.Values().height, 0.1);
  EXPECT_TRUE(dialog.Values().applyLength);
  EXPECT_FALSE(dialog.Values().applyHeight);

  // An inch drawing shows three decimals and has the inch minimums.
  cam_ui::CDialBridgesParameters inch(cam::BridgeParameterValues{0.2, 0.1, true, true}, true, "in");
  inch.show();
  EXPECT_EQ(Control<QLineEdit>(inch, 1492)->text(), QStringLiteral("0.200"));
  // The inch minimum for the length is 0.02, so 0.001 becomes that and not the 0.5 used for
  // millimetres.
  TypeInto(inch, 1492, QStringLiteral("0.001"));
  ClickOk(inch);
  EXPECT_EQ(inch.Values().length, 0.02);
}

// Makers of every CAM dialog, for the walks over all of them.
std::vector<std::function<std::unique_ptr<QDialog>()>> EveryCamDialog(CamOutputDialogTest& t) {
  // Returns makers and not dialogs, so a walk builds a fresh dialog per step and destroys it
  // before the next. Some makers hold a reference to the fixture for its INI file, so they must
  // not be used after the test has ended.
  return {
      [] { return std::make_unique<cam_ui::CDialAddBridges>(cam::InitialBridgeValues(false), false, "mm", 0); },
      [] {
        return std::make_unique<cam_ui::CDialBridgesParameters>(cam::BridgeParameterValues{2, 1, true, true}, false,
                                                                 "mm");
      },
      [&t] { return std::make_unique<cam_ui::CDialSaveToolpaths>(t.ini, InstalledDefinitions()); },
      [&t] { return std::make_unique<cam_ui::CDialExport3DDxf>(t.ini); },
      [&t] { return std::make_unique<cam_ui::CDialSimulateToolpaths>(t.ini, 60000.0, 60000.0, false, false); },
      [] { return std::make_unique<cam_ui::CDialNestingSettings>(cam_ui::NestingSettingsValues{}); },
  };
}

// Every CAM dialog's Help opens a shipped page that carries the dialog's caption.
TEST_F(CamOutputDialogTest, EveryDialogsHelpOpensAPageWithItsCaption) {
  for (const auto& make : EveryCamDialog(*this)) {
    std::unique_ptr<QDialog> d = make();
    // The caption is trimmed because blanks around a window title need not appear in the page.
    EXPECT_NE(controls::testing::PageOfHelpButton(*d).find(d->windowTitle().trimmed().toStdString()), std::string::npos)
        << d->windowTitle().toStdString() << " has no page with its caption";
    EXPECT_EQ(controls::testing::ControlsWithoutPopup(*d), std::vector<int>{}) << d->windowTitle().toStdString();
  }
}

// Every CAM dialog in German shows its texts whole.
TEST_F(CamOutputDialogTest, EveryDialogShowsItsGermanTextsWhole) {
  // Loaded before a maker runs, so the dialogs are built with the German texts in place.
  controls::testing::ScopedGermanCatalogue german;
  ASSERT_TRUE(german.Loaded()) << german.Error();
  for (const auto& make : EveryCamDialog(*this)) {
    std::unique_ptr<QDialog> d = make();
    EXPECT_EQ(controls::testing::ClippedTextsShown(*d, d->windowTitle().toStdString()), std::vector<std::string>{});
  }
}

}  // namespace
