// The new-project dialog as the user works it: the values of "NewCamDoc",
// the unit combo, typed values, the origin picture, OK, Cancel and the
// locked material setup.

#include "cam/ui/new_cam_project_dialog.h"
#include "controls/testing/shipped_help.h"
#include "controls/dialog_help.h"
#include "controls/testing/clipped_texts.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "drawing/linear_tolerance.h"
#include "platform/settings_file.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"

namespace {

// The order matters: the tests choose units by combo index, 0 for millimetres and 1 for inches.
// The last value is the unit's size in millimetres.
const std::vector<cam::CamUnit> kNewCamOfferedUnits = {{"Millimetres", "mm", 1.0}, {"Inches", "in", 25.4}};

// Controls carry their number in the object name, so 1753 is found as "id1753". The result is null
// when no child of that type has the name.
template <class W>
W* NewCamControl(QWidget& dialog, int id) {
  return dialog.findChild<W*>(QStringLiteral("id%1").arg(id));
}

// The members depend on their order: the INI path needs the directory, and the settings file needs
// the path. The INI starts without a "NewCamDoc" section, so the dialog has to fall back on its
// defaults.
struct NewCamProjectDialogTest : ::testing::Test {
  platform::testing::TempDir dir;
  platform::testing::RecordingUserInteraction ui;
  std::string iniPath = dir.Write("VelkorFoam.INI", "[Settings]\nLanguage=1\n");
  CSettingsFile file{iniPath};
  // An accepted dialog changes the current linear tolerance, which outlives the dialog, so each
  // test starts from the default set here.
  drawing::ScopedLinearTolerance keptTolerance{drawing::kDefaultLinearTolerance};

  std::string Shown(QWidget& d, int id) { return NewCamControl<QLineEdit>(d, id)->text().toStdString(); }
  // Sends real key presses, so the edit reacts as it does to a user. Selecting the old text first
  // makes the typing replace it.
  void Type(QWidget& d, int id, const char* text) {
    QLineEdit* edit = NewCamControl<QLineEdit>(d, id);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromUtf8(text));
  }
  void Click(QWidget& d, int id) { QTest::mouseClick(NewCamControl<QPushButton>(d, id), Qt::LeftButton); }
  // Clicks slightly beside the spot's own coordinates, so a near hit has to count as well.
  void ClickSpot(CDialNewCamProject& d, int index) {
    const cam::OriginSpot s = cam::OriginSpotAt(index);
    QTest::mouseClick(NewCamControl<COriginPicture>(d, COriginPicture::kId), Qt::LeftButton, {}, QPoint(s.x + 2, s.y + 1));
  }
};

TEST_F(NewCamProjectDialogTest, AnEmptySectionShowsTheDefaultsAndTheUnitSwitchConverts) {
  CDialNewCamProject d(file, kNewCamOfferedUnits);
  d.show();
  EXPECT_EQ(d.objectName(), "id504");
  EXPECT_EQ(d.windowTitle(), "New CAM Project manager :");
  QComboBox* unit = NewCamControl<QComboBox>(d, CDialNewCamProject::kUnitId);
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(unit->currentText(), "Millimetres");
  EXPECT_EQ(Shown(d, 1753), "300.000");
  EXPECT_EQ(Shown(d, 1754), "200.000");
  EXPECT_EQ(Shown(d, 1755), "20.000");
  EXPECT_EQ(Shown(d, 2187), "0.01000");
  EXPECT_EQ(NewCamControl<COriginPicture>(d, 1010)->Index(), 0);
  for (int id : CDialNewCamProject::kUnitLabelIds) EXPECT_EQ(NewCamControl<QLabel>(d, id)->text(), "mm") << id;

  unit->setCurrentIndex(1);
  // 300 / 25.4 is 11.811, and the tolerance 0.01 / 25.4 is 0.00039 at five decimals.
  EXPECT_EQ(Shown(d, 1753), "11.811");
  EXPECT_EQ(Shown(d, 2187), "0.00039");
  EXPECT_EQ(NewCamControl<QLabel>(d, 1299)->text(), "in");
  unit->setCurrentIndex(0);
  // The way back shows fewer decimals than the opening did. Even the rounded 11.811 gives
  // 299.9994, which reads 300.0 with one decimal.
  EXPECT_EQ(Shown(d, 1753), "300.0");
  EXPECT_EQ(Shown(d, 1754), "200.0");
  EXPECT_EQ(Shown(d, 2187), "0.010");

  int helped = 0;
  // The help data is the dialog number plus 0x20000, so subtracting that leaves 504, the number in
  // the object name.
  controls::help::Hooks().openTopic = [&](unsigned data) {
    const int dialogId = static_cast<int>(data) - 0x20000; helped = dialogId; };
  Click(d, 9);
  // The hook outlives this test while its lambda refers to a local variable, so it is emptied
  // straight after the click.
  controls::help::Hooks().openTopic = {};
  EXPECT_EQ(helped, 504);
  d.reject();
}

