#pragma once
// Small wings for the section tests and the benchmark: straight tapered
// panels with their stations, airfoils at the first root and the last tip.

#include <memory>
#include <string>
#include <vector>

#include "airfoils/airfoil.h"
#include "foam_blocks/cut.h"
#include "foam_blocks/foam_block.h"
#include "project/progetto.h"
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

// One straight panel of the given chord, 300 mm long, with four evenly spaced
// stations: the sections built, their stage chain up to the slots' input, and
// the foam blocks. False when any step fails.
inline bool BuildStraightPanel(CProgetto& project, const CAirfoil& airfoil, double chord) {
  project.CordaRootMM = chord;
  BuildWing(project, {{300.0, 0.0, chord, 0.0, {0.0, 100.0, 200.0, 300.0}}}, airfoil, airfoil);
  if (CreateSections(project.Pannelli) != 1) return false;
  for (auto& station : project.Pannelli.items[0]->Centine.items) {
    CPanelSection& s = station->Section;
    s.ApplySheetings();
    s.ApplyLE();
    s.ApplyTE();
    s.ApplySpars();
  }
  return CreateWingBlocks(project, project.Blocchi) && project.Blocchi.GetSize() == 3;
}

// The cuts of one kind in all the blocks.
inline int CountCutsOfKind(const CBlocchi& blocks, CutKind kind) {
  int n = 0;
  for (const auto& b : blocks.items)
    for (const auto& c : b->Tagli.items) n += c->Kind == kind;
  return n;
}
