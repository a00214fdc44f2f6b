/*
 * Works on the settings objects the output dialogs edit: it reads their flags to say which
 * controls are enabled, and on OK it clamps the values that have a range and then stores them.
 * Each function takes its object from the caller and keeps no state.
 */
#include "foam_cutting/output_dialogs_logic.h"

#include "platform/settings_file.h"
#include "platform/string_table.h"

AdvancedPathEnabling AdvancedPathEnabled(const CAdvancedPathSettings& s) {
  return {s.APPLY_HOME_IN != 0, s.APPLY_HOME_OUT != 0};
}

void AcceptAdvancedPath(const CAdvancedPathSettings& s) { s.SaveAsProgramDefaults(); }

void ResetAdvancedPath(CAdvancedPathSettings& s) {
  s.ResetDefaults();
  AcceptAdvancedPath(s);
}

GCodeStrategyEnabling GCodeStrategyEnabled(const CGCodeStrategy& s) {
  return {s.APPLY_SPEED_LIMIT != 0, s.AddStopCommandOnHomeXExit != 0, s.AddStopCommandOnMaxXExit != 0,
          s.AddDwellCommandOnCorners != 0};
}

std::vector<std::string> FeedModeTexts() {
  std::vector<std::string> texts;
  // The mode's value is added to the first text id, so the ids must follow one another in the
  // order of the modes.
  for (int i = 0; i < CGCodeStrategy::kFeedModeCount; ++i)
    texts.push_back(platform::LoadText(platform::text_id::kFeedModeLeft + i));
  return texts;
}

void AcceptGCodeStrategy(CGCodeStrategy& s, double typedSpeedLimit) {
  s.SpeedLimitMM_Sec = CGCodeStrategy::ClampSpeedLimit(typedSpeedLimit);
  s.SaveAsProgramDefaults();
}

bool NumberingEditsEnabled(const CDialGCode4Assi& f) { return f.AbilitaNumBlocchi != 0; }

// Unticking leaves the other option alone, so both may be off. With AddSpazio at 1, ticking
// AfterGOnly gives AddSpazioDopoG 1 and AddSpazio 0.
void TickSpacing(CDialGCode4Assi& f, SpacingOption ticked, bool on) {
  int32_t& mine = ticked == SpacingOption::BetweenInstructions ? f.AddSpazio : f.AddSpazioDopoG;
  int32_t& other = ticked == SpacingOption::BetweenInstructions ? f.AddSpazioDopoG : f.AddSpazio;
  mine = on ? 1 : 0;
  if (on) other = 0;
}

void AcceptGCodeFormat(const CDialGCode4Assi& f) { f.SaveToProgramSettings(); }

void AcceptGmfcCut(CDialGmfcCut& g) {
  g.ClampValues();
  CSettingsFile program;
  g.Save(program);
}
