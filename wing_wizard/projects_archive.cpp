/*
 * Lists the folders and projects below an archive root and carries out the dialog's operations on
 * them. Paths are resolved and compared with the root before a folder is created, cloned, renamed,
 * deleted or imported, so links and ".." cannot lead such a change outside it. New names are
 * cleaned first and only then turned into a path and tested for a clash. Exports gather a folder's
 * files as zip entries in memory and write them as one file; an import runs the other way, with
 * the whole file checked before the disk is touched. Expected failures come back as a result
 * value, often with a text in error.
 */
#include "wing_wizard/projects_archive.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <set>

#include "platform/atomic_file.h"
#include "platform/file_utilities.h"
#include "platform/paths.h"
#include "platform/settings_file.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/user_interaction.h"
#include "project/progetto.h"
#include "project/project_folder.h"

namespace fs = std::filesystem;
namespace tid = platform::text_id;
using platform::text::StrFormat;

namespace wing_wizard {
namespace {

constexpr const char* kSection = "SettingArchivio";
constexpr const char* kSettingsIni = "Settings.ini";

// Drops trailing slashes but keeps a lone "/". This matters beyond looks: a link's path ending in
// "/" is followed to its target, which would defeat the symlink tests below, and as an fs::path it
// has an extra empty last element that would upset the comparison in BelowRoot.
std::string NoSlash(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

std::string Slash(const std::string& folder) { return platform::paths::WithTrailingSlash(folder); }

// The path with links and ".." resolved as far as it exists.
fs::path Resolved(const std::string& path) {
  std::error_code ec;
  // When the path cannot be resolved, the fallback only tidies it as text: ".." is folded away,
  // but links are not followed.
  fs::path p = fs::weakly_canonical(fs::path(NoSlash(path)), ec);
  return ec ? fs::path(NoSlash(path)).lexically_normal() : p;
}

// The part of path below root ("" for root itself); nullopt outside it.
std::optional<std::string> BelowRoot(const std::string& path, const std::string& root) {
  // Compares element by element, not as strings, so with root "/w/Arch" the path "/w/Arch2" is
  // outside. "/w/Arch/Sub/In" uses up the root's elements and leaves "Sub/In", without a slash at
  // either end.
  const fs::path p = Resolved(path), r = Resolved(root);
  auto pi = p.begin();
  for (auto ri = r.begin(); ri != r.end(); ++ri, ++pi)
    if (pi == p.end() || *pi != *ri) return std::nullopt;
  fs::path rest;
  for (; pi != p.end(); ++pi) rest /= *pi;
  return rest.generic_string();
}

bool StrictlyInArchive(const std::string& path, const std::string& root) {
  const auto below = BelowRoot(path, root);
  return below && !below->empty();
}

bool ByNameNoCase(const ArchiveEntry& a, const ArchiveEntry& b) {
  // Names differing only in letter case, such as "wing" and "Wing", are ordered by plain
  // comparison, so their order in the list does not depend on how the disk returned them.
  const int c = platform::text::CompareNoCase(a.name, b.name);
  return c != 0 ? c < 0 : a.name < b.name;
}

bool PathTaken(const std::string& path) {
  std::error_code ec;
  // Looks at the path itself without following a link, so a link whose target is gone still counts
  // as taken.
  return fs::exists(fs::symlink_status(NoSlash(path), ec));
}

std::string CleanName(std::string name) {
  SanitizeProjectName(name);
  return name;
}

// Writes the entries into folder (made afresh); false with the reason.
bool WriteEntries(const std::string& folder, const std::vector<drawing::zip::Entry>& entries, std::string& error) {
  // Removing the old folder first keeps its leftovers from mixing with the new files. folder must
  // end with "/", since the names are appended directly. A failure part way leaves the files
  // written so far; the caller removes them.
  RemoveFolderTree(NoSlash(folder));
  if (!platform::paths::EnsureFolder(NoSlash(folder))) {
    error = StrFormat(platform::LoadText(platform::text_id::kArchiveFolderNotCreated).c_str(), NoSlash(folder).c_str());
    return false;
  }
  for (const auto& e : entries)
    if (!platform::WriteFileAtomically(folder + e.name, e.bytes, &error)) return false;
  return true;
}

bool PackEntries(std::vector<drawing::zip::Entry>& entries, const std::string& file, std::string& error) {
  // Sorting makes the order inside the archive independent of the order in which the folder was
  // read.
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  const auto archive = drawing::zip::CreateArchive(entries);
  if (!archive) {
    error = platform::LoadText(platform::text_id::kArchiveNotBuilt);
    return false;
  }
  return platform::WriteFileAtomically(file, *archive, &error);
}

}  // namespace

ArchiveSettings ArchiveSettings::Load(const std::string& root) {
  CSettingsFile file;
  ArchiveSettings s;
  s.showPreview = file.GetInt(kSection, "ShowPreview", 0);
  s.currentFolder = file.GetString(kSection, "PathProjectsActual", root);
  s.copiedName = file.GetString(kSection, "NomeProgettoCopied", "New");
  return s;
}

// Writes only the two view keys, so a copied name stored meanwhile through another ArchiveSettings
// object is not overwritten with this one's.
void ArchiveSettings::SaveView() const {
  CSettingsFile file;
  file.WriteInt(kSection, "ShowPreview", showPreview);
  file.WriteString(kSection, "PathProjectsActual", currentFolder);
}

void ArchiveSettings::SaveCopiedName() const {
  CSettingsFile file;
  file.WriteString(kSection, "NomeProgettoCopied", copiedName);
}

bool IsInArchive(const std::string& path, const std::string& root) { return BelowRoot(path, root).has_value(); }

std::string ArchiveStartFolder(const std::string& stored, const std::string& root) {
  if (stored.empty() || !platform::paths::FolderExists(NoSlash(stored))) return Slash(root);
  const auto below = BelowRoot(stored, root);
  if (!below || below->empty()) return Slash(root);
  // Rebuilt from root, so the result starts with root as the caller spells it, even if the stored
  // path used links or "..". With root "/w/Arch", a stored "/w/Arch/A/../B" that exists becomes
  // "/w/Arch/B/".
  return Slash(root) + *below + "/";
}

std::string ArchiveParentFolder(const std::string& current, const std::string& root) {
  const std::string folder = NoSlash(current);
  // Cuts off the last element and keeps the slash: "/w/Arch/A/B/" gives "/w/Arch/A/". From
  // "/w/Arch/A/" the cut gives the root itself, which is not strictly inside, so the root is
  // returned. A path with no parent to cut to also leads to the root.
  const size_t cut = folder.find_last_of('/');
  if (cut == std::string::npos || cut == 0) return Slash(root);
  const std::string parent = folder.substr(0, cut + 1);
  return StrictlyInArchive(parent, root) ? parent : Slash(root);
}

std::string ArchiveListCaption(const std::string& label, const std::string& current, const std::string& root) {
  const auto below = BelowRoot(current, root);
  if (!below || below->empty()) return label;
  return label + " (/" + *below + ")";
}

std::vector<ArchiveEntry> ListArchiveFolder(const std::string& folder, const std::string& root) {
  std::vector<ArchiveEntry> folders, projects;
  std::error_code ec;
  const std::string current = Slash(folder);
  // A folder that cannot be opened yields no entries, and an error while stepping ends the loop
  // with the entries found so far. Neither is reported to the caller.
  for (fs::directory_iterator it(NoSlash(current), ec), end; !ec && it != end; it.increment(ec)) {
    // Kept apart from ec, so that one entry whose kind cannot be read is skipped without ending
    // the loop.
    std::error_code kindEc;
    if (!fs::is_directory(it->symlink_status(kindEc))) continue;
    ArchiveEntry e;
    e.name = it->path().filename().string();
    e.path = current + e.name + "/";
    if (platform::paths::FileExists(e.path + kSettingsIni)) {
      e.kind = ArchiveEntryKind::Project;
      // The description readers find the folder by name; a folder named
      // otherwise would be read for another one.
      if (OpensAsProject(e, current)) {
        e.description = ReadProjectDescription(current, e.name);
        e.exchangeFiles = HasBrundelExchangeData(current, e.name) != 0;
      }
      projects.push_back(std::move(e));
    } else {
      e.kind = ArchiveEntryKind::Folder;
      folders.push_back(std::move(e));
    }
  }
  std::sort(folders.begin(), folders.end(), ByNameNoCase);
  std::sort(projects.begin(), projects.end(), ByNameNoCase);
  std::vector<ArchiveEntry> rows;
  // The two navigation rows carry an empty path; they are told apart by their kind.
  if (StrictlyInArchive(current, root)) {
    rows.push_back({ArchiveEntryKind::Root, "[\\]", {}, {}, false});
    rows.push_back({ArchiveEntryKind::Parent, "[..]", {}, {}, false});
  }
  for (auto* group : {&folders, &projects})
    for (auto& e : *group) rows.push_back(std::move(e));
  return rows;
}

bool OpensAsProject(const ArchiveEntry& entry, const std::string& current) {
  // The paths are compared as text, without resolving links, so current has to be spelled as it
  // was when the entry was listed.
  return entry.kind == ArchiveEntryKind::Project && HasProjectFolderName(entry.name) &&
         ProjectFolderPath(entry.name, current) == entry.path;
}

// The list below names only the commands with a condition; others are enabled whatever is
// selected. 1443 depends on copyFileExists alone, and 1108 applies to the rows that lead to
// another folder, not to projects.
bool ArchiveCommandEnabled(int command, ArchiveEntryKind selected, bool copyFileExists) {
  const bool project = selected == ArchiveEntryKind::Project;
  switch (command) {
    case 1002: return selected != ArchiveEntryKind::None;
    case 1106: return project || selected == ArchiveEntryKind::Folder;
    case 1107:
    case 1441:
    case 1020:
    case 1079:
    case 1151:
    case 1152:
    case 1154:
    case 1084: return project;
    case 1443: return copyFileExists;
    case 1108:
      return selected == ArchiveEntryKind::Root || selected == ArchiveEntryKind::Parent ||
             selected == ArchiveEntryKind::Folder;
    default: return true;
  }
}

std::string ArchivePreviewDrawing(const ArchiveEntry& project) {
  for (const char* name : {"WingPlan1.kv1", "MainDraw.kv1"})
    if (platform::paths::FileExists(project.path + name)) return project.path + name;
  return {};
}

std::string NextCloneName(std::string_view name) {
  // Six characters at most keep n + 1 far from overflowing an int. "Wing~999999" still counts up
  // to "Wing~1000000", whose seven digits make the next name "Wing~1000000~1".
  constexpr size_t kMaxNumberLength = 6;
  const size_t tilde = name.find_last_of('~');
  if (tilde == std::string_view::npos || name.size() - tilde - 1 > kMaxNumberLength) return std::string(name) + "~1";
  const std::string_view digits = name.substr(tilde + 1);
  int n = 0;
  // Reading stops at the first character that is no digit, so "Wing~2b" gives 2 and leads to
  // "Wing~3". Nothing after the tilde is an error, and "Wing~" becomes "Wing~~1".
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  (void)end;
  if (ec != std::errc() || n < 1) return std::string(name) + "~1";
  return std::string(name.substr(0, tilde + 1)) + std::to_string(n + 1);
}

bool CloneArchiveProject(const ArchiveEntry& project, const std::string& current, const std::string& root,
                         std::string& newName, std::string& error) {
  if (project.kind != ArchiveEntryKind::Project || !StrictlyInArchive(project.path, root)) {
    error = platform::LoadText(platform::text_id::kProjectNotInArchive);
    return false;
  }
  // The '~' rule works on the folder's own name, so a '~' higher up the path
  // never counts.
  std::string name = CleanName(project.name);
  if (name.empty()) name = "NoName";
  // Each round starts from the name just refused, so the number climbs until a path is free: with
  // "Wing~1" present, a clone of "Wing" becomes "Wing~2". Plain files and links block a name too.
  do name = CleanName(NextCloneName(name));
  while (PathTaken(ProjectFolderPath(name, current)));
  const std::string target = ProjectFolderPath(name, current);
  if (!platform::paths::EnsureFolder(NoSlash(target))) {
    error = StrFormat(platform::LoadText(platform::text_id::kArchiveFolderNotCreated).c_str(), NoSlash(target).c_str());
    return false;
  }
  if (!CopyFolderFiles("*.*", project.path, target, true)) {
    // The target was found free just before, so this removes the partial clone and not an older
    // folder. newName is set only after a complete copy.
    RemoveFolderTree(NoSlash(target));
    error =
        StrFormat(platform::LoadText(platform::text_id::kProjectFilesNotCopied).c_str(), NoSlash(project.path).c_str());
    return false;
  }
  newName = name;
  return true;
}

FolderNameResult CreateArchiveFolder(std::string& name, const std::string& current, const std::string& root) {
  // Cleans the caller's string in place, so the caller sees the name really used, also when the
  // result is not Done.
  SanitizeProjectName(name);
  if (name.empty()) return FolderNameResult::Empty;
  if (!IsInArchive(current, root)) return FolderNameResult::Failed;
  const std::string path = ProjectFolderPath(name, current);
  if (PathTaken(path)) return FolderNameResult::Taken;
  std::error_code ec;
  // create_directory returns false without an error when the folder already exists, so one that
  // appeared since the check gives Failed, not Done. Only the last level is created; current
  // itself must exist.
  return fs::create_directory(NoSlash(path), ec) && !ec ? FolderNameResult::Done : FolderNameResult::Failed;
}

FolderNameResult RenameArchiveFolder(const ArchiveEntry& folder, std::string& newName, const std::string& current,
                                     const std::string& root) {
  SanitizeProjectName(newName);
  if (newName.empty()) return FolderNameResult::Empty;
  // Compared after cleaning, so a typed name that cleans back to the old one changes nothing on
  // disk.
  if (newName == folder.name) return FolderNameResult::Unchanged;
  if (folder.kind != ArchiveEntryKind::Folder || !StrictlyInArchive(folder.path, root)) return FolderNameResult::Failed;
  // If the comparison of an existing target with the folder fails, the two count as different and
  // the result is Taken. The rename then sets ec anew, so the final test sees only its outcome.
  const std::string target = ProjectFolderPath(newName, current);
  std::error_code ec;
  // A new letter case of the same folder is a rename, not a clash.
  if (PathTaken(target) && !fs::equivalent(NoSlash(target), NoSlash(folder.path), ec))
    return FolderNameResult::Taken;
  fs::rename(NoSlash(folder.path), NoSlash(target), ec);
  return ec ? FolderNameResult::Failed : FolderNameResult::Done;
}

bool DeleteArchiveEntry(const ArchiveEntry& entry, const std::string& root) {
  if (entry.kind != ArchiveEntryKind::Folder && entry.kind != ArchiveEntryKind::Project) return false;
  if (!StrictlyInArchive(entry.path, root)) return false;
  std::error_code ec;
  // The check above resolves links, so a link to another folder inside the archive would pass it.
  // Refusing links here keeps a delete from reaching the folder a link points to.
  if (fs::is_symlink(NoSlash(entry.path), ec)) return false;
  return RemoveFolderTree(NoSlash(entry.path));
}

bool ExportProjectFolder(const std::string& folder, const std::string& file, std::string& error) {
  std::vector<drawing::zip::Entry> entries;
  if (!drawing::zip::ReadFolderFiles(NoSlash(folder), kProjectFileCaches, entries, &error)) return false;
  return PackEntries(entries, file, error);
}

int ProjectStorageFormat(const ArchiveEntry& project) {
  CSettingsFile file(project.path + kSettingsIni, true);
  file.LoadCache();
  return file.GetInt("Gen", "TipoFormatoFile", 0);
}

bool ExportProjectSingleFile(const ArchiveEntry& project, const std::string& scratchFolder, const std::string& file,
                             std::string& error) {
  const std::string name = CleanName(project.name);
  if (name.empty()) {
    error = platform::LoadText(platform::text_id::kProjectHasNoName);
    return false;
  }
  // The process id gives each running program its own scratch folder: process 4711 uses
  // "~Export~4711/". The copy lies under "Archive/" so that it can be opened by name like a
  // project of an archive, with "Work/" beside it for working files.
  const std::string scratch = Slash(scratchFolder) + StrFormat("~Export~%d/", static_cast<int>(::getpid()));
  const std::string archive = scratch + "Archive/";
  const std::string copy = archive + name + "/";
  // Removes the scratch folder on each return from here on, failed or not. It is declared before
  // the copied project, so it runs after that object is gone.
  struct Cleanup {
    std::string folder;
    ~Cleanup() { RemoveFolderTree(folder); }
  } cleanup{NoSlash(scratch)};
  // Clears what an earlier process with the same id may have left, which would otherwise be packed
  // too.
  RemoveFolderTree(NoSlash(scratch));
  if (!platform::paths::EnsureFolder(NoSlash(copy)) || !platform::paths::EnsureFolder(scratch + "Work") ||
      !CopyFolderFiles("*.*", project.path, copy, true)) {
    error = StrFormat(platform::LoadText(platform::text_id::kProjectCopyNotMade).c_str(), NoSlash(scratch).c_str());
    return false;
  }
  {
    // The copy is opened and saved as the program's own project would be,
    // in folders of its own: the open project's working files stay put.
    ScopedWorkingFolder redirect(scratch + "Work/");
    // The redirection must be in place before the project is constructed. Being declared first, it
    // is also undone last, after the project's destructor has run.
    CProgetto copyProject(archive, name, 1);
    // Set before saving, because this value is what makes the save put the airfoils inside
    // "Settings.ini".
    copyProject.TipoFormatoFile = 0;
    if (!copyProject.SaveProject(0, 0)) {
      error = copyProject.GetLastSaveError();
      return false;
    }
  }
  // The saved copy takes precedence: the original adds only files whose names the copy lacks. If
  // both hold "Settings.ini" and only the original has "WingPlan1.kv1", the copy's settings and
  // the original's drawing are packed.
  std::vector<drawing::zip::Entry> entries, original;
  if (!drawing::zip::ReadFolderFiles(NoSlash(copy), kProjectFileCaches, entries, &error) ||
      !drawing::zip::ReadFolderFiles(NoSlash(project.path), kProjectFileCaches, original, &error))
    return false;
  // What a save makes anew (the plan drawings) comes from the project as it is.
  for (auto& e : original)
    if (std::none_of(entries.begin(), entries.end(), [&](const auto& c) { return c.name == e.name; }))
      entries.push_back(std::move(e));
  return PackEntries(entries, file, error);
}

bool ReadProjectFile(const std::string& file, std::vector<drawing::zip::Entry>& entries, std::string& error) {
  entries.clear();
  std::error_code ec;
  // The size is tested before reading, so an oversized file is never loaded into memory.
  const auto size = fs::file_size(file, ec);
  if (ec) {
    error = ec.message();
    return false;
  }
  if (size > kProjectFileLimits.maxTotalSize) {
    error = platform::LoadText(platform::text_id::kProjectFileTooLarge);
    return false;
  }
  std::vector<uint8_t> bytes;
  if (!platform::ReadWholeFile(file, bytes, &error)) return false;
  auto read = drawing::zip::ReadAllEntries(bytes, kProjectFileLimits, &error);
  if (!read) return false;
  std::set<std::string> names;
  // Entries are handed over one by one, so after a refusal part way the list may hold the earlier
  // ones. Use it only when the result is true.
  for (auto& e : *read) {
    if (!drawing::zip::IsSafeEntryName(e.name)) {
      error = StrFormat(platform::LoadText(platform::text_id::kEntryOutsideProject).c_str(), e.name.c_str());
      return false;
    }
    std::string bare = drawing::zip::BareEntryName(e.name);
    if (bare.empty()) {
      if (!e.bytes.empty()) {
        error = StrFormat(platform::LoadText(platform::text_id::kEntryWithoutName).c_str(), e.name.c_str());
        return false;
      }
      continue;  // a folder entry
    }
    // Names are compared after their folders are dropped, so "a/x.txt" and "b/x.txt" clash here;
    // written out, one would replace the other.
    if (!names.insert(bare).second) {
      error = StrFormat(platform::LoadText(platform::text_id::kEntriesSameName).c_str(), bare.c_str());
      return false;
    }
    e.name = std::move(bare);
    entries.push_back(std::move(e));
  }
  if (!names.count(kSettingsIni)) {
    error = platform::LoadText(platform::text_id::kFolderNotProject);
    entries.clear();
    return false;
  }
  return true;
}

bool ImportProjectFile(const std::string& file, std::string& name, const std::string& current, const std::string& root,
                       std::string& error) {
  if (!IsInArchive(current, root)) {
    error = platform::LoadText(platform::text_id::kFolderNotInArchive);
    return false;
  }
  std::vector<drawing::zip::Entry> entries;
  // Reading comes before the question about replacing, so a damaged file is refused without asking
  // the user anything.
  if (!ReadProjectFile(file, entries, error)) return false;
  name = CleanName(name);
  if (name.empty()) name = "NoName";
  // Remembers the cleaned name, since the next call may change name to a free one. A difference
  // between the two is how the clash is noticed below.
  const std::string asked = name;
  std::string target;
  MakeUniqueProjectFolder(name, target, current);
  // Only a project folder is offered for replacing: a folder of that name
  // may hold other projects, and a link leads out of the archive.
  const std::string taken = ProjectFolderPath(asked, current);
  std::error_code linkEc;
  // The tests run from left to right, so the question appears only for a real project folder that
  // is no link. With any answer but Yes, the free name and target found above stay in use.
  if (name != asked && platform::paths::FileExists(taken + kSettingsIni) && !fs::is_symlink(NoSlash(taken), linkEc) &&
      platform::Ask(platform::LoadText(tid::kProjectImportOverwrite), platform::Buttons::YesNo, platform::Answer::No) ==
          platform::Answer::Yes) {
    name = asked;
    target = ProjectFolderPath(name, current);
  }
  // Project names never hold a '.', so the scratch folder is no project's.
  const std::string staged = NoSlash(target) + ".importing/";
  // ReplaceFolder runs only once all files are written, so a failed write never touches an
  // existing target. Either failure removes the scratch folder.
  if (!WriteEntries(staged, entries, error) || !ReplaceFolder(staged, target, &error)) {
    RemoveFolderTree(NoSlash(staged));
    return false;
  }
  return true;
}

}  // namespace wing_wizard
