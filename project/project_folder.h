#pragma once
// Naming and paths of wing project folders in the projects archive, and the
// working folder where the open project's files are worked on.

#include <string>

// "<data folder>/TempProject/" unless set (start-up, tests). Always ends with "/".
std::string GetWorkingFolder();
void SetWorkingFolder(std::string folder);
// The working folder points elsewhere while this lives (a project opened or
// saved aside leaves the open project's files alone).
class ScopedWorkingFolder {
 public:
  explicit ScopedWorkingFolder(const std::string& folder) : previous_(GetWorkingFolder()) { SetWorkingFolder(folder); }
  ~ScopedWorkingFolder() { SetWorkingFolder(previous_); }
  ScopedWorkingFolder(const ScopedWorkingFolder&) = delete;
  ScopedWorkingFolder& operator=(const ScopedWorkingFolder&) = delete;

 private:
  std::string previous_;
};

// Replaces * : \ | " < > / ? . and every byte of 128 or more by '-', then
// trims blanks at both ends.
void SanitizeProjectName(std::string& name);
// True when the cleaned name is not empty. A name that cleans to nothing
// names no folder: its path would be the archive folder itself.
bool HasProjectFolderName(const std::string& name);
// Archive folder + cleaned name + "/".
std::string ProjectFolderPath(const std::string& name, const std::string& archiveFolder);
std::string SettingsIniPath(const std::string& name, const std::string& archiveFolder);

// A free folder for a new project: the cleaned name, then name_1, name_2, ...
// name receives the chosen name, folder its path.
int MakeUniqueProjectFolder(std::string& name, std::string& folder, const std::string& archiveFolder);
// The description of a stored project on one line.
std::string ReadProjectDescription(const std::string& archiveFolder, const std::string& name);
int HasBrundelExchangeData(const std::string& archiveFolder, const std::string& name);

// Line breaks of a description as stored in "Settings.ini" and back.
std::string EncodeDescription(const std::string& text);
std::string DecodeDescription(const std::string& stored);
