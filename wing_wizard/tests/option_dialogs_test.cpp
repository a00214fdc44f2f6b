/*
 * Checks the option dialogs and the split generator: the stations generated for a panel, the
 * limits put on stored and typed values, what reaches the settings file on OK and on Cancel, and
 * the help and German texts. The tests that read or write settings use a fixture that points the
 * program's settings file into a temporary folder. Each of them queues a zero timer before exec();
 * its callback inspects the controls, types and presses a button inside the modal loop, and the
 * file is checked once exec() has returned.
 */
#include "wing_wizard/option_dialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <string>

#include "controls/decimal_edits.h"
#include "controls/testing/clipped_texts.h"
#include "controls/testing/shipped_help.h"
#include "platform/settings_file.h"
#include "platform/testing/temp_dir.h"
#include "platform/units_of_measure.h"
#include "wing/wing_panel.h"

namespace {

using wing_wizard::NewSplitsChoice;
using wing_wizard::SplitsAddMode;
using wing_wizard::SplitsPlacement;

// Keeps the stored order, so comparing the result checks the order of the stations as well as
// their values.
std::vector<double> StationsOf(const CPannello& p) {
  std::vector<double> out;
  for (const auto& s : p.Centine.items) out.push_back(s->PosizioneNominaleMM);
  return out;
}

TEST(NewSplits, GeneratedStationsOfAPanel) {
  // Each row fills only the number its mode uses, spacing or count, and leaves the other at 0.
  struct Case {
    SplitsAddMode mode;
    double spacing;
    SplitsPlacement placement;
    int number;
    std::vector<double> stations;
  };
  using M = SplitsAddMode;
  using P = SplitsPlacement;
  // Four spaces of 70 cover 280 of the 300 mm and leave 20. Centred puts 10 at each end, FromRoot
  // leaves the rest at the tip and FromTip at the root, while BothEnds stretches the four spaces
  // to 300 / 4 = 75. In Number mode two splits make three spaces of 100, and a count of 0 is
  // raised to 1, which gives 150.
  const Case cases[] = {
      {M::Spaced, 70, P::Centred, 0, {0, 10, 80, 150, 220, 290, 300}},
      {M::Spaced, 70, P::FromRoot, 0, {0, 70, 140, 210, 280, 300}},
      {M::Spaced, 70, P::FromTip, 0, {0, 20, 90, 160, 230, 300}},
      {M::Spaced, 70, P::BothEnds, 0, {0, 75, 150, 225, 300}},
      // A spacing longer than the panel: no space fits, still no division by zero.
      {M::Spaced, 400, P::BothEnds, 0, {0, 300}},
      {M::Number, 0, P::FromRoot, 2, {0, 100, 200, 300}},
      {M::Number, 0, P::FromRoot, 0, {0, 150, 300}},  // at least one split
  };
  for (const auto& c : cases) {
    CPannello panel;
    panel.LunghezzaMM = 300;
    NewSplitsChoice choice;
    choice.TipoAdd = c.mode;
    choice.RibsSpaceMM = c.spacing;
    choice.TipoSpaced = c.placement;
    choice.NumRibs = c.number;
    ASSERT_TRUE(wing_wizard::GenerateSplits(panel, choice));
    const auto got = StationsOf(panel);
    // Stops on a different size, since the loop below indexes the expected stations by the
    // generated ones.
    ASSERT_EQ(got.size(), c.stations.size()) << c.spacing << " " << static_cast<int>(c.placement);
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.stations[i], 1e-9) << i;
  }
  CPannello kept;
  kept.LunghezzaMM = 300;
  // A split set by hand: the tolerance mode is refused with false and must leave it standing, so
  // the old splits may not be cleared before the mode is known to generate.
  kept.Centine.AddCentina()->SetPosition(120);
  NewSplitsChoice byTolerance;
  byTolerance.TipoAdd = SplitsAddMode::Tolerance;
  EXPECT_FALSE(wing_wizard::GenerateSplits(kept, byTolerance));
  EXPECT_EQ(StationsOf(kept), (std::vector<double>{120}));

  CPannello tip;
  // A wing tip panel ends up without stations, even with the default choice.
  tip.IS_WINGTIP = 1;
  wing_wizard::GenerateSplits(tip, NewSplitsChoice{});
  EXPECT_TRUE(tip.Centine.items.empty());
}

TEST(NewSplits, ZeroSpacingIsRaisedToOneMillimetre) {
  NewSplitsChoice c;
  c.RibsSpaceMM = 0;
  c.TipoSpaced = SplitsPlacement::BothEnds;
  const auto stations = wing_wizard::SplitPositions(10.0, c);
  // Ten spaces of 1 mm give the eleven positions 0 to 10, and root and tip are added on top, which
  // makes 13. The ends are therefore in this raw list twice, and index 2 is the first position
  // after the root; the panels in the test above hold each end once.
  EXPECT_EQ(stations.size(), 13u);  // root, 0..10 by 1 mm, tip
  EXPECT_DOUBLE_EQ(stations[2], 1.0);
}

