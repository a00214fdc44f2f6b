// The 3D preview in German, drawn through Mesa: its buttons, switches and
// the readout of the top view show whole.
#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <gtest/gtest.h>

#include "controls/testing/clipped_texts.h"
#include "platform/testing/recording_user_interaction.h"
#include "preview3d/tests/ui/control_lookup.h"
#include "preview3d/ui/preview_dialog.h"

namespace {

TEST(PreviewInGerman, TheControlsAndTheTopViewsReadoutShowWhole) {
  preview3d::gl::ResetSessionForTests();
  platform::testing::RecordingUserInteraction ui;
  controls::testing::ScopedGermanCatalogue german;
  ASSERT_TRUE(german.Loaded()) << german.Error();
  CDati3DView model{nullptr};
  Part3D* part = model.parts.FindOrAdd("Block N.1", true);
  Mesh3D* mesh = part->meshes.AddMesh();
  mesh->name = "Obere Fl\xC3\xA4" "che";
  mesh->triangles.Add({0, 0, 0}, {400, 0, 0}, {400, 100, 0});
  model.UpdateExtents();
  {
    CDialog3DPreview dialog(model, nullptr);
    EXPECT_EQ(controls::testing::ClippedTextsShown(dialog, "3D preview"), std::vector<std::string>{});
    // Without OpenGL the controls are all there is; with it, the top view reads the point out.
    if (CView3DWnd* view = dialog.View()) {
      dialog.show();
      view->Capture();
      Control<QPushButton>(&dialog, CDialog3DPreview::kTop)->click();
      view->Capture();
      const QPoint centre(view->width() / 2, view->height() / 2);
      QMouseEvent move(QEvent::MouseMove, centre, view->mapToGlobal(centre), Qt::NoButton, Qt::NoButton,
                       Qt::NoModifier);
      QApplication::sendEvent(view, &move);
      ASSERT_FALSE(model.caption.empty());
      EXPECT_EQ(controls::testing::ClippedTextsShown(dialog, "3D preview, top view"), std::vector<std::string>{});
    }
  }
  preview3d::gl::ResetSessionForTests();
}

}  // namespace
