// The element editors' planform layers through the installed drawers: a
// layer is drawn by its flag, emptied when off, left alone when the editor
// does not offer it.

#include "wing_wizard/editor_preview_layers.h"

#include <gtest/gtest.h>

#include "drawing/cad_drawing.h"
#include "drawing/qvx_curves.h"
#include "project/progetto.h"
#include "project/tests/wing_test_env.h"
#include "wing_editors/preview_layers.h"

namespace {

// Plants one line on each of three layers of a main drawing, installs the drawers and runs the
// plan drawer with a different flag setting per case. Whether a planted line can still be found
// shows if its layer was emptied or left alone. A separate empty drawing then takes the two rib
// drawers.
TEST(EditorPreviewLayers, FlagsDrawEmptyOrLeaveEachLayer) {
  WingTestEnv env;
  CProgetto project(env.Archive(), "", 1);
  project.NewMainDrawing();
  project.PlannedPanelCount = 2;
  project.BuildDefaultPanels();
  CQvxCurves& entities = *project.GetMainDrawing()->GetCollection();
  // Returns the id, not the pointer: the drawer may delete the line, and an id can still be looked
  // up afterwards.
  const auto stale = [&](const char* layer) {
    CQvxCurve* e = entities.AddNew(nullptr);
    e->MakeSegment(CPoint2D(0, 0), CPoint2D(5, 5), drawing::kKindLine);
    e->SetLayer(static_cast<int16_t>(entities.GetLayers()->FindByName(layer)));
    return e->GetId();
  };
  const int spars = stale("SPARS"), slotLayers = stale("AILERON_SLOTS"), phantoms = stale("SPARS_PHANTOM");
  wing_wizard::InstallEditorPreviewLayers();
  const auto& drawers = wing_editors::SharedPreviewLayerDrawers();
  ASSERT_TRUE(drawers.drawPlan && drawers.rootTipLabel && drawers.ribUnavailable);
  PreviewOptionFlags flags;
  // Zero means offered but switched off, which empties the layer; -1 means not offered, which
  // leaves it untouched.
  flags.ShowSpars = 0, flags.ShowPhantomSpars = 0, flags.ShowSlots = -1;
  drawers.drawPlan(project, flags, wing_editors::PlanPreviewRequest{});
  EXPECT_EQ(entities.FindById(spars), nullptr);
  EXPECT_EQ(entities.FindById(phantoms), nullptr);
  EXPECT_NE(entities.FindById(slotLayers), nullptr) << "a layer the editor does not offer stays";

  CCadDrawing rib;
  rib.Initialize({}, nullptr);
  drawers.rootTipLabel(rib, true);
  drawers.ribUnavailable(rib);
  // The two calls together must leave exactly two entities in the rib drawing.
  EXPECT_EQ(rib.GetCollection()->GetCount(), 2);
  // The drawers are shared by reference, so they are reset here to keep later tests from finding
  // them installed.
  wing_editors::SharedPreviewLayerDrawers() = {};
}

}  // namespace
