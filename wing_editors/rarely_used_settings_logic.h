#pragma once
// What the rarely used settings dialog accepts: the point counts in their
// form and every shown value inside its range. The rest of the record is
// carried through unchanged.

class CProgetto;
class CWingSettings;

namespace wing_editors {

// Even surface points, internal points a multiple of 8, then each shown field
// clamped into its range. Lengths and areas are read as absolute values.
void FormRarelyUsedSettings(CWingSettings& settings);

// Takes an accepted record into the project: the project's copy, the
// program's current options, the program INI for new projects when asked, and
// every page marked for a refresh. fromGeneralPage also marks the project
// changed.
void TakeRarelyUsedSettings(CProgetto& project, const CWingSettings& edited, bool useForNewProjects,
                            bool fromGeneralPage);

}  // namespace wing_editors