TEST_F(NewCamProjectDialogTest, GermanTextsShowWhole) {
  controls::testing::ScopedGermanCatalogue german;
  ASSERT_TRUE(german.Loaded()) << german.Error();
  CDialNewCamProject d(file, kNewCamOfferedUnits);
  EXPECT_EQ(controls::testing::ClippedTextsShown(d, "new CAM project"), std::vector<std::string>{});
}

// Cancel comes first, so the untouched file and tolerance can be checked before OK changes both.
TEST_F(NewCamProjectDialogTest, OkWritesEveryKeyAndSetsTheToleranceCancelWritesNone) {
  {
    CDialNewCamProject d(file, kNewCamOfferedUnits);
    d.show();
    Type(d, 1753, "250");
    Type(d, 2187, "0.02");
    ClickSpot(d, 4);  // centre of the bottom face
    Click(d, 2);
    EXPECT_EQ(d.result(), QDialog::Rejected);
  }
  // The whole text is compared, so even an empty section added by Cancel would fail.
  EXPECT_EQ(dir.Read("VelkorFoam.INI"), "[Settings]\nLanguage=1\n");
  EXPECT_DOUBLE_EQ(drawing::CurrentLinearTolerance(), drawing::kDefaultLinearTolerance);

  CDialNewCamProject d(file, kNewCamOfferedUnits);
  d.show();
  // The unit is switched before anything is typed, because switching converts the numbers already
  // shown. The values typed below are therefore inches.
  NewCamControl<QComboBox>(d, CDialNewCamProject::kUnitId)->setCurrentIndex(1);
  Type(d, 1753, "10");
  Type(d, 1754, "6.5");
  Type(d, 1755, "0.25");
  Type(d, 2187, "0.02");
  ClickSpot(d, 13);  // centre of the top face
  Click(d, 1);
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(d.values.unitName, "Inches");
  EXPECT_EQ(d.values.unitAbbreviation, "in");
  EXPECT_DOUBLE_EQ(d.values.unitFactor, 25.4);
  EXPECT_DOUBLE_EQ(d.values.width, 10);
  EXPECT_DOUBLE_EQ(d.values.height, 6.5);
  EXPECT_DOUBLE_EQ(d.values.thickness, 0.25);
  // Spot 13 stands for 1, 1, 1, nine places after the centre of the bottom face at 4.
  EXPECT_EQ(d.values.originX, 1);
  EXPECT_EQ(d.values.originY, 1);
  EXPECT_EQ(d.values.originZ, 1);
  EXPECT_DOUBLE_EQ(drawing::CurrentLinearTolerance(), 0.02);

  // A second settings object reads the file again, so the check covers what reached the disk and
  // not what the first object remembers.
  CSettingsFile reread(iniPath);
  const NewCamProjectValues stored = cam::ReadNewCamProject(reread);
  EXPECT_EQ(stored.unitName, "Inches");
  EXPECT_DOUBLE_EQ(stored.width, 10);
  EXPECT_DOUBLE_EQ(stored.height, 6.5);
  EXPECT_DOUBLE_EQ(stored.thickness, 0.25);
  EXPECT_DOUBLE_EQ(stored.tolerance, 0.02);
  EXPECT_EQ(cam::OriginIndex(stored), 13);
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(NewCamProjectDialogTest, TheMaterialSetupLocksTheUnitWidthAndHeight) {
  CDialNewCamProject d(file, kNewCamOfferedUnits);
  // "inch" is not among the offered names, so the combo can find its entry only by the factor
  // 25.4. The values are set before show() so that the controls open with them.
  d.values.unitName = "inch";
  d.values.unitAbbreviation = "in";
  d.values.unitFactor = 25.4;
  d.values.width = 12, d.values.height = 8, d.values.thickness = 1, d.values.tolerance = 0.002;
  d.values.locked = true;
  d.show();
  QComboBox* unit = NewCamControl<QComboBox>(d, CDialNewCamProject::kUnitId);
  EXPECT_EQ(unit->currentText(), "Inches") << "found by its size";
  EXPECT_FALSE(unit->isEnabled());
  EXPECT_FALSE(NewCamControl<QLineEdit>(d, 1753)->isEnabled());
  EXPECT_FALSE(NewCamControl<QLineEdit>(d, 1754)->isEnabled());
  EXPECT_TRUE(NewCamControl<QLineEdit>(d, 1755)->isEnabled());
  EXPECT_TRUE(NewCamControl<QLineEdit>(d, 2187)->isEnabled());
  EXPECT_EQ(Shown(d, 1753), "12.000");
  EXPECT_EQ(NewCamControl<QLabel>(d, 1302)->text(), "in");
  // Thickness and origin stay open to change under the lock, so both are altered here and must
  // come through OK.
  Type(d, 1755, "0.75");
  ClickSpot(d, 17);
  Click(d, 1);
  EXPECT_EQ(d.values.unitName, "inch") << "the drawing's own unit stays";
  EXPECT_DOUBLE_EQ(d.values.width, 12);
  EXPECT_DOUBLE_EQ(d.values.height, 8);
  EXPECT_DOUBLE_EQ(d.values.thickness, 0.75);
  EXPECT_EQ(cam::OriginIndex(d.values), 17);
  CSettingsFile reread(iniPath);
  EXPECT_DOUBLE_EQ(cam::ReadNewCamProject(reread).thickness, 0.75) << "a locked OK rewrites the section too";
}

}  // namespace

