/*
 * Builds a two-panel wing in a test archive, has the plan drawings written to an output folder and
 * reopens the files to measure them. The fixture holds the environment, the project and the
 * folder, and the tests compare layer extents in the reopened drawings with the span worked out
 * from the panels. Success is checked in millimetres and in inches, failure through an exception
 * thrown from the step callback and through a folder that does not exist. The last test reaches
 * the same builder through the project's own save.
 */
#include "wing_wizard/plan_drawings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "drawing/cad_drawing.h"
#include "drawing/qvx_curves.h"
#include "project/tests/job_fixture.h"
#include "platform/units_of_measure.h"
#include "wing/main_drawing.h"
#include "project/progetto.h"
#include "project/tests/wing_test_env.h"
#include "wing/wing_panel.h"
#include "wing_wizard/wing_layers.h"

namespace fs = std::filesystem;

namespace {

class PlanDrawings : public ::testing::Test {
 protected:
  void SetUp() override {
    project_ = std::make_unique<CProgetto>(env_.Archive(), "", 1);
    project_->NewMainDrawing();
    // A fatal assertion inside a helper only leaves that helper, so this wrapper is what stops
    // SetUp when the wing could not be built.
    ASSERT_NO_FATAL_FAILURE(foam_test::BuildTwoPanelWing(*project_));
    // File names are appended straight to folder_, so it must end with the slash.
    folder_ = env_.dir.File("out") + "/";
    fs::create_directories(folder_);
  }
  // The drawing written as name into the output folder, or null.
  std::unique_ptr<CCadDrawing> Open(const char* name) {
    // A drawing that fails to open is destroyed here and null comes back, so callers assert on the
    // pointer before they use its collection.
    auto d = std::make_unique<CCadDrawing>();
    if (!d->Open(folder_ + name, true, false)) return nullptr;
    return d;
  }
  // Unites the extents of the layer's curves, leaving out text so that labels cannot widen the
  // measured outline. With no matching curve the box stays as it was default constructed.
  static CRectD LayerExtents(const CQvxCurves& c, const char* layer) {
    const int index = c.GetLayers()->FindByName(layer);
    CRectD box;
    bool first = true;
    for (int i = 0; i < c.GetCount(); ++i) {
      const CQvxCurve& e = *c.GetAt(i);
      if (e.GetLayer() != index || e.GetKind() == drawing::kKindText) continue;
      const CRectD r = e.GetExtents();
      // The first curve replaces the box, and the union with itself then changes nothing. Uniting
      // with the initial box instead would let its coordinates into the result.
      if (first) box = r;
      box.SetUnion(box.left, box.top, box.right, box.bottom, r.left, r.top, r.right, r.bottom);
      first = false;
    }
    return box;
  }
  // Relies on xInizioMM being current, so after a change of lengths UpdatePanelPositions must run
  // first.
  double Span() const {
    const CPannello& last = *project_->Pannelli.items.back();
    return last.xInizioMM + last.LunghezzaMM;
  }

