/*
 * Drives a live CProjectSheet by clicking and typing into its widgets, then checks the sheet, the
 * CProgetto behind it and the files saved under a test archive. SheetFixture owns the environment
 * and the project; a test builds its own sheet over that project, so the sheet must be gone before
 * the project is replaced. Widgets are looked up by object names made of "id" and a number.
 * Answers to messages are queued in env.ui before a click and the texts shown are read back after
 * it. Dialogs and menus hold up the click that opens them, so what is done inside them is queued
 * first with a zero timer.
 */
#include "wing_wizard/ui/project_sheet.h"

#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "controls/buttons.h"
#include "controls/decimal_edits.h"
#include "controls/filter_edits.h"
#include "controls/testing/clipped_texts.h"
#include "controls/testing/shipped_help.h"
#include "controls/tests/field_range_road.h"
#include "wing_wizard/ui/project_page_gen.h"
#include "wing_wizard/ui/project_page_last.h"
#include "platform/settings_file.h"
#include "platform/string_table.h"
#include "platform/trace_log.h"
#include "wing/wing_settings.h"
#include "project/tests/job_fixture.h"
#include "project/tests/wing_test_env.h"
#include "drawing/cad_drawing.h"
#include "drawing/qvx_curves.h"
#include "wing_wizard/plan_drawings.h"
#include "wing_wizard/projects_archive.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

namespace {

using platform::Answer;

// Members are destroyed in reverse order, so the project goes before the environment that holds
// its archive folder.
struct SheetFixture : ::testing::Test {
  WingTestEnv env;
  // The empty name gives a new, unnamed project; tests that need a name set it or type it into the
  // page.
  std::unique_ptr<CProgetto> project = std::make_unique<CProgetto>(env.Archive(), "", 1);

