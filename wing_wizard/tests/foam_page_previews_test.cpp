// The foam cutting wizard's first page previews with the layer drawers the
// shipped program installs: the planform with the element layers its options
// ask for and the selected block, and the selected block's two end faces.

#include <QComboBox>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "drawing/cad_drawing.h"
#include "drawing/entity_payloads.h"
#include "drawing/qvx_curves.h"
#include "foam_cutting/tests/ui/wizard_road.h"
#include "foam_cutting/tests/wizard_fixture.h"
#include "foam_cutting/ui/foam_cutting_wizard.h"
#include "wing/entity_geometry.h"
#include "wing/panel_section.h"
#include "project/progetto.h"
#include "project/tests/wing_test_env.h"
#include "wing_editors/ui/preview_options_dialog.h"
#include "wing_wizard/editor_preview_layers.h"

namespace {

std::vector<const CQvxCurve*> OnLayerNamed(CCadDrawing& drawing, const char* name) {
  CQvxCurves& all = *drawing.GetCollection();
  const int layer = all.GetLayers()->FindByName(name);
  std::vector<const CQvxCurve*> found;
  for (int i = 0; i < all.GetCount(); ++i)
    if (layer >= 0 && all.GetAt(i)->GetLayer() == layer && !all.GetAt(i)->IsErased()) found.push_back(all.GetAt(i));
  return found;
}

std::vector<std::string> Texts(const CQvxCurves& all) {
  std::vector<std::string> texts;
  for (int i = 0; i < all.GetCount(); ++i)
    if (const CTextData* t = all.GetAt(i)->GetTextData()) texts.push_back(t->text);
  return texts;
}

// A two-panel wing with its elements, the rib stages as the project sheet's
// pages leave them.
void BuildStagedWing(CProgetto& project) {
  ASSERT_NO_FATAL_FAILURE(wizard_test::BuildWing(project, {300.0, 250.0}, true));
  for (const auto& panel : project.Pannelli.items)
    for (const auto& station : panel->Centine.items) {
      CPanelSection& s = station->Section;
      ASSERT_TRUE(s.ApplySheetings() && s.ApplyLE() && s.ApplyTE() && s.ApplySpars() && s.ApplySlots());
    }
  ASSERT_TRUE(project.Blocchi.ApplyLighteningHoles(false));
}

TEST(FoamPagePreviews, Page1ShowsTheOptionsLayersTheBlockAndItsTwoFaces) {
  WingTestEnv env;
  wing_wizard::InstallEditorPreviewLayers();
  CProgetto project(env.Archive(), "", 1);
  ASSERT_NO_FATAL_FAILURE(BuildStagedWing(project));
  project.NewMainDrawing();
  CFoamCuttingWizardSheet sheet;
  sheet.project = &project;
  sheet.show();
  sheet.SetActivePage(0);
  auto* page = dynamic_cast<CFoamCuttingWizardPage1*>(sheet.GetPage(0));
  ASSERT_NE(page, nullptr);
  QTreeWidget* available = foam_road::Find<QTreeWidget>(page, 1800);
  ASSERT_GE(available->topLevelItemCount(), 2);
  foam_road::SelectRow(available, 1);

  // The planform: spars on by the page's options, sheetings off.
  CCadDrawing& main = *project.GetMainDrawing();
  EXPECT_FALSE(OnLayerNamed(main, "SPARS").empty());
  EXPECT_TRUE(OnLayerNamed(main, "SHEETINGS").empty());
  EXPECT_EQ(OnLayerNamed(main, "BLOCKS").size(), 1u);

  // The block's faces: root above, tip below, each labelled, each with its rib.
  auto* type = foam_road::Find<QComboBox>(page, 1373);
  QTest::keyClick(type, Qt::Key_Down);
  ASSERT_EQ(type->currentIndex(), 1);
  const CQvxCurves& own = *page->OwnDrawing().GetCollection();
  const std::vector<std::string> texts = Texts(own);
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "Root:"), 1);
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "Tip:"), 1);
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "Rib still unavailable or impossible to create it..."), 0);
  int regions = 0;
  double lowest = 1e300, highest = -1e300;
  for (int i = 0; i < own.GetCount(); ++i)
    if (own.GetAt(i)->GetKind() == drawing::kKindRegion) {
      ++regions;
      const CRectD box = own.GetAt(i)->GetExtents();
      lowest = std::min(lowest, box.bottom);
      highest = std::max(highest, box.top);
    }
  EXPECT_GE(regions, 2);
  // The root face stands one and a half airfoil heights above the tip face.
  const CRectD rootBox = project.Blocchi.GetAt(1)->GetSection(0)->Section.Outline.GetExtents();
  EXPECT_GT(highest - lowest, 1.5 * (rootBox.top - rootBox.bottom));
}

