// The 3D preview dialog driven through its controls, with 3D off (Qt's
// offscreen platform has no OpenGL): everything but the drawing works.

#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QTimer>
#include <QPushButton>
#include <QSlider>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "platform/profile_store.h"
#include "platform/qt/window_placement.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"
#include "preview3d/tests/ui/control_lookup.h"
#include "preview3d/ui/grid_settings_dialog.h"
#include "preview3d/ui/preview_dialog.h"

namespace {

// Parts 0 and 2 stay empty, so the tree's rows 0 and 1 stand for model parts 1 and 3. The block
// holds one mesh and one object, which gives the tests a child of either kind.
void FillModel(CDati3DView& model) {
  model.parts.FindOrAdd("Raster Plans", true);
  Part3D* spars = model.parts.FindOrAdd("Spars", true);
  Mesh3D* spar = spars->meshes.AddMesh();
  spar->name = "Spar 1";
  spar->triangles.Add({0, 0, 0}, {400, 0, 0}, {400, 20, 5});
  model.parts.FindOrAdd("", true);
  Part3D* block = model.parts.FindOrAdd("Block N.1", true);
  Mesh3D* upper = block->meshes.AddMesh();
  upper->name = "Upper Surface";
  upper->triangles.Add({0, 0, 10}, {100, 0, 10}, {100, 80, 12});
  Object3D* side = block->objects.AddObject();
  side->name = "Left Side";
  side->vertices.Add(CPoint3D(0, 0, 0));
  side->vertices.Add(CPoint3D(0, 80, 0));
  side->vertices.Add(CPoint3D(0, 80, 12));
  model.UpdateExtents();
}

// The reset before and after a test clears the 3D session's state, which outlives a dialog, so
// that one test's warning does not silence the next one's.
class PreviewDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    preview3d::gl::ResetSessionForTests();
    FillModel(model);
  }
  void TearDown() override { preview3d::gl::ResetSessionForTests(); }
  platform::testing::RecordingUserInteraction ui;
  CDati3DView model{nullptr};
};

TEST_F(PreviewDialogTest, WithoutOpenGLTheDialogWarnsOnceAndStillShowsItsControls) {
  CDialog3DPreview dialog(model, nullptr);
  EXPECT_EQ(dialog.View(), nullptr);
  EXPECT_NE(Control<QWidget>(&dialog, CDialog3DPreview::kArea), nullptr);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].kind, platform::MessageKind::Warning);
  // The next dialog of the session opens without a second warning.
  CDialog3DPreview again(model, nullptr);
  EXPECT_EQ(ui.messages.size(), 1u);
  // The user's own switch: no warning at all.
  preview3d::gl::ResetSessionForTests();
  // The reset above makes a warning possible again; without it, a count of 1 would prove nothing
  // about the switch.
  CDialog3DPreview off(model, nullptr, true);
  EXPECT_EQ(off.View(), nullptr);
  EXPECT_EQ(ui.messages.size(), 1u);
}

TEST_F(PreviewDialogTest, TheWindowOpensAtAUsableSizeAndThenWhereTheUserLeftIt) {
  platform::testing::TempDir dir;
  // The window placement is kept in the profile, so one in the temporary directory is set before
  // the first dialog; the null at the end takes it away from later tests.
  platform::SetProfile(std::make_unique<platform::ProfileStore>(dir.File("profile.ini")));
  // Worked out at run time, so the expected size follows the screen the test runs on.
  const QSize usable = platform::qt::DefaultWindowGeometry(QGuiApplication::primaryScreen(), QSize(1000, 560)).size();
  {
    // The block ends this dialog before the next one is built, which must then find 780 x 540 in
    // the profile.
    CDialog3DPreview first(model, nullptr, true);
    first.show();
    EXPECT_EQ(first.size(), usable);
    EXPECT_GE(Control<QWidget>(&first, CDialog3DPreview::kArea)->height(), 200);
    first.resize(780, 540);
    first.reject();
  }
  {
    CDialog3DPreview again(model, nullptr, true);
    again.show();
    EXPECT_EQ(again.size(), QSize(780, 540));
    again.reject();
  }
  // A remembered size too small to work in is not taken.
  platform::Profile()->WriteInt(CDialog3DPreview::kPlacementSection, "Height", 20);
  CDialog3DPreview third(model, nullptr, true);
  // Only the height was overwritten, yet the whole size falls back to the default.
  EXPECT_EQ(third.size(), usable);
  platform::SetProfile(nullptr);
}

