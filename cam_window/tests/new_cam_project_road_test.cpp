// File > "New Cam Project..." in the shipped program's main window: the
// new-project dialog asks the stock, the CAM window opens on it, and
// "Material setup" brings the dialog back locked on that stock.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>

#include "app/tests/test_installation.h"
#include "platform/testing/qt/when_shown.h"
#include "app/main_frame.h"
#include "app/velkor_app.h"
#include "cam/ui/new_cam_project_dialog.h"
#include "cam_window/cam_document.h"
#include "cam_window/cam_frame.h"
#include "drawing/cam_drawing.h"
#include "drawing/linear_tolerance.h"
#include "drawing/qvx_curves.h"
#include "drawing_view/cad_cam_settings.h"
#include "platform/profile_store.h"
#include "platform/settings_file.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"

namespace {

template <class W>
W* RoadControl(QWidget& dialog, int id) {
  // Controls are named "id" plus their number. The result is null when the number is missing or
  // the control is of another type than W.
  return dialog.findChild<W*>(QStringLiteral("id%1").arg(id));
}

// Types real key events, so the field's validators and change handlers run as for a user.
// Everything is selected first, so the text replaces the old value.
void RoadTypeInto(QWidget& d, int id, const char* text) {
  QLineEdit* edit = RoadControl<QLineEdit>(d, id);
  ASSERT_NE(edit, nullptr) << id;
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, QString::fromUtf8(text));
}

void RoadClickSpot(CDialNewCamProject& d, int index) {
  const cam::OriginSpot s = cam::OriginSpotAt(index);
  // Clicks slightly beside the spot's own coordinates, one pixel right and two down.
  QTest::mouseClick(RoadControl<COriginPicture>(d, COriginPicture::kId), Qt::LeftButton, {}, QPoint(s.x + 1, s.y + 2));
}

void RoadClickButton(QWidget& d, int id) { QTest::mouseClick(RoadControl<QPushButton>(d, id), Qt::LeftButton); }

class NewCamProjectRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    // The default settings file name is read before the installation is set up and put back in
    // TearDown, so later tests find the name they had.
    savedIni_ = CSettingsFile::DefaultFileName();
    app::testing::InstallIntoTestFolder(env, dir, VELKOR_INSTALL_DATA_DIR);
    // Both start-up questions get ready answers here, so InitInstance does not wait for a user.
    env.chooseLanguage = [] { return 1; };
    env.runStartScreen = [] {};
    InstallCamWindow();
    app = std::make_unique<CVelkorFoamApp>(env);
    ASSERT_TRUE(app->InitInstance({}));
  }
  void TearDown() override {
    // Windows are closed and their pending events handled while the main frame still exists; after
    // that the application can go.
    for (QMdiSubWindow* child : app->MainFrame()->MdiArea()->subWindowList()) child->close();
    QCoreApplication::processEvents();
    app.reset();
    SetDocumentFactory(2, {});
    TheCadCamSettings() = CadCamSettings();
    CSettingsFile::SetDefaultFileName(savedIni_);
    platform::SetProfile(nullptr);
  }
  QAction* MainCommand(int id) { return app->MainFrame()->findChild<QAction*>(QStringLiteral("id%1").arg(id)); }
  CChildFrameCam* ActiveCamFrame() {
    QMdiSubWindow* child = app->MainFrame()->MdiArea()->activeSubWindow();
    // Null when no window is active or when the active one is not a CAM window.
    return child ? qobject_cast<CChildFrameCam*>(child->widget()) : nullptr;
  }

  platform::testing::TempDir dir;
  platform::testing::RecordingUserInteraction ui;
  drawing::ScopedLinearTolerance keptTolerance{drawing::kDefaultLinearTolerance};
  AppEnvironment env;
  std::unique_ptr<CVelkorFoamApp> app;

 private:
  std::string savedIni_;
};

