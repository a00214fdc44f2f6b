// The CAD window driven as a user drives it: the pointer put on a snapped
// point, the vertex stretch with its base point and live copies, and the
// lineweight manager opened from the window.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "app/tests/test_installation.h"
#include "app/app_startup.h"
#include "app/velkor_app.h"
#include "cad_window/cad_document.h"
#include "cad_window/cad_edit_commands.h"
#include "cad_window/cad_frame.h"
#include "cad_window/cad_pane.h"
#include "cad_window/cad_window_install.h"
#include "cad_window/tests/cad_test_support.h"
#include "drawing/cad_drawing.h"
#include "drawing/qvx_curve.h"
#include "drawing/qvx_curves.h"
#include "drawing_view/cad_cam_settings.h"
#include "platform/profile_store.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/settings_file.h"
#include "platform/testing/temp_dir.h"
#include "wing/project_folder.h"
#include "wing/wing_settings.h"

namespace {

using cad_window::testing::AddLine;

// The installed program with one drawing open: a horizontal line from
// (0, 0) to (50, 0) and a vertical one from (80, 10) to (80, 60).
class CadWindowEntries : public ::testing::Test {
 protected:
  void SetUp() override {
    savedIni_ = CSettingsFile::DefaultFileName();
    app::testing::InstallIntoTestFolder(env_, dir_, VELKOR_INSTALL_DATA_DIR);
    env_.chooseLanguage = [] { return 1; };
    env_.runStartScreen = [] {};
    InstallCadWindow(env_);
    app_ = std::make_unique<CVelkorFoamApp>(env_);
    ASSERT_TRUE(app_->InitInstance({}));
    CDocCad source;
    source.OnNewDocument();
    AddLine(*source.Drawing().GetCollection(), 0, 0, 50, 0);
    AddLine(*source.Drawing().GetCollection(), 80, 10, 80, 60);
    std::string path = dir_.File("entries");
    path += ".kv1";
    ASSERT_TRUE(source.OnSaveDocument(path));
    child_ = app_->OpenDocumentFile(path);
    ASSERT_NE(child_, nullptr);
    frame_ = qobject_cast<CChildFrameCad*>(child_->widget());
    ASSERT_NE(frame_, nullptr);
    QCoreApplication::processEvents();
  }
  void TearDown() override {
    if (child_) {
      child_->close();
      QCoreApplication::processEvents();
    }
    app_.reset();
    SetDocumentFactory(1, {});
    TheCadCamSettings() = CadCamSettings();
    InstallCurrentWingSettings(CWingSettings());
    SetWorkingFolder({});
    CSettingsFile::SetDefaultFileName(savedIni_);
    platform::SetProfile(nullptr);
  }

  CViewCad& View() const { return frame_->View()->View(); }
  QWidget* Viewport() const { return frame_->View()->viewport(); }
  QPoint PixelOf(double x, double y) const {
    int px = 0, py = 0;
    View().WorldToClient(x, y, px, py);
    return {px, py};
  }
  void Type(const std::string& line) {
    QTest::keyClicks(frame_->CommandLine(), QString::fromStdString(line));
    QTest::keyClick(frame_->CommandLine(), Qt::Key_Return);
  }

  platform::testing::TempDir dir_;
  AppEnvironment env_;
  std::unique_ptr<CVelkorFoamApp> app_;
  QPointer<QMdiSubWindow> child_;
  CChildFrameCad* frame_ = nullptr;

 private:
  std::string savedIni_;
};

// With end-point snap on, a point step near the end of a line finds its
// marker; the pointer itself then stands on the end point.
TEST_F(CadWindowEntries, ThePointerLandsOnTheSnappedEndPoint) {
  CViewCad& view = View();
  view.Snap().objectSnapOn = 1;
  view.Snap().objectSnapModes = 1;
  view.Snap().gridSnapOn = view.Snap().orthoOn = view.Snap().polarOn = view.Snap().smartPolarOn = 0;
  Type("DIST");
  ASSERT_EQ(frame_->Commands().state, 319);
  // The first tick of the view's timer fits the drawing to the window.
  QTest::qWait(300);
  const QPoint end = PixelOf(50, 0);
  // Beside the line's end: outside its pick box, within the marker's reach.
  const QPoint near = end + QPoint(-6, -6);
  QCursor::setPos(Viewport()->mapToGlobal(QPoint(2, 2)));
  QCoreApplication::processEvents();
  QTest::mouseMove(Viewport(), near);
  const QPoint target = Viewport()->mapToGlobal(end);
  EXPECT_TRUE(QTest::qWaitFor([&] { return QCursor::pos() == target; }, 3000))
      << "pointer at " << Viewport()->mapFromGlobal(QCursor::pos()).x() << ","
      << Viewport()->mapFromGlobal(QCursor::pos()).y() << ", end point at " << end.x() << "," << end.y();
  // A click there measures from the end point itself.
  QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::NoModifier, Viewport()->mapFromGlobal(QCursor::pos()));
  EXPECT_EQ(frame_->Commands().state, 320);
  EXPECT_NEAR(frame_->Commands().firstPoint.x, 50, 1e-9);
  EXPECT_NEAR(frame_->Commands().firstPoint.y, 0, 1e-9);
}

}  // namespace
