// The project's 3D scene: standard parts, the plan picture on the calibrated
// scale, the builders and the opening of the preview.

#include "project/project_scene.h"

#include <gtest/gtest.h>

#include "imaging/image.h"
#include "platform/atomic_file.h"
#include "platform/paths.h"
#include "preview3d/preview_model.h"
#include "project/preview_pages.h"
#include "project/progetto.h"
#include "project/tests/wing_test_env.h"

namespace {

// The opener is static state of CProgetto and the lambdas given to it capture locals of a test by
// reference. Clearing it in the destructor keeps a later test from calling into a dead stack
// frame, even when an ASSERT leaves the test early. The tile folder is shared in the same way and
// is reset along with it.
struct ScopedOpener {
  explicit ScopedOpener(CProgetto::Preview3DOpener opener) { CProgetto::SetPreview3DOpener(std::move(opener)); }
  ~ScopedOpener() {
    CProgetto::SetPreview3DOpener(nullptr);
    CProgetto::SetPictureTileFolder({});
  }
};

class ProjectSceneTest : public ::testing::Test {
 protected:
  std::unique_ptr<CProgetto> NewProject() { return std::make_unique<CProgetto>(env.Archive(), "", 1); }
  // A 300 x 200 picture as the project's plan picture (the bytes tell the format).
  void WritePicture(CProgetto& p) {
    imaging::Image picture(300, 200, 24);
    // A failed ASSERT returns from this helper alone, not from the calling test; the picture flag
    // then stays unset.
    ASSERT_TRUE(imaging::SaveFile(picture, p.ViewGifPath(1), imaging::ImageType::Png));
    p.ESISTE_IMMAGINE = 1;
  }
  std::vector<std::string> PartNames(CProgetto& p) {
    std::vector<std::string> names;
    for (const auto& part : p.Get3DScene().parts.items) names.push_back(part->name);
    return names;
  }
  WingTestEnv env;
};

const std::vector<std::string> kStandardNames = {
    "Raster Plans", "Root", "Spars", "Tip", "Leading edges", "Trailing edges", "Slots", "Lightening holes", "Joints",
    "External surfaces", "Internal cuts", "WingTip", "", "Ribs with building tabs"};

TEST_F(ProjectSceneTest, ResetMakesTheStandardPartsInKindOrderWithOneEmptyNamedPart) {
  auto p = NewProject();
  CDati3DView& scene = p->Get3DScene();
  // A part with content from earlier use: the exact comparison of names below shows that the reset
  // drops it instead of adding the standard parts behind it.
  scene.parts.FindOrAdd("Old part", true)->meshes.AddMesh();
  EXPECT_TRUE(p->Reset3DScene());
  EXPECT_EQ(PartNames(*p), kStandardNames);
  // With false as second argument FindOrAdd only looks up and returns null for an unknown name, so
  // the check cannot create the part it is looking for.
  for (int kind = 0; kind < kScene3DStandardParts; ++kind)
    EXPECT_NE(scene.parts.FindOrAdd(Scene3DPartName(kind), false), nullptr) << kind;
  // Two kinds share one name, so parts looked up by name are the same for both; a kind past the
  // named ones gives an empty string.
  EXPECT_EQ(Scene3DPartName(12), Scene3DPartName(13));
  EXPECT_EQ(Scene3DPartName(15), "");
  EXPECT_TRUE(scene.parts[0].pictures.IsEmpty());

  // The picture flag without the file: the parts and no picture.
  p->ESISTE_IMMAGINE = 1;
  EXPECT_TRUE(p->Reset3DScene());
  EXPECT_EQ(PartNames(*p), kStandardNames);
  EXPECT_TRUE(scene.parts[0].pictures.IsEmpty());
  // A picture flag without its file is tolerated silently: the reset succeeds and the user gets no
  // message.
  EXPECT_TRUE(env.ui.messages.empty());
}

TEST_F(ProjectSceneTest, PlanPictureLiesOnTheCalibratedScaleAndShowsWhenThePreviewOpens) {
  auto p = NewProject();
  WritePicture(*p);
  const std::string raster = env.dir.File("raster");
  platform::paths::EnsureFolder(raster);
  CDati3DView* opened = nullptr;
  int pictureVisibleAtOpen = -1;
  ScopedOpener opener([&](CDati3DView& scene) {
    opened = &scene;
    // Read inside the callback, because the test is about the state at the moment of opening, not
    // after Open3DPreview has returned.
    pictureVisibleAtOpen = scene.parts[0].pictures[0].visible;
  });
  CProgetto::SetPictureTileFolder(raster);
  p->LunghezzaMM = 400;
  p->DistanzaFraSemialiMM = 20;
  p->Punto1ImmaginePixelX = 50, p->Punto1ImmaginePixelY = 120, p->Punto2ImmaginePixelX = 250;
  // 300 mm over 200 pixels: 1.5 mm a pixel, where the wing length would give 2.
  p->Punto1ImmagineMM = {0, 0};
  p->Punto2ImmagineMM = {300, 0};
  ASSERT_TRUE(p->Reset3DScene());
  Part3D& plans = p->Get3DScene().parts[0];
  ASSERT_EQ(plans.pictures.GetSize(), 1);
  const Picture3D& plan = plans.pictures[0];
  EXPECT_EQ(plan.name, "Planform");
  // The reset places the picture but leaves it hidden; Open3DPreview turns it on before it calls
  // the opener, as the last check shows.
  EXPECT_EQ(plan.visible, 0);
  ASSERT_EQ(plan.tiles.size(), 1u);
  // Corners (-50 x 1.5 + 10, 120 x 1.5 - 300) and (+450, 180), y turned up.
  const CPoint3D a = plan.tiles[0]->Corner(0), b = plan.tiles[0]->Corner(2);
  // Across, the first point is the origin and half the gap between the half wings is added: (0 -
  // 50) x 1.5 + 20 / 2 = -65, and for the right edge (300 - 50) x 1.5 + 10 = 385.
  EXPECT_DOUBLE_EQ(a.x, -65);
  // Pixel row 120 lies at y = 0. The 80 rows beyond it make 80 x 1.5 = 120 mm on one side, the 120
  // rows before it 180 mm on the other.
  EXPECT_DOUBLE_EQ(a.y, 120);
  EXPECT_DOUBLE_EQ(b.x, 385);
  EXPECT_DOUBLE_EQ(b.y, -180);
  EXPECT_TRUE(platform::paths::FileExists(plan.tiles[0]->bitmapPath));

  p->Open3DPreview(1);
  EXPECT_EQ(opened, &p->Get3DScene());
  EXPECT_EQ(pictureVisibleAtOpen, 1);
}

TEST_F(ProjectSceneTest, BuildersOpenThePreviewOnTheResetSceneAndTheFullModelIsSaved) {
  auto p = NewProject();
  ASSERT_EQ(p->BuildDefaultPanels(), 1);
  int opens = 0;
  std::vector<std::string> namesAtOpen;
  ScopedOpener opener([&](CDati3DView& scene) {
    ++opens;
    // The names are copied afresh at each opening, since the next builder resets the same scene
    // and its parts.
    namesAtOpen.clear();
    for (const auto& part : scene.parts.items) namesAtOpen.push_back(part->name);
  });
  PreviewOptionFlags options;
  using Builder = std::function<void()>;
  const Builder builders[] = {
      [&] { Build3DPreviewPanels(*p, options, -1); },      [&] { Build3DPreviewSheetings(*p, options, -1); },
      [&] { Build3DPreviewLE(*p, options, 0); },           [&] { Build3DPreviewTE(*p, options, 0); },
      [&] { Build3DPreviewSpars(*p, options, 0, -1, nullptr); }, [&] { Build3DPreviewSlots(*p, options, 0); },
      [&] { Build3DPreviewHoles(*p, options, 0, 0); },     [&] { Build3DPreviewWingTip(*p, options); }};
  for (const Builder& build : builders) {
    build();
    // Builders may add parts of their own behind the standard ones, so only the front of the list
    // is compared. The size must be checked first: this form of std::equal takes the second
    // range's length on trust and would read past a shorter one.
    ASSERT_GE(namesAtOpen.size(), kStandardNames.size());
    EXPECT_TRUE(std::equal(kStandardNames.begin(), kStandardNames.end(), namesAtOpen.begin()));
  }
  EXPECT_EQ(opens, 8);

  ASSERT_TRUE(Build3DModel(*p, 1));
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(platform::ReadWholeFile(p->Preview3DPath(1), bytes));
  // The file opens with its version text.
  const std::string text(bytes.begin(), bytes.end());
  EXPECT_EQ(text.find("v3.00"), 4u);  // after its length
  EXPECT_EQ(opens, 8);  // saving the full model opens nothing
}

TEST_F(ProjectSceneTest, CachedPreviewOfPagesThatDoNotValidateOpensNothing) {
  auto p = NewProject();  // no name: the general page refuses
  int opens = 0;
  ScopedOpener opener([&](CDati3DView&) { ++opens; });
  EXPECT_FALSE(Load3DPreviewCache(*p, 0));
  EXPECT_EQ(opens, 0);
}

}  // namespace
