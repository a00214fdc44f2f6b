#include "wing_wizard/project_name_logic.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/paths.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/user_interaction.h"
#include "wing/project_folder.h"

namespace wing_wizard {

std::vector<ArchiveProject> ListArchiveProjects(const std::string& archiveFolder) {
  namespace fs = std::filesystem;
  std::vector<ArchiveProject> rows;
  std::error_code ec;
  for (fs::directory_iterator it(fs::path(archiveFolder), ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (!it->is_directory(typeError)) continue;
    const std::string name = it->path().filename().string();
    if (!platform::paths::FileExists(SettingsIniPath(name, archiveFolder))) continue;
    rows.push_back({name, ReadProjectDescription(archiveFolder, name)});
  }
  std::sort(rows.begin(), rows.end(), [](const ArchiveProject& a, const ArchiveProject& b) {
    return platform::text::CompareNoCase(a.name, b.name) < 0;
  });
  return rows;
}

int FindProjectRow(const std::vector<ArchiveProject>& rows, const std::string& name) {
  for (size_t i = 0; i < rows.size(); ++i)
    if (platform::text::EqualsNoCase(rows[i].name, name)) return static_cast<int>(i);
  return -1;
}

bool AcceptProjectName(const std::string& typed) {
  if (HasProjectFolderName(typed)) return true;
  platform::MessageRequest request;
  request.kind = platform::MessageKind::Information;
  request.text = platform::LoadText(platform::text_id::kProjectNameRequired);
  platform::UI().ShowMessage(request);
  return false;
}

}  // namespace wing_wizard
