#pragma once
// The customised ribs: the outline of a station side with only the element
// kinds its record asks for.

class CCentina;
class CPanelSection;

// The section's CustomRibOutlines of a side: the plain or sheeted outline
// minus what the station's customisation record asks for (the elements
// applied to ribs, the bay's holes). 0 for a missing bay side or a failed cut.
int BuildCustomizedRib(CPanelSection& section, CCentina& station, int panelIndex, int stationIndex, int side);