// Page 1's block faces with the reference lines switched on in the options
// dialog: each face's section adds its chord line at the washout pivot's
// height, its mean line and a vertical mark through the thickest point, 1.2
// times the section's height and depth, each tagged as a view helper.
TEST(FoamPagePreviews, Page1FacesShowEachSectionsReferenceLines) {
  WingTestEnv env;
  wing_wizard::InstallEditorPreviewLayers();
  CProgetto project(env.Archive(), "", 1);
  ASSERT_NO_FATAL_FAILURE(BuildStagedWing(project));
  CFoamCuttingWizardSheet sheet;
  sheet.project = &project;
  sheet.show();
  sheet.SetActivePage(0);
  auto* page = dynamic_cast<CFoamCuttingWizardPage1*>(sheet.GetPage(0));
  ASSERT_NE(page, nullptr);
  foam_road::SelectRow(foam_road::Find<QTreeWidget>(page, 1800), 0);
  auto* type = foam_road::Find<QComboBox>(page, 1373);
  QTest::keyClick(type, Qt::Key_Down);
  ASSERT_EQ(type->currentIndex(), 1);
  foam_road::OnModal<CDialPreviewOptions>([](CDialPreviewOptions* d) {
    ASSERT_NE(d->Box(1611), nullptr);
    d->Box(1611)->setChecked(true);
    d->accept();
  });
  foam_road::Click(page, 1611);

  const CQvxCurves& own = *page->OwnDrawing().GetCollection();
  std::vector<const CQvxCurve*> helpers;
  for (int i = 0; i < own.GetCount(); ++i)
    if (EntityRole(*own.GetAt(i)) == 2) helpers.push_back(own.GetAt(i));
  ASSERT_EQ(helpers.size(), 6u) << "chord, mean line and mark of both faces";
  const CBlocco& block = *project.Blocchi.GetAt(0);
  for (int face = 0; face < 2; ++face) {
    SCOPED_TRACE(face);
    const CPanelSection& s = block.GetSection(face)->Section;
    const CQvxCurve* const* three = &helpers[static_cast<size_t>(face) * 3];
    CPoint2D chord[2], mark[2];
    for (int end = 0; end < 2; ++end) {
      ASSERT_TRUE(three[0]->GetEndPoint(end, chord[end]));
      ASSERT_TRUE(three[2]->GetEndPoint(end, mark[end]));
    }
    EXPECT_EQ(three[0]->GetColor(), 1);
    EXPECT_EQ(three[1]->GetColor(), 5);
    EXPECT_EQ(three[2]->GetColor(), 1);
    EXPECT_NEAR(chord[1].x - chord[0].x, s.ChordMM, 1e-9);
    EXPECT_NEAR(chord[1].y, chord[0].y, 1e-9);
    // Wherever the face's picture stands, the mark keeps its place on the chord.
    EXPECT_NEAR(mark[0].x - chord[0].x, s.MaxThicknessX, 1e-9);
    EXPECT_NEAR(mark[0].x, mark[1].x, 1e-9);
    const CRectD box = s.Outline.GetExtents();
    EXPECT_NEAR(mark[0].y - mark[1].y, 1.2 * (box.top - box.bottom), 1e-9);
    EXPECT_NEAR(mark[0].y - chord[0].y, 1.2 * box.top - s.WashoutPivot.y, 1e-9);
  }
}

