/*
 * Drives the draw-export wizard through its real controls: item choice on page 0, paper, labels
 * and spacing on page 1, the resulting drawings on page 2. Each test builds a wing and a sheet
 * over it, then moves with Next and Back, because page changes are what carry edits into the
 * choices and fill the next page. Settings, paper table and language must therefore be in place
 * before the sheet is created. A second fixture runs the whole program around the wizard, so that
 * Finish can open CAD windows in its main frame.
 */
#include "wing_wizard/export_wizard.h"
#include "controls/testing/clipped_texts.h"
#include "controls/testing/shipped_help.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/main_frame.h"
#include "app/program_globals.h"
#include "app/velkor_app.h"
#include "cad_window/cad_document.h"
#include "cad_window/cad_frame.h"
#include "cad_window/cad_window_install.h"
#include "controls/decimal_edits.h"
#include "drawing/cad_drawing.h"
#include "drawing/compressed_stream.h"
#include "project/tests/job_fixture.h"
#include "platform/profile_store.h"
#include "platform/settings_file.h"
#include "project/progetto.h"
#include "project/tests/wing_test_env.h"
#include "wing_editors/ui/child_cad_viewer_widget.h"
#include "wing_wizard/ui/export_wizard.h"

namespace fs = std::filesystem;

namespace {

// Controls are found by object name, so id 1161 is looked up as "id1161". The result is null when
// the page has no such child of type T. Ids repeat between pages: 1161 is a check box on page 0
// and a combo box on page 2, so page and type must both match.
template <typename T>
T* Control(QWidget* page, int id) {
  return page->findChild<T*>(QStringLiteral("id%1").arg(id));
}

// A two-block wing ready for the wizard, its folder in the archive.
std::unique_ptr<CProgetto> MakeWing(const WingTestEnv& env, int fullLoad) {
  // A fullLoad of 0 gives the light project that the reference line test needs; the other tests
  // pass 1.
  auto p = std::make_unique<CProgetto>(env.Archive(), "", fullLoad);
  p->NewMainDrawing();
  foam_test::BuildTwoPanelWing(*p);
  p->Coperture.ApplyAll(false);
  p->LeadingEdges.ApplyAll(false);
  p->TrailingEdges.ApplyAll(false);
  p->ApplyRibCustomizations();
  // This name comes back in the titles of the CAD windows that Finish opens, "Export_1" and
  // "Export_2".
  p->SetName("Export");
  fs::create_directories(p->GetProjectFolder(0));
  return p;
}

class ExportWizard : public ::testing::Test {
 protected:
  // Called by the tests and not from SetUp, so that a test can first write the settings or files
  // the wizard is to find. The new project replaces the old one before the new sheet exists, so a
  // test that calls this twice has to drop its sheet in between.
  void Start(int fullLoad = 1) {
    project_ = MakeWing(env_, fullLoad);
    sheet_ = std::make_unique<CExportWizardSheet>(*project_);
    ASSERT_TRUE(sheet_->SetActivePage(0));
  }
  QWidget* Page(int i) const { return sheet_->GetPage(i); }