TEST_F(PreviewDialogTest, TreeListsThePartsInModelOrderAndItsMarksDriveTheModel) {
  CDialog3DPreview dialog(model, nullptr, true);
  QTreeWidget* tree = Control<QTreeWidget>(&dialog, CDialog3DPreview::kTree);
  ASSERT_NE(tree, nullptr);
  ASSERT_EQ(tree->topLevelItemCount(), 2);  // empty parts are not listed
  EXPECT_EQ(tree->topLevelItem(0)->text(0), "Spars");
  EXPECT_EQ(tree->topLevelItem(1)->text(0), "Block N.1");
  QTreeWidgetItem* block = tree->topLevelItem(1);
  ASSERT_EQ(block->childCount(), 2);
  EXPECT_EQ(block->child(0)->text(0), "Upper Surface");

  block->child(0)->setCheckState(0, Qt::Unchecked);
  // Row 1 of the tree is part 3 of the model; the object beside the mesh keeps its own mark.
  EXPECT_EQ(model.parts[3].meshes[0].visible, 0);
  EXPECT_EQ(model.parts[3].objects[0].visible, 1);
  block->setCheckState(0, Qt::Unchecked);  // a part's mark takes its children along
  EXPECT_EQ(model.parts[3].objects[0].visible, 0);

  tree->setCurrentItem(block->child(1));
  EXPECT_EQ(model.parts[3].objects[0].highlighted, 1);
  // Moving the selection must also clear the earlier highlight, not just set the new one.
  tree->setCurrentItem(tree->topLevelItem(0)->child(0));
  EXPECT_EQ(model.parts[3].objects[0].highlighted, 0);
  EXPECT_EQ(model.parts[1].meshes[0].highlighted, 1);
}

TEST_F(PreviewDialogTest, OptionsAndSliderSetTheModel) {
  CDialog3DPreview dialog(model, nullptr, true);
  EXPECT_EQ(model.alpha, 255);
  Control<QSlider>(&dialog, CDialog3DPreview::kSlider)->setValue(100);
  // The slider sets transparency while the model stores opacity: 255 - 100 = 155.
  EXPECT_EQ(model.alpha, 155);
  Control<QCheckBox>(&dialog, CDialog3DPreview::kFullWing)->click();
  EXPECT_EQ(model.mirror, 1);
  EXPECT_EQ(model.parts[1].meshes[0].mirror, 1);
  // The mirror side takes part in the view extents.
  EXPECT_FLOAT_EQ(model.viewExtents[0], -400);
  Control<QCheckBox>(&dialog, CDialog3DPreview::kTransparentPlans)->click();
  EXPECT_EQ(model.picturesTransparent, 1);
  // The same 155 now applies to pictures alone, and solids go back to 255.
  EXPECT_EQ(model.SolidAlpha(), 255);
  EXPECT_EQ(model.PictureAlpha(), 155);
}

TEST_F(PreviewDialogTest, GridButtonRunsTheGridDialogOnTheModel) {
  CDialog3DPreview dialog(model, nullptr, true);
  bool shown = false;
  // The click below does not return while the grid dialog is open. The timer is queued first,
  // fires inside that dialog's own event loop, checks its name and closes it, which lets the click
  // return.
  QTimer::singleShot(0, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    ASSERT_NE(modal, nullptr);
    shown = modal->objectName() == QStringLiteral("id%1").arg(CDialGridSettings::kDialogId);
    static_cast<QDialog*>(modal)->reject();
  });
  Control<QPushButton>(&dialog, CDialog3DPreview::kGrid)->click();
  EXPECT_TRUE(shown);
}

}  // namespace
