// The 3D preview drawn through Mesa: framing, the picture, the readouts and
// the full-size mode.

#include <QApplication>
#include <QCheckBox>
#include <QSlider>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTreeWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/testing/recording_user_interaction.h"
#include "preview3d/tests/ui/control_lookup.h"
#include "preview3d/ui/preview_dialog.h"

namespace {

// A flat plate 400 x 100 mm, red.
void FillModel(CDati3DView& model) {
  Part3D* part = model.parts.FindOrAdd("Plate", true);
  Mesh3D* mesh = part->meshes.AddMesh();
  mesh->name = "Top";
  mesh->colour = 0x0000FF;
  mesh->triangles.Add({0, 0, 0}, {400, 0, 0}, {400, 100, 0});
  mesh->triangles.Add({0, 0, 0}, {400, 100, 0}, {0, 100, 0});
  model.showXY = 0;
  model.UpdateExtents();
}

void MoveMouse(QWidget* w, QPoint p, Qt::MouseButtons buttons = Qt::NoButton) {
  QMouseEvent e(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, buttons, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

void Click(QWidget* w, QPoint p) {
  QMouseEvent press(QEvent::MouseButtonPress, p, w->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, p, w->mapToGlobal(p), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(w, &release);
}

class PreviewDialogGlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    preview3d::gl::ResetSessionForTests();
    if (!preview3d::gl::Ensure3D()) GTEST_SKIP() << "no OpenGL here: " << preview3d::gl::CheckOpenGL().reason;
    FillModel(model);
  }
  void TearDown() override { preview3d::gl::ResetSessionForTests(); }
  platform::testing::RecordingUserInteraction ui;
  CDati3DView model{nullptr};
};

TEST_F(PreviewDialogGlTest, OpensFramedWithinASecondAndDrawsTheModel) {
  QElapsedTimer clock;
  clock.start();
  CDialog3DPreview dialog(model, nullptr);
  dialog.show();
  ASSERT_NE(dialog.View(), nullptr);
  const QImage frame = dialog.View()->Capture();
  const qint64 openMs = clock.elapsed();
  EXPECT_LT(openMs, 1000) << "opening took " << openMs << " ms";
  std::printf("preview opened and drew its first frame in %lld ms\n", static_cast<long long>(openMs));
  EXPECT_DOUBLE_EQ(dialog.View()->GetCameraDistance(), 700.0);
  ASSERT_FALSE(frame.isNull());
  int red = 0;
  for (int y = 0; y < frame.height(); y += 2)
    for (int x = 0; x < frame.width(); x += 2) {
      const QRgb p = frame.pixel(x, y);
      if (qRed(p) > 60 && qGreen(p) < 40 && qBlue(p) < 40) ++red;
    }
  EXPECT_GT(red, 100) << "the red plate is not in the picture";
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(PreviewDialogGlTest, AWingSizedModelOpensAndDrawsItsFirstFrameQuickly) {
  // As many meshes and triangles as the panels page of an eight-panel wing
  // of 40 stations a panel: 312 blocks of two surfaces, 310 000 triangles.
  CDati3DView wing(nullptr);
  for (int b = 0; b < 312; ++b) {
    Part3D* part = wing.parts.FindOrAdd("Block N." + std::to_string(b + 1), true);
    for (int side = 0; side < 2; ++side) {
      Mesh3D* mesh = part->meshes.AddMesh();
      mesh->name = side ? "Lower Surface" : "Upper Surface";
      for (int i = 0; i < 249; ++i) {
        const double x = b * 3.0, y = i * 1.0, z = side * 10.0;
        mesh->triangles.Add({x, y, z}, {x + 3, y, z}, {x + 3, y + 1, z + 0.5});
        mesh->triangles.Add({x, y, z}, {x + 3, y + 1, z + 0.5}, {x, y + 1, z + 0.5});
      }
    }
  }
  wing.UpdateExtents();
  QElapsedTimer clock;
  clock.start();
  CDialog3DPreview dialog(wing, nullptr);
  dialog.show();
  ASSERT_NE(dialog.View(), nullptr);
  ASSERT_FALSE(dialog.View()->Capture().isNull());
  const qint64 openMs = clock.elapsed();
  std::printf("a 310000-triangle model opened and drew its first frame in %lld ms\n", static_cast<long long>(openMs));
  // About 0.4 s on an idle machine (llvmpipe); the bound leaves room for a
  // loaded one and still catches a preview that rebuilds per frame.
  EXPECT_LT(openMs, 3000);
}

TEST_F(PreviewDialogGlTest, TopViewReadsOutThePointAndAClickMeasuresFromIt) {
  CDialog3DPreview dialog(model, nullptr);
  dialog.show();
  CView3DWnd* view = dialog.View();
  ASSERT_NE(view, nullptr);
  view->Capture();
  Control<QPushButton>(&dialog, CDialog3DPreview::kTop)->click();
  EXPECT_EQ(view->GetViewMode(), preview3d::ViewMode3D::XYTop);
  view->Capture();  // a frame sets the matrices the readout unprojects with
  const QPoint centre(view->width() / 2, view->height() / 2);
  MoveMouse(view, centre);
  // The middle of the window shows the model's centre (to a pixel).
  double x = 0, y = 0;
  ASSERT_EQ(std::sscanf(model.caption.c_str(), "x: %lfmm - y: %lfmm", &x, &y), 2) << model.caption;
  EXPECT_NEAR(x, model.centre[0], 2.0);
  EXPECT_NEAR(y, model.centre[1], 2.0);
  Click(view, centre);
  EXPECT_TRUE(view->Measure().Fixed());
  MoveMouse(view, centre + QPoint(40, 0));
  EXPECT_NE(model.caption.find(" - Dist: "), std::string::npos) << model.caption;
  EXPECT_NE(model.caption.find(" - dy: 0.00mm"), std::string::npos) << model.caption;
  // The free view shows no readout and ends the measure.
  Control<QPushButton>(&dialog, CDialog3DPreview::kFree)->click();
  EXPECT_TRUE(model.caption.empty());
  EXPECT_FALSE(view->Measure().Fixed());
}

// Pixels of the frame that are near the colour, to a tolerance per channel.
int CountNear(const QImage& frame, QRgb colour, int tolerance = 12) {
  int n = 0;
  for (int y = 0; y < frame.height(); y += 2)
    for (int x = 0; x < frame.width(); x += 2) {
      const QRgb p = frame.pixel(x, y);
      if (std::abs(qRed(p) - qRed(colour)) <= tolerance && std::abs(qGreen(p) - qGreen(colour)) <= tolerance &&
          std::abs(qBlue(p) - qBlue(colour)) <= tolerance)
        ++n;
    }
  return n;
}

TEST_F(PreviewDialogGlTest, WireframeTransparencyAndHighlightChangeThePicture) {
  CDialog3DPreview dialog(model, nullptr);
  dialog.show();
  CView3DWnd* view = dialog.View();
  ASSERT_NE(view, nullptr);
  Control<QPushButton>(&dialog, CDialog3DPreview::kTop)->click();
  const QPoint centre(view->width() / 2, view->height() / 2);
  const QRgb solid = view->Capture().pixel(centre);
  EXPECT_GT(qRed(solid), 150);
  EXPECT_LT(qGreen(solid), 60);

  // Half transparent: the background shows through the plate.
  Control<QSlider>(&dialog, CDialog3DPreview::kSlider)->setValue(128);
  const QRgb seeThrough = view->Capture().pixel(centre);
  EXPECT_GT(qGreen(seeThrough), 90);
  Control<QSlider>(&dialog, CDialog3DPreview::kSlider)->setValue(0);

  // Wireframe: the plate's inside is background.
  Control<QCheckBox>(&dialog, CDialog3DPreview::kWireframe)->click();
  const QImage wire = view->Capture();
  EXPECT_EQ(wire.pixel(centre.x() + 7, centre.y() - 13), qRgb(235, 255, 255));
  Control<QCheckBox>(&dialog, CDialog3DPreview::kWireframe)->click();

  // Picking the plate in the tree draws it in the highlight colour.
  model.parts[0].meshes[0].colour = 0xFF0000;  // blue
  view->RestoreDeviceObjects();
  EXPECT_LT(CountNear(view->Capture(), qRgb(255, 0, 0), 40), 100);  // the axis labels only
  QTreeWidget* tree = Control<QTreeWidget>(&dialog, CDialog3DPreview::kTree);
  tree->setCurrentItem(tree->topLevelItem(0)->child(0));
  EXPECT_EQ(model.parts[0].meshes[0].highlighted, 1);
  EXPECT_GT(CountNear(view->Capture(), qRgb(255, 0, 0), 40), 500);
}

TEST_F(PreviewDialogGlTest, APartDrawnOverAnotherInItsPlaneCoversItWithoutFighting) {
  // A core's sloped upper face, red, and the sheeting on it in the same
  // plane, blue, drawn after it: as many small triangles as a tessellated
  // skin, none of whose corners the core's two triangles share.
  CDati3DView wing(nullptr);
  const auto zOf = [](double y) { return 0.6 * y; };
  Mesh3D* core = wing.parts.FindOrAdd("Core", true)->meshes.AddMesh();
  core->colour = 0x0000FF;
  core->triangles.Add({0, 0, zOf(0)}, {400, 0, zOf(0)}, {400, 100, zOf(100)});
  core->triangles.Add({0, 0, zOf(0)}, {400, 100, zOf(100)}, {0, 100, zOf(100)});
  Mesh3D* skin = wing.parts.FindOrAdd("Sheeting", true)->meshes.AddMesh();
  skin->colour = 0xFF0000;
  constexpr int kColumns = 37, kRows = 11;
  for (int i = 0; i < kColumns; ++i)
    for (int j = 0; j < kRows; ++j) {
      const double x0 = 400.0 * i / kColumns, x1 = 400.0 * (i + 1) / kColumns;
      const double y0 = 100.0 * j / kRows, y1 = 100.0 * (j + 1) / kRows;
      skin->triangles.Add({x0, y1, zOf(y1)}, {x0, y0, zOf(y0)}, {x1, y0, zOf(y0)});
      skin->triangles.Add({x0, y1, zOf(y1)}, {x1, y0, zOf(y0)}, {x1, y1, zOf(y1)});
    }
  wing.showXY = 0;
  wing.UpdateExtents();
  CDialog3DPreview dialog(wing, nullptr);
  dialog.show();
  CView3DWnd* view = dialog.View();
  ASSERT_NE(view, nullptr);
  Control<QPushButton>(&dialog, CDialog3DPreview::kTop)->click();
  const QImage frame = view->Capture();
  ASSERT_FALSE(frame.isNull());
  int red = 0, blue = 0;
  for (int y = 0; y < frame.height(); ++y)
    for (int x = 0; x < frame.width(); ++x) {
      const QRgb p = frame.pixel(x, y);
      if (qRed(p) > 60 && qGreen(p) < 40 && qBlue(p) < 40) ++red;
      if (qBlue(p) > 60 && qGreen(p) < 40 && qRed(p) < 40) ++blue;
    }
  EXPECT_GT(blue, 5000) << "the sheeting is not in the picture";
  // The axis labels are red too: a few dozen pixels.
  EXPECT_LT(red, 150) << "the core shows through the sheeting on " << red << " pixels";
}

// Within one part too: a block's lower skin and a cut face of the same block
// on it, both sloped and seen from above through the block's transparency,
// triangulated differently; the face drawn later covers the earlier one.
TEST_F(PreviewDialogGlTest, FacesOfOnePartInOnePlaneDoNotFightInTheTopView) {
  CDati3DView wing(nullptr);
  const auto zOf = [](double x, double y) { return 0.3 * y + 0.05 * x; };
  Part3D* block = wing.parts.FindOrAdd("Block N.1", true);
  Mesh3D* cut = block->meshes.AddMesh();
  cut->colour = 0x0000FF;  // red
  constexpr int kColumns = 23, kRows = 7;
  for (int i = 0; i < kColumns; ++i)
    for (int j = 0; j < kRows; ++j) {
      const double x0 = 400.0 * i / kColumns, x1 = 400.0 * (i + 1) / kColumns;
      const double y0 = 100.0 * j / kRows, y1 = 100.0 * (j + 1) / kRows;
      cut->triangles.Add({x0, y0, zOf(x0, y0)}, {x1, y0, zOf(x1, y0)}, {x1, y1, zOf(x1, y1)});
      cut->triangles.Add({x0, y0, zOf(x0, y0)}, {x1, y1, zOf(x1, y1)}, {x0, y1, zOf(x0, y1)});
    }
  Mesh3D* skin = block->meshes.AddMesh();
  skin->colour = 0xFF0000;  // blue
  skin->name = "Lower Surface";
  skin->triangles.Add({0, 0, zOf(0, 0)}, {400, 0, zOf(400, 0)}, {400, 100, zOf(400, 100)});
  skin->triangles.Add({0, 0, zOf(0, 0)}, {400, 100, zOf(400, 100)}, {0, 100, zOf(0, 100)});
  // The skin's outline, as a block's surfaces carry it.
  skin->segmentStarts.Add({0, 0, zOf(0, 0)});
  skin->segmentEnds.Add({400, 0, zOf(400, 0)});
  wing.showXY = 0;
  wing.UpdateExtents();
  CDialog3DPreview dialog(wing, nullptr);
  dialog.show();
  CView3DWnd* view = dialog.View();
  ASSERT_NE(view, nullptr);
  Control<QPushButton>(&dialog, CDialog3DPreview::kTop)->click();
  const QImage frame = view->Capture();
  ASSERT_FALSE(frame.isNull());
  int red = 0, blue = 0;
  for (int y = 0; y < frame.height(); ++y)
    for (int x = 0; x < frame.width(); ++x) {
      const QRgb p = frame.pixel(x, y);
      if (qRed(p) > 60 && qGreen(p) < 40 && qBlue(p) < 40) ++red;
      if (qBlue(p) > 60 && qGreen(p) < 40 && qRed(p) < 40) ++blue;
    }
  EXPECT_GT(blue, 5000) << "the skin is not in the picture";
  // The axis labels are red too: a few dozen pixels.
  EXPECT_LT(red, 150) << "the cut face shows through the skin on " << red << " pixels";
}

TEST_F(PreviewDialogGlTest, LockedRotationHoldsThePlanView) {
  CDialog3DPreview dialog(model, nullptr);
  dialog.show();
  CView3DWnd* view = dialog.View();
  ASSERT_NE(view, nullptr);
  Control<QCheckBox>(&dialog, CDialog3DPreview::kLockRotation)->click();
  EXPECT_TRUE(view->GetLockRotation());
  EXPECT_EQ(view->GetViewMode(), preview3d::ViewMode3D::XYTop);
  const QImage before = view->Capture();
  // A left drag across the view turns nothing.
  const QPoint from(view->width() / 3, view->height() / 2), to(2 * view->width() / 3, view->height() / 3);
  QMouseEvent press(QEvent::MouseButtonPress, from, view->mapToGlobal(from), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(view, &press);
  MoveMouse(view, to, Qt::LeftButton);
  EXPECT_EQ(view->Capture().pixel(view->width() / 2, view->height() / 2),
            before.pixel(view->width() / 2, view->height() / 2));
  // Unlocked, the same drag turns the model.
  Control<QCheckBox>(&dialog, CDialog3DPreview::kLockRotation)->click();
  Control<QPushButton>(&dialog, CDialog3DPreview::kTop)->click();
  QApplication::sendEvent(view, &press);
  MoveMouse(view, to, Qt::LeftButton);
  EXPECT_NE(view->Arcball().QuatNow().w, 1.0f);
}

TEST_F(PreviewDialogGlTest, EscLeavesFullSizeFirstAndClosesTheDialogAfter) {
  CDialog3DPreview dialog(model, nullptr);
  dialog.show();
  QTreeWidget* tree = Control<QTreeWidget>(&dialog, CDialog3DPreview::kTree);
  Control<QPushButton>(&dialog, CDialog3DPreview::kFullSize)->click();
  EXPECT_TRUE(dialog.IsFullSize());
  EXPECT_FALSE(tree->isVisible());
  QTest::keyClick(&dialog, Qt::Key_Escape);
  EXPECT_FALSE(dialog.IsFullSize());
  EXPECT_TRUE(tree->isVisible());
  EXPECT_TRUE(dialog.isVisible());
  QTest::keyClick(&dialog, Qt::Key_Escape);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

}  // namespace