  // Searches the whole sheet, which suits the wizard's own buttons. Ids that occur on several
  // pages, such as 1667, need OnPage to get the right one.
  static QPushButton* Button(QWidget& w, int id) {
    return w.findChild<QPushButton*>(QStringLiteral("id%1").arg(id));
  }
  // A control of the page the sheet shows.
  template <class T>
  static T* OnPage(CProjectSheet& sheet, int id) {
    // Null when the shown page has no T with that name. The lookup follows the active page, so a
    // pointer taken earlier still belongs to the page it came from.
    return sheet.GetActivePage()->findChild<T*>(QStringLiteral("id%1").arg(id));
  }
  // ASSERT_NE returns from Click only: a null button is recorded as a failure, but the calling
  // test runs on.
  static void Click(QPushButton* b) {
    ASSERT_NE(b, nullptr);
    b->click();
  }
};

TEST_F(SheetFixture, NextBackAndPageButtonsMoveThroughTheProjectsChecks) {
  CProjectSheet sheet(*project);
  ASSERT_EQ(sheet.GetPageCount(), kProjectPageCount);
  for (int i = 0; i < kProjectPageCount; ++i) EXPECT_EQ(sheet.GetProjectPage(i)->PageIndex, i);
  sheet.SetActivePage(0);
  ASSERT_TRUE(sheet.GetActivePage()->IsInitialised());
  // There is no page before the first, so Next is the only wizard button.
  EXPECT_EQ(sheet.GetWizardButtons(), unsigned(controls::kWizardNext));
  EXPECT_EQ(sheet.GetBandColor(), 0xFF0000u);

  // A new project without a name stays on the first page.
  Click(Button(sheet, CWizardSheet::kNextId));
  EXPECT_EQ(sheet.GetActiveIndex(), kPageGen);
  // The whole list is compared, so a second message would fail here as well as a missing one.
  EXPECT_EQ(env.ui.Texts(), std::vector<std::string>{platform::LoadText(platform::text_id::kProjectNameRequired)});

  OnPage<QLineEdit>(sheet, CProgettoPageGen::kNameId)->setText("Nav");
  Click(Button(sheet, CWizardSheet::kNextId));
  EXPECT_EQ(sheet.GetActiveIndex(), kPageImage);
  // The project keeps its own active page index beside the sheet's, and both have to follow the
  // move.
  EXPECT_EQ(project->GetActivePage(), kPageImage);
  EXPECT_EQ(sheet.windowTitle(), "2 - Set a background image of the right half wing plan (optional):");
  EXPECT_EQ(sheet.GetWizardButtons(), unsigned(controls::kWizardBack | controls::kWizardNext));
  EXPECT_EQ(sheet.GetBandColor(), 0xFFFF00u);
  EXPECT_GT(project->Pannelli.GetSize(), 0);  // the first planform

  Click(Button(sheet, CWizardSheet::kBackId));
  EXPECT_EQ(sheet.GetActiveIndex(), kPageGen);
  EXPECT_EQ(project->GetNavigationDirection(), -1);

  // Expert mode shows every page button; the page's own is disabled.
  auto* expert = OnPage<QCheckBox>(sheet, CProgettoPageBase::kExpertModeId);
  ASSERT_NE(expert, nullptr);
  // The sheet is not shown in this test, so isVisible() would be false for its children.
  // isHidden() tells whether the button itself was hidden.
  EXPECT_TRUE(OnPage<CHoverButton>(sheet, 1667)->isHidden());
  expert->click();
  EXPECT_EQ(project->ExpertMode, 1);
  // Button n has the id 1666 + n: 1667 belongs to the first page, 1671 is button 5 and 1681 is
  // button 15.
  for (int id = 1667; id <= 1684; ++id) EXPECT_FALSE(OnPage<CHoverButton>(sheet, id)->isHidden()) << id;
  EXPECT_FALSE(OnPage<CHoverButton>(sheet, 1667)->isEnabled());
  EXPECT_TRUE(OnPage<CHoverButton>(sheet, 1668)->isEnabled());
  // The choice goes into the settings file as well as into the project; a newly made CSettingsFile
  // has to find it there.
  EXPECT_EQ(CSettingsFile().GetInt("Navigazione", "ExpertMode", 0), 1);

  // Button 5 goes forward over the planform checks to the panel settings,
  // whose own checks wait for a move beyond it.
  env.ui.messages.clear();
  Click(OnPage<CHoverButton>(sheet, 1671));
  EXPECT_EQ(sheet.GetActiveIndex(), kPagePanelsSetting);
  EXPECT_EQ(sheet.GetBandColor(), 0xFF0000u);
  EXPECT_TRUE(env.ui.messages.empty());
  // A later page is initialised with the project's expert mode.
  EXPECT_FALSE(OnPage<CHoverButton>(sheet, 1667)->isHidden());
  EXPECT_FALSE(OnPage<CHoverButton>(sheet, 1671)->isEnabled());

  // Beyond it the airfoils are missing: the sheet stays.
  Click(OnPage<CHoverButton>(sheet, 1680));
  EXPECT_EQ(sheet.GetActiveIndex(), kPagePanelsSetting);
  EXPECT_EQ(env.ui.Texts(), std::vector<std::string>{platform::LoadText(platform::text_id::kEndAirfoilsRequired)});
}

// Pages carry two marks: IsChanged() on the sheet's page says it was edited, needsRefresh in the
// project says a page must be worked out again. Moving away from a changed page turns the first
// into the second for the pages after it.
TEST_F(SheetFixture, AChangedPageFlagsTheLaterPagesAndTheSaveMenuSaves) {
  project->SetName("Menu");
  project->BuildDefaultPanels();
  project->ExpertMode = 1;
  CProjectSheet sheet(*project);
  sheet.SetActivePage(0);
  Click(OnPage<CHoverButton>(sheet, 1669));
  ASSERT_EQ(sheet.GetActiveIndex(), kPageWingPlan);
  // Start with no flags, so that those seen below come from this test's own SetChanged.
  for (int i = 0; i < kProjectPageCount; ++i) project->Page(i).needsRefresh = 0;

  auto* page = sheet.GetProjectPage(kPageWingPlan);
  page->SetChanged(1);
  EXPECT_EQ(project->IsModified(), 1);
  Click(OnPage<CHoverButton>(sheet, 1668));  // back: flagged, nothing applied
  EXPECT_EQ(sheet.GetActiveIndex(), kPageImage);
  EXPECT_EQ(project->Page(kPageRibs).needsRefresh, 1);
  // Sheet and project are both put on the page by hand, so that they agree on where the following
  // Next starts from.
  sheet.SetActivePage(kPageWingPlan);
  project->SetActivePage(kPageWingPlan);
  page->SetChanged(1);
  Click(Button(sheet, CWizardSheet::kNextId));
  EXPECT_EQ(sheet.GetActiveIndex(), kPageRibs);
  // Next refreshes the page it arrives at, which clears that page's flag. Pages further on, such
  // as the last one, keep theirs until they are reached.
  EXPECT_EQ(project->Page(kPageRibs).needsRefresh, 0);  // applied on the way
  EXPECT_EQ(project->Page(kPageLast).needsRefresh, 1);
  EXPECT_EQ(sheet.GetProjectPage(kPageRibs)->IsChanged(), 0);

  // Button 15: the save menu's first command saves the project.
  auto* here = sheet.GetProjectPage(kPageRibs);
  std::vector<int> offered;
  // The hook takes the place of showing the menu: it is given the filled menu, and the command it
  // returns is carried out as if it had been chosen.
  here->trackSaveMenu = [&](QMenu& menu, const QPoint&) {
    for (QAction* a : menu.actions()) offered.push_back(a->data().toInt());
    return int(kCmdSave);
  };
  Click(OnPage<CHoverButton>(sheet, 1681));
  EXPECT_EQ(offered, (std::vector<int>{kCmdSave, kCmdRenameAndSave, kCmdSaveAs, kCmdSaveCopyAs}));
  EXPECT_EQ(project->IsSaved(), 1);
  EXPECT_TRUE(platform::paths::FileExists(env.Archive() + "Menu/Settings.ini"));

  // Rename and save asks the name through the sheet.
  here->trackSaveMenu = [](QMenu&, const QPoint&) { return int(kCmdRenameAndSave); };
  // The sheet passes the current name in and goes on with the one returned.
  sheet.askProjectName = [](const std::string& current) {
    EXPECT_EQ(current, "Menu");
    return std::optional<std::string>("Renamed");
  };
  Click(OnPage<CHoverButton>(sheet, 1681));
  EXPECT_EQ(project->GetName(), "Renamed");
  EXPECT_TRUE(platform::paths::FileExists(env.Archive() + "Renamed/Settings.ini"));
  // The old folder must be gone, or the archive would hold the project under both names.
  EXPECT_FALSE(platform::paths::FolderExists(env.Archive() + "Menu"));
}

// Opens the page's "S" menu with the mouse and clicks its entry `row`.
void ClickSaveMenuEntry(CProjectSheet& sheet, int row) {
  // kSaveMenuButton counts from 1, hence the - 1: button 15 gives 1667 + 15 - 1 = 1681.
  auto* s = sheet.GetActivePage()->findChild<CHoverButton*>(QStringLiteral("id%1").arg(1667 + wing_wizard::kSaveMenuButton - 1));
  ASSERT_NE(s, nullptr);
  bool chosen = false;
  // Queued before the click, because an open menu runs its own event loop inside the click and the
  // timer fires there.
  QTimer::singleShot(0, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return;
    QAction* entry = menu->actions().value(row);
    // value() yields null for a row past the end. The menu has to be closed then, or it would stay
    // open and hold up the click.
    if (!entry) {
      menu->close();
      return;
    }
    chosen = true;
    const QPoint at = menu->actionGeometry(entry).center();
    QTest::mouseMove(menu, at);
    QTest::mouseClick(menu, Qt::LeftButton, {}, at);
  });
  QTest::mouseClick(s, Qt::LeftButton, {}, s->rect().center());
  // If no menu opened, the timer may still be waiting. It gets its turn here, while the locals it
  // captured by reference are alive.
  QCoreApplication::processEvents();
  EXPECT_TRUE(chosen) << "the S button opened no menu";
}

