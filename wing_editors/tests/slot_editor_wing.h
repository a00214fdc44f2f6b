#pragma once
// The slot wizards' wing: the spar editors' three body panels with their
// spars applied (the rib stage the slots cut), and the slot list as its
// stored text, to compare before and after.

#include "wing_editors/tests/spar_editor_wing.h"
#include "wing_geometry/slot.h"

class SlotEditorWing : public SparEditorWing {
 protected:
  void SetUp() override {
    SparEditorWing::SetUp();
    ASSERT_EQ(project->Spars.ApplyAll(false), 1);
  }
  // A slot of the type over the first panel, 50 mm from the trailing edge, computed.
  CAileronSlot& AddSlot(SlotType type) {
    CAileronSlot& s = *project->AileronSlots.AddNew();
    s.Tipo = static_cast<int32_t>(type);
    s.ApplyTypeDefaults(*project);
    s.IndPannelloFrom = 0, s.IndCentinaFrom = 0, s.IndPannelloTo = 0, s.IndCentinaTo = 3;
    s.IdsFromIndexes(project->Pannelli);
    s.xHingeOffsetMM[0] = s.xHingeOffsetMM[1] = 50.0;
    s.xFrontClearanceMM[0] = s.xFrontClearanceMM[1] = 2.0;
    s.xRearClearanceMM[0] = s.xRearClearanceMM[1] = 3.0;
    project->AileronSlots.ApplyAll(false);
    return s;
  }
  std::string SlotsText() const {
    CSettingsFile file("", true);
    project->AileronSlots.Save(file);
    return Text(file);
  }
};