// Page 2's simplified preview: each face's rib with the red kerf curves of
// the selected item on it, also for a block cut upside down, whose ribs and
// red curves are turned together; both faces labelled.
TEST(FoamPagePreviews, Page2TurnsTheRibsAndKerfCurvesOfAnInvertedBlockTogether) {
  WingTestEnv env;
  wing_wizard::InstallEditorPreviewLayers();
  CProgetto project(env.Archive(), "", 1);
  ASSERT_NO_FATAL_FAILURE(wizard_test::BuildWing(project, {300.0}, true));
  for (const auto& panel : project.Pannelli.items)
    for (const auto& station : panel->Centine.items) {
      CPanelSection& s = station->Section;
      ASSERT_TRUE(s.ApplySheetings() && s.ApplyLE() && s.ApplyTE() && s.ApplySpars() && s.ApplySlots());
    }
  ASSERT_TRUE(project.Blocchi.ApplyLighteningHoles(false));
  CFoamCuttingWizardSheet sheet;
  sheet.project = &project;
  sheet.show();
  sheet.SetActivePage(0);
  QWidget* page1 = sheet.GetPage(0);
  foam_road::SelectRow(foam_road::Find<QTreeWidget>(page1, 1800), 0);
  foam_road::Click(page1, 1802);
  foam_road::Click(page1, 1806);
  sheet.PressNext();
  ASSERT_EQ(sheet.GetActiveIndex(), 1);
  auto* page = dynamic_cast<CFoamWizardPage*>(sheet.GetPage(1));
  QTreeWidget* tree = foam_road::Find<QTreeWidget>(page, 2160);
  ASSERT_EQ(tree->topLevelItemCount(), 2);
  ASSERT_EQ(project.BlocchiToCut.GetAt(1)->TOP_DOWN, 1);
  for (int block = 0; block < 2; ++block) {
    SCOPED_TRACE(block);
    QTreeWidgetItem* external = nullptr;
    QTreeWidgetItem* top = tree->topLevelItem(block);
    for (int c = 0; c < top->childCount(); ++c)
      if (top->child(c)->text(0).startsWith(QStringLiteral("External surfaces"))) external = top->child(c);
    ASSERT_NE(external, nullptr);
    tree->setCurrentItem(external);
    const CQvxCurves& own = *page->OwnDrawing().GetCollection();
    const std::vector<std::string> texts = Texts(own);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Root:"), 1);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Tip:"), 1);
    // Each red curve runs along a rib's outline, half a kerf off it: turned
    // the other way it would lie a section's thickness away.
    std::vector<const CQvxCurve*> ribs;
    int redCount = 0;
    for (int i = 0; i < own.GetCount(); ++i)
      if (own.GetAt(i)->GetKind() == drawing::kKindRegion) ribs.push_back(own.GetAt(i));
    ASSERT_FALSE(ribs.empty());
    for (int i = 0; i < own.GetCount(); ++i) {
      const CQvxCurve& e = *own.GetAt(i);
      if (e.GetColor() != 1 || e.GetKind() != drawing::kKindPolyline) continue;
      ++redCount;
      CPointArray points;
      ASSERT_TRUE(e.GetVertexPoints(points));
      const CPoint2D middle = points[points.GetSize() / 2];
      double nearest = 1e300;
      for (const CQvxCurve* rib : ribs) {
        int segment = 0;
        CPoint2D foot;
        GeoParam at{};
        if (rib->NearestPoint(middle, segment, foot, at))
          nearest = std::min(nearest, std::hypot(foot.x - middle.x, foot.y - middle.y));
      }
      EXPECT_LT(nearest, 3.0) << "red curve " << i;
    }
    EXPECT_EQ(redCount, 4) << "upper and lower kerf curves of both faces";
  }
}

}  // namespace
