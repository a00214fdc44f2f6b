// The geometry passes of a wing panel and of the panel list: end sections,
// their placement, the stations' sections and the rib tilts at the joints.

#include "wing/progetto.h"
#include "wing/wing_panel.h"

int CPannello::BuildEndSections(int) { return 0; }
int CPannello::CompleteTipSection(int) { return 0; }
int CPannello::PlaceEndSections(int) { return 0; }
int CPannello::BuildStationSections(int, bool) { return 0; }
int CPannello::BuildStationSection(CCentina&, int, bool) { return 0; }
int CPannello::PlaceStationSection(CCentina&) { return 0; }
double CPannello::GetWashoutAt(double, double) const { return 0.0; }
int CPannello::BuildSpacedNoseTemplates(int) { return 0; }

int CPannelli::CreateSections() { return 0; }
int CPannelli::BuildPanelGeometry() { return 0; }
int CPannelli::BuildStationSections(bool) { return 0; }
