// The projects archive dialog on a fixture tree, and the program's start
// screen and the Projects command opening it.

#include "wing_wizard/ui/projects_dialog.h"
#include "controls/testing/clipped_texts.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <filesystem>
#include <memory>

#include "airfoils/tests/airfoil_test_support.h"
#include "app/main_frame.h"
#include "app/program_globals.h"
#include "app/velkor_app.h"
#include "controls/buttons.h"
#include "drawing/cad_drawing.h"
#include "drawing/qvx_curves.h"
#include "platform/atomic_file.h"
#include "platform/command_ids.h"
#include "platform/paths.h"
#include "platform/profile_store.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/settings_file.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"
#include "project/progetto.h"
#include "project/project_folder.h"
#include "project/tests/wing_test_env.h"
#include "wing/ui/material_dialogs.h"
#include "wing/ui/panel_import_dialog.h"
#include "wing/wing_settings.h"
#include "wing_editors/ui/child_cad_viewer_widget.h"
#include "project/tests/wing_fixture.h"
#include "wing_wizard/tests/shipped_program.h"
#include "wing_wizard/ui/project_sheet.h"
#include "wing_wizard/ui/wing_wizard_install.h"

namespace fs = std::filesystem;
using platform::Answer;
using platform::qt::FromQ;
using platform::testing::RecordingUserInteraction;
using platform::testing::TempDir;
using wing_wizard::ArchiveEntryKind;

namespace {

// Each test gets its own archive holding the three kinds of entry the dialog tells apart: "Wing",
// a project with stored settings; "Gliders", a folder with the project "Tail" inside; and "Loose",
// a folder with no project in it. The helpers drive the dialog through its real buttons and list,
// while questions, file choosers and typed names are answered from queues filled beforehand.
class ArchiveDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    root = env.Archive();
    // The <BR> is there on purpose: the description column has to show it as a space, "first
    // wing".
    dir.Write("archive/Wing/Settings.ini", "[Gen]\nDescrizione=first<BR>wing\n");
    dir.Write("archive/Wing/View.gif", "gif");
    // Stands in for a cached 3D view, which a pasted copy must not carry over.
    dir.Write("archive/Wing/3Dv3.d3v", "cache");
    dir.Write("archive/Gliders/Tail/Settings.ini", "[Gen]\n");
    dir.Write("archive/Loose/readme.txt", "no project");
    platform::paths::EnsureFolder(dir.File("data"));
  }
  // The opener is set through a static call, and one test's opener refers to a local counter, so
  // it must be cleared before the next test runs.
  void TearDown() override {
    dialog.reset();
    CProgetto::SetPreview3DOpener(nullptr);
  }
  // A second call builds the new dialog before the old one is destroyed, because the assignment
  // releases the old pointer last. The new dialog can take over earlier state only from the
  // settings and the archive on disk.
  CDialProjects& Open() {
    dialog = std::make_unique<CDialProjects>(
        ProjectsArchiveSetup{root, dir.File("scratch"), dir.File("data/~CopyPaste~.vrfp"), {}});
    // Replaces the name prompt. Each call logs the proposed name in asked and takes the front of
    // typedNames; an empty queue answers with no name at all.
    dialog->askFolderName = [this](const std::string& value) -> std::optional<std::string> {
      asked.push_back(value);
      if (typedNames.empty()) return std::nullopt;
      std::string typed = typedNames.front();
      typedNames.erase(typedNames.begin());
      return typed;
    };
    return *dialog;
  }
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    for (int i = 0; i < dialog->List()->topLevelItemCount(); ++i)
      rows.push_back(FromQ(dialog->List()->topLevelItem(i)->text(0)));
    return rows;
  }
  // Exactly one match is demanded, as clones and pasted copies have similar names. A failed
  // assertion leaves only this helper, and the test itself goes on.
  void Select(const std::string& name) {
    const auto items = dialog->List()->findItems(QString::fromStdString(name), Qt::MatchExactly, 0);
    ASSERT_EQ(items.size(), 1) << name;
    dialog->List()->setCurrentItem(items.front());
  }
  // Qt ignores click() on a disabled button, so the state is checked first; otherwise a later
  // expectation would fail with no hint of the cause.
  void Click(int id) {
    QPushButton* b = dialog->Button(id);
    ASSERT_NE(b, nullptr) << id;
    ASSERT_TRUE(b->isEnabled()) << id;
    b->click();
  }
  bool Enabled(int id) const { return dialog->Button(id)->isEnabled(); }
  bool Exists(const std::string& relative) const { return fs::exists(dir.File(relative)); }

  // env must stay the first member: dir and ui are references into it, and the dialog, declared
  // later, is destroyed before it.
  WingTestEnv env;
  TempDir& dir = env.dir;
  RecordingUserInteraction& ui = env.ui;
  std::string root;
  std::unique_ptr<CDialProjects> dialog;
  std::vector<std::string> typedNames, asked;
};

