#pragma once
// A built wing for the element tests: two panels with an unswept trailing
// edge, every section carried through the stages before the trailing edges
// (no sheetings or leading edges), and the foam blocks.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "airfoils/tests/airfoil_test_support.h"
#include "foam_blocks/foam_block.h"
#include "project/progetto.h"
#include "project/tests/wing_fixture.h"
#include "project/tests/wing_test_env.h"

class ElementWingTest : public ::testing::Test {
 protected:
  void SetUp() override { Build(0.0); }

  // The joint ribs stand upright unless tilted is asked for.
  void Build(double dihedral, int joiningType = 0) {
    project->JoiningType = joiningType;
    const std::vector<PanelPlan> plans = {{300.0, 0.0, 220.0, dihedral, {0.0, 100.0, 200.0, 300.0}},
                                          {250.0, 0.0, 180.0, dihedral, {0.0, 125.0, 250.0}}};
    BuildWing(*project, plans, FourDigitAirfoil(0.02, 0.4, 0.12, 61, "NACA 2412"),
              FourDigitAirfoil(0.0, 0.0, 0.12, 61, "NACA 0012"));
    ASSERT_EQ(CreateSections(project->Pannelli), 1);
    for (const auto& panel : project->Pannelli.items)
      for (int j = 0; j < panel->Centine.GetSize(); ++j) {
        CPanelSection& s = panel->Centine.items[static_cast<size_t>(j)]->Section;
        ASSERT_TRUE(s.ApplySheetings() && s.ApplyLE());
      }
    for (int p = 0; p < project->Pannelli.GetSize(); ++p)
      for (int j = 0; j < Panel(p).Centine.GetSize(); ++j) {
        CPanelSection& s = Station(p, j).Section;
        if (s.IsTilted) {
          ASSERT_TRUE(s.MergeSheetings(p, j));
          ASSERT_TRUE(s.MergeLE(p, j));
        }
      }
    ASSERT_TRUE(CreateWingBlocks(*project, project->Blocchi));
    project->SnapshotStationLists();
  }

  CPannello& Panel(int p) { return *project->Pannelli.items[static_cast<size_t>(p)]; }
  CCentina& Station(int p, int j) { return *Panel(p).Centine.items[static_cast<size_t>(j)]; }
  // Every station of the wing, in order, with its panel index.
  std::vector<std::pair<int, CCentina*>> AllStations() {
    std::vector<std::pair<int, CCentina*>> out;
    for (int p = 0; p < project->Pannelli.GetSize(); ++p)
      for (const auto& s : Panel(p).Centine.items) out.emplace_back(p, s.get());
    return out;
  }
  // From the first station of the first panel to the last of the last.
  template <class Element>
  void SpanWholeWing(Element& e) {
    e.IndPannelloFrom = 0;
    e.IndCentinaFrom = 0;
    e.IndPannelloTo = project->Pannelli.GetSize() - 1;
    e.IndCentinaTo = Panel(e.IndPannelloTo).Centine.GetSize() - 1;
  }

  WingTestEnv env;
  std::unique_ptr<CProgetto> project = std::make_unique<CProgetto>(env.Archive(), "", 1);
};