  // Members are destroyed in reverse order, so the project goes before the environment whose
  // archive it was built on.
  WingTestEnv env_;
  std::unique_ptr<CProgetto> project_;
  std::string folder_;
};

TEST_F(PlanDrawings, ThePlanViewAndTheDevelopedPlanAreWrittenAndTheMainDrawingKeepsItsView) {
  // What a page showed: the plan with panel 1 highlighted.
  ASSERT_TRUE(wing_wizard::DrawWingPlanLayer(*project_, 1));
  // This refers to the live collection, so count and extents are copied before the build;
  // otherwise the drawing would later be compared with itself.
  CQvxCurves& main = *project_->GetMainDrawing()->GetCollection();
  const int shownCount = main.GetCount();
  const CRectD shown = LayerExtents(main, "WING_PLAN");

  ASSERT_TRUE(wing_wizard::BuildWingPlanDrawingsInto(*project_, folder_));
  EXPECT_TRUE(fs::exists(folder_ + "3Dv3.d3v"));
  auto plan = Open("WingPlan1.kv1");
  auto developed = Open("WingPlan2.kv1");
  ASSERT_TRUE(plan && developed);

  const CRectD p = LayerExtents(*plan->GetCollection(), "WING_PLAN");
  EXPECT_NEAR(p.Width(), Span(), 1e-6);
  // The developed plan: each panel's true length over its dihedral, one after the other.
  double developedSpan = 0.0;
  // LunghezzaMM is the length seen in plan, and the dihedral is in radians as std::cos needs. For
  // example, 500 mm at 10 degrees is 500 / 0.9848 = 507.7 mm.
  for (const auto& panel : project_->Pannelli.items) developedSpan += panel->LunghezzaMM / std::cos(panel->DiedroAngolo);
  const CRectD d = LayerExtents(*developed->GetCollection(), "WING_PLAN");
  // The wing needs enough dihedral to tell the two plans apart; on a flat wing the next check
  // would pass for the plain plan too.
  EXPECT_GT(developedSpan, Span() + 0.1);
  EXPECT_NEAR(d.Width(), developedSpan, 1e-6);
  EXPECT_NEAR(d.left, 0.0, 1e-9);
  // Asks only that each layer is present, not that it holds curves.
  for (const auto& [name, layer] : kWingLayers)
    EXPECT_GE(developed->GetCollection()->GetLayers()->FindByName(name), 0) << name;
  EXPECT_EQ(developed->GetCollection()->unitName, "millimeter");

  // The main drawing shows what it showed, not the developed plan.
  EXPECT_EQ(main.GetCount(), shownCount);
  const CRectD after = LayerExtents(main, "WING_PLAN");
  EXPECT_NEAR(after.right, shown.right, 1e-9);
  EXPECT_NEAR(after.left, shown.left, 1e-9);
  EXPECT_TRUE(env_.ui.messages.empty());
}

TEST_F(PlanDrawings, InInchesAThousandMillimetreWingMeasuresThirtyNinePointThreeSevenUnits) {
  // Stretch the two panels to a 1000 mm half wing.
  project_->Pannelli.items[0]->LunghezzaMM = 600.0;
  project_->Pannelli.items[1]->LunghezzaMM = 400.0;
  // Moves the second panel's start to 600, so that Span() gives 600 + 400; the plan lines are then
  // rebuilt from the new lengths.
  project_->Pannelli.UpdatePanelPositions(0);
  project_->Pannelli.BuildPlanLines();
  ASSERT_NEAR(Span(), 1000.0, 1e-9);
  // Declared after the lengths are set, and alive until both drawings are written. The panels stay
  // in millimetres and only the drawings change: 1000 / 25.4 = 39.3701.
  ScopedProgramUnits inch(CUnitsOfMeasure::WithCode(1));
  ASSERT_TRUE(wing_wizard::BuildWingPlanDrawingsInto(*project_, folder_));
  auto plan = Open("WingPlan1.kv1");
  ASSERT_TRUE(plan);
  const CQvxCurves& c = *plan->GetCollection();
  EXPECT_NEAR(LayerExtents(c, "WING_PLAN").Width(), 39.37, 0.001);
  EXPECT_EQ(c.unitName, "inch");
  EXPECT_EQ(c.unitAbbreviation, "in");
  EXPECT_DOUBLE_EQ(c.unitFactor, 25.4);
  auto developed = Open("WingPlan2.kv1");
  ASSERT_TRUE(developed);
  EXPECT_EQ(developed->GetCollection()->unitName, "inch");
}

TEST_F(PlanDrawings, AFailureInsideAStepIsReportedWithItsNameAndLeavesNoDerivedFile) {
  std::vector<std::string> steps;
  // The callback notes the name before it throws, so the recorded list ends with the failing step
  // and anything run after it would show as an extra entry.
  const bool ok = wing_wizard::BuildWingPlanDrawingsInto(*project_, folder_, [&](const std::string& step) {
    steps.push_back(step);
    if (step == "DisegnaSpar2") throw std::runtime_error("injected");
  });
  EXPECT_FALSE(ok);
  ASSERT_EQ(env_.ui.messages.size(), 1u);
  EXPECT_EQ(env_.ui.Texts()[0], "Application error in internal step 'DisegnaSpar2'");
  // The first drawing's saving step is already past at this point, so its file must be gone as
  // well, not only that of the drawing under way.
  for (const char* f : {"WingPlan1.kv1", "WingPlan2.kv1", "3Dv3.d3v", "CacheGeom.ch1"})
    EXPECT_FALSE(fs::exists(folder_ + f)) << f;
  // The comparison is exact in names and order, so a step that is added, renamed or moved in the
  // builder has to be changed here too.
  const std::vector<std::string> expected = {
      "Save3D_Final",       "WingPlan1.Layers",    "DisegnaWingPlan1",      "DisegnaRibs1",     "DisegnaCoperture1",
      "DisegnaLE1",         "DisegnaTE1",          "DisegnaSpar1",          "DisegnaSparWizard1", "DisegnaAileronSlot1",
      "CadDrawing1.Finishing", "CadDrawing1.Saving", "WingPlan2.Layers",    "DisegnaWingPlan2", "DisegnaRibs2",
      "DisegnaCoperture2",  "DisegnaLE2",          "DisegnaTE2",            "DisegnaSpar2"};
  EXPECT_EQ(steps, expected);
}

TEST_F(PlanDrawings, AFailedWriteIsReportedWithTheFileNameAndStops) {
  // Neither of these two folder levels exists, so the first write fails. The message must name the
  // first drawing, and the second must not be tried.
  const std::string missing = env_.dir.File("gone/deeper") + "/";
  EXPECT_FALSE(wing_wizard::BuildWingPlanDrawingsInto(*project_, missing));
  ASSERT_FALSE(env_.ui.messages.empty());
  EXPECT_TRUE(env_.ui.Saw("WingPlan1.kv1")) << env_.ui.Texts().back();
  EXPECT_FALSE(env_.ui.Saw("WingPlan2.kv1"));
}

TEST_F(PlanDrawings, TheInstalledBuilderWritesThePlansWithTheSavedProject) {
  wing_wizard::InstallPlanDrawingsBuilder();
  project_->SetName("Plans");
  const int saved = project_->SaveWithName(1, 0);
  // The builder is set through a static function and would outlast this test, so it is removed
  // before the assertion below can return early.
  CProgetto::SetPlanDrawingsBuilder(nullptr);
  ASSERT_EQ(saved, 1) << project_->GetLastSaveError();
  for (const char* f : {"WingPlan1.kv1", "WingPlan2.kv1", "3Dv3.d3v"})
    EXPECT_TRUE(fs::exists(project_->GetProjectFolder(0) + f)) << f;
}

}  // namespace
