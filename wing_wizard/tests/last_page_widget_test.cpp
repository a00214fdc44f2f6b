// The last page's weight dialog on the built two-panel wing: the wing
// preview's layers and what a changed material does to the page.

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include "drawing/cad_drawing.h"
#include "drawing/qvx_curves.h"
#include "wing_geometry/spar.h"
#include "wing_wizard/tests/page_widget_fixture.h"
#include "wing_wizard/ui/project_page_last.h"

namespace wing_wizard {
namespace {

// Adds to the page fixture two helpers on the main drawing's layers: one plants a leftover entity,
// the other counts what a layer holds, so a test can tell a rebuilt layer from one that was never
// touched.
class LastPageTest : public PageWidgetTest {
 protected:
  int CountOn(const char* layer) {
    CQvxCurves& entities = *project->GetMainDrawing()->GetCollection();
    const int index = entities.GetLayers()->FindByName(layer);
    int n = 0;
    for (int i = 0; i < entities.GetCount(); ++i) n += entities.GetAt(i)->GetLayer() == index ? 1 : 0;
    return n;
  }
  // Puts a short line on the named layer. Without it, a later count of zero would prove nothing,
  // as the layer could have been empty from the start.
  void Stale(const char* layer) {
    CQvxCurves& entities = *project->GetMainDrawing()->GetCollection();
    CQvxCurve* e = entities.AddNew(nullptr);
    e->MakeSegment({0, 0}, {10, 0}, drawing::kKindLine);
    e->SetLayer(static_cast<int16_t>(entities.GetLayers()->FindByName(layer)));
  }
};

TEST_F(LastPageTest, WeightDialogShowsTheWingLayersAndAChangedMaterialMarksThePage) {
  ASSERT_EQ(project->TrailingEdges.ApplyAll(false), 1);
  SpanWholeWing(*project->Spars.AddNew());
  ASSERT_TRUE(project->Spars.ApplyAll(false));
  for (const char* layer : {"BUILDING_TABS", "SHEETINGS", "SPARS_PHANTOM"}) Stale(layer);
  CProjectSheet sheet(*project);
  ASSERT_TRUE(sheet.SetActivePage(kPageLast));
  auto* page = sheet.GetProjectPage(kPageLast);

  // Closed without a change: the layers stay prepared, the page unchanged.
  QTimer::singleShot(0, [] {
    // Runs while the click below is still waiting: the timer was queued first and fires in the
    // dialog's own event loop.
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->reject();
  });
  Click(sheet, CProgettoPageLast::kWeightId);
  // Zero here means the planted lines were removed; the counts above zero for ribs and spars show
  // that the drawing was not simply emptied.
  for (const char* layer : {"BUILDING_TABS", "SHEETINGS", "SPARS_PHANTOM"}) EXPECT_EQ(CountOn(layer), 0) << layer;
  EXPECT_GT(CountOn("RIBS"), 0);
  EXPECT_GT(CountOn("SPARS"), 0);
  EXPECT_EQ(page->IsChanged(), 0);

  // "Apply actual Material database" changes the project's materials.
  project->SetModified(0);
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->findChild<QPushButton*>("id1823")->click();
    // The dialog is closed by rejecting it, yet the material change made before that stays and
    // marks both page and project.
    dialog->reject();
  });
  Click(sheet, CProgettoPageLast::kWeightId);
  EXPECT_EQ(page->IsChanged(), 1);
  EXPECT_EQ(project->IsModified(), 1);
}

}  // namespace
}  // namespace wing_wizard
