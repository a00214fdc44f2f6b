// The project's 3D scene of a built wing: what the preview window's parts
// tree lists after a page builder ran.

#include <gtest/gtest.h>

#include "imaging/image.h"
#include "preview3d/preview_model.h"
#include "preview3d/preview_window.h"
#include "wing/project_scene.h"
#include "wing_geometry/tests/element_wing_fixture.h"

namespace {

class ProjectSceneWingTest : public ElementWingTest {
 protected:
  // The opener is static and outlives the test, while the lambdas set below hold references to the
  // test's local variables. Clearing it keeps a later preview from calling into a finished test.
  void TearDown() override { CProgetto::SetPreview3DOpener(nullptr); }
};

TEST_F(ProjectSceneWingTest, PartsTreeListsThePictureThenEveryBlockWithItsSurfaces) {
  const int blocks = project->Blocchi.GetSize();
  ASSERT_GT(blocks, 1);
  imaging::Image picture(200, 100, 24);
  // The picture has to exist under the project's own path before the preview is built.
  ASSERT_TRUE(imaging::SaveFile(picture, project->ViewGifPath(1), imaging::ImageType::Png));
  project->ESISTE_IMMAGINE = 1;
  // The pixels 10 and 190 are matched to 0 and 550 mm, so 180 pixels span the wing, about 3.06 mm
  // each.
  project->Punto1ImmaginePixelX = 10, project->Punto2ImmaginePixelX = 190;
  project->Punto1ImmagineMM = {0, 0};
  project->Punto2ImmagineMM = {550, 0};

  std::vector<PartsTreeItem> tree;
  double distance = 0;
  // What the checks need is copied out while the scene is at hand, inside the callback.
  CProgetto::SetPreview3DOpener([&](CDati3DView& scene) {
    tree = scene.FillPartsTree();
    distance = preview3d::CameraDistance(scene);
  });
  PreviewOptionFlags options;
  project->Build3DPreviewPanels(options, -1);

  ASSERT_EQ(tree.size(), static_cast<size_t>(1 + blocks));
  EXPECT_EQ(tree[0].text, "Raster Plans");
  ASSERT_EQ(tree[0].children.size(), 1u);
  EXPECT_EQ(tree[0].children[0].text, "Planform");
  EXPECT_TRUE(tree[0].children[0].checked);  // shown once the preview opens
  for (int b = 1; b <= blocks; ++b) {
    EXPECT_EQ(tree[static_cast<size_t>(b)].text, "Block N." + std::to_string(b));
    std::vector<std::string> names;
    for (const auto& child : tree[static_cast<size_t>(b)].children) names.push_back(child.text);
    EXPECT_EQ(names, (std::vector<std::string>{"Upper Surface", "Lower Surface"})) << b;
  }
  // The wing's 550 mm span frames the camera.
  EXPECT_GT(distance, 1.75 * 550 - 1);
  EXPECT_TRUE(env.ui.messages.empty()) << env.ui.Texts().front();
}

TEST_F(ProjectSceneWingTest, CachedPreviewHidesTheChosenRibPart) {
  project->SetName("Cached");
  int opens = 0, tabsShown = -1, blocks = 0;
  CProgetto::SetPreview3DOpener([&](CDati3DView& scene) {
    ++opens;
    // The start value of -1 tells a hidden part, 0, from an opener that never ran.
    tabsShown = scene.parts.FindOrAdd("Ribs with building tabs", false)->shown;
    // rfind with position 0 matches only at the start, so this counts the names that begin with
    // the prefix.
    for (const auto& part : scene.parts.items) blocks += part->name.rfind("Block N.", 0) == 0 ? 1 : 0;
  });
  ASSERT_TRUE(project->Load3DPreviewCache(0)) << (env.ui.messages.empty() ? "" : env.ui.Texts().front());
  EXPECT_EQ(opens, 1);
  EXPECT_EQ(tabsShown, 0);
  EXPECT_EQ(blocks, project->Blocchi.GetSize());
}

}  // namespace
