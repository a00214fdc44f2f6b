#pragma once
// The wing drawn into the layers of the project's main drawing: the plan of
// the panels with their letters, and one layer per kind of wing element.
// Each drawer empties its layer first and returns false, drawing nothing,
// without a main drawing, its entities or its layer.

#include <set>

#include "geometry/point2d.h"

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
// The spar wizards draw nothing in the plan: the layer is only emptied.
bool DrawSparWebsLayer(CProgetto& project, int highlight);

// The developed plan: the same layers drawn with every panel put after the
// previous one at its true length over its dihedral (moved to its developed
// start and stretched along the span, texts only moved); labels without a
// minimum height, and nothing moved by the picture offset.
bool DrawWingPlanLayer2(CProgetto& project, int highlight, const std::set<int>* highlighted = nullptr);
bool DrawRibsLayer2(CProgetto& project, int highlightPanel, int highlightStation);
bool DrawSheetingsLayer2(CProgetto& project, int highlight);
bool DrawLeadingEdgesLayer2(CProgetto& project, int highlight);
bool DrawTrailingEdgesLayer2(CProgetto& project, int highlight);
bool DrawSparsLayer2(CProgetto& project, int highlight, const std::set<int>* highlightedIds = nullptr);
bool DrawAileronSlotsLayer2(CProgetto& project, int highlight);
bool DrawSparWebsLayer2(CProgetto& project, int highlight);

// Marks of the dialogs' previews on "TEMP_REF_LINES" of any drawing; with
// shift each new mark is moved by the project's picture offset. false when
// the drawing or the layer is missing or the mark is too small to draw.
// A line whose ends differ by less than 1 mm in x plus y is not drawn.
bool DrawReferenceLine(const CProgetto& project, CCadDrawing* drawing, const CPoint2D& a, const CPoint2D& b,
                       bool shift);
// The line (when longer than 1 mm) and a marker at each end.
bool DrawReferenceSegment(const CProgetto& project, CCadDrawing* drawing, const CPoint2D& a, const CPoint2D& b,
                          bool shift);
// A closed square centred on the point, its side 2 % of the drawing's height.
bool DrawPointMarker(const CProgetto& project, CCadDrawing* drawing, const CPoint2D& point, bool shift);
// "Root:" or "Tip:" left of the origin of a section preview.
void AddRootTipLabel(CCadDrawing* drawing, bool tip);
void AddRibUnavailableLabel(CCadDrawing* drawing);

}  // namespace wing_wizard
