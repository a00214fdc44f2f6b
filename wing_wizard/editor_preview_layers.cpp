/*
 * Lets the element editors draw the wing's plan view with the wizard's layer drawers.
 * InstallEditorPreviewLayers fills the shared table of drawers, and a preview that goes through
 * the table then reaches DrawPlan, which draws each layer or clears it from the project's main
 * drawing according to its flag. Only previews drawn after the installation reach these functions.
 */
#include "wing_wizard/editor_preview_layers.h"

#include "drawing/cad_drawing.h"
#include "drawing/entity_list_operations.h"
#include "project/progetto.h"
#include "wing_editors/preview_layers.h"
#include "wing_wizard/wing_layers.h"

namespace wing_wizard {

namespace {

// A layer is drawn when its flag is on, else its entities go.
void DrawOrEmpty(CProgetto& project, int32_t flag, const char* layer, const auto& draw) {
  if (PreviewOptionFlags::On(flag)) {
    draw();
    return;
  }
  CCadDrawing* main = project.GetMainDrawing();
  if (CQvxCurves* entities = main ? main->GetCollection() : nullptr) drawing::DeleteLayerEntities(*entities, layer);
}

void DrawPlan(CProgetto& project, const PreviewOptionFlags& f, const wing_editors::PlanPreviewRequest& r) {
  if (r.withRibs) DrawRibsLayer(project, -1, -1);
  DrawOrEmpty(project, f.ShowSheetings, "SHEETINGS", [&] { DrawSheetingsLayer(project, -1); });
  DrawOrEmpty(project, f.ShowLeadingEdges, "LEADING_EDGES", [&] { DrawLeadingEdgesLayer(project, -1); });
  DrawOrEmpty(project, f.ShowTrailingEdges, "TRAILING_EDGES", [&] { DrawTrailingEdgesLayer(project, -1); });
  // An empty set is passed on as null, not as a set naming no spar. The pointer leads into the
  // request, so it holds only for this call.
  const std::set<int>* ids = r.sparIds.empty() ? nullptr : &r.sparIds;
  // The webs are drawn while either spar flag is on and go only when both are off.
  const int32_t anySpars = PreviewOptionFlags::On(f.ShowSpars) || PreviewOptionFlags::On(f.ShowPhantomSpars) ? 1 : 0;
  DrawOrEmpty(project, f.ShowSpars, "SPARS", [&] { DrawSparsLayer(project, r.sparIndex, ids); });
  DrawOrEmpty(project, anySpars, "SPAR_WEBS", [&] { DrawSparWebsLayer(project, r.wizardIndex); });
  DrawOrEmpty(project, f.ShowPhantomSpars, "SPARS_PHANTOM", [&] { DrawPhantomSparsLayer(project, r.sparIndex, ids); });
  // At -1 the slot layer is neither drawn nor emptied: what it holds stays.
  if (f.ShowSlots != -1)
    DrawOrEmpty(project, f.ShowSlots, "AILERON_SLOTS", [&] { DrawAileronSlotsLayer(project, r.slotIndex); });
}

}  // namespace

void InstallEditorPreviewLayers() {
  wing_editors::PreviewLayerDrawers& d = wing_editors::SharedPreviewLayerDrawers();
  d.drawPlan = DrawPlan;
  d.rootTipLabel = [](CCadDrawing& drawing, bool tip) { AddRootTipLabel(&drawing, tip); };
  d.ribUnavailable = [](CCadDrawing& drawing) { AddRibUnavailableLabel(&drawing); };
}

}  // namespace wing_wizard
