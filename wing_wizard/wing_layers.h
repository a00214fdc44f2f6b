#pragma once
// The wing drawn into the layers of the project's main drawing: the plan of
// the panels with their letters, and one layer per kind of wing element.
// Each drawer empties its layer first and returns false, drawing nothing,
// without a main drawing, its entities or its layer.

#include <set>

class CCadDrawing;
class CProgetto;

namespace wing_wizard {

// Letters of the panels and of the ribs, from the root chord.
double PanelLabelHeight(double rootChordMM);
double RibLabelHeight(double rootChordMM);

// Empties every wing layer and "ANGLED_TIPS"; nothing for a missing drawing.
void ClearWingLayers(CCadDrawing* drawing);

// Empties every wing layer, then draws the panels: regions filled by the
// highlight (the set, when given, names panel indexes), else edge lines
// with the tip chord and the first root chord; then each panel's letter.
bool DrawWingPlanLayer(CProgetto& project, int highlight, const std::set<int>* highlighted = nullptr);
// Empties "TEMP_REF_LINES" and "RIBS", then draws each inner station as two
// chord lines (from the half-wing root and from the centre) and its label.
bool DrawRibsLayer(CProgetto& project, int highlightPanel, int highlightStation);
bool DrawSheetingsLayer(CProgetto& project, int highlight);
bool DrawLeadingEdgesLayer(CProgetto& project, int highlight);
bool DrawTrailingEdgesLayer(CProgetto& project, int highlight);
// highlightedIds, when given, names spar ids.
bool DrawSparsLayer(CProgetto& project, int highlight, const std::set<int>* highlightedIds = nullptr);
bool DrawPhantomSparsLayer(CProgetto& project, int highlight, const std::set<int>* highlightedIds = nullptr);
bool DrawAileronSlotsLayer(CProgetto& project, int highlight);

}  // namespace wing_wizard
