#pragma once
// The foam cutting project of a wing project: "FC.ini" in the working
// folder, the ".vrfc" archive of that folder, and the placement report.

#include <string>

class CProgetto;

std::string FoamCuttingIniPath(const CProgetto& project);
bool SaveFoamCuttingData(CProgetto& project);
bool LoadFoamCuttingData(CProgetto& project);
bool LoadFoamCuttingWingSettings(CProgetto& project);
bool OpenFoamCuttingProject(CProgetto& project);
bool OpenFoamCuttingProjectFile(CProgetto& project, const std::string& path);
bool SaveFoamCuttingProjectAs(CProgetto& project);
bool SaveFoamCuttingProjectTo(CProgetto& project, const std::string& path);
// The block size and placement report of a job, filled from the template
// into the output page; ShowPlacementReport then opens it in the browser.
bool FillPlacementReport(const CProgetto& project, int job, const std::string& templatePath,
                         const std::string& outputPath);
bool ShowPlacementReport(const CProgetto& project, int job);
