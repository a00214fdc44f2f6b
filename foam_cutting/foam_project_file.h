#pragma once
// The foam cutting project of a wing project: "FC.ini" in the working
// folder, the ".vrfc" archive of that folder, and the placement report.

#include <memory>
#include <string>

class CProgetto;

std::string FoamCuttingIniPath(const CProgetto& project);
bool SaveFoamCuttingData(CProgetto& project);
// False with the cause in error (when given) for a value that is no number;
// the project's values are then as they were.
bool LoadFoamCuttingData(CProgetto& project, std::string* error = nullptr);
bool LoadFoamCuttingWingSettings(CProgetto& project);
bool OpenFoamCuttingProject(std::unique_ptr<CProgetto>& project);
// The archive is unpacked and loaded beside the working folder. Only when all
// of it loads does it replace the working folder's files and the project
// becomes the opened one; otherwise both are as they were and a message names
// the file and the cause. The archive folder is the given project's.
bool OpenFoamCuttingProjectFile(std::unique_ptr<CProgetto>& project, const std::string& path);
bool SaveFoamCuttingProjectAs(CProgetto& project);
bool SaveFoamCuttingProjectTo(CProgetto& project, const std::string& path);
// The block size and placement report of a job, filled from the template
// into the output page; ShowPlacementReport then opens it in the browser,
// or in the program's own page viewer where the desktop has none.
bool FillPlacementReport(const CProgetto& project, int job, const std::string& templatePath,
                         const std::string& outputPath);
// The placement report's template in the program folder for the interface's language.
std::string PlacementReportTemplate(const std::string& programFolder);
// The folder ShowPlacementReport takes its template from: the program's
// installation folder, which the program sets at start-up (by default the
// executable's folder).
void SetPlacementReportFolder(std::string programFolder);
// False, with no page opened, when the report could not be filled.
bool ShowPlacementReport(const CProgetto& project, int job);