  // Members are destroyed in reverse order: the sheet goes before the project it was built on, and
  // the environment with its folders goes last.
  WingTestEnv env_;
  std::unique_ptr<CProgetto> project_;
  std::unique_ptr<CExportWizardSheet> sheet_;
};

TEST_F(ExportWizard, RibsAndTemplatesStartChosenAndAWingWithoutTipCannotChooseIt) {
  Start();
  EXPECT_TRUE(Control<QCheckBox>(Page(0), 1155)->isChecked());
  EXPECT_TRUE(Control<QCheckBox>(Page(0), 1161)->isChecked());
  EXPECT_TRUE(Control<QCheckBox>(Page(0), 1170)->isChecked());
  QCheckBox* tip = Control<QCheckBox>(Page(0), 1174);
  EXPECT_FALSE(tip->isChecked());
  EXPECT_FALSE(tip->isEnabled());
  EXPECT_EQ(sheet_->windowTitle(), "Draw-Export wizard: items selection");
}

// Every page of the export wizard in German shows its texts whole.
TEST_F(ExportWizard, EveryPageShowsItsGermanTextsWhole) {
  // Has to stand before Start, since the sheet's texts are created there.
  controls::testing::ScopedGermanCatalogue german;
  ASSERT_TRUE(german.Loaded()) << german.Error();
  Start();
  sheet_->show();
  controls::GrowToTexts(*sheet_);
  for (int page = 0; page < sheet_->GetPageCount(); ++page) {
    // Start has already activated page 0, so Next is pressed only from the second round on.
    if (page > 0) sheet_->PressNext();
    ASSERT_EQ(sheet_->GetActiveIndex(), page);
    // Lets pending show and layout events run, so that the texts are measured at their final
    // sizes.
    QApplication::processEvents();
    EXPECT_EQ(controls::ClippedTexts(*sheet_), std::vector<std::string>{}) << "page " << page + 1;
  }
}

// Every page's Help opens a shipped page with the page's caption, and every
// control the page shows has a popup text.
TEST_F(ExportWizard, EveryPageOpensItsShippedPageAndEveryControlHasAPopup) {
  Start();
  sheet_->show();
  for (int page = 0; page < sheet_->GetPageCount(); ++page) {
    if (page > 0) sheet_->PressNext();
    ASSERT_EQ(sheet_->GetActiveIndex(), page);
    QApplication::processEvents();
    const std::string caption = sheet_->GetPage(page)->windowTitle().toStdString();
    EXPECT_NE(controls::testing::PageOfHelpButton(*sheet_).find(caption), std::string::npos) << caption;
    EXPECT_EQ(controls::testing::ControlsWithoutPopup(*sheet_), std::vector<int>{}) << caption;
  }
}

TEST_F(ExportWizard, ALightProjectHasNoReferenceLinesWhateverTheSettingsSay) {
  // The stored 1 asks for reference lines; the light project has to win over it.
  CSettingsFile(env_.ProgramIni()).WriteInt("Export", "DisegnaLineeRef", 1);
  Start(0);
  sheet_->PressNext();
  ASSERT_EQ(sheet_->GetActiveIndex(), 1);
  QCheckBox* lines = Control<QCheckBox>(Page(1), 1166);
  EXPECT_FALSE(lines->isChecked());
  EXPECT_FALSE(lines->isEnabled());
}

TEST_F(ExportWizard, ASpacingOfZeroIsStoredAndUsedAsOneMillimetre) {
  Start();
  // With templates and plan switched off only the ribs remain, which makes exactly one drawing on
  // the last page.
  Control<QCheckBox>(Page(0), 1161)->setChecked(false);
  Control<QCheckBox>(Page(0), 1170)->setChecked(false);
  sheet_->PressNext();
  Control<QCheckBox>(Page(1), 1163)->setChecked(false);  // no labels
  Control<CEditDoubleUM>(Page(1), 1162)->setText("0");
  // Leaving the page takes the typed value over: the 0 becomes 1.0 both in the choices and in the
  // settings file.
  sheet_->PressNext();
  ASSERT_EQ(sheet_->GetActiveIndex(), 2);
  EXPECT_DOUBLE_EQ(sheet_->Choices().SpazioMM, 1.0);
  // The fallback is 0.0, so an entry that was never written fails here too.
  EXPECT_DOUBLE_EQ(CSettingsFile(env_.ProgramIni()).GetDouble("Export", "SpazioMM", 0.0), 1.0);
  QComboBox* list = Control<QComboBox>(Page(2), 1161);
  ASSERT_EQ(list->count(), 1);
  EXPECT_EQ(list->currentText(), "1");
  const CCadDrawing* shown = Control<CChildCadViewerWidget>(Page(2), 999)->Viewer().Drawing;
  // Compares pointers: the viewer shows the model's own drawing, not a copy.
  ASSERT_EQ(shown, sheet_->model.GetAt(0));
  // The four rib faces one millimetre apart.
  std::vector<CRectD> ribs;
  const CQvxCurves& c = *shown->GetCollection();
  for (int i = 0; i < c.GetCount(); ++i)
    if (c.GetAt(i)->GetKind() == drawing::kKindRegion) ribs.push_back(c.GetAt(i)->GetExtents());
  ASSERT_EQ(ribs.size(), 4u);
  // Relies on the collection holding the ribs from left to right. Four ribs give three gaps, each
  // from one rib's right edge to the next one's left.
  for (size_t i = 1; i < ribs.size(); ++i) EXPECT_NEAR(ribs[i].left - ribs[i - 1].right, 1.0, 1e-6);
}

TEST_F(ExportWizard, GoingBackDoesNotRefillTheFormatsButComingForwardDoes) {
  // Only A4 is marked for the export; the largest rib fits on it rotated.
  struct Restore {
    // AppDataFolder is global, so the destructor puts it back even when an ASSERT leaves the test
    // early.
    std::string saved = AppDataFolder;
    ~Restore() { AppDataFolder = saved; }
  } restore;
  AppDataFolder = env_.dir.File("appdata") + "/";
  env_.dir.Write("appdata/PSize.ini", "A4,210,297,1\nA0,841,1189,0\n");
  Start();
  sheet_->PressNext();
  QComboBox* formats = Control<QComboBox>(Page(1), 1160);
  const int filled = formats->count();
  ASSERT_EQ(filled, 1) << "the rotated A4";
  EXPECT_EQ(formats->currentIndex(), 0);
  // Emptied by hand to make a refill visible: the count stays 0 unless the page fills the list
  // again.
  formats->clear();
  sheet_->PressNext();
  sheet_->PressBack();
  EXPECT_EQ(formats->count(), 0) << "Back refilled the list";
  // Back to page 0, so that the following Next enters page 1 going forward, which brings the one
  // A4 entry back.
  sheet_->PressBack();
  sheet_->PressNext();
  EXPECT_EQ(formats->count(), filled);
}

TEST_F(ExportWizard, TheEntryRunsTheWizardModallyAndTellsWhetherItWasFinished) {
  project_ = MakeWing(env_, 1);
  for (const bool finish : {true, false}) {
    // Queued before the call, because RunDrawExportWizard blocks in its own event loop; the timer
    // fires inside that loop, once the sheet is modal.
    QTimer::singleShot(0, [finish] {
      auto* sheet = qobject_cast<CExportWizardSheet*>(QApplication::activeModalWidget());
      ASSERT_NE(sheet, nullptr);
      if (!finish) return sheet->reject();
      sheet->PressNext();
      sheet->PressNext();
      sheet->PressFinish();
    });
    EXPECT_EQ(RunDrawExportWizard(*project_, nullptr), finish ? CWizardSheet::kIdWizFinish : 0);
  }
}

TEST_F(ExportWizard, NoPaperHoldingTheLargestPartLeavesOnlyTheFreeSize) {
  struct Restore {
    std::string saved = AppDataFolder;
    ~Restore() { AppDataFolder = saved; }
  } restore;
  AppDataFolder = env_.dir.File("appdata") + "/";
  // A9, 37 by 52 mm, is marked but too small for the largest rib, and A0 is big enough but carries
  // a 0. Neither qualifies, so the list stays empty and the choice falls to the free size.
  env_.dir.Write("appdata/PSize.ini", "A9,37,52,1\nA0,841,1189,0\n");  // A0 is not marked for the export
  Start();
  sheet_->PressNext();
  EXPECT_EQ(Control<QComboBox>(Page(1), 1160)->count(), 0);
  EXPECT_FALSE(Control<QRadioButton>(Page(1), 1159)->isEnabled());
  EXPECT_FALSE(Control<QComboBox>(Page(1), 1160)->isEnabled());
  EXPECT_TRUE(Control<QRadioButton>(Page(1), 1158)->isChecked());
}

// The program started from a test installation, the CAD window installed.
class ExportWizardInProgram : public ExportWizard {
 protected:
  void SetUp() override {
    fs::copy(VELKOR_INSTALL_DATA_DIR, env_.dir.File("install"), fs::copy_options::recursive);
    app_env_.programFolder = env_.dir.File("install");
    app_env_.documentsBase = env_.dir.File("docs");
    app_env_.dataBase = env_.dir.File("data");
    app_env_.instanceFolder = env_.dir.File("run");
    app_env_.profilePath = env_.dir.File("profile.ini");
    app_env_.programFile = env_.dir.File("install/VelkorFoam");
    // Language choice and start screen return at once, so InitInstance does not wait for a user.
    app_env_.chooseLanguage = [] { return 1; };
    app_env_.runStartScreen = [] {};
    app_env_.installCrashHandler = false;
    app_env_.showMaximized = false;
    app_env_.showSplash = false;
    // Works on app_env_ and so comes before the program is constructed from it.
    InstallCadWindow(app_env_);
    app_ = std::make_unique<CVelkorFoamApp>(app_env_);
    ASSERT_TRUE(app_->InitInstance({}));
  }
  void TearDown() override {
    app_->ExitInstance();
    app_.reset();
    // The message pump and the profile are process-wide and outlive the program object, so they
    // are cleared for the next test.
    CCompressedStream::SetMessagePump({});
    platform::SetProfile(nullptr);
  }
  int CadWindows() const { return static_cast<int>(app_->MainFrame()->MdiArea()->subWindowList().size()); }