// One continuous session: each step works on the archive and selection left by the step before, so
// reordering the steps changes the expected names and rows.
TEST_F(ArchiveDialog, ClicksCloneCopyPasteEnterDeleteAndNewFolder) {
  Open();
  EXPECT_EQ(FromQ(dialog->findChild<QLabel*>("id1918")->text()), "Projects list:");
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Gliders", "Loose", "Wing"}));
  EXPECT_EQ(dialog->Selected().kind, ArchiveEntryKind::None);
  EXPECT_FALSE(Enabled(CDialProjects::kModify));
  // Paste stays disabled until a project has been copied.
  EXPECT_FALSE(Enabled(CDialProjects::kPaste));
  EXPECT_TRUE(Enabled(CDialProjects::kNewProject));

  Select("Wing");
  EXPECT_EQ(FromQ(dialog->List()->currentItem()->text(1)), "first wing");
  EXPECT_TRUE(Enabled(CDialProjects::kClone));
  EXPECT_TRUE(Enabled(CDialProjects::kView3D));
  // A project can be opened in its sheet but not entered like a folder.
  EXPECT_FALSE(Enabled(CDialProjects::kEnterFolder));
  for (int id : {CDialProjects::kDrawExport, CDialProjects::kCamExport, CDialProjects::kNewFoamCutting,
                 CDialProjects::kLoadFoamCutting})
    EXPECT_TRUE(Enabled(id)) << id;

  Click(CDialProjects::kClone);
  // The clone becomes the selection and is numbered with "~1", whereas a paste beside an existing
  // project is numbered with "_1".
  EXPECT_EQ(dialog->Selected().name, "Wing~1");
  EXPECT_EQ(dir.Read("archive/Wing~1/View.gif"), "gif");

  // The clone is selected at this point, so the source has to be picked again before copying.
  Select("Wing");
  Click(CDialProjects::kCopy);
  EXPECT_TRUE(Exists("data/~CopyPaste~.vrfp"));
  ASSERT_TRUE(Enabled(CDialProjects::kPaste));
  ui.answers = {Answer::No};  // keep the project, paste beside it
  Click(CDialProjects::kPaste);
  EXPECT_EQ(dialog->Selected().name, "Wing_1");
  EXPECT_TRUE(ui.Saw("A new Project named 'Wing_1' has been added to the archive"));
  EXPECT_FALSE(Exists("archive/Wing_1/3Dv3.d3v"));

  Select("Gliders");
  // Emitting the signal directly takes the place of a mouse double-click; on a folder it enters
  // that folder.
  dialog->List()->itemDoubleClicked(dialog->List()->currentItem(), 0);
  EXPECT_EQ(dialog->CurrentFolder(), root + "Gliders/");
  // Below the root, two navigation rows come before the entries, for the root and the parent. The
  // caption shows the path relative to the archive, so root + "Gliders/" reads "(/Gliders)".
  EXPECT_EQ(Rows(), (std::vector<std::string>{"[\\]", "[..]", "Tail"}));
  EXPECT_EQ(FromQ(dialog->findChild<QLabel*>("id1918")->text()), "Projects list: (/Gliders)");
  Select("[..]");
  Click(CDialProjects::kEnterFolder);
  EXPECT_EQ(dialog->CurrentFolder(), root);

  Select("Loose");
  // Deleting takes two confirmations, and a No to the second must leave the folder untouched.
  ui.answers = {Answer::Yes, Answer::No};
  Click(CDialProjects::kDelete);
  EXPECT_TRUE(Exists("archive/Loose/readme.txt")) << "one Yes is not enough";
  ui.answers = {Answer::Yes, Answer::Yes};
  Select("Loose");
  Click(CDialProjects::kDelete);
  EXPECT_FALSE(Exists("archive/Loose"));

  // "Wing" collides with a project already in the archive and brings up the message; "Fresh" is
  // free and becomes a folder.
  typedNames = {"Wing", "Fresh"};
  Click(CDialProjects::kNewFolder);
  EXPECT_TRUE(ui.Saw("is already used for a Folder or a Project"));
  Click(CDialProjects::kNewFolder);
  EXPECT_TRUE(Exists("archive/Fresh"));
  Select("Fresh");
  // On a folder, Modify renames it, and the prompt proposes the current name.
  typedNames = {"Renamed"};
  Click(CDialProjects::kModify);
  EXPECT_EQ(asked.back(), "Fresh");
  EXPECT_TRUE(Exists("archive/Renamed"));

  // Close keeps the folder and the preview switch for the next run.
  Select("Gliders");
  dialog->List()->itemDoubleClicked(dialog->List()->currentItem(), 0);
  dialog->findChild<QCheckBox*>("id1153")->setChecked(true);
  Click(CDialProjects::kClose);
  CSettingsFile ini;
  EXPECT_EQ(ini.GetString("SettingArchivio", "PathProjectsActual", ""), root + "Gliders/");
  EXPECT_EQ(ini.GetInt("SettingArchivio", "ShowPreview", 0), 1);
  // The copied project's name is stored too, and it is the source "Wing", not the clone or the
  // pasted copy.
  EXPECT_EQ(ini.GetString("SettingArchivio", "NomeProgettoCopied", ""), "Wing");
  Open();
  EXPECT_EQ(dialog->CurrentFolder(), root + "Gliders/");
}

