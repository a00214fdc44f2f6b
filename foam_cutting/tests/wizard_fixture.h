#pragma once
// A wing as the foam cutting wizard gets it: straight tapered panels of the
// given lengths, one block each, closed-form sections; on request two spars
// along the whole wing and automatic lightening holes in every rib.

#include <gtest/gtest.h>

#include <vector>

#include "airfoils/tests/airfoil_test_support.h"
#include "foam_blocks/foam_block.h"
#include "project/progetto.h"
#include "wing/station.h"
#include "wing/wing_panel.h"
#include "wing_geometry/spar.h"

namespace wizard_test {

inline void BuildWing(CProgetto& p, const std::vector<double>& lengths, bool sparAndHoles) {
  p.CordaRootMM = 220.0;
  double le = 0.0, chord = 220.0;
  for (const double length : lengths) {
    CPannello* panel = p.Pannelli.AddNew();
    panel->LunghezzaMM = length;
    le += 10.0;
    chord -= 30.0;
    panel->yLEFineMM = p.CordaRootMM - le;
    panel->yTEFineMM = panel->yLEFineMM - chord;
    for (double mm : {0.0, length}) panel->Centine.AddCentina()->SetPosition(mm);
  }
  p.Pannelli.items.front()->ProfiloInizio = FourDigitAirfoil(0.02, 0.4, 0.12, 61, "NACA 2412");
  p.Pannelli.items.back()->ProfiloFine = FourDigitAirfoil(0.0, 0.0, 0.12, 61, "NACA 0012");
  p.Pannelli.UpdatePanelPositions(0);
  p.Pannelli.BuildPlanLines();
  p.Pannelli.ValidateCentine();
  ASSERT_EQ(CreateSections(p.Pannelli), 1);
  if (!sparAndHoles) return;
  CSpar& spar = *p.Spars.AddNew();
  spar.IndPannelloFrom = spar.IndCentinaFrom = 0;
  spar.IndPannelloTo = static_cast<int>(lengths.size()) - 1;
  spar.IndCentinaTo = p.Pannelli.items.back()->Centine.GetSize() - 1;
  CSpar& rear = *p.Spars.AddNew();
  rear.IndPannelloFrom = rear.IndCentinaFrom = 0;
  rear.IndPannelloTo = spar.IndPannelloTo;
  rear.IndCentinaTo = spar.IndCentinaTo;
  rear.dxMM0 = rear.dxMM1 = 50.0;
  ASSERT_EQ(p.Coperture.ApplyAll(false), 1);
  ASSERT_TRUE(p.Spars.ApplyAll(false));
  for (const auto& panel : p.Pannelli.items)
    for (const auto& station : panel->Centine.items)
      for (int side = 0; side < 2; ++side) station->Alleggs[side].AUTO = 1;
  ASSERT_TRUE(p.Blocchi.ApplyLighteningHoles(false));
}

}  // namespace wizard_test