// A file that cannot be opened gives an empty string, the same as an empty file. Binary mode keeps
// the bytes as they are, for exact comparison.
std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Entities of a drawing file by layer name.
std::map<std::string, int> LayerCounts(const std::string& path) {
  CCadDrawing d;
  std::map<std::string, int> counts;
  // A drawing that does not open gives an empty map, which the check for WING_PLAN then catches.
  if (!d.Open(path, true, false)) return counts;
  const CQvxCurves& c = *d.GetCollection();
  // Entities whose layer is not found in the drawing's table are left out of the counts.
  for (int i = 0; i < c.GetCount(); ++i) if (const auto* layer = c.GetLayers()->GetAt(c.GetAt(i)->GetLayer())) ++counts[layer->name];
  return counts;
}

// "S" > "Save (just save actual settings)" on a reopened project, then
// Cancel: the folder keeps its plan drawings and its 3D file, carried over
// when nothing changed and made again when the data did.
TEST_F(SheetFixture, SaveFromTheSMenuKeepsThePlanDrawingsAndThe3DFile) {
  wing_wizard::InstallPlanDrawingsBuilder();
  // The builder is static on CProgetto and would outlive this test. A destructor removes it even
  // when an ASSERT leaves the test early.
  struct Uninstall {
    ~Uninstall() { CProgetto::SetPlanDrawingsBuilder(nullptr); }
  } uninstall;
  project->NewMainDrawing();
  ASSERT_NO_FATAL_FAILURE(foam_test::BuildTwoPanelWing(*project));
  project->SetName("Kept");
  project->ExpertMode = 1;
  // This first save is the baseline: its file texts and layer counts are what both later rounds
  // are held against.
  ASSERT_EQ(project->SaveWithName(1, 0), 1) << project->GetLastSaveError();
  const std::string folder = env.Archive() + "Kept/";
  const char* plans[] = {"WingPlan1.kv1", "WingPlan2.kv1", "3Dv3.d3v"};
  std::map<std::string, std::string> first;
  for (const char* f : plans) first[f] = FileText(folder + f);
  // FileText cannot tell a missing file from an empty one, so make sure there is something to
  // compare with.
  ASSERT_FALSE(first["WingPlan1.kv1"].empty());
  const auto firstLayers = LayerCounts(folder + "WingPlan1.kv1");
  ASSERT_GT(firstLayers.count("WING_PLAN"), 0u);

  // The unchanged round has to come first: the other one makes the drawings again, after which the
  // files need not match the bytes in `first`.
  for (const bool changed : {false, true}) {
    SCOPED_TRACE(changed ? "description changed" : "nothing changed");
    // Reopens the saved folder by name. No sheet refers to the old project any more, since the
    // previous round's sheet went out of scope.
    project = std::make_unique<CProgetto>(env.Archive(), "Kept", 1);
    ASSERT_EQ(project->ExpertMode, 1);
    CProjectSheet sheet(*project);
    sheet.SetActivePage(kPageGen);
    sheet.show();
    sheet.activateWindow();
    // Keyboard focus takes effect only in an active window, and the description is typed into
    // after setFocus().
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    if (changed) {
      auto* description = OnPage<QPlainTextEdit>(sheet, CProgettoPageGen::kDescriptionId);
      ASSERT_NE(description, nullptr);
      description->setFocus();
      QTest::keyClicks(description, "Second try");
    }
    env.ui.messages.clear();
    ASSERT_NO_FATAL_FAILURE(ClickSaveMenuEntry(sheet, 0));
    EXPECT_EQ(project->IsSaved(), 1) << project->GetLastSaveError();
    // Should Cancel ask whether to save, No closes without saving, so the files checked below are
    // those the S menu left.
    env.ui.answers = {Answer::No};
    Click(Button(sheet, CWizardSheet::kCancelId));
    EXPECT_FALSE(sheet.isVisible());

    for (const char* f : plans) EXPECT_TRUE(std::filesystem::exists(folder + f)) << f;
    if (!changed) {
      for (const char* f : plans) EXPECT_TRUE(FileText(folder + f) == first[f]) << f << " was made again";
    }
    EXPECT_EQ(LayerCounts(folder + "WingPlan1.kv1"), firstLayers);
    // A file made again may differ in its bytes, so only a collapse in size is caught: if the
    // first had 1000 bytes, this one needs more than 500.
    EXPECT_GT(FileText(folder + "3Dv3.d3v").size(), first["3Dv3.d3v"].size() / 2);
    // The archive previews the plan drawing, not the bare main drawing.
    wing_wizard::ArchiveEntry entry;
    entry.kind = wing_wizard::ArchiveEntryKind::Project;
    entry.name = "Kept";
    entry.path = folder;
    EXPECT_EQ(wing_wizard::ArchivePreviewDrawing(entry), folder + "WingPlan1.kv1");
  }
}

