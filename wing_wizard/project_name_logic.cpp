/*
 * Supplies the new project dialog with the projects of an archive folder as rows of name and
 * description, finds a row by name, and refuses with a message a typed name that gives no folder.
 */
#include "wing_wizard/project_name_logic.h"

#include "platform/string_table.h"
#include "platform/user_interaction.h"
#include "project/project_folder.h"
#include "wing_wizard/projects_archive.h"

namespace wing_wizard {

std::vector<ArchiveProject> ListArchiveProjects(const std::string& archiveFolder) {
  std::vector<ArchiveProject> rows;
  // Other kinds of entry are skipped; the strings can be moved because the list is a temporary.
  for (auto& e : ListArchiveFolder(archiveFolder, archiveFolder))
    if (e.kind == ArchiveEntryKind::Project) rows.push_back({std::move(e.name), std::move(e.description)});
  return rows;
}

int FindProjectRow(const std::vector<ArchiveProject>& rows, const std::string& name) { return FindRowByName(rows, name); }

bool AcceptProjectName(const std::string& typed) {
  if (HasProjectFolderName(typed)) return true;
  platform::MessageRequest request;
  request.kind = platform::MessageKind::Information;
  request.text = platform::LoadText(platform::text_id::kProjectNameRequired);
  platform::UI().ShowMessage(request);
  return false;
}

}  // namespace wing_wizard
