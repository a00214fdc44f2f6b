// The CAM window in German, as the program's CAM template opens a new
// project (the toolpath tree, the view and the command line), and every
// page of its options sheet: every text whole.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QTimer>

#include "app/document_templates.h"
#include "app/program_globals.h"
#include "cam_window/cam_commands.h"
#include "cam_window/cam_document.h"
#include "cam_window/cam_frame.h"
#include "cam_window/cam_options_sheet.h"
#include "controls/testing/clipped_texts.h"
#include "drawing/cam_drawing.h"
#include "drawing_view/cad_cam_settings.h"
#include "drawing_view/tests/view_test_support.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"

namespace {

TEST(CamWindowInGerman, ANewProjectShowsItsWindowsTextsWhole) {
  platform::testing::TempDir dir;
  drawing_view::testing::ScopedProgramIni ini;
  platform::testing::RecordingUserInteraction ui;
  controls::testing::ScopedGermanCatalogue german;
  ASSERT_TRUE(german.Loaded()) << german.Error();
  InstallToolpathSection();
  CCadDrawing::SetFolders(dir.Path(), dir.Path());
  InstallCamWindow();
  // Answers in place of the new-project dialog; a modal dialog would stop the test, as nobody is
  // there to close it.
  SetNewCamProjectAsk([] {
    NewCamProjectValues v;
    v.thickness = 10;
    return std::optional<NewCamProjectValues>(v);
  });
  {
    // The area lives in its own block, so the window and its document are gone before the hooks
    // below are taken away.
    QMdiArea area;
    area.resize(1100, 750);
    QMdiSubWindow* child = DocumentFactory(2)(area, {});
    ASSERT_NE(child, nullptr);
    ASSERT_NE(qobject_cast<CChildFrameCam*>(child->widget()), nullptr);
    child->showMaximized();
    EXPECT_EQ(controls::testing::ClippedTextsShown(area, "CAM window"), std::vector<std::string>{});
    area.closeAllSubWindows();
  }
  // The factory, the source of open projects and the folders are global; they are emptied so that
  // later tests do not meet them.
  SetDocumentFactory(2, {});
  cam_window::SetOpenCamProjectsSource({});
  CCadDrawing::SetFolders({}, {});
}

TEST(CamOptionsInGerman, EveryPageShowsItsTextsWhole) {
  controls::testing::ScopedGermanCatalogue german;
  ASSERT_TRUE(german.Loaded()) << german.Error();
  platform::testing::RecordingUserInteraction ui;
  TheCadCamSettings() = CadCamSettings();
  std::vector<std::string> clipped;
  int pages = 0;
  // Queued before the sheet opens, because RunCamOptions returns only when the sheet is closed;
  // the timer then fires inside the sheet's own event loop. An ASSERT in here leaves only the
  // lambda, so the page count checked at the end also proves that it ran through.
  QTimer::singleShot(0, [&] {
    auto* sheet = qobject_cast<COpzioniCamSheet*>(QApplication::activeModalWidget());
    ASSERT_NE(sheet, nullptr);
    controls::GrowToTexts(*sheet);
    pages = sheet->Tabs()->count();
    for (int i = 0; i < pages; ++i) {
      sheet->Tabs()->setCurrentIndex(i);
      // Lets the newly chosen page be laid out before its texts are measured.
      QApplication::processEvents();
      for (const std::string& c : controls::ClippedTexts(*sheet))
        clipped.push_back(sheet->Tabs()->tabText(i).toStdString() + ": " + c);
    }
    // Closes the sheet without accepting it, which lets RunCamOptions return.
    sheet->reject();
  });
  cam_window::RunCamOptions(nullptr, nullptr);
  EXPECT_GT(pages, 1);
  EXPECT_EQ(clipped, std::vector<std::string>{});
  TheCadCamSettings() = CadCamSettings();
}

}  // namespace