TEST_F(ArchiveDialog, NoButtonCaptionShowsItsKeyMarker) {
  Open();
  dialog->show();
  dialog->grab();  // every button paints its caption
  int drawn = 0;
  for (const CIconButton* b : dialog->findChildren<CIconButton*>()) {
    SCOPED_TRACE(FromQ(b->objectName()));
    EXPECT_EQ(b->ShownCaption(), controls::CaptionWithoutMnemonic(b->text()));
    EXPECT_FALSE(b->ShownCaption().contains('&')) << FromQ(b->ShownCaption());
    ++drawn;
  }
  // Without this count the loop would pass even if no button had been found.
  EXPECT_GT(drawn, 10);
  EXPECT_EQ(dialog->findChild<CIconButton*>("id1001")->ShownCaption(), "New Project");
}

TEST_F(ArchiveDialog, GermanTextsShowWhole) {
  controls::testing::ScopedGermanCatalogue german;
  // Checked before the dialog is built: without the catalogue the texts would not be German and
  // the result would prove nothing.
  ASSERT_TRUE(german.Loaded()) << german.Error();
  EXPECT_EQ(controls::testing::ClippedTextsShown(Open(), "projects archive"), std::vector<std::string>{});
}

TEST_F(ArchiveDialog, NewModifyDoubleClickMaterialsAndPanImportOpenTheirWindows) {
  Open();
  std::vector<std::string> sheets;
  // Has to be armed again before each action that opens a sheet. The callback records the sheet's
  // project, checks that the dialog knows a child window is running, and closes the sheet
  // unchanged.
  const auto closeSheet = [&] {
    WhenShown<CProjectSheet>([&](CProjectSheet& sheet) {
      sheets.push_back(sheet.Project().GetName() + (sheet.Project().IsNew() ? " (new)" : ""));
      EXPECT_TRUE(dialog->IsChildRunning());
      sheet.reject();
    });
  };
  closeSheet();
  Click(CDialProjects::kNewProject);
  Select("Wing");
  closeSheet();
  Click(CDialProjects::kModify);
  closeSheet();
  // Double-clicking a project opens its sheet, the same as Modify, instead of entering it.
  dialog->List()->itemDoubleClicked(dialog->List()->currentItem(), 0);
  EXPECT_EQ(sheets, (std::vector<std::string>{" (new)", "Wing", "Wing"}));
  EXPECT_FALSE(dialog->IsChildRunning());
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Gliders", "Loose", "Wing"})) << "a sheet closed unchanged adds nothing";

  int others = 0;
  WhenShown<CDialMaterials>([&](CDialMaterials& d) { ++others, d.reject(); });
  Click(CDialProjects::kMaterials);
  WhenShown<CDialImportPanWindow>([&](CDialImportPanWindow& d) { ++others, d.reject(); });
  Click(CDialProjects::kImportPan);
  EXPECT_EQ(others, 2);
}

TEST_F(ArchiveDialog, ExportAndImportThroughTheFileChoosers) {
  Open();
  Select("Wing");
  const std::string file = dir.File("out/Wing.vrfp");
  platform::paths::EnsureFolder(dir.File("out"));
  // The chooser's answer is queued before the click, since the export asks for the file while the
  // click is being handled.
  ui.saveChoices = {file};
  Click(CDialProjects::kExport);
  ASSERT_TRUE(Exists("out/Wing.vrfp"));
  EXPECT_EQ(ui.fileRequests.back().fileName, "Wing.vrfp");

  ui.openChoices = {{file}};
  ui.answers = {Answer::Yes};
  // Written after the export, so the exported file does not contain it. Its absence after the
  // import shows that the project folder was replaced, not merged.
  dir.Write("archive/Wing/Stale.txt", "gone after the replacement");
  Click(CDialProjects::kImport);
  EXPECT_EQ(dialog->Selected().name, "Wing");
  EXPECT_FALSE(Exists("archive/Wing/Stale.txt"));
  EXPECT_EQ(dir.Read("archive/Wing/View.gif"), "gif");

  // An unreadable file must give a message and leave no folder named after it.
  dir.Write("out/broken.vrfp", "PK not really");
  ui.openChoices = {{dir.File("out/broken.vrfp")}};
  Click(CDialProjects::kImport);
  EXPECT_TRUE(ui.Saw("cannot be imported"));
  EXPECT_FALSE(Exists("archive/broken"));
}

