#pragma once
// The lightening holes' share of the tilted ribs, and the customised ribs.

class CCentina;
class CPannelli;
class CPanelSection;

// Every tilted rib of the body panels takes the holes of its bays, lofted into
// its plane, out of its tilted slot stage. The AND of the merges.
int MergeTiltedRibHoles(CPannelli& panels);

// The section's CustomRibOutlines of a side: the plain or sheeted outline
// minus what the station's customisation record asks for (the elements
// applied to ribs, the bay's holes). 0 for a missing bay side or a failed cut.
int BuildCustomizedRib(CPanelSection& section, CCentina& station, int panelIndex, int stationIndex, int side);
