// The rarely used settings dialog: the accepted form of its values, what OK
// writes and where, and Reset.

#include "wing_editors/ui/rarely_used_settings_dialog.h"
#include "controls/testing/clipped_texts.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include "controls/testing/shipped_help.h"
#include "controls/decimal_edits.h"
#include "platform/settings_file.h"
#include "platform/testing/temp_dir.h"
#include "platform/units_of_measure.h"
#include "project/progetto.h"
#include "wing_editors/rarely_used_settings_logic.h"

namespace {

// The program INI of one test.
class ScratchIni {
 public:
  ScratchIni() : previous_(CSettingsFile::DefaultFileName()) {
    CSettingsFile::SetDefaultFileName(dir_.File("VelkorFoam.INI"));
  }
  ~ScratchIni() { CSettingsFile::SetDefaultFileName(previous_); }

 private:
  platform::testing::TempDir dir_;
  std::string previous_;
};

template <class T>
T* Find(QWidget& dialog, int id) {
  T* w = dialog.findChild<T*>(QStringLiteral("id%1").arg(id));
  EXPECT_NE(w, nullptr) << "control " << id;
  return w;
}

void Type(QWidget& dialog, int id, const QString& text) {
  if (auto* e = Find<QLineEdit>(dialog, id)) e->setText(text);
}

TEST(RarelyUsedSettings, AcceptedFormOfEachValue) {
  struct Case {
    int surface, internal;
    double toll, radius;
    int wantSurface, wantInternal;
    double wantToll, wantRadius;
  };
  const Case cases[] = {
      {251, 241, 0.0, -3.0, 252, 248, 0.01, 3.0},
      {99, 10, 0.5, 4.0, 100, 40, 0.5, 4.0},
      {6000, 1000, 7.0, 12.0, 5000, 800, 1.0, 10.0},
      {-5, -9, std::nan(""), 0.0, 100, 40, 0.01, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.surface);
    CWingSettings s;
    s.NumPuntiProfilo = c.surface;
    s.NumPuntiCutElemento = c.internal;
    s.TollMM = c.toll;
    s.RaggioFilePreviewMM = c.radius;
    s.PannelloMinimalLengthMM = 123.0;  // not shown: carried through
    wing_editors::FormRarelyUsedSettings(s);
    EXPECT_EQ(s.NumPuntiProfilo, c.wantSurface);
    EXPECT_EQ(s.NumPuntiCutElemento, c.wantInternal);
    EXPECT_DOUBLE_EQ(s.TollMM, c.wantToll);
    EXPECT_DOUBLE_EQ(s.RaggioFilePreviewMM, c.wantRadius);
    EXPECT_DOUBLE_EQ(s.PannelloMinimalLengthMM, 123.0);
  }
}

TEST(RarelyUsedSettings, GermanTextsShowWhole) {
  controls::testing::ScopedGermanCatalogue german;
  ASSERT_TRUE(german.Loaded()) << german.Error();
  ScopedProgramUnits mm(CUnitsOfMeasure::WithCode(0));
  CDialRarelyUsedSettings dialog;
  dialog.ShowSettings();
  EXPECT_EQ(controls::testing::ClippedTextsShown(dialog, "rarely used settings"), std::vector<std::string>{});
}

TEST(RarelyUsedSettings, OkTakesTypedValuesAndWritesNewProjectDefaultsOnlyWhenAsked) {
  ScopedProgramUnits mm(CUnitsOfMeasure::WithCode(0));
  for (bool forNew : {false, true}) {
    SCOPED_TRACE(forNew);
    ScratchIni ini;
    CProgetto project("", "", 1, ProjectRole::TemporaryWork);
    project.WingSettings.PannelloMinimalChordMM = 42.0;
    for (auto& p : {0, 5, 13}) project.Page(p).needsRefresh = 0;

    QTimer::singleShot(0, [forNew] {
      auto* dialog = qobject_cast<CDialRarelyUsedSettings*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      Type(*dialog, 1887, "251");
      Type(*dialog, 1889, "10");
      Type(*dialog, 1888, "0");
      Type(*dialog, 1893, "3");  // mm²: under the 5 mm² minimum
      Find<QCheckBox>(*dialog, CDialRarelyUsedSettings::kUseForNewProjectsId)->setChecked(forNew);
      Find<QPushButton>(*dialog, 1)->click();
    });
    ASSERT_TRUE(EditRarelyUsedSettings(project, true, nullptr));
    EXPECT_EQ(project.WingSettings.NumPuntiProfilo, 252);
    EXPECT_EQ(project.WingSettings.NumPuntiCutElemento, 40);
    EXPECT_DOUBLE_EQ(project.WingSettings.TollMM, 0.01);
    EXPECT_DOUBLE_EQ(project.WingSettings.AreaMinimaAlleggAutoMMQ, 5.0);
    EXPECT_DOUBLE_EQ(project.WingSettings.PannelloMinimalChordMM, 42.0);
    for (auto& p : {0, 5, 13}) EXPECT_EQ(project.Page(p).needsRefresh, 1);
    CSettingsFile reread;
    EXPECT_EQ(reread.GetInt("OpzioniWing", "NumPuntiProfilo", -1), forNew ? 252 : -1);
  }
}

TEST(RarelyUsedSettings, CancelKeepsTheProjectAndResetTakesEveryDefaultAtOnce) {
  ScratchIni ini;
  CProgetto project("", "", 1, ProjectRole::TemporaryWork);
  project.WingSettings.NumPuntiProfilo = 400;
  project.WingSettings.PannelloMinimalChordMM = 42.0;
  const CWingSettings before = project.WingSettings;
  QTimer::singleShot(0, [] {
    auto* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    Type(*dialog, 1887, "1000");
    Find<QPushButton>(*dialog, 2)->click();
  });
  EXPECT_FALSE(EditRarelyUsedSettings(project, false, nullptr));
  EXPECT_TRUE(project.WingSettings == before);

  QTimer::singleShot(0, [] {
    auto* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    Find<QPushButton>(*dialog, CDialRarelyUsedSettings::kResetId)->click();
  });
  EXPECT_TRUE(EditRarelyUsedSettings(project, false, nullptr));
  CWingSettings defaults;
  defaults.Normalize();
  EXPECT_TRUE(project.WingSettings == defaults);  // the hidden chord too
}

TEST(RarelyUsedSettings, HelpOpensAShippedPageAndEveryControlHasAPopup) {
  ScopedProgramUnits mm(CUnitsOfMeasure::WithCode(0));
  CDialRarelyUsedSettings dialog;
  dialog.ShowSettings();
  EXPECT_NE(controls::testing::PageOfHelpButton(dialog).find(dialog.windowTitle().toStdString()), std::string::npos);
  EXPECT_EQ(controls::testing::ControlsWithoutPopup(dialog), std::vector<int>{});
}

}  // namespace