// Help on each page opens that page's topic, a shipped page with its caption.
TEST_F(SheetFixture, EachPagesHelpOpensItsOwnPage) {
  // A name, default panels and expert mode are set beforehand, so that missing input does not keep
  // the loop from a page.
  project->SetName("Helped");
  project->BuildDefaultPanels();
  project->ExpertMode = 1;
  CProjectSheet sheet(*project);
  int reached = 0;
  for (int i = 0; i < kProjectPageCount; ++i) {
    // A zero result still counts when the page is the one shown. A page not reached is skipped
    // here and makes the final count fall short.
    if (!sheet.SetActivePage(i) && sheet.GetActiveIndex() != i) continue;
    ++reached;
    const std::string caption = sheet.GetActivePage()->Caption().toStdString();
    EXPECT_NE(controls::testing::PageOfHelpButton(sheet).find(caption), std::string::npos) << i << " " << caption;
    // Compared with an empty list rather than tested for emptiness, so that a failure prints the
    // ids concerned.
    EXPECT_EQ(controls::testing::ControlsWithoutPopup(sheet), std::vector<int>{}) << i << " " << caption;
  }
  EXPECT_EQ(reached, kProjectPageCount);
}

// Every page in German shows its labels, buttons and group titles whole.
TEST_F(SheetFixture, EveryPageShowsItsGermanTextsWhole) {
  // Set before the sheet is built and, being declared first, destroyed after it, so the sheet
  // lives wholly under the German texts.
  controls::testing::ScopedGermanCatalogue german;
  ASSERT_TRUE(german.Loaded()) << german.Error();
  project->SetName("Deutsch");
  project->BuildDefaultPanels();
  project->ExpertMode = 1;
  CProjectSheet sheet(*project);
  sheet.show();
  controls::GrowToTexts(sheet);
  int reached = 0;
  for (int i = 0; i < kProjectPageCount; ++i) {
    if (!sheet.SetActivePage(i) && sheet.GetActiveIndex() != i) continue;
    ++reached;
    // Lets pending layout and resize events run, so that the texts are measured at the page's
    // settled size.
    QApplication::processEvents();
    const std::string caption = sheet.GetActivePage()->Caption().toStdString();
    EXPECT_EQ(controls::ClippedTexts(sheet), std::vector<std::string>{}) << "page " << i << " " << caption;
  }
  EXPECT_EQ(reached, kProjectPageCount);
}

