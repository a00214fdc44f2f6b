/*
 * Draws the wing twice in the project's main drawing and writes each result to a drawing file of
 * its own. BuildWingPlanDrawingsInto leads the work: it builds the 3D file, then for each plan
 * runs the steps from PlanSteps, merges the main drawing into a fresh CCadDrawing, converts that
 * copy to inches if needed and saves it. The main drawing serves as the workspace, so a
 * MainDrawingKeeper copies its entities beforehand and puts them back on return.
 * InstallPlanDrawingsBuilder hands the same routine to CProgetto as a callback.
 */
#include "wing_wizard/plan_drawings.h"

#include <exception>
#include <memory>
#include <vector>

#include "drawing/cad_drawing.h"
#include "drawing/qvx_curves.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/units_of_measure.h"
#include "platform/user_interaction.h"
#include "wing/main_drawing.h"
#include "project/progetto.h"
#include "project/preview_pages.h"
#include "wing_wizard/wing_layers.h"

namespace wing_wizard {

namespace {

constexpr double kInchesPerMM = 1.0 / kMMPerInch;

struct PlanStep {
  // Passed to the observer, and shown in the error message if the step throws.
  const char* name;
  std::function<void(CProgetto&)> draw;
};

// The drawers of one plan, each a named step.
std::vector<PlanStep> PlanSteps(int plan) {
  if (plan == 0)
    return {
        {"DisegnaWingPlan1", [](CProgetto& p) { DrawWingPlanLayer(p, -1); }},
        {"DisegnaRibs1", [](CProgetto& p) { DrawRibsLayer(p, -1, -1); }},
        {"DisegnaCoperture1", [](CProgetto& p) { DrawSheetingsLayer(p, -1); }},
        {"DisegnaLE1", [](CProgetto& p) { DrawLeadingEdgesLayer(p, -1); }},
        {"DisegnaTE1", [](CProgetto& p) { DrawTrailingEdgesLayer(p, -1); }},
        {"DisegnaSpar1", [](CProgetto& p) { DrawSparsLayer(p, -1); }},
        {"DisegnaSparWizard1", [](CProgetto& p) { DrawSparWebsLayer(p, -1); }},
        {"DisegnaAileronSlot1", [](CProgetto& p) { DrawAileronSlotsLayer(p, -1); }},
    };
  return {
      {"DisegnaWingPlan2", [](CProgetto& p) { DrawWingPlanLayer2(p, -1); }},
      {"DisegnaRibs2", [](CProgetto& p) { DrawRibsLayer2(p, -1, -1); }},
      {"DisegnaCoperture2", [](CProgetto& p) { DrawSheetingsLayer2(p, -1); }},
      {"DisegnaLE2", [](CProgetto& p) { DrawLeadingEdgesLayer2(p, -1); }},
      {"DisegnaTE2", [](CProgetto& p) { DrawTrailingEdgesLayer2(p, -1); }},
      {"DisegnaSpar2", [](CProgetto& p) { DrawSparsLayer2(p, -1); }},
      {"DisegnaSparWizard2", [](CProgetto& p) { DrawSparWebsLayer2(p, -1); }},
      {"DisegnaAileronSlot2", [](CProgetto& p) { DrawAileronSlotsLayer2(p, -1); }},
  };
}

// What the main drawing showed, put back after the plans were drawn in it:
// its next save must not store the developed plan, nor lose a page's view.
class MainDrawingKeeper {
 public:
  explicit MainDrawingKeeper(CCadDrawing* drawing) : drawing_(drawing) {
    CQvxCurves* entities = drawing_ ? drawing_->GetCollection() : nullptr;
    if (!entities) return;
    // The copies are matched by id when they go back, so they must keep the ids of their
    // originals.
    saved_ = std::make_unique<CQvxCurves>(CQvxCurves::ChildTag{}, *entities);
    for (int i = 0; i < entities->GetCount(); ++i) saved_->InsertCopyById(*entities->GetAt(i));
  }
  ~MainDrawingKeeper() {
    CQvxCurves* entities = drawing_ ? drawing_->GetCollection() : nullptr;
    if (!entities || !saved_) return;
    // The drawers touch only the wing layers; everything else is still there.
    ClearWingLayers(drawing_);
    // Entities outside the wing layers survive the clearing and are found by id; inserting them
    // again would double them.
    for (int i = 0; i < saved_->GetCount(); ++i) {
      const CQvxCurve& e = *saved_->GetAt(i);
      if (!entities->FindById(e.GetId())) entities->InsertCopyById(e);
    }
    entities->RecomputeExtents(false);
  }
  // A copy of the keeper would restore the drawing a second time, at another moment.
  MainDrawingKeeper(const MainDrawingKeeper&) = delete;
  MainDrawingKeeper& operator=(const MainDrawingKeeper&) = delete;