namespace {

TEST(NewCamProjectDialogWrite, AnUnwritableFileIsReportedAndTheValuesStillServe) {
  platform::testing::TempDir dir;
  platform::testing::RecordingUserInteraction ui;
  drawing::ScopedLinearTolerance keptTolerance{drawing::kDefaultLinearTolerance};
  // A folder where the INI file should be: no write can land.
  const std::string path = dir.File("VelkorFoam.INI");
  std::filesystem::create_directories(path);
  CSettingsFile file(path);
  CDialNewCamProject d(file, kNewCamOfferedUnits);
  d.show();
  // Nothing was typed, so OK hands over the defaults. The failed write costs one message naming
  // the path, but the dialog is still accepted and its width of 300 is usable.
  QTest::mouseClick(NewCamControl<QPushButton>(d, 1), Qt::LeftButton);
  EXPECT_EQ(d.result(), QDialog::Accepted);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].text.find(path), std::string::npos) << ui.messages[0].text;
  EXPECT_DOUBLE_EQ(d.values.width, 300);
}

TEST_F(NewCamProjectDialogTest, HelpOpensAShippedPageAndEveryControlHasAPopup) {
  CDialNewCamProject d(file, kNewCamOfferedUnits);
  d.show();
  // The page behind the Help button must contain the dialog's caption, which ties the topic number
  // to the right page.
  EXPECT_NE(controls::testing::PageOfHelpButton(d).find(d.windowTitle().toStdString()), std::string::npos);
  EXPECT_EQ(controls::testing::ControlsWithoutPopup(d), std::vector<int>{});
}

}  // namespace
