#pragma once
// Puts the CAD window into the program: the CAD document kind opens CAD
// windows, start-up loads and exit saves the CAD and CAM settings record,
// the user script commands, shortcuts, command table and aliases are read,
// and snapshots being inflated keep the program's events flowing.

#include <string>

struct AppEnvironment;

void InstallCadWindow(AppEnvironment& environment);
// The load step of start-up: the "Options" record, then the wing options'
// tolerance in place of its "TollUnits".
void LoadCadCamSettingsAtStartup();
// The command step of start-up: the user script commands of
// userCommandsFolder, then "CadKeys.acc", "CadComm.cmd" and "Ormalt.als" of
// dataFolder, in that order (the later ones check names against the first).
void LoadCadCommands(const std::string& dataFolder, const std::string& userCommandsFolder);
