// Leaving a wizard page forward refreshes what the page edits: the panel
// settings page builds the sections again, the sheetings, leading edges and
// aileron slots pages apply their elements.

#include <gtest/gtest.h>

#include "drawing/entity_list_operations.h"
#include "project/tests/element_wing_fixture.h"
#include "wing_geometry/leading_edge.h"
#include "wing_geometry/sheeting.h"
#include "wing_geometry/slot.h"

using PageRefreshTest = ElementWingTest;

TEST_F(PageRefreshTest, EachPageAppliesItsElementKind) {
  CCopertura& sheeting = *project->Coperture.AddNew();
  sheeting.SpessoreMM = 1.5;
  sheeting.APPLICA_SOPRA = 1;
  sheeting.APPLICA_SOTTO = 0;
  sheeting.IndCentinaFrom = 0;
  sheeting.IndCentinaTo = 3;
  CLeadingEdge& edge = *project->LeadingEdges.AddNew();
  edge.TipoLE = static_cast<int>(LeadingEdgeType::Stock);
  edge.TipoPos = static_cast<int>(LeadingEdgePlacement::ChordLine);
  edge.IndCentinaFrom = 0;
  edge.IndCentinaTo = 3;
  CAileronSlot& slot = *project->AileronSlots.AddNew();
  slot.Tipo = static_cast<int32_t>(SlotType::Stock);
  slot.ApplyTypeDefaults(*project);
  slot.IndCentinaFrom = 0;
  slot.IndCentinaTo = 3;
  slot.xHingeOffsetMM[0] = slot.xHingeOffsetMM[1] = 40.0;
  const CPanelSection& s = Station(0, 1).Section;
  // The page marked for a refresh and passed, as leaving an earlier page does.
  const auto refresh = [&](int page) {
    project->Page(page).needsRefresh = 1;
    int stop = -1;
    EXPECT_EQ(project->ValidateAndApplyPages(page, page, stop), 1);
  };

  Station(0, 1).Section.Upper.RemoveAll();
  refresh(kPagePanelsSetting);
  EXPECT_GT(s.Upper.GetSize(), 2) << "the sections are built again";

  EXPECT_EQ(s.SheetingThicknessMM[0], 0.0);
  refresh(kPageCoperture);
  EXPECT_DOUBLE_EQ(s.SheetingThicknessMM[0], 1.5);

  EXPECT_EQ(s.LECuts[0].GetCount(), 0);
  refresh(kPageLE);
  EXPECT_NE(drawing::FindByLink(s.LECuts[0], edge.Id), nullptr);

  EXPECT_EQ(drawing::FindByLink(s.SlotCuts[0], slot.GetId()), nullptr);
  refresh(kPageAileronSlots);
  EXPECT_NE(drawing::FindByLink(s.SlotCuts[0], slot.GetId()), nullptr);

  // The wing-tip page's refresh builds every body station's nose template.
  Station(0, 1).Section.NoseTemplate.Reset(false, false);
  refresh(kPageWingTip);
  EXPECT_EQ(Station(0, 1).Section.NoseTemplate.GetKind(), drawing::kKindRegion);
  EXPECT_EQ(Station(1, 2).Section.NoseTemplate.GetKind(), drawing::kKindRegion);
}
