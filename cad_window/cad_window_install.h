#pragma once
// Puts the CAD window into the program: the CAD document kind opens CAD
// windows, start-up loads and exit saves the CAD and CAM settings record,
// and snapshots being inflated keep the program's events flowing.

struct AppEnvironment;

void InstallCadWindow(AppEnvironment& environment);
// The load step of start-up: the "Options" record, then the wing options'
// tolerance in place of its "TollUnits".
void LoadCadCamSettingsAtStartup();
