/*
 * Turns project names into folder paths and reads a few facts from stored projects without loading
 * them. Every path to a stored project goes through ProjectFolderPath, which cleans a copy of the
 * name, so callers may pass it raw. The working folder is separate: one process-wide setting that
 * falls back to a default below the program data folder.
 */
#include "project/project_folder.h"

#include "platform/paths.h"
#include "platform/settings_file.h"
#include "platform/text.h"

namespace {
// An empty string means no folder was set, so GetWorkingFolder works out the default on each call.
std::string& WorkingFolderSetting() {
  static std::string folder;
  return folder;
}
}  // namespace

std::string GetWorkingFolder() {
  const std::string& set = WorkingFolderSetting();
  if (!set.empty()) return set;
  return platform::paths::WithTrailingSlash(
      platform::paths::Join(platform::paths::ProgramDataFolder("VelkorFoam"), "TempProject"));
}

void SetWorkingFolder(std::string folder) {
  WorkingFolderSetting() = folder.empty() ? std::string() : platform::paths::WithTrailingSlash(folder);
}

void SanitizeProjectName(std::string& name) {
  static constexpr std::string_view kBad = "*:\\|\"<>/?.";
  for (char& c : name) {
    // The cast matters where char is signed, since bytes from 128 up would compare as negative.
    // Replacement is per byte: a two-byte UTF-8 letter becomes "--".
    if (kBad.find(c) != std::string_view::npos || static_cast<unsigned char>(c) >= 128) c = '-';
  }
  name = std::string(platform::text::Trim(name, " "));
}

bool HasProjectFolderName(const std::string& name) {
  std::string clean = name;
  SanitizeProjectName(clean);
  return !clean.empty();
}

std::string ProjectFolderPath(const std::string& name, const std::string& archiveFolder) {
  std::string clean = name;
  SanitizeProjectName(clean);
  return platform::paths::WithTrailingSlash(archiveFolder) + clean + "/";
}

std::string SettingsIniPath(const std::string& name, const std::string& archiveFolder) {
  return ProjectFolderPath(name, archiveFolder) + "Settings.ini";
}

int MakeUniqueProjectFolder(std::string& name, std::string& folder, const std::string& archiveFolder) {
  // The test follows the cleaning the save applies, so the folder found free
  // is the one the save will make.
  const std::string base = name;
  const std::string archive = platform::paths::WithTrailingSlash(archiveFolder);
  folder = ProjectFolderPath(base, archive);
  // Suffixes are added to base, not to the last try, so they never pile up: with "Ala" and "Ala_1"
  // taken, the result is "Ala_2". A free first choice leaves name unchanged.
  for (int c = 1; platform::paths::FolderExists(folder) || platform::paths::FileExists(folder); ++c) {
    name = platform::text::StrFormat("%s_%i", base.c_str(), c);
    folder = ProjectFolderPath(name, archive);
  }
  return 1;
}

std::string ReadProjectDescription(const std::string& archiveFolder, const std::string& name) {
  CSettingsFile file(SettingsIniPath(name, archiveFolder), true);
  file.LoadCache();
  return platform::text::ReplaceAll(file.GetString("Gen", "Descrizione", ""), "<BR>", " ");
}

int HasBrundelExchangeData(const std::string& archiveFolder, const std::string& name) {
  const std::string folder = ProjectFolderPath(name, archiveFolder);
  // One absent file settles the answer before the settings are read.
  for (const char* f : {"3Dv3.d3v", "Root.pol", "Pan0.stl"})
    if (!platform::paths::FileExists(folder + f)) return 0;
  CSettingsFile file(folder + "Settings.ini", true);
  file.LoadCache();
  return file.GetInt("BrundelExchange", "DatiBrundelOK", 0);
}

std::string EncodeDescription(const std::string& text) {
  // Every kind of line break goes: a bare one would end the INI line.
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r') {
      // Skips the second half of a CR LF pair, so "a\r\nb" gives one mark, not two.
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += "<BR>";
    } else if (c == '\n') {
      out += "<BR>";
    } else {
      out += c;
    }
  }
  return out;
}

// Each mark comes back as CR LF, whichever break was encoded.
std::string DecodeDescription(const std::string& stored) { return platform::text::ReplaceAll(stored, "<BR>", "\r\n"); }
