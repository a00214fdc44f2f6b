#pragma once
// The projects archive: the folders and wing projects below its root, how
// they are listed, named, cloned, renamed and deleted, and the ".vrfp"
// project files they are exported to and imported from. No Qt: the dialog
// in ui/ shows what these compute.

#include <string>
#include <string_view>
#include <vector>

#include "drawing/zip_archive.h"
#include "platform/text.h"

namespace wing_wizard {

// The item data of a row of the list; None when nothing is selected.
enum class ArchiveEntryKind { None = -3, Root = -2, Parent = -1, Folder = 0, Project = 1 };

struct ArchiveEntry {
  ArchiveEntryKind kind = ArchiveEntryKind::None;
  std::string name;  // the row's text
  // The folder the row stands for, as found on disk (ends with "/"); the
  // operations act on it, never on a path rebuilt from the name.
  std::string path;
  std::string description;
  bool exchangeFiles = false;  // the fuselage designer's files are there
};

// Section "SettingArchivio" of the program INI file.
struct ArchiveSettings {
  int showPreview = 0;
  std::string currentFolder;  // "PathProjectsActual"
  std::string copiedName = "New";  // "NomeProgettoCopied"

  static ArchiveSettings Load(const std::string& root);
  void SaveView() const;         // "ShowPreview" and "PathProjectsActual"
  void SaveCopiedName() const;   // "NomeProgettoCopied"
};

// True when path is root or lies below it once links and ".." are resolved.
bool IsInArchive(const std::string& path, const std::string& root);
// The folder the archive opens in: the stored one when it exists inside the
// archive, else the root. Written as root + the part below it + "/".
std::string ArchiveStartFolder(const std::string& stored, const std::string& root);
// One level up, never above the root.
std::string ArchiveParentFolder(const std::string& current, const std::string& root);
// "Projects list:" with " (/Sub/Inner)" below the root.
std::string ArchiveListCaption(const std::string& label, const std::string& current, const std::string& root);

// The rows of a folder: "[\]" and "[..]" below the root, then the folders,
// then the projects (folders holding "Settings.ini"), each group by name
// without regard to letter case. Links are not listed: they could lead out
// of the archive.
std::vector<ArchiveEntry> ListArchiveFolder(const std::string& folder, const std::string& root);
// The row whose name equals name ignoring letter case; -1 when none.
template <class Row>
int FindRowByName(const std::vector<Row>& rows, std::string_view name) {
  for (size_t i = 0; i < rows.size(); ++i)
    if (platform::text::EqualsNoCase(rows[i].name, name)) return static_cast<int>(i);
  return -1;
}
// A project the wing project code can open by name: its folder is the one
// the name leads to (a folder named otherwise, "a.b" say, would lead to "a-b").
bool OpensAsProject(const ArchiveEntry& entry, const std::string& current);

// Whether a command of the dialog applies to the selected kind.
bool ArchiveCommandEnabled(int command, ArchiveEntryKind selected, bool copyFileExists);

// The drawing the preview shows: "WingPlan1.kv1", else "MainDraw.kv1", else empty.
std::string ArchivePreviewDrawing(const ArchiveEntry& project);

// The next name tried for a clone: "Wing" -> "Wing~1", "Wing~2" -> "Wing~3",
// "Wing~0" -> "Wing~0~1", more than six characters after the last '~' -> "~1"
// appended.
std::string NextCloneName(std::string_view name);
// Clones the project into the current folder under the first free name;
// false, the reason in error, when the copy fails (nothing is left behind).
bool CloneArchiveProject(const ArchiveEntry& project, const std::string& current, const std::string& root,
                         std::string& newName, std::string& error);

enum class FolderNameResult { Done, Unchanged, Empty, Taken, Failed };
// A new folder in the current one; name is cleaned as project names are.
FolderNameResult CreateArchiveFolder(std::string& name, const std::string& current, const std::string& root);
// Renames the listed folder; newName is cleaned as project names are.
FolderNameResult RenameArchiveFolder(const ArchiveEntry& folder, std::string& newName, const std::string& current,
                                     const std::string& root);
// Deletes the listed folder or project with everything in it; refuses
// (false) anything that is not inside the archive below the root.
bool DeleteArchiveEntry(const ArchiveEntry& entry, const std::string& root);

// ".vrfp": the plain files of a project folder, without the caches the
// program rebuilds and without sub-folders.
inline constexpr std::string_view kProjectFileCaches[] = {"3D.d3v", "CacheGeom.ch1", "3Dv3.d3v", "CacheGeom.ch2"};
// What an imported project file may hold.
inline constexpr drawing::zip::ArchiveLimits kProjectFileLimits{1000, size_t{256} << 20, size_t{512} << 20};

bool ExportProjectFolder(const std::string& folder, const std::string& file, std::string& error);
// "TipoFormatoFile" of the project's "Settings.ini": 1 or more keeps the
// airfoils in files of their own.
int ProjectStorageFormat(const ArchiveEntry& project);
// Exports a project that keeps its airfoils in files of their own with the
// airfoils inside "Settings.ini": a copy of it is saved that way in a
// scratch folder and packed; the project itself is not touched.
bool ExportProjectSingleFile(const ArchiveEntry& project, const std::string& scratchFolder, const std::string& file,
                             std::string& error);

// The files of a ".vrfp", checked whole before anything is written: entries
// become bare names; a name that is absolute, has a drive or a ".." is
// refused, and so are two entries of one name, a damaged or truncated file,
// one beyond kProjectFileLimits and one without "Settings.ini".
bool ReadProjectFile(const std::string& file, std::vector<drawing::zip::Entry>& entries, std::string& error);
// Imports the file as a project of the current folder. name (in/out) is
// trimmed and cleaned ("NoName" when empty); when a project of that name
// exists the user is asked: Yes replaces it, No imports under the first free
// "name_n". The files go into a scratch folder beside the target that takes
// its place only when all of them are written; a replaced project goes only
// then. False, the reason in error, with the archive as it was.
bool ImportProjectFile(const std::string& file, std::string& name, const std::string& current, const std::string& root,
                       std::string& error);

}  // namespace wing_wizard
