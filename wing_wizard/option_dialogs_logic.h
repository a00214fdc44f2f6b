#pragma once
// What the new splits and panel-settings dialogs keep in the program INI
// file, and the splits the first one's choices give a panel.

#include <vector>

#include "platform/value_range.h"

class CPannello;
class CSettingsFile;

namespace wing_wizard {

enum class SplitsAddMode { Spaced = 0, Number = 1, Tolerance = 2 };
enum class SplitsPlacement { FromRoot = 0, FromTip = 1, BothEnds = 2, Centred = 3 };

// Section "CreateRibs".
struct NewSplitsChoice {
  // Closer splits would only be noise, and a spacing of 0 never divides.
  static constexpr double kMinSpacingMM = 1.0;
  static constexpr double kMinToleranceMM = 0.1;

  SplitsAddMode TipoAdd = SplitsAddMode::Spaced;
  double RibsSpaceMM = 50.0;
  SplitsPlacement TipoSpaced = SplitsPlacement::BothEnds;
  int NumRibs = 10;
  double MaxToleranceMM = 2.0;
  int OnlySelectedPanel = 0;

  // Raises the values to their least; out-of-range choices take their defaults.
  void Clamp();
  // OnlySelectedPanel is not read: the box starts unchecked.
  static NewSplitsChoice Read(CSettingsFile& ini);
  void Write(CSettingsFile& ini) const;
};

// Section "HowToApplyPanelSettings": the index of the chosen radio button of
// each group.
struct ApplyPanelSettingsChoice {
  int TipoModLength = 1;
  int TipoModLE = 0;
  int TipoModChord = 0;
  int TipoModTE = 0;

  static ApplyPanelSettingsChoice Read(CSettingsFile& ini);
  void Write(CSettingsFile& ini) const;
};

// What the new splits dialog's number, spacing and tolerance (mm) may be
// typed as; a number or tolerance below its least is still raised to it.
const std::vector<platform::FieldRange>& NewSplitsRanges();

// The stations a spaced or numbered set puts on a panel of the length, root
// and tip included; empty for the tolerance mode, which follows the outline.
std::vector<double> SplitPositions(double lengthMM, const NewSplitsChoice& choice);
// Replaces the panel's splits by those of the choice and normalises them.
// The tolerance mode is not built here: false, the panel unchanged.
bool GenerateSplits(CPannello& panel, const NewSplitsChoice& choice);

}  // namespace wing_wizard