TEST_F(SheetFixture, ClosingAModifiedProjectAsksToSave) {
  project->SetName("Close");
  CProjectSheet sheet(*project);
  sheet.SetActivePage(0);
  sheet.show();
  project->SetModified(1);
  env.ui.answers = {Answer::Cancel};
  // reject() is also where QDialog sends Escape and the closing of its window, so this covers
  // those ways out too.
  sheet.reject();
  EXPECT_TRUE(sheet.isVisible());
  EXPECT_EQ(env.ui.Texts(), std::vector<std::string>{platform::LoadText(platform::text_id::kSaveWizardQuestion)});
  // Cancel kept the sheet open with the project still modified, so the question comes again. No
  // closes it and leaves the project unsaved.
  env.ui.answers = {Answer::No};
  sheet.reject();
  EXPECT_FALSE(sheet.isVisible());
  EXPECT_EQ(sheet.result(), QDialog::Rejected);
  EXPECT_EQ(project->IsSaved(), 0);
}

TEST_F(SheetFixture, RunProjectSheetReturnsFinish) {
  project->SetName("Run");
  project->BuildDefaultPanels();
  // Finish is offered on the last page, so the project is set to start there.
  project->SetActivePage(kPageLast);
  // Emptied first, so that the line looked for below can only come from this run.
  ClearTraceLog();
  // RunProjectSheet returns only when its sheet closes and builds that sheet itself, so the click
  // is queued and the sheet is found among the top-level windows.
  QTimer::singleShot(0, [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* sheet = qobject_cast<CProjectSheet*>(w); sheet && sheet->isVisible())
        if (auto* finish = sheet->findChild<QPushButton*>(QStringLiteral("id%1").arg(CWizardSheet::kIdWizFinish)))
          finish->click();
  });
  EXPECT_EQ(RunProjectSheet(*project, nullptr), CWizardSheet::kIdWizFinish);
  const auto trace = TraceLines();
  EXPECT_NE(std::find(trace.begin(), trace.end(), "CProgettoPageBase::OnSetActive()"), trace.end());
}

