#pragma once
// The fixture wing of the outlines editor's tests: four body panels A to D
// with straight edges, 200 mm root chord.

#include "project/progetto.h"
#include "wing/wing_panel.h"

namespace wing_editors::testing {

inline void BuildFourPanelWing(CProgetto& project) {
  project.CordaRootMM = 200;
  // Length, tip LE and tip TE of each panel.
  const double plans[][3] = {{300, 190, 20}, {300, 175, 40}, {200, 160, 60}, {200, 150, 70}};
  for (const auto& s : plans) {
    CPannello* p = project.Pannelli.AddNew();
    p->LunghezzaMM = s[0];
    p->yLEFineMM = s[1];
    p->yTEFineMM = s[2];
  }
  project.Pannelli.UpdatePanelPositions(0);
  project.Pannelli.BuildPlanLines();
  project.Pannelli.BuildCustomizedRibs();
}

}  // namespace wing_editors::testing