// Redirects the settings file for one test. The default name is static and would outlive the test,
// so TearDown has to take it back before the temporary folder goes away with the fixture.
class ProgramIni : public ::testing::Test {
 protected:
  void SetUp() override { CSettingsFile::SetDefaultFileName(dir_.File("VelkorFoam.INI")); }
  void TearDown() override { CSettingsFile::SetDefaultFileName({}); }
  std::string Stored() const { return dir_.Read("VelkorFoam.INI"); }
  platform::testing::TempDir dir_;
};

// Finds a control by its object name, "id" and the number, and by its type. A missing id or
// another widget class is reported with the id, and null is returned.
template <typename W>
W* Child(QWidget& d, int id) {
  W* w = d.findChild<W*>(QStringLiteral("id%1").arg(id));
  EXPECT_NE(w, nullptr) << id;
  return w;
}

TEST_F(ProgramIni, NewSplitsRaisesTypedValuesAndCancelWritesNothing) {
  dir_.Write("VelkorFoam.INI", "[CreateRibs]\nTipoAdd=1\nRibsSpaceMM=0\nOnlySelectedPanel=1\n");
  const std::string before = Stored();
  {
    CDialNewSplits d;
    EXPECT_EQ(d.Choice.RibsSpaceMM, 1.0);  // an unusable stored spacing
    // With the dialog as context object, Qt drops the callback if the dialog is destroyed before
    // the timer fires.
    QTimer::singleShot(0, &d, [&] {
      // The file says OnlySelectedPanel=1, but the box starts unticked; the other stored choice,
      // TipoAdd=1, is taken up.
      EXPECT_FALSE(Child<QCheckBox>(d, 1338)->isChecked());
      EXPECT_TRUE(Child<QRadioButton>(d, 1344)->isChecked());
      EXPECT_TRUE(Child<QLineEdit>(d, 1332)->isEnabled());
      EXPECT_FALSE(Child<QLineEdit>(d, 1334)->isEnabled());
      Child<QLineEdit>(d, 1332)->setText("0");
      Child<QPushButton>(d, 2)->click();
    });
    EXPECT_EQ(d.exec(), QDialog::Rejected);
  }
  // The spacing was raised from 0 to 1 on loading and a 0 was typed, yet after Cancel the file is
  // unchanged to the last character.
  EXPECT_EQ(Stored(), before);

  CDialNewSplits d;
  QTimer::singleShot(0, &d, [&] {
    // Switching to spacing enables the spacing and placement fields and disables the tolerance.
    Child<QRadioButton>(d, 1343)->click();
    EXPECT_TRUE(Child<QLineEdit>(d, 1334)->isEnabled());
    EXPECT_TRUE(Child<QComboBox>(d, 1335)->isEnabled());
    EXPECT_FALSE(Child<QLineEdit>(d, 1336)->isEnabled());
    EXPECT_EQ(Child<QComboBox>(d, 1335)->itemText(3), "centering the set in the panel");
    Child<QComboBox>(d, 1335)->setCurrentIndex(3);
    // Each typed value is below its limit and is raised on OK: the count from 0 to 1, the spacing
    // from 0.2 to 1 mm, the tolerance from 0.05 to 0.1. The tolerance is stored although its field
    // is disabled in this mode.
    Child<QLineEdit>(d, 1332)->setText("0");
    Child<QLineEdit>(d, 1334)->setText("0.2");
    Child<QLineEdit>(d, 1336)->setText("0.05");
    Child<QCheckBox>(d, 1338)->setChecked(true);
    Child<QPushButton>(d, 1)->click();
  });
  EXPECT_EQ(d.exec(), QDialog::Accepted);
  CSettingsFile ini;
  EXPECT_EQ(ini.GetInt("CreateRibs", "TipoAdd", -1), 0);
  EXPECT_EQ(ini.GetInt("CreateRibs", "NumRibs", -1), 1);
  EXPECT_DOUBLE_EQ(ini.GetDouble("CreateRibs", "RibsSpaceMM", -1), 1.0);
  EXPECT_DOUBLE_EQ(ini.GetDouble("CreateRibs", "MaxToleranceMM", -1), 0.1);
  EXPECT_EQ(ini.GetInt("CreateRibs", "TipoSpaced", -1), 3);
  EXPECT_EQ(ini.GetInt("CreateRibs", "OnlySelectedPanel", -1), 1);
}