// Every numeric field of the General page, typed and left as a user does.
TEST_F(SheetFixture, GeneralPageFieldsRefuseWhatTheWingCannotUse) {
  CProjectSheet sheet(*project);
  sheet.SetActivePage(kPageGen);
  sheet.show();
  sheet.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
  QWidget* page = sheet.GetActivePage();
  auto* name = OnPage<QLineEdit>(sheet, CProgettoPageGen::kNameId);
  ASSERT_NE(name, nullptr);
  // The ranges come from the page's own table, so the fields are held to the limits the page
  // declares. The name edit is the place the focus goes to when a field is left.
  field_range_road::ExpectRangesHold(*page, *name, wing_wizard::GeneralPageRanges(), env.ui);

  // "x" is no number of panels: the field takes no letter. 501 panels are
  // refused and the count before stays.
  auto* count = OnPage<CEditIntPos>(sheet, CProgettoPageGen::kPanelCountId);
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(field_range_road::TypeAndLeave(*count, *name, QStringLiteral("3x")), QStringLiteral("3"));
  env.ui.messages.clear();
  EXPECT_EQ(field_range_road::TypeAndLeave(*count, *name, QStringLiteral("501")), QStringLiteral("3"));
  // Clearing the messages just before makes this the one refusal caused by 501; typing "3x" has no
  // part in it.
  EXPECT_EQ(env.ui.Texts(),
            std::vector<std::string>{"501 cannot be used here: the allowed values are from 0 to 500."});
  // Next refuses a project without a name, which would hide whether the count of 3 was taken over.
  name->setText("Counted");
  env.ui.messages.clear();
  Click(Button(sheet, CWizardSheet::kNextId));
  // On failure the messages shown are printed, since they tell why the sheet refused to move.
  ASSERT_EQ(sheet.GetActiveIndex(), kPageImage) << ::testing::PrintToString(env.ui.Texts());
  EXPECT_EQ(project->Pannelli.GetSize(), 4);  // three panels and the wing tip
}

