#pragma once
// Small wings for the section tests and the benchmark: straight tapered
// panels with their stations, airfoils at the first root and the last tip.

#include <memory>
#include <string>
#include <vector>

#include "airfoils/airfoil.h"
#include "wing/progetto.h"
#include "wing/wing_panel.h"

struct PanelPlan {
  double lengthMM;
  double tipTEY, tipLEY;   // planform y of the tip edges
  double dihedral;         // radians
  std::vector<double> stationsMM;
};

// The panels in order; the first root chord is the project's CordaRootMM.
inline void BuildWing(CProgetto& project, const std::vector<PanelPlan>& plans, const CAirfoil& root,
                      const CAirfoil& tip) {
  CPannelli& panels = project.Pannelli;
  panels.RemoveAll();
  for (const auto& plan : plans) {
    CPannello* p = panels.AddNew();
    p->LunghezzaMM = plan.lengthMM;
    p->yTEFineMM = plan.tipTEY;
    p->yLEFineMM = plan.tipLEY;
    p->DiedroAngolo = plan.dihedral;
    for (double mm : plan.stationsMM) p->Centine.AddCentina()->SetPosition(mm);
  }
  panels.items.front()->ProfiloInizio = root;
  panels.items.back()->ProfiloFine = tip;
  panels.UpdatePanelPositions(0);
  panels.BuildPlanLines();
  panels.ValidateCentine();
}

inline std::vector<double> EvenStations(double length, int count) {
  std::vector<double> out;
  for (int i = 0; i < count; ++i) out.push_back(length * i / (count - 1));
  return out;
}
