// The viewer's full-screen preview in German, opened from the viewer's own
// menu: the zoom buttons and the transparency caption show whole.
#include <gtest/gtest.h>

#include <memory>

#include "controls/testing/clipped_texts.h"
#include "drawing/cad_drawing.h"
#include "drawing/qvx_curves.h"
#include "imaging/image.h"
#include "wing_editors/ui/child_cad_viewer_widget.h"
#include "wing_editors/viewer_commands.h"

namespace {

TEST(FullScreenPreviewInGerman, TheViewersMenuOpensItWithItsTextsWhole) {
  controls::testing::ScopedGermanCatalogue german;
  ASSERT_TRUE(german.Loaded()) << german.Error();
  CCadDrawing drawing;
  drawing.Initialize({}, nullptr);
  ASSERT_TRUE(drawing.GetCollection()->AddNew(nullptr)->MakeSegment(CPoint2D(0, 0), CPoint2D(100, 50),
                                                                     drawing::kKindLine));
  // A plan behind the drawing brings the transparency slider and its caption.
  imaging::Image plan(40, 30, 8);
  ASSERT_TRUE(plan.IsValid());
  plan.Palette() = {{10, 20, 30, 0}, {200, 200, 200, 0}};
  drawing.background.placement = CRectD{0, 30, 40, 0};
  drawing.background.SetPicture(std::make_shared<const imaging::Image>(std::move(plan)));
  CChildCadViewerWidget widget;
  widget.Viewer().Drawing = &drawing;
  widget.resize(300, 200);
  widget.show();
  bool offered = false;
  widget.trackMenu = [&offered](const std::vector<wing_editors::ViewerMenuItem>& items, const QPoint&) {
    for (const auto& item : items) offered = offered || item.id == wing_editors::kFullScreenPreview;
    return static_cast<int>(wing_editors::kFullScreenPreview);
  };
  EXPECT_EQ(controls::testing::ClippedTextsOfModal([&] { widget.OnRButtonDown(QPoint(10, 10)); }, "full-screen preview"),
            std::vector<std::string>{});
  EXPECT_TRUE(offered);
}

}  // namespace