TEST_F(SheetFixture, GeneralPageNamesTheProjectAndBuildsItsFirstPlanform) {
  CProjectSheet sheet(*project);
  sheet.SetActivePage(kPageGen);
  auto* page = dynamic_cast<CProgettoPageGen*>(sheet.GetActivePage());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->IsChanged(), 1);  // a new project's first activation
  auto* name = OnPage<QLineEdit>(sheet, CProgettoPageGen::kNameId);
  auto* count = OnPage<QLineEdit>(sheet, CProgettoPageGen::kPanelCountId);
  auto* format = OnPage<QComboBox>(sheet, CProgettoPageGen::kFileFormatId);
  ASSERT_TRUE(name && count && format);
  EXPECT_EQ(format->count(), 2);
  // Of the two file formats, a new project starts with the second.
  EXPECT_EQ(format->currentIndex(), 1);
  EXPECT_EQ(OnPage<QLabel>(sheet, 1299)->text(), "mm");

  // Next without a name puts the focus in the name edit.
  sheet.show();
  // The focus starts in another field, so finding it in the name edit shows that Next moved it.
  count->setFocus();
  Click(Button(sheet, CWizardSheet::kNextId));
  EXPECT_EQ(sheet.GetActiveIndex(), kPageGen);
  EXPECT_EQ(env.ui.Texts(), std::vector<std::string>{platform::LoadText(platform::text_id::kProjectNameRequired)});
  // focusWidget() gives the sheet's own focus child even while its window is inactive, so there is
  // no need to wait for activation.
  EXPECT_EQ(sheet.focusWidget(), name);

  name->setText("Glider");
  count->setText("3");
  OnPage<CEditDoubleUMPos>(sheet, CProgettoPageGen::kRootChordId)->SetValue(300.0);
  Click(Button(sheet, CWizardSheet::kNextId));
  ASSERT_EQ(sheet.GetActiveIndex(), kPageImage);
  EXPECT_EQ(project->GetName(), "Glider");
  EXPECT_EQ(project->Pannelli.GetSize(), 4);  // three panels and the wing tip
  EXPECT_DOUBLE_EQ(project->Pannelli.items[0]->GetRootChord(), 300.0);

  // Back again: the planform fields are locked; the description only marks
  // the project modified.
  Click(Button(sheet, CWizardSheet::kBackId));
  ASSERT_EQ(sheet.GetActiveIndex(), kPageGen);
  // The planform exists by now, so the fields it was built from can no longer be edited; the name
  // still can.
  EXPECT_FALSE(count->isEnabled());
  EXPECT_FALSE(OnPage<QCheckBox>(sheet, CProgettoPageGen::kWingTipId)->isEnabled());
  EXPECT_TRUE(name->isEnabled());
  EXPECT_EQ(page->IsChanged(), 0);
  // Cleared so that the modified mark below can only come from the description.
  project->SetModified(0);
  OnPage<QPlainTextEdit>(sheet, CProgettoPageGen::kDescriptionId)->setPlainText("A glider");
  EXPECT_EQ(project->Descrizione, "A glider");
  EXPECT_EQ(project->IsModified(), 1);
  EXPECT_EQ(page->IsChanged(), 0);
  OnPage<CEditDoubleUMPos>(sheet, CProgettoPageGen::kHalfWingDistanceId)->SetValue(40.0);
  // Unlike the description, this distance marks the page as changed, and a changed page flags the
  // later ones when it is left. The value reaches the project at once, without Next.
  EXPECT_EQ(page->IsChanged(), 1);
  EXPECT_DOUBLE_EQ(project->DistanzaFraSemialiMM, 40.0);

  // The rarely used settings: OK takes the edited tolerance into the project
  // and the geometry's working copy, flags every page and marks the project.
  for (int i = 0; i < kProjectPageCount; ++i) project->Page(i).needsRefresh = 0;
  project->SetModified(0);
  // The click below does not return until the dialog closes, so the edit and the OK are queued
  // before it.
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    auto* tolerance = dialog->findChild<CEditDoubleUM*>(QStringLiteral("id1888"));
    ASSERT_NE(tolerance, nullptr);
    tolerance->SetValue(0.5);
    dialog->accept();
  });
  Click(OnPage<QPushButton>(sheet, CProgettoPageGen::kRarelyUsedSettingsId));
  EXPECT_DOUBLE_EQ(project->WingSettings.TollMM, 0.5);
  // The geometry reads its own copy of the settings, so the new tolerance has to arrive in both
  // places.
  EXPECT_DOUBLE_EQ(CurrentWingSettings().TollMM, 0.5);
  EXPECT_EQ(project->IsModified(), 1);
  for (int i = 0; i < kProjectPageCount; ++i) EXPECT_EQ(project->Page(i).needsRefresh, 1) << i;
}