TEST_F(ArchiveDialog, PreviewShowsThePlanDrawingOnlyWhenSwitchedOn) {
  {
    // Stores a plan with a single segment in the project's folder, so a count of 1 in the preview
    // can only come from this file.
    CCadDrawing plan;
    plan.Initialize({}, nullptr);
    plan.GetCollection()->GetAt(plan.GetCollection()->AddNew())->MakeSegment(CPoint2D(0, 0), CPoint2D(100, 50),
                                                                            drawing::kKindLine);
    ASSERT_EQ(plan.Save(dir.File("archive/Wing/WingPlan1.kv1"), false), 1);
  }
  Open();
  Select("Wing");
  ASSERT_NE(dialog->PreviewDrawing(), nullptr);
  // With the switch off the preview drawing exists but stays empty; turning the switch on fills it
  // without selecting the project again.
  EXPECT_EQ(dialog->PreviewDrawing()->GetCollection()->GetCount(), 0);
  dialog->findChild<QCheckBox*>("id1153")->setChecked(true);
  EXPECT_EQ(dialog->PreviewDrawing()->GetCollection()->GetCount(), 1);
  EXPECT_EQ(dialog->Preview()->Viewer().Drawing, dialog->PreviewDrawing());
  // "Loose" has no plan, so the drawing of the previous selection must be cleared.
  Select("Loose");
  EXPECT_EQ(dialog->PreviewDrawing()->GetCollection()->GetCount(), 0);
}

TEST_F(ArchiveDialog, View3DBuildsTheStoredWingAndOpensThePreview) {
  {
    // The fixture's "Wing" has settings but no panels, so a wing with real geometry is saved here
    // for the 3D view to build.
    CProgetto p(root, "", 1);
    p.SetName("Built");
    ASSERT_TRUE(BuildStraightPanel(p, FourDigitAirfoil(0.02, 0.4, 0.12, 61, "NACA 2412"), 220.0));
    ASSERT_EQ(p.SaveWithName(0, 0), 1) << p.GetLastSaveError();
  }
  int opened = 0;
  // Counts the openings in place of a real preview window.
  CProgetto::SetPreview3DOpener([&](CDati3DView&) { ++opened; });
  Open();
  Select("Built");
  Click(CDialProjects::kView3D);
  EXPECT_EQ(opened, 1) << (ui.messages.empty() ? "" : ui.Texts().front());
}

// The program as shipped: the installer makes the archive the start screen
// and the target of the main frame's "Projects".
TEST(ArchiveStartScreen, StartUpAndCommand32771OpenTheArchive) {
  ShippedProgram program;
  AppEnvironment& env = program.env;
  ASSERT_TRUE(env.runStartScreen);

  std::vector<std::string> seen;
  // Notes the folder the archive opened in, then leaves through Close so that the waiting program
  // continues.
  const auto closeArchive = [&] {
    WhenShown<CDialProjects>([&](CDialProjects& archive) {
      seen.push_back(archive.CurrentFolder());
      archive.Button(CDialProjects::kClose)->click();
    });
  };
  {
    // Armed before InitInstance because the start screen runs inside that call. The block destroys
    // the app before the environment it was built on.
    closeArchive();
    CVelkorFoamApp app(env);
    ASSERT_TRUE(app.InitInstance({}));
    ASSERT_EQ(seen.size(), 1u) << "the start screen did not show the archive";
    EXPECT_EQ(seen[0], ProjectsFolder);
    fs::create_directories(ProjectsFolder + "Inner");
    // Changing the stored folder between the two openings shows that the command reads the setting
    // afresh.
    CSettingsFile().WriteString("SettingArchivio", "PathProjectsActual", ProjectsFolder + "Inner/");
    closeArchive();
    app.MainFrame()->Command(platform::command_id::kProjects)->trigger();
    ASSERT_EQ(seen.size(), 2u) << "the Projects command did not open the archive";
    EXPECT_EQ(seen[1], ProjectsFolder + "Inner/");
    app.ExitInstance();
  }
}

}  // namespace
