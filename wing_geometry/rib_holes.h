#pragma once
// The customised ribs: the outline of a station side with only the element
// kinds its record asks for.

class CCentina;
class CPannelli;
class CPannello;
class CPanelSection;

// The section's CustomRibOutlines of a side: the plain or sheeted outline
// minus what the station's customisation record asks for (the elements
// applied to ribs, the bay's holes). 0 for a missing bay side or a failed cut.
int BuildCustomizedRib(CPanelSection& section, CCentina& station, int panelIndex, int stationIndex, int side);

// Every station side of the panel (index: its place in the list) with its
// customised rib; the AND over all stations and sides.
int ApplyRibCustomizations(CPannello& panel, int index);
// Every panel's customised ribs; the AND, every panel being processed.
int ApplyRibCustomizations(CPannelli& panels);
