/*
 * Loads and stores the G-code options through one list of key and member pairs, so reading and
 * writing cannot drift apart in their key names. A section name chooses between a job's own
 * options and the program-wide defaults.
 */
#include "foam_blocks/gcode_strategy.h"

#include "platform/settings_file.h"
#include "wing/settings_keys.h"

// Self deduces as const when called from Save, so one list serves both directions.
template <class Self, class Visit>
void CGCodeStrategy::ForEachKey(Self& self, Visit&& visit) {
  visit("APPLY_SPEED_EXTRAPOLATION", self.APPLY_SPEED_EXTRAPOLATION);
  visit("TipoCalcoloF", self.TipoCalcoloF);
  visit("APPLY_SPEED_LIMIT", self.APPLY_SPEED_LIMIT);
  visit("SpeedLimitMM_Sec", self.SpeedLimitMM_Sec);
  visit("AddStopCommandOnHomeXExit", self.AddStopCommandOnHomeXExit);
  visit("StopCommandOnHomeXExit_Text", self.StopCommandOnHomeXExit_Text);
  visit("AddStopCommandOnMaxXExit", self.AddStopCommandOnMaxXExit);
  visit("StopCommandOnMaxXExit_Text", self.StopCommandOnMaxXExit_Text);
  visit("AddDwellCommandOnCorners", self.AddDwellCommandOnCorners);
  visit("DwellCommandOnCorners_Text", self.DwellCommandOnCorners_Text);
}

// Member initialisers have already run, so the load starts from the built-in values.
CGCodeStrategy::CGCodeStrategy() {
  CSettingsFile program;
  Load(program, kDefaultSection);
}

// The BuiltIn constructor skips the settings file; the default one would bring back the
// program-wide values.
void CGCodeStrategy::ResetDefaults() { *this = CGCodeStrategy(BuiltIn{}); }

void CGCodeStrategy::Load(CSettingsFile& file, const std::string& section) {
  ForEachKey(*this, foam_keys::Reader{file, section.empty() ? std::string(kSection) : section});
  // A stored limit below what the dialog keeps would write a feed of 0.
  SpeedLimitMM_Sec = ClampSpeedLimit(SpeedLimitMM_Sec);
}

void CGCodeStrategy::Save(CSettingsFile& file, const std::string& section) const {
  ForEachKey(*this, foam_keys::Writer{file, section.empty() ? std::string(kSection) : section});
}

void CGCodeStrategy::SaveAsProgramDefaults() const {
  CSettingsFile program;
  Save(program, kDefaultSection);
}
