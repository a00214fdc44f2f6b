/*
 * Fills a job's foam and machine values from the program settings, each key with its own fallback.
 * The main job's carriage and origin values are read first and then copied to the sides shaping
 * job, so both start out equal.
 */
#include "foam_blocks/foam_job.h"

#include "platform/settings_file.h"

void CProjectFoamValues::LoadFromProgramSettings() {
  CSettingsFile f({}, true);
  f.LoadCache();
  FoamSizeXMM = f.GetDouble("FoamSettings", "FoamSizeXMM", 0.0);
  FoamSizeYMM = f.GetDouble("FoamSettings", "FoamSizeYMM", 0.0);
  FoamSizeZMM = f.GetDouble("FoamSettings", "FoamSizeZMM", 0.0);
  OXMM = f.GetDouble("FoamSettings", "OXMM", 10.0);
  OYMM = f.GetDouble("FoamSettings", "OYMM", 10.0);
  DistanzaCarrelliMM = f.GetDouble("C3DPreviewSetting", "DistanzaCarrelliMM", 600.0);
  MaxXCarrelloMM = f.GetDouble("C3DPreviewSetting", "MaxXCarrelloMM", 600.0);
  MaxYCarrelloMM = f.GetDouble("C3DPreviewSetting", "MaxYCarrelloMM", 400.0);
  // These copies must follow the reads above: with a stored DistanzaCarrelliMM of 800, an earlier
  // copy would leave the sides job at its previous value.
  SideShaping_DistanzaCarrelliMM = DistanzaCarrelliMM;
  SideShaping_MaxXCarrelloMM = MaxXCarrelloMM;
  SideShaping_MaxYCarrelloMM = MaxYCarrelloMM;
  // This value and the two DLeftMM and DRightMM copies below have no key read here, so the sides
  // job takes whatever the struct already held.
  SideShaping_DistanzaCarrelliMinMM = DistanzaCarrelliMinMM;
  SideShaping_DLeftMM = DLeftMM;
  SideShaping_DRightMM = DRightMM;
  SideShaping_OXMM = OXMM;
  SideShaping_OYMM = OYMM;
  FORCE_TO_HOME_SIDE = f.GetInt("CuttingStrategyJob", "FORCE_TO_HOME_SIDE", 1);
  FORCE_UPPER_AFTER_SPEED_TO_FAST = f.GetInt("CuttingStrategyJob", "FORCE_UPPER_AFTER_SPEED_TO_FAST", 0);
  SafeXMM = f.GetDouble("CuttingStrategyJob", "SafeXMM", 10.0);
  SafeZMM = f.GetDouble("CuttingStrategyJob", "SafeZMM", 20.0);
  TipoLE_TE_Shaping = f.GetInt("CuttingStrategyJob", "TipoLE_TE_Shaping", 2);
  KerfShapingMM = f.GetDouble("CuttingStrategyJob", "KerfShapingMM", 2.0);
  Speed1ShapingMM_Sec = f.GetDouble("CuttingStrategyJob", "Speed1ShapingMM_Sec", 2.0);
  SpeedFastShapingMM_Sec = f.GetDouble("CuttingStrategyJob", "SpeedFastShapingMM_Sec", 4.0);
}