  AppEnvironment app_env_;
  std::unique_ptr<CVelkorFoamApp> app_;
};

TEST_F(ExportWizardInProgram, FinishOpensOneCadWindowPerDrawingAndNoneWhenNothingWasChosen) {
  struct Case {
    bool ribs, plans, everyType;
    int windows;
  };
  // Ribs and templates in one drawing, the projected plan in another; with
  // nothing chosen no window opens.
  for (const Case k : {Case{true, true, false, 2}, Case{false, false, false, 0}}) {
    // Nothing in the loop closes the windows of the first case, so each case counts only the
    // increase.
    const int before = CadWindows();
    Start();
    for (int id : {1155, 1161}) Control<QCheckBox>(Page(0), id)->setChecked(k.ribs);
    Control<QCheckBox>(Page(0), 1170)->setChecked(k.plans);
    sheet_->PressNext();
    sheet_->PressNext();
    ASSERT_EQ(sheet_->GetActiveIndex(), 2);
    ASSERT_EQ(Control<QComboBox>(Page(2), 1161)->count(), k.windows);
    sheet_->PressFinish();
    EXPECT_EQ(sheet_->finished, 1);
    EXPECT_EQ(CadWindows() - before, k.windows) << k.ribs;
    if (k.windows == 2) {
      const auto windows = app_->MainFrame()->MdiArea()->subWindowList();
      // subWindowList returns creation order by default, so the last two entries are the windows
      // this Finish opened.
      EXPECT_EQ(windows[windows.size() - 2]->windowTitle(), "Export_1");
      EXPECT_EQ(windows.back()->windowTitle(), "Export_2");
      // The ribs keep their layer in the new drawing.
      auto* frame = qobject_cast<CChildFrameCad*>(windows[windows.size() - 2]->widget());
      ASSERT_NE(frame, nullptr);
      const CQvxCurves& c = *frame->Document().Drawing().GetCollection();
      int ribs = 0;
      for (int i = 0; i < c.GetCount(); ++i)
        ribs += c.GetAt(i)->GetKind() == drawing::kKindRegion && c.GetLayerName(c.GetAt(i)->GetLayer()) == "Ribs";
      EXPECT_EQ(ribs, 4);
    }
    // The next Start destroys the project this sheet was built on, so the sheet has to go first.
    sheet_.reset();
  }
}

}  // namespace
