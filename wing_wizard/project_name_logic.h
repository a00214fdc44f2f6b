#pragma once
// The list and the check of the new project name dialog.

#include <string>
#include <vector>

namespace wing_wizard {

struct ArchiveProject {
  std::string name;
  std::string description;  // on one line
};

// The sub-folders of an archive folder that hold a "Settings.ini", by name
// without regard to letter case; empty when the folder cannot be read.
std::vector<ArchiveProject> ListArchiveProjects(const std::string& archiveFolder);
// The row named like name without regard to letter case; -1 when none.
int FindProjectRow(const std::vector<ArchiveProject>& rows, const std::string& name);
// OK of the dialog: false, after message 64073, when the name names no folder.
bool AcceptProjectName(const std::string& typed);

}  // namespace wing_wizard
