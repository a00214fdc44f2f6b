// The project's 3D scene of a built wing: what the preview window's parts
// tree lists after a page builder ran.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foam_blocks/block_preview_objects.h"
#include "imaging/image.h"
#include "preview3d/preview_model.h"
#include "preview3d/preview_window.h"
#include "project/preview_pages.h"
#include "project/project_scene.h"
#include "project/tests/element_wing_fixture.h"
#include "wing/station.h"
#include "wing_geometry/leading_edge.h"
#include "wing_geometry/spar_wizards.h"

namespace {

class ProjectSceneWingTest : public ElementWingTest {
 protected:
  // The opener outlives the test unless it is cleared, and it captures locals by reference.
  // TearDown also runs after a failed ASSERT, so the tests below can set openers without a guard
  // object.
  void TearDown() override { CProgetto::SetPreview3DOpener(nullptr); }
};

TEST_F(ProjectSceneWingTest, PartsTreeListsThePictureThenEveryBlockWithItsSurfaces) {
  const int blocks = project->Blocchi.GetSize();
  ASSERT_GT(blocks, 1);
  imaging::Image picture(200, 100, 24);
  ASSERT_TRUE(imaging::SaveFile(picture, project->ViewGifPath(1), imaging::ImageType::Png));
  project->ESISTE_IMMAGINE = 1;
  // The two points are 180 pixels apart and stand for 550 mm, about 3.06 mm a pixel.
  project->Punto1ImmaginePixelX = 10, project->Punto2ImmaginePixelX = 190;
  project->Punto1ImmagineMM = {0, 0};
  project->Punto2ImmagineMM = {550, 0};

  std::vector<PartsTreeItem> tree;
  double distance = 0;
  CProgetto::SetPreview3DOpener([&](CDati3DView& scene) {
    // The tree and the distance are taken as values while the opener runs, so the checks below do
    // not depend on what happens to the scene afterwards.
    tree = scene.FillPartsTree();
    distance = preview3d::CameraDistance(scene);
  });
  PreviewOptionFlags options;
  Build3DPreviewPanels(*project, options, -1);

  // The scene also holds the standard parts, yet the tree has one row for the picture and one for
  // each block: parts with nothing in them are not listed.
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
  // The cached preview validates the pages first, and the general page refuses a project without a
  // name.
  project->SetName("Cached");
  // Starting tabsShown at -1 keeps "the opener did not run" apart from the expected 0, which means
  // the part is there but hidden.
  int opens = 0, tabsShown = -1, blocks = 0;
  CProgetto::SetPreview3DOpener([&](CDati3DView& scene) {
    ++opens;
    tabsShown = scene.parts.FindOrAdd("Ribs with building tabs", false)->shown;
    for (const auto& part : scene.parts.items) blocks += part->name.rfind("Block N.", 0) == 0 ? 1 : 0;
  });
  ASSERT_TRUE(Load3DPreviewCache(*project, 0)) << (env.ui.messages.empty() ? "" : env.ui.Texts().front());
  EXPECT_EQ(opens, 1);
  EXPECT_EQ(tabsShown, 0);
  EXPECT_EQ(blocks, project->Blocchi.GetSize());
}

// The extents of a block part's objects of one name, or of its meshes.
CBox3D ExtentsOf(const Part3D& part, const std::string& objectName, int& count) {
  CBox3D box;
  count = 0;
  const auto add = [&](const CBox3D& more) {
    // The first box is taken over as it is, so the initial value of the result does not widen the
    // extents. With no match the count stays 0 and the box means nothing; callers check the count
    // first.
    if (count++ == 0) {
      box = more;
    } else {
      // The union is written into the box it also reads, so the old value is copied out first.
      const CBox3D previous = box;
      box.SetUnion(previous, more);
    }
  };
  if (objectName.empty()) {
    for (const auto& m : part.meshes.items) add(m->GetExtents());
  } else {
    for (const auto& o : part.objects.items)
      if (o->name == objectName) add(o->GetExtents());
  }
  return box;
}

// A block's side outlines stand at its stations and inside its surfaces,
// straight or bent by the dihedral, and only when the options show ribs.
class ProjectSceneSectionsTest : public ProjectSceneWingTest, public ::testing::WithParamInterface<double> {
 protected:
  // The parameter is the dihedral in radians, as the sine in the tolerance below shows. Building
  // here gives each parameter value its own wing.
  void SetUp() override { Build(GetParam()); }
};

TEST_P(ProjectSceneSectionsTest, SideOutlinesStandAtTheStationsInsideTheBlock) {
  project->DistanzaFraSemialiMM = 30.0;
  const Part3D* block = nullptr;
  CDati3DView* shown = nullptr;
  CProgetto::SetPreview3DOpener([&](CDati3DView& scene) {
    shown = &scene;
    // The pointer is used after the builder returns. That holds because the scene belongs to the
    // project and keeps its parts until the next build resets them.
    block = scene.parts.FindOrAdd("Block N.2", false);
  });
  struct Case {
    int kind;
    int32_t showRib;
    bool expected;
  };
  // Outlines need both a chosen kind and the rib option: kinds 1 and 2 show them, kind 1 without
  // the option does not, and kind -1 does not even with it.
  for (const Case& c : {Case{1, 1, true}, Case{2, 1, true}, Case{1, 0, false}, Case{-1, 1, false}}) {
    SCOPED_TRACE("kind " + std::to_string(c.kind) + " rib " + std::to_string(c.showRib));
    PreviewOptionFlags options;
    options.ShowCurrentRib = c.showRib;
    // Cleared before each build, so a builder that fails to open the preview trips the assertion
    // instead of reusing a pointer from the previous case.
    block = nullptr;
    Build3DPreviewPanels(*project, options, c.kind);
    ASSERT_TRUE(block);
    int left = 0, right = 0, surfaces = 0;
    const CBox3D l = ExtentsOf(*block, "Left Side", left), r = ExtentsOf(*block, "Right Side", right);
    const CBox3D all = ExtentsOf(*block, "", surfaces);
    ASSERT_GT(surfaces, 0);
    if (!c.expected) {
      EXPECT_EQ(left + right, 0);
      continue;
    }
    ASSERT_GT(left, 0);
    ASSERT_GT(right, 0);
    // Block 2 spans the second bay of the first panel.
    const CCentina& root = Station(0, 1);
    const CCentina& tip = Station(0, 2);
    // Stations are measured without the gap between the half wings, while the scene moves the half
    // wing out by half of it, here 30 / 2 = 15 mm.
    const double shift = project->DistanzaFraSemialiMM / 2;
    // A bent wing tilts its sections, which moves the outline's extents. The tolerance is 1 mm for
    // the straight wing and 1 + 30 x sin(0.1), about 4 mm, for the bent one.
    const double tol = 1.0 + 30.0 * std::fabs(std::sin(GetParam()));
    EXPECT_NEAR(l.Center().x, root.PuntoLE.x + shift, tol);
    EXPECT_NEAR(r.Center().x, tip.PuntoLE.x + shift, tol);
    for (const auto& [side, station] : {std::pair{&l, &root}, {&r, &tip}}) {
      EXPECT_GT(side->SizeY(), 0.5 * all.SizeY()) << "the outline spans the chord";
      EXPECT_GE(side->ymin, all.ymin - 0.5);
      EXPECT_LE(side->ymax, all.ymax + 0.5);
      // Raised by the station's elevation, which the straight wing has not.
      const auto outline = station->Section.Outline.GetExtents();
      const double rise = station->Section.ElevationMM;
      // Compares two conditions: the station is raised by more than 1 mm exactly when the wing is
      // bent. This keeps the bent case from passing on a wing that was built flat.
      EXPECT_EQ(rise > 1.0, GetParam() > 0.0);
      EXPECT_NEAR(side->zmax, outline.top + rise, tol);
      EXPECT_NEAR(side->zmin, outline.bottom + rise, tol);
      if (GetParam() == 0.0) {
        EXPECT_GE(side->zmin, all.zmin - 0.5);
        EXPECT_LE(side->zmax, all.zmax + 0.5);
      }
    }
  }
  ASSERT_TRUE(shown);
  EXPECT_TRUE(env.ui.messages.empty()) << env.ui.Texts().front();
}

// 0.1 radians is about 5.7 degrees.
INSTANTIATE_TEST_SUITE_P(StraightAndBent, ProjectSceneSectionsTest, ::testing::Values(0.0, 0.1));

// An edge that starts at the root rib and crosses the centre shows its
// piece there; the stored wizard's spars are marked when no ids are handed.
TEST_F(ProjectSceneWingTest, RootCrossingEdgesShowTheirPieceAtTheCentre) {
  project->DistanzaFraSemialiMM = 20.0;
  CLeadingEdge& crossing = *project->LeadingEdges.AddNew();
  SpanWholeWing(crossing);
  crossing.Nome = "Nose";
  crossing.EXTENDED = 1;
  CLeadingEdge& outer = *project->LeadingEdges.AddNew();
  SpanWholeWing(outer);
  // The second edge starts one panel further out, so it does not touch the root rib and must leave
  // no piece at the centre.
  outer.IndPannelloFrom = 1;
  outer.Nome = "Outer";
  outer.EXTENDED = 1;
  ASSERT_EQ(project->LeadingEdges.ApplyAll(false), 1);

  // A scene of its own, filled directly: no builder, reset or opener is involved, so its parts
  // come from AddRootElements alone.
  CDati3DView scene(nullptr);
  AddRootElements(*project, scene);
  const Part3D* ext = scene.parts.FindOrAdd("LE Ext.", false);
  ASSERT_TRUE(ext);
  ASSERT_GT(ext->objects.GetSize(), 0);
  for (const auto& o : ext->objects.items) {
    EXPECT_EQ(o->name, "Nose") << "only the edge from the root rib";
    const CBox3D box = o->GetExtents();
    // Span positions grow outwards from the centre, so a smaller x than the root station's means
    // that the piece lies on the inner side of the root rib.
    EXPECT_LT(box.xmin, Station(0, 0).GetSpanPosition(true)) << "the piece reaches in towards the centre";
  }
  // These parts are made on demand: without a trailing edge or spar at the root the lookup returns
  // null, not an empty part.
  EXPECT_FALSE(scene.parts.FindOrAdd("TE Ext.", false));
  EXPECT_FALSE(scene.parts.FindOrAdd("Spar Ext.", false));

  // The cached preview carries it too.
  bool hasExt = false;
  CProgetto::SetPreview3DOpener([&](CDati3DView& s) {
    const Part3D* part = s.parts.FindOrAdd("LE Ext.", false);
    hasExt = part && part->objects.GetSize() > 0;
  });
  project->SetName("Cached");
  ASSERT_TRUE(Load3DPreviewCache(*project, 0)) << (env.ui.messages.empty() ? "" : env.ui.Texts().front());
  EXPECT_TRUE(hasExt);
}

// A spar wizard's row marks the wizard's own spars; with no wizard none is marked.
TEST_F(ProjectSceneWingTest, TheSparWizardsIndexMarksItsStoredSpars) {
  ASSERT_EQ(project->TrailingEdges.ApplyAll(false), 1);
  for (int i = 0; i < 2; ++i) SpanWholeWing(*project->Spars.AddNew());
  ASSERT_TRUE(project->Spars.ApplyAll(false));
  CSparWizard& wizard = *project->SparWizards.AddNew();
  // The wizard refers to its spars by id, not by position. The second spar is chosen, so marking
  // simply the first one would fail the test.
  wizard.IdSpars.Add(static_cast<std::uint32_t>(project->Spars.items[1]->GetId()));
  std::vector<std::string> marked;
  int cuts = 0;
  CProgetto::SetPreview3DOpener([&](CDati3DView& scene) {
    for (const auto& part : scene.parts.items)
      for (const auto& m : part->meshes.items) {
        if (m->name.rfind("Spar #", 0) != 0) continue;
        ++cuts;
        // Marking shows up in the scene as nothing but a colour, so the highlighted cuts are
        // recognised by it.
        if (m->colour == block_preview::kHighlightedCut) marked.push_back(m->name);
      }
  });
  PreviewOptionFlags options;
  options.ShowSpars = 1;
  // Index 0 is the wizard stored above and -1 stands for no wizard. The null id list passed below
  // makes the builder take the ids from the stored wizard.
  for (const int w : {0, -1}) {
    SCOPED_TRACE(w);
    marked.clear();
    cuts = 0;
    Build3DPreviewSpars(*project, options, -1, w, nullptr);
    // Without this check a preview with no spar cuts at all would satisfy the empty list expected
    // for -1.
    ASSERT_GT(cuts, 0);
    if (w < 0) {
      EXPECT_TRUE(marked.empty());
      continue;
    }
    ASSERT_FALSE(marked.empty());
    // Some cuts must stay unmarked, namely those of the first spar, which the wizard does not own.
    EXPECT_LT(static_cast<int>(marked.size()), cuts);
    // Names count from one, so items[1] appears as "Spar #2". The prefix is compared because one
    // spar can have several cuts with longer names.
    for (const auto& name : marked) EXPECT_EQ(name.rfind("Spar #2", 0), 0u) << name;
  }
}

}  // namespace
