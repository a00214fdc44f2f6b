// The CAM window in German, as the program's CAM template opens a new
// project: the toolpath tree, the view and the command line show whole.
#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>

#include "app/document_templates.h"
#include "app/program_globals.h"
#include "cam_window/cam_commands.h"
#include "cam_window/cam_document.h"
#include "cam_window/cam_frame.h"
#include "controls/testing/clipped_texts.h"
#include "drawing/cam_drawing.h"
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
  SetNewCamProjectAsk([] {
    NewCamProjectValues v;
    v.thickness = 10;
    return std::optional<NewCamProjectValues>(v);
  });
  {
    QMdiArea area;
    area.resize(1100, 750);
    QMdiSubWindow* child = DocumentFactory(2)(area, {});
    ASSERT_NE(child, nullptr);
    ASSERT_NE(qobject_cast<CChildFrameCam*>(child->widget()), nullptr);
    child->showMaximized();
    EXPECT_EQ(controls::testing::ClippedTextsShown(area, "CAM window"), std::vector<std::string>{});
    area.closeAllSubWindows();
  }
  SetDocumentFactory(2, {});
  cam_window::SetOpenCamProjectsSource({});
  CCadDrawing::SetFolders({}, {});
}

}  // namespace
