// The shell's windows in German: the main frame as the program starts in
// German, the page dialog its reports open in, the multi-page print preview
// and the progress windows, every text whole.
#include <gtest/gtest.h>

#include <QApplication>

#include "app/main_frame.h"
#include "app/print_preview.h"
#include "app/program_globals.h"
#include "app/progress_dialogs.h"
#include "app/tests/placeholder_documents.h"
#include "app/tests/test_installation.h"
#include "app/velkor_app.h"
#include "controls/testing/clipped_texts.h"
#include "platform/html_template.h"
#include "platform/profile_store.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/settings_file.h"
#include "platform/string_table.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"
#include "project/project_folder.h"
#include "wing/wing_settings.h"

namespace {

using controls::testing::ClippedTextsShown;

// Sets up an installation in a temporary folder with the shipped catalogue and the placeholder
// documents, so that Start can run the real application. Process-wide settings are kept and put
// back around each test.
class ShellInGerman : public ::testing::Test {
 protected:
  void SetUp() override {
    app::testing::InstallPlaceholderDocuments();
    // These globals are kept before the installation and the program can touch them.
    savedIni_ = CSettingsFile::DefaultFileName();
    saved3D_ = Is3DDisabled;
    savedLimit_ = IsDialogSizeLimited;
    app::testing::InstallIntoTestFolder(env_, dir_, VELKOR_INSTALL_DATA_DIR);
    // The result is the language number to store in the profile; a negative one means that no
    // catalogue was there.
    const int code = app::testing::InstallShippedCatalogue(dir_, controls::testing::LayoutCheckLanguage());
    ASSERT_GE(code, 0) << "no shipped catalogue for " << controls::testing::LayoutCheckLanguage()
                       << " (build velkor_catalogues)";
    // Neither the start screen nor the language choice may wait for a user.
    env_.runStartScreen = [] {};
    env_.chooseLanguage = [] { return 1; };
    // The profile has to be in place before the language number is written, and both before Start,
    // which brings the program up in that language.
    platform::SetProfile(std::make_unique<platform::ProfileStore>(env_.profilePath));
    platform::Profile()->WriteInt("Impostazioni", "CodLingua", code);
  }
  void TearDown() override {
    // The application goes first, while the catalogue, the profile and the document factories it
    // was started with still exist.
    app_.reset();
    platform::ClearCatalogue();
    app::testing::RemovePlaceholderDocuments();
    InstallCurrentWingSettings(CWingSettings());
    SetWorkingFolder({});
    CSettingsFile::SetDefaultFileName(savedIni_);
    Is3DDisabled = saved3D_;
    IsDialogSizeLimited = savedLimit_;
    platform::SetProfile(nullptr);
  }
  CMainFrame& Start() {
    app_ = std::make_unique<CVelkorFoamApp>(env_);
    // ASSERT_TRUE returns without a value and so cannot be used in a function that returns a
    // reference.
    EXPECT_TRUE(app_->InitInstance({}));
    return *app_->MainFrame();
  }

  platform::testing::TempDir dir_;
  platform::testing::RecordingUserInteraction ui_;
  AppEnvironment env_;
  std::unique_ptr<CVelkorFoamApp> app_;
  std::string savedIni_;
  bool saved3D_ = false;
  bool savedLimit_ = false;
};

TEST_F(ShellInGerman, TheMainFrameAndTheReportPageDialogShowTheirTextsWhole) {
  CMainFrame& frame = Start();
  // Without this check a failed catalogue would leave the English texts in place, and those could
  // fit where the German ones do not.
  ASSERT_NE(platform::LoadText(platform::text_id::kFrameLanguage), "Language") << "the catalogue is in force";
  frame.resize(1024, 700);
  EXPECT_EQ(ClippedTextsShown(frame, "main frame"), std::vector<std::string>{});
  // A report, in the program's own page dialog when no desktop browser takes it.
  const std::string page = dir_.Write("Report.htm", "<html><body><p>Rippe 1</p></body></html>");
  frame.show();
  // A modal dialog holds up its caller until it closes, so the call is handed to the helper, which
  // looks at the texts while the dialog is open.
  EXPECT_EQ(controls::testing::ClippedTextsOfModal([&] { platform::ShowHtmlPage(page); }, "report page"),
            std::vector<std::string>{});
  frame.hide();
}

TEST_F(ShellInGerman, ThePrintPreviewAndTheProgressWindowsShowTheirTextsWhole) {
  // This test does not call Start, so it loads the German texts itself.
  controls::testing::ScopedGermanCatalogue german;
  ASSERT_TRUE(german.Loaded()) << german.Error();
  PreviewSource source;
  source.pageCount = 3;
  // Drawing nothing is enough, because only the texts around the pages are checked.
  source.render = [](QImage&, int) {};
  {
    CMultiPagePreviewView preview(source);
    preview.resize(900, 700);
    EXPECT_EQ(ClippedTextsShown(preview, "print preview"), std::vector<std::string>{});
  }
  QWidget owner;
  owner.show();
  {
    // The dialog is given the address of stop, so stop is declared first and outlives it.
    int stop = 0;
    WorkingDialog working(&stop, &owner, platform::text_id::kLoadingInProgress, platform::text_id::kLoadingInProgress);
    EXPECT_EQ(ClippedTextsShown(working, "working"), std::vector<std::string>{});
  }
  {
    ProgressDialog progress(platform::text_id::kLoadingProject, &owner);
    EXPECT_EQ(ClippedTextsShown(progress, "progress"), std::vector<std::string>{});
  }
  {
    PercentDialog percent(platform::text_id::kLoadingInProgress, true);
    ASSERT_TRUE(percent.Create(&owner));
    EXPECT_EQ(ClippedTextsShown(percent, "percent"), std::vector<std::string>{});
    percent.DestroyWindow();
  }
  // The progress the program's model code asks for.
  platform::qt::QtUserInteraction qt([&owner]() -> QWidget* { return &owner; });
  // From here BeginProgress shows the shell's WorkingDialog. The returned progress object is not a
  // widget, so the window is looked for among the top-level ones.
  InstallShellProgress();
  auto progress = qt.BeginProgress(platform::LoadText(platform::text_id::kLoadingProject), true);
  progress->SetPosition(10);
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* shown = qobject_cast<WorkingDialog*>(w); shown && shown->isVisible())
      EXPECT_EQ(ClippedTextsShown(*shown, "model progress"), std::vector<std::string>{});
  // The progress ends while its maker, qt and the owner window are still there.
  progress.reset();
  platform::qt::SetProgressMaker({});
}

}  // namespace
