#pragma once
// The program from a test installation with the CAD window installed, in
// English and without its start screen; each test leaves the program-wide
// state as it found it.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPoint>
#include <QTest>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <memory>
#include <string>

#include "app/main_frame.h"
#include "app/tests/test_installation.h"
#include "app/velkor_app.h"
#include "cad_window/cad_frame.h"
#include "cad_window/cad_pane.h"
#include "cad_window/cad_window_install.h"
#include "drawing/compressed_stream.h"
#include "drawing_view/cad_cam_settings.h"
#include "platform/profile_store.h"
#include "platform/settings_file.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"
#include "project/project_folder.h"
#include "wing/wing_settings.h"

namespace cad_window::testing {

class CadProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedIni_ = CSettingsFile::DefaultFileName();
    app::testing::InstallIntoTestFolder(env, dir, VELKOR_INSTALL_DATA_DIR);
    env.chooseLanguage = [] { return 1; };
    env.runStartScreen = [] {};
    InstallCadWindow(env);
    app = std::make_unique<CVelkorFoamApp>(env);
    ASSERT_TRUE(app->InitInstance({}));
  }
  void TearDown() override {
    for (QMdiSubWindow* child : app->MainFrame()->MdiArea()->subWindowList()) child->close();
    QCoreApplication::processEvents();
    app.reset();
    SetDocumentFactory(1, {});
    CCompressedStream::SetMessagePump({});
    TheCadCamSettings() = CadCamSettings();
    InstallCurrentWingSettings(CWingSettings());
    SetWorkingFolder({});
    CSettingsFile::SetDefaultFileName(savedIni_);
    platform::SetProfile(nullptr);
  }

  // A drawing file opened as File > Open does, shown whole.
  CChildFrameCad* Open(const std::string& path) {
    QMdiSubWindow* child = app->OpenDocumentFile(path);
    QCoreApplication::processEvents();
    auto* frame = child ? qobject_cast<CChildFrameCad*>(child->widget()) : nullptr;
    if (frame) frame->View()->viewport()->repaint();
    return frame;
  }
  static QPoint PixelOf(CChildFrameCad& frame, double x, double y) {
    int px = 0, py = 0;
    frame.View()->View().WorldToClient(x, y, px, py);
    return {px, py};
  }
  // Types a line into the command line and presses Enter, as the user does.
  static void Type(CChildFrameCad& frame, const char* text) {
    CViewCad_EditPanel* pane = frame.CommandLine();
    pane->setFocus();
    QTest::keyClicks(pane, QString::fromUtf8(text));
    QTest::keyClick(pane, Qt::Key_Return);
  }

  platform::testing::TempDir dir;
  platform::testing::RecordingUserInteraction ui;
  AppEnvironment env;
  std::unique_ptr<CVelkorFoamApp> app;

 private:
  std::string savedIni_;
};

}  // namespace cad_window::testing