 private:
  CCadDrawing* drawing_;
  std::unique_ptr<CQvxCurves> saved_;
};

}  // namespace

void ConvertDrawingToInches(CCadDrawing& drawing) {
  CQvxCurves* entities = drawing.GetCollection();
  if (!entities) return;
  // A length of 254 mm becomes 10. Coordinates and units must change together, or the scaled
  // numbers would still be read as millimetres.
  entities->ScaleAll({0.0, 0.0}, kInchesPerMM);
  entities->SetUnits("inch", "in", kMMPerInch);
}

bool BuildWingPlanDrawingsInto(CProgetto& project, const std::string& folder, const PlanStepObserver& observer) {
  std::string step;
  // Records the step before it runs, so the code after the handlers can name the one that threw.
  const auto begin = [&](const char* name) {
    step = name;
    if (observer) observer(step);
  };
  if (!project.GetMainDrawing()) project.NewMainDrawing();
  // Created after NewMainDrawing because it holds the raw pointer, and outside the try so that it
  // restores the drawing on each return, also after a failed step.
  const MainDrawingKeeper keeper(project.GetMainDrawing());
  try {
    begin("Save3D_Final");
    // The 3D file is a cache of the model: a failed write is reported by the
    // scene and does not stop the plans.
    Build3DModelAt(project, folder + "3Dv3.d3v");
    for (int plan = 0; plan < 2; ++plan) {
      // A new drawing for each plan: the change to inches touches this copy, while the main
      // drawing stays in millimetres.
      CCadDrawing drawing;
      drawing.Initialize({}, nullptr);
      begin(plan == 0 ? "WingPlan1.Layers" : "WingPlan2.Layers");
      EnsureWingLayers(&drawing);
      for (const PlanStep& s : PlanSteps(plan)) {
        begin(s.name);
        s.draw(project);
      }
      begin(plan == 0 ? "CadDrawing1.Finishing" : "CadDrawing2.Finishing");
      CQvxCurves& entities = *drawing.GetCollection();
      entities.Merge(*project.GetMainDrawing()->GetCollection(), false, nullptr, false);
      entities.RecomputeExtents(false);
      drawing.viewRect = entities.GetExtents(false);
      if (g_pUnits()->IsInch()) {
        // The view rectangle set above is in millimetres, so the extents are taken again from the
        // scaled entities.
        ConvertDrawingToInches(drawing);
        entities.RecomputeExtents(false);
        drawing.viewRect = entities.GetExtents(false);
      }
      begin(plan == 0 ? "CadDrawing1.Saving" : "CadDrawing2.Saving");
      // Save names the file in its message when the write fails.
      if (!drawing.Save(folder + kPlanDrawingFiles[plan], true)) return false;
    }
    return true;
  } catch (const std::exception&) {
  } catch (...) {
  }
  // Both handlers are empty and fall through to here; a failed save has already returned and
  // deletes nothing.
  platform::ShowError(
      platform::text::StrFormat(platform::LoadText(platform::text_id::kInternalStepError).c_str(), step.c_str()));
  CProgetto::DeleteDerivedFilesIn(folder);
  return false;
}

bool BuildWingPlanDrawings(CProgetto& project, int folderSwitch) {
  return BuildWingPlanDrawingsInto(project, project.GetProjectFolder(folderSwitch));
}

void InstallPlanDrawingsBuilder() {
  CProgetto::SetPlanDrawingsBuilder(
      [](CProgetto& project, const std::string& folder) { return BuildWingPlanDrawingsInto(project, folder); });
}

}  // namespace wing_wizard