TEST_F(SheetFixture, LastPageFinishWithoutANameStaysWhenTheUserSaysNo) {
  project->BuildDefaultPanels();
  project->SetActivePage(kPageLast);
  CProjectSheet sheet(*project);
  sheet.SetActivePage(kPageLast);
  sheet.show();
  EXPECT_EQ(sheet.GetWizardButtons(), unsigned(controls::kWizardBack | controls::kWizardFinish));
  EXPECT_EQ(sheet.GetBandColor(), 0x00FF00u);
  EXPECT_TRUE(OnPage<QPushButton>(sheet, CProgettoPageLast::kWeightId)->isEnabled());
  // Answers are used in order: Ok closes the message about the missing name, No declines to leave
  // without saving.
  env.ui.answers = {Answer::Ok, Answer::No};
  Click(Button(sheet, CWizardSheet::kIdWizFinish));
  EXPECT_EQ(env.ui.Texts(), (std::vector<std::string>{platform::LoadText(platform::text_id::kProjectNameRequired),
                                                      platform::LoadText(platform::text_id::kProjectNotSavedExitQuestion)}));
  EXPECT_TRUE(sheet.isVisible());
  EXPECT_EQ(sheet.GetActiveIndex(), kPageLast);
  EXPECT_EQ(project->IsSaved(), 0);
  EXPECT_TRUE(project->GetName().empty());

  // The G-code strategy changes the project and flags no page.
  for (int i = 0; i < kProjectPageCount; ++i) project->Page(i).needsRefresh = 0;
  const int feed = project->FoamJob.GCodeStrategy.TipoCalcoloF;
  QTimer::singleShot(0, [feed] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    auto* mode = dialog->findChild<QComboBox*>(QStringLiteral("id1834"));
    ASSERT_NE(mode, nullptr);
    // Picks whichever entry is not the current one: a feed of 0 selects 1, and another value
    // selects 0. The setting therefore changes whatever it started as.
    mode->setCurrentIndex(feed == 0 ? 1 : 0);
    dialog->accept();
  });
  Click(OnPage<QPushButton>(sheet, CProgettoPageLast::kGCodeStrategyId));
  EXPECT_NE(project->FoamJob.GCodeStrategy.TipoCalcoloF, feed);
  for (int i = 0; i < kProjectPageCount; ++i) EXPECT_EQ(project->Page(i).needsRefresh, 0) << i;
  EXPECT_EQ(sheet.GetProjectPage(kPageLast)->IsChanged(), 0);

  // Back goes to the page before.
  Click(Button(sheet, CWizardSheet::kBackId));
  EXPECT_EQ(sheet.GetActiveIndex(), kPageWingTip);
}

TEST_F(SheetFixture, ButtonsPastTheLastPageApplyEveryLaterPageAndStay) {
  project->SetName("Past");
  project->BuildDefaultPanels();
  // Both end airfoils need a name, or the sheet would refuse to go beyond the panel settings and
  // refresh nothing.
  project->Pannelli.items[0]->ProfiloInizio.Nome = "root";
  project->Pannelli.LastBodyPanel()->ProfiloFine.Nome = "tip";
  project->ExpertMode = 1;
  project->SetActivePage(kPageTE);
  CProjectSheet sheet(*project);
  sheet.SetActivePage(kPageTE);
  // Called after the activation, so that the pages are all flagged at the moment of the click.
  project->SetAllPagesDirty();
  std::vector<int> applied;
  project->onPageRefresh = [&](int page) { applied.push_back(page); };
  Click(OnPage<CHoverButton>(sheet, 1682));
  EXPECT_EQ(sheet.GetActiveIndex(), kPageTE);
  // The refresh starts after the current page, so kPageTE is absent, and runs in page order to the
  // last one although the sheet itself does not move.
  EXPECT_EQ(applied, (std::vector<int>{kPageSpars, kPageAileronSlots, kPageAlleggRibs, kPageRibCustomization,
                                       kPageWingTip, kPageLast}));
}

}  // namespace