TEST_F(ProgramIni, NewSplitsShowsLengthsInInchesAndStoresMillimetres) {
  // The units object is shared by the whole program, so its code is kept here and put back after
  // the dialog; otherwise later tests would run in inches.
  const int code = g_pUnits()->Code();
  g_pUnits()->SetCode(1);
  CDialNewSplits d;
  QTimer::singleShot(0, &d, [&] {
    // 50 / 25.4 = 1.9685, shown with three decimals. The 2 typed below goes back as 2 * 25.4 =
    // 50.8 mm.
    EXPECT_EQ(Child<QLineEdit>(d, 1334)->text(), "1.969");  // the 50 mm default
    EXPECT_EQ(Child<QLabel>(d, 1299)->text(), QString::fromStdString(g_pUnits()->LengthUnitAbbrev()));
    Child<QLineEdit>(d, 1334)->setText("2");
    Child<QPushButton>(d, 1)->click();
  });
  d.exec();
  g_pUnits()->SetCode(code);
  EXPECT_DOUBLE_EQ(CSettingsFile().GetDouble("CreateRibs", "RibsSpaceMM", -1), 50.8);
}

TEST_F(ProgramIni, ApplyPanelSettingsKeepsTheChosenButtons) {
  {
    CDialApplyPanelSettings d;
    QTimer::singleShot(0, &d, [&] {
      EXPECT_TRUE(Child<QRadioButton>(d, 1300)->isChecked());  // the defaults
      EXPECT_TRUE(Child<QRadioButton>(d, 1302)->isChecked());
      EXPECT_TRUE(Child<QRadioButton>(d, 1304)->isChecked());
      EXPECT_TRUE(Child<QRadioButton>(d, 1306)->isChecked());
      Child<QRadioButton>(d, 1301)->click();
      Child<QPushButton>(d, 2)->click();
    });
    d.exec();
  }
  // The first dialog was cancelled after a changed choice, so nothing may have been written.
  EXPECT_TRUE(Stored().empty());
  CDialApplyPanelSettings d;
  QTimer::singleShot(0, &d, [&] {
    Child<QRadioButton>(d, 1301)->click();
    Child<QRadioButton>(d, 1303)->click();
    Child<QRadioButton>(d, 1308)->click();
    Child<QRadioButton>(d, 1307)->click();
    Child<QPushButton>(d, 1)->click();
  });
  EXPECT_EQ(d.exec(), QDialog::Accepted);
  CSettingsFile ini;
  EXPECT_EQ(ini.GetInt("HowToApplyPanelSettings", "TipoModLength", -1), 2);
  EXPECT_EQ(ini.GetInt("HowToApplyPanelSettings", "TipoModLE", -1), 1);
  EXPECT_EQ(ini.GetInt("HowToApplyPanelSettings", "TipoModChord", -1), 2);
  EXPECT_EQ(ini.GetInt("HowToApplyPanelSettings", "TipoModTE", -1), 1);
  // A newly built dialog reads its choice from the file, so the stored value has made the way
  // back.
  EXPECT_EQ(CDialApplyPanelSettings().Choice.TipoModChord, 2);
}

// Each option dialog's Help opens a shipped page with the dialog's caption.
TEST(OptionDialogsHelp, HelpOpensAShippedPageWithTheCaption) {
  platform::testing::TempDir dir;
  CDialNewProjectName name(dir.Path());
  CDialNewSplits splits;
  CDialApplyPanelSettings apply;
  // The element type is spelled out because the three pointers have different classes, from which
  // a plain braced list could not deduce one.
  for (QDialog* d : std::initializer_list<QDialog*>{&name, &splits, &apply}) {
    EXPECT_NE(controls::testing::PageOfHelpButton(*d).find(d->windowTitle().toStdString()), std::string::npos)
        << d->windowTitle().toStdString();
    EXPECT_EQ(controls::testing::ControlsWithoutPopup(*d), std::vector<int>{}) << d->windowTitle().toStdString();
  }
}

// The option dialogs in German show their texts whole.
TEST(OptionDialogsHelp, GermanTextsShowWhole) {
  // Loaded before the dialogs are built, so that the texts they set up while being constructed
  // come out in German.
  controls::testing::ScopedGermanCatalogue german;
  ASSERT_TRUE(german.Loaded()) << german.Error();
  platform::testing::TempDir dir;
  CDialNewProjectName name(dir.Path());
  CDialNewSplits splits;
  CDialApplyPanelSettings apply;
  for (QDialog* d : std::initializer_list<QDialog*>{&name, &splits, &apply})
    EXPECT_EQ(controls::testing::ClippedTextsShown(*d, d->windowTitle().toStdString()), std::vector<std::string>{});
}

}  // namespace
