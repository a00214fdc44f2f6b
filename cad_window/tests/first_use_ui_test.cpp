// What a new user does first in a CAD window, through the real window:
// picking with the mouse, typed values that must be refused, unknown words,
// the keys of the shortcut table, files that are no drawing and references
// whose file is missing.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "app/main_frame.h"
#include "app/velkor_app.h"
#include "cad_window/cad_document.h"
#include "cad_window/cad_edit_commands.h"
#include "cad_window/cad_frame.h"
#include "cad_window/cad_pane.h"
#include "cad_window/cad_window_install.h"
#include "cad_window/tests/cad_test_support.h"
#include "drawing/cad_drawing.h"
#include "drawing/compressed_stream.h"
#include "drawing/qvx_curve.h"
#include "drawing/qvx_curves.h"
#include "drawing_view/cad_cam_settings.h"
#include "drawing_view/ui/command_line_pane.h"
#include "platform/profile_store.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/settings_file.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"
#include "wing/project_folder.h"
#include "wing/wing_settings.h"

namespace fs = std::filesystem;
using cad_window::testing::AddLine;
using cad_window::testing::CountSelected;
using platform::qt::FromQ;
using platform::testing::RecordingUserInteraction;
using platform::testing::TempDir;

namespace {

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The program from a test installation, with one drawing open in its window.
class FirstUse : public ::testing::Test {
 protected:
  void SetUp() override {
    savedIni_ = CSettingsFile::DefaultFileName();
    fs::copy(VELKOR_INSTALL_DATA_DIR, dir.File("install"), fs::copy_options::recursive);
    env.programFolder = dir.File("install");
    env.documentsBase = dir.File("docs");
    env.dataBase = dir.File("data");
    env.instanceFolder = dir.File("run");
    env.profilePath = dir.File("profile.ini");
    env.programFile = dir.File("install/VelkorFoam");
    env.chooseLanguage = [] { return 1; };
    env.runStartScreen = [] {};
    env.installCrashHandler = false;
    env.showMaximized = false;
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

  // A drawing of a line from (0,0) to (50,20) and a circle round (80,60) of
  // radius 10, open and shown whole.
  CChildFrameCad* OpenLineAndCircle() {
    CDocCad source;
    source.OnNewDocument();
    CQvxCurves& c = *source.Drawing().GetCollection();
    AddLine(c, 0, 0, 50, 20);
    CQvxCurve& circle = *c.GetAt(c.AddNew());
    circle.MakeCircle(CPoint2D(80, 60), 10.0);
    const std::string path = dir.File("first.kv1");
    if (!source.OnSaveDocument(path)) return nullptr;
    return Open(path);
  }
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
  static std::string LastLine(CChildFrameCad& frame) { return frame.Commands().Pane().GetLastLine(); }
  static std::string Shown(CChildFrameCad& frame) { return FromQ(frame.CommandLine()->toPlainText()); }

  TempDir dir;
  RecordingUserInteraction ui;
  AppEnvironment env;
  std::unique_ptr<CVelkorFoamApp> app;

 private:
  std::string savedIni_;
};

// Every vertex of every entity, to tell whether anything moved.
std::vector<double> Geometry(const CQvxCurves& c) {
  std::vector<double> out;
  for (int i = 0; i < c.GetCount(); ++i) {
    const CRectD e = c.GetAt(i)->GetExtents();
    out.insert(out.end(), {e.left, e.top, e.right, e.bottom});
  }
  return out;
}

TEST_F(FirstUse, AClickOnAnEntityOutlineSelectsIt) {
  CChildFrameCad* frame = OpenLineAndCircle();
  ASSERT_NE(frame, nullptr);
  CQvxCurves& c = *frame->Document().Drawing().GetCollection();
  ASSERT_EQ(c.GetCount(), 2);
  QWidget* viewport = frame->View()->viewport();
  struct Case {
    const char* what;
    double x, y;
    int index;
    bool objectSnap;
  } cases[] = {{"a line", 20, 8, 0, false},
               {"a line, object snap on", 30, 12, 0, true},
               {"a circle's outline", 80, 70, 1, false},
               {"a circle's outline, object snap on", 70, 60, 1, true}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    frame->Commands().RunCommandText("AI_SELNONE");
    frame->View()->View().Snap().objectSnapOn = k.objectSnap ? 1 : 0;
    ASSERT_EQ(CountSelected(c), 0);
    const QPoint at = PixelOf(*frame, k.x, k.y);
    QTest::mouseMove(viewport, at);
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_TRUE(c.GetAt(k.index)->IsSelected());
    EXPECT_EQ(CountSelected(c), 1);
    EXPECT_NE(Shown(*frame).find("Selected 1 objects"), std::string::npos) << Shown(*frame);
    EXPECT_EQ(frame->Commands().commandCode, 0);
  }
}

}  // namespace