TEST_F(NewCamProjectRoad, TheDialogMakesTheStockAndMaterialSetupReopensItLocked) {
  QAction* newCam = MainCommand(34090);
  ASSERT_NE(newCam, nullptr);

  // Cancel makes no window.
  bool cancelled = false;
  // Registered before the command is triggered, since trigger returns only after the dialog has
  // been answered.
  platform::testing::WhenShown<CDialNewCamProject>([&](CDialNewCamProject& d) {
    cancelled = true;
    RoadClickButton(d, 2);
  });
  newCam->trigger();
  ASSERT_TRUE(cancelled) << "File > New Cam Project showed no dialog";
  EXPECT_TRUE(app->MainFrame()->MdiArea()->subWindowList().empty());

  bool asked = false;
  platform::testing::WhenShown<CDialNewCamProject>([&](CDialNewCamProject& d) {
    asked = true;
    EXPECT_EQ(d.parentWidget(), app->MainFrame());
    QComboBox* unit = RoadControl<QComboBox>(d, CDialNewCamProject::kUnitId);
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->currentText(), "Millimetres") << "the shipped units table";
    EXPECT_EQ(RoadControl<QLineEdit>(d, 1755)->text(), "20.000") << "a first start shows the defaults";
    RoadTypeInto(d, 1753, "300");
    RoadTypeInto(d, 1754, "200");
    RoadTypeInto(d, 1755, "10");
    RoadTypeInto(d, 2187, "0.02");
    // With a 300 x 200 stock the centre spot gives extents of -150 to 150 and -100 to 100, checked
    // below.
    RoadClickSpot(d, 4);  // the centre of the bottom face
    RoadClickButton(d, 1);
  });
  newCam->trigger();
  ASSERT_TRUE(asked);
  CChildFrameCam* frame = ActiveCamFrame();
  ASSERT_NE(frame, nullptr) << "no CAM window opened";
  CCamDrawing& drawing = frame->Document().Drawing();
  const CQvxCurves& c = *drawing.GetCollection();
  ASSERT_GE(c.GetCount(), 1);
  const CRectD stock = c.GetAt(0)->GetExtents();
  // Smaller and larger edge are taken by value, so the check holds whichever way the rectangle's
  // sides are ordered.
  EXPECT_NEAR(std::min(stock.left, stock.right), -150, 1e-9);
  EXPECT_NEAR(std::max(stock.left, stock.right), 150, 1e-9);
  EXPECT_NEAR(std::min(stock.top, stock.bottom), -100, 1e-9);
  EXPECT_NEAR(std::max(stock.top, stock.bottom), 100, 1e-9);
  EXPECT_DOUBLE_EQ(drawing.camSettings.stockThickness, 10);
  EXPECT_EQ(drawing.camSettings.stockOption, 0) << "Z 0 on the bottom face";
  EXPECT_DOUBLE_EQ(drawing.settings.tolerance, 0.02);
  EXPECT_DOUBLE_EQ(c.unitFactor, 1.0);
  EXPECT_EQ(c.unitAbbreviation, "mm");
  // Reads the settings file again to see that the accepted values were written for the next new
  // project.
  CSettingsFile ini;
  EXPECT_DOUBLE_EQ(ini.GetDouble("NewCamDoc", "Thickness", 0), 10);
  EXPECT_EQ(ini.GetInt("NewCamDoc", "iXOrigin", -1), 1);

  // "Material setup" from the CAM window's Toolpaths menu, on that stock.
  QAction* material = nullptr;
  for (QMenu* menu : frame->Menus())
    if (QAction* a = menu->findChild<QAction*>(QStringLiteral("id34113"))) material = a;
  ASSERT_NE(material, nullptr);
  bool locked = false;
  platform::testing::WhenShown<CDialNewCamProject>([&](CDialNewCamProject& d) {
    locked = true;
    // Unit, width and height are fixed once the project exists, while thickness and origin can
    // still be changed; the steps below do just that.
    EXPECT_FALSE(RoadControl<QComboBox>(d, CDialNewCamProject::kUnitId)->isEnabled());
    EXPECT_FALSE(RoadControl<QLineEdit>(d, 1753)->isEnabled());
    EXPECT_FALSE(RoadControl<QLineEdit>(d, 1754)->isEnabled());
    EXPECT_EQ(RoadControl<QLineEdit>(d, 1753)->text(), "300.000");
    EXPECT_EQ(RoadControl<COriginPicture>(d, COriginPicture::kId)->Index(), 4);
    RoadTypeInto(d, 1755, "12");
    // Moving the origin to a corner shifts the same stock: -150 to 150 becomes 0 to 300. The top
    // face changes the stock option from 0 to 1.
    RoadClickSpot(d, 9);  // the low corner of the top face
    RoadClickButton(d, 1);
  });
  material->trigger();
  ASSERT_TRUE(locked) << "Material setup showed no dialog";
  // Read through the same collection reference as before, so this also requires that the setup
  // changes the open drawing and does not replace its collection.
  const CRectD moved = c.GetAt(0)->GetExtents();
  EXPECT_NEAR(std::min(moved.left, moved.right), 0, 1e-9);
  EXPECT_NEAR(std::min(moved.top, moved.bottom), 0, 1e-9);
  EXPECT_NEAR(std::max(moved.left, moved.right), 300, 1e-9) << "the width stays";
  EXPECT_DOUBLE_EQ(drawing.camSettings.stockThickness, 12);
  EXPECT_EQ(drawing.camSettings.stockOption, 1);
  EXPECT_TRUE(ui.messages.empty()) << "no toolpath, no Z warning";
}

}  // namespace
