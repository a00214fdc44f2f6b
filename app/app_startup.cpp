/*
 * Settles the program-wide globals for folders, help files, separators and display names, and
 * moves the language code, switches and recent files between memory and the profile or settings
 * file. SetUpUserFolders has to come before SetUpDataFolders, which builds its folders below
 * DocumentsFolder and AppDataFolder. LoadDisplayNames stores texts as they are when it is called,
 * so it belongs after ApplyLanguage. Many failures here come back as a bool or leave a global at
 * its earlier value, so start-up can go on without a folder or file.
 */
#include "app/app_startup.h"

#include <minizip/unzip.h>

#include <clocale>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/program_globals.h"
#include "display/symbol_drawing.h"
#include "drawing/cad_drawing.h"
#include "drawing/qvx_curves.h"
#include "drawing/zip_archive.h"
#include "dxf/dxf_options.h"
#include "dxf/snap_marker_shapes.h"
#include "platform/command_ids.h"
#include "platform/file_utilities.h"
#include "platform/paths.h"
#include "platform/profile_store.h"
#include "platform/settings_file.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/user_interaction.h"

namespace cid = platform::command_id;

namespace fs = std::filesystem;
using platform::paths::EnsureFolder;
using platform::paths::FolderExists;
using platform::paths::Join;
using platform::paths::WithTrailingSlash;

namespace startup {

// Built on the first call, so it does not depend on the order in which other files' statics are
// set up. Callers share the one object by reference.
CQvxCurves& SnapMarkerShapes() {
  static CQvxCurves shapes;
  return shapes;
}

// The result is not needed: a missing file was reported and leaves no shapes.
void LoadSnapMarkers(const std::string& path) { LoadSnapMarkerShapes(SnapMarkerShapes(), path); }

// The settings file object lives just for this call. The loaded values go to the heap, and the
// unique_ptr hands their ownership to the dxf side.
void LoadDxfOutputSettings() {
  CSettingsFile settings;
  dxf::SetProgramDxfOutputSettings(
      std::make_unique<dxf::DxfOutputSettings>(dxf::DxfOutputSettings::Load(settings)));
}

// The rows stay in place for the whole run, so pointers from the two Find functions remain valid
// and can be kept.
const std::vector<Language>& Languages() {
  static const std::vector<Language> kLanguages = {
      {0, cid::kLanguageItalian, "Italiano", "_it", "cshelp_it.chm"},
      {1, cid::kLanguageEnglish, "English", "", "cshelp.chm"},
      {2, cid::kLanguageGerman, "Deutsch", "_de", "cshelp_de.chm"},
      {3, cid::kLanguageFrench, "Francais", "_fr", "cshelp_fr.chm"},
      {4, cid::kLanguageSpanish, "Espanol", "_es", "cshelp_es.chm"},
      {5, cid::kLanguagePortuguese, "Português", "_pt", "cshelp_pt.chm"},
  };
  return kLanguages;
}

// Compares the code field instead of using the code as an index, so -1 or another unknown code
// gives null and not an access outside the table. Callers have to test for null.
const Language* FindLanguage(int code) {
  for (const auto& l : Languages())
    if (l.code == code) return &l;
  return nullptr;
}

const Language* FindLanguageByCommand(int menuCommand) {
  for (const auto& l : Languages())
    if (l.menuCommand == menuCommand) return &l;
  return nullptr;
}

// The default -1 matches no row of Languages(), so a profile without the key ends in the "unknown
// language" branch of ApplyLanguage unless the caller picks a language first.
int ReadLanguageCode(const platform::ProfileStore& profile) { return profile.GetInt("Impostazioni", "CodLingua", -1); }

void WriteLanguageCode(platform::ProfileStore& profile, int code) {
  profile.WriteInt("Impostazioni", "CodLingua", code);
}

// Empty both for an unknown code and for English, whose suffix is "": neither has a catalogue to
// load.
std::string CatalogueFile(const std::string& programFolder, int code) {
  const Language* l = FindLanguage(code);
  if (!l || !*l->suffix) return {};
  return platform::CatalogueFileName(programFolder, l->suffix);
}

// With code 2, ContextHelpFile becomes the program folder plus "cshelp_de.chm",
// ContextHelpTopicsFile becomes "cshelp_de.txt" without a folder, and the result is "_de". English
// and an unknown code both return an empty string.
std::string ApplyLanguage(int code, const std::string& programFolder, bool* catalogueInForce) {
  if (catalogueInForce) *catalogueInForce = false;
  const Language* l = FindLanguage(code);
  // Cleared before any branch, so texts of the previous language do not stay when the new one is
  // English, unknown or has an unreadable catalogue.
  platform::ClearCatalogue();
  platform::SetInterfaceLanguage(code);
  if (!l) {
    // An empty ContextHelpFile is what the help dialogs read as "no context help"; they then open
    // a general topic instead of a popup.
    ContextHelpFile.clear();
    ContextHelpTopicsFile.clear();
    MainHelpFile.clear();
    DateFormat = "%d %B %Y";
    return {};
  }
  const std::string help = l->contextHelp;
  ContextHelpFile = WithTrailingSlash(programFolder) + help;
  ContextHelpTopicsFile = platform::paths::ReplaceExtension(help, ".txt");
  // English has no catalogue to load, so it returns early with catalogueInForce still false. It is
  // also the one language that sets MainHelpFile.
  if (code == kLanguageEnglish) {
    DateFormat = "%B %d, %Y ";
    MainHelpFile = WithTrailingSlash(programFolder) + "velkorfoam_help.chm";
    return {};
  }
  DateFormat = "%d %B %Y";
  MainHelpFile.clear();
  const bool loaded = platform::LoadCatalogue(CatalogueFile(programFolder, code));
  if (catalogueInForce) *catalogueInForce = loaded;
  // The suffix comes back even when the catalogue failed to load; catalogueInForce is the way to
  // tell the two apart.
  return l->suffix;
}

bool CopyConfigFile(const std::string& name, bool overwrite) { return CopyConfigFileAs(name, name, overwrite); }

// The paths are joined without a separator, so ProgramFolder and AppDataFolder must already end in
// one. The error_code overloads keep file system errors from being thrown; they show up as a false
// result.
bool CopyConfigFileAs(const std::string& name, const std::string& targetName, bool overwrite) {
  const std::string source = ProgramFolder + name;
  const std::string target = AppDataFolder + targetName;
  std::error_code ec;
  // A target that is already there counts as success, even if the installation no longer has the
  // source file.
  if (!overwrite && fs::exists(target, ec)) return true;
  if (!fs::is_regular_file(source, ec)) return false;
  fs::copy_file(source, target, fs::copy_options::overwrite_existing, ec);
  return !ec;
}

// The two bases are handled independently: a failure with the documents folder still lets the data
// folder be set up. DocumentsFolder and AppDataFolder are assigned after their folder is known to
// exist, so on failure they keep the earlier value.
void SetUpUserFolders(const std::string& documentsBase, const std::string& dataBase) {
  if (!documentsBase.empty() && (FolderExists(documentsBase) || EnsureFolder(documentsBase))) {
    const std::string folder = Join(documentsBase, "VelkorFoam");
    if (EnsureFolder(folder)) DocumentsFolder = WithTrailingSlash(folder);
  }
  // Leaving here also skips the copies below, because they write to AppDataFolder, which has not
  // been moved to the user's folder.
  if (dataBase.empty() || !(FolderExists(dataBase) || EnsureFolder(dataBase))) return;
  const std::string folder = Join(dataBase, "VelkorFoam");
  if (!EnsureFolder(folder)) return;
  AppDataFolder = WithTrailingSlash(folder);
  const std::string shared = Join(dataBase, "OrmaltShared");
  EnsureFolder(shared);
  SharedFolder = WithTrailingSlash(shared);
  // Source and target differ in the case of the extension. On a case-sensitive file system these
  // are two names, so CopyConfigFile, which keeps the name, would not create the file that
  // kProgramIniName names.
  CopyConfigFileAs("VelkorFoam.ini", kProgramIniName, false);
  // The one file here that is replaced at each start; changes a user makes to this copy do not
  // last, while the other copies are left alone once present.
  CopyConfigFile("CadComm.cmd", true);
  CopyConfigFile("VelkorFoam.uni", false);
  CopyConfigFile("PSize.ini", false);
  // The installed shortcuts and aliases seed a first start; the user's stay.
  CopyConfigFile("CadKeys.acc", false);
  CopyConfigFile("Ormalt.als", false);
}

namespace {

// EveryStart runs the copy on each call, so files added to the installation later can still reach
// the user. WhenMissing runs it just when the folder is first created, so files a user deletes
// afterwards do not come back.
enum class Seed { None, EveryStart, WhenMissing };

// The base must end in a separator, and the result ends in "/" so that file names can be appended
// directly. A seed other than None needs a non-null installFolder, as it is appended to
// ProgramFolder.
std::string MakeFolder(const std::string& base, const char* name, Seed seed = Seed::None,
                       const char* installFolder = nullptr) {
  const std::string folder = base + name + "/";
  // Has to be noted before EnsureFolder: afterwards the folder exists in any case and WhenMissing
  // would not copy anything.
  const bool existed = FolderExists(folder);
  EnsureFolder(folder);
  if (seed == Seed::EveryStart || (seed == Seed::WhenMissing && !existed))
    CopyFolderFiles("*.*", ProgramFolder + installFolder, folder, false);
  return folder;
}

// Calling an empty std::function throws, so loaders the caller did not supply are passed over.
void CallLoader(const std::function<void(const std::string&)>& loader, const std::string& folder) {
  if (loader) loader(folder);
}

// A damaged entry does not stop the rest from being unpacked; it just turns the result to false.
// Entries skipped because of their name do not count as failures.
bool ExtractArchive(const std::string& zipPath, const std::string& folder) {
  unzFile zip = unzOpen64(zipPath.c_str());
  if (!zip) return false;
  bool ok = true;
  for (int r = unzGoToFirstFile(zip); r == UNZ_OK; r = unzGoToNextFile(zip)) {
    char name[1024];
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) {
      ok = false;
      break;
    }
    // The name is checked in its normalized form, the same text that is joined to the folder
    // below.
    const std::string entry = platform::paths::Normalize(name);
    if (!drawing::zip::IsSafeEntryName(entry)) continue;
    const std::string target = Join(folder, entry);
    // A name ending in "/" stands for a directory in a zip archive and has no data to read.
    if (entry.back() == '/') {
      EnsureFolder(target);
      continue;
    }
    // Archives need not list their directories as entries, so the parent folder is created for
    // each file.
    EnsureFolder(platform::paths::Parent(target));
    if (unzOpenCurrentFile(zip) != UNZ_OK) {
      ok = false;
      continue;
    }
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    char buffer[65536];
    // The read gives a byte count, 0 at the end of the entry or a negative error. The loop stops
    // on both of the latter, and the test after it tells them apart.
    int n;
    while ((n = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0) out.write(buffer, n);
    // Once an entry has been read to its end, closing it also compares the checksum, so damaged
    // content is noticed here, after the file has been written.
    if (n < 0 || unzCloseCurrentFile(zip) != UNZ_OK) ok = false;
    // Closing flushes the last buffered bytes, so a full disk may not show until now; the stream
    // is therefore tested after the close.
    out.close();
    if (!out) ok = false;
  }
  unzClose(zip);
  return ok;
}

}  // namespace

void InstallSampleProjects(const std::function<std::string(const std::string& name)>& projectFolder) {
  const std::string source = ProgramFolder + "InstProgetti/";
  std::error_code ec;
  // A missing source folder sets ec and the loop body does not run. Stepping with increment(ec)
  // reports errors the same way instead of throwing.
  for (fs::directory_iterator it(source, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::string file = it->path().string();
    if (!FileMaskMatch(it->path().filename().string(), "*.vrfp")) continue;
    const std::string name = platform::paths::Stem(file);
    // For "Wing.vrfp" the default is ProjectsFolder + "Wing", so ProjectsFolder must be set before
    // this runs.
    const std::string project = projectFolder ? projectFolder(name) : ProjectsFolder + name;
    // An existing project may hold the user's work and is not touched. A sample whose folder the
    // user deleted is unpacked again at the next start.
    if (FolderExists(project)) continue;
    EnsureFolder(project);
    ExtractArchive(file, project);
  }
}

// The order matters: a folder is created and seeded before its loader reads it, and ProjectsFolder
// is set before the samples go into it.
void SetUpDataFolders(const LibraryLoaders& loaders) {
  const std::string& docs = DocumentsFolder;
  const std::string& data = AppDataFolder;
  TempFolder = MakeFolder(docs, "Temp");
  // Emptied at each start, so nothing kept here lasts from one run to the next.
  ClearFolder(TempFolder, false);
  // Backups of untitled drawings and selection files go there.
  CCadDrawing::SetFolders(DocumentsFolder, TempFolder);
  TempProjectFolder = MakeFolder(docs, "TempProject");
  ProjectsFolder = MakeFolder(docs, "Projects");
  InstallSampleProjects(loaders.sampleProjectFolder);
  OutlineTemplatesFolder = MakeFolder(docs, "OutlineTemplates", Seed::EveryStart, "InstOutlineTemplates/");
  PicsFolder = MakeFolder(data, "Pics", Seed::EveryStart, "InstPics/");
  ImagesFolder = MakeFolder(docs, "Images", Seed::EveryStart, "InstImages/");
  AirfoilLibraryFolder = MakeFolder(docs, "AirfoilLibrary", Seed::EveryStart, "InstAirfoilLibrary/");
  CallLoader(loaders.airfoilLibrary, AirfoilLibraryFolder);
  UserCommandsFolder = MakeFolder(data, "UserCommands");
  HtmlHelpFolder = MakeFolder(ProgramFolder, "HtmlHelp");
  LinePatternsFolder = MakeFolder(docs, "LinePatterns", Seed::WhenMissing, "LinePatterns/");
  CallLoader(loaders.linetypes, LinePatternsFolder);
  HatchStylesFolder = MakeFolder(docs, "HatchStyles", Seed::WhenMissing, "HatchStyles/");
  CallLoader(loaders.hatchStyles, HatchStylesFolder);
  TextStylesFolder = MakeFolder(docs, "TextStyles", Seed::WhenMissing, "TextStyles/");
  CallLoader(loaders.textStyles, TextStylesFolder);
  DimensionStylesFolder = MakeFolder(docs, "DimensionStyles", Seed::WhenMissing, "DimensionStyles/");
  CallLoader(loaders.dimensionStyles, DimensionStylesFolder);
  SymbolsFolder = MakeFolder(docs, "Symbols", Seed::WhenMissing, "Symbols/");
  CallLoader(loaders.symbols, SymbolsFolder);
  // The lambda captures nothing and reads SymbolsFolder and ProgramSymbols() when it is called, so
  // it works with their values at that moment.
  CCadDrawing::SetSymbolSync([](const drawing::ShapeLibrary& drawingSymbols) {
    return display::SyncWithFolder(drawingSymbols, ProgramSymbols(), SymbolsFolder, platform::UI());
  });
  RasterFolder = MakeFolder(data, "Raster");
  PostProcessorFolder = MakeFolder(docs, "PostProcessor", Seed::EveryStart, "InstPostProcessor/");
  ToolsDBFolder = MakeFolder(docs, "ToolsDB", Seed::WhenMissing, "InstToolsDB/");
}

void SetNumericLocaleAndSeparators() {
  // Must come first, since snprintf takes its decimal separator from the locale in force.
  // setlocale changes the whole process and should run before other threads use it.
  std::setlocale(LC_ALL, "C");
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", 1.0);
  const size_t length = std::char_traits<char>::length(text);
  // "%.2f" puts two digits after the separator, which makes it the third character from the end:
  // "1.00" has length 4, and index 1 is '.'. ListSeparator then becomes ',' so that the two
  // differ.
  DecimalSeparator = length >= 3 ? text[length - 3] : '.';
  ListSeparator = DecimalSeparator == '.' ? ',' : '.';
}

void LoadDisplayNames() {
  NameByLayer = platform::LoadText(platform::text_id::kByLayer);
  NameByBlock = platform::LoadText(platform::text_id::kByBlock);
  NameByBoundary = platform::LoadText(platform::text_id::kByBoundary);
  NameNoStyle = platform::LoadText(platform::text_id::kNoStyle);
  NameNone = platform::LoadText(platform::text_id::kNoneName);
  NameBackgroundColor = platform::LoadText(platform::text_id::kBackgroundColor);
}

void ReadSettingsSwitches() {
  CSettingsFile settings;
  // The current value is passed as the default, so a missing key leaves the switch as it was.
  Is3DDisabled = settings.GetInt("Settings", "DISABILITA_3D", Is3DDisabled);
  IsDialogSizeLimited = settings.GetInt("Settings", "LIMIT_DIALOG_SIZE", IsDialogSizeLimited);
}

void WriteSettingsSwitches() {
  CSettingsFile settings;
  settings.WriteInt("Settings", "DISABILITA_3D", Is3DDisabled);
  settings.WriteInt("Settings", "LIMIT_DIALOG_SIZE", IsDialogSizeLimited);
}

void WriteInstallation(platform::ProfileStore& profile, const std::string& programFile) {
  profile.WriteString("Installazione", "Path", ProgramFolder);
  profile.WriteString("Installazione", "ExeFileName", programFile);
}

// Empty or missing values are skipped and close up: with just File1 and File3 stored, the list
// holds two entries.
void RecentFileList::Load(const platform::ProfileStore& profile) {
  files_.clear();
  for (int i = 1; i <= size_; ++i) {
    std::string file = profile.GetString("Recent File List", "File" + std::to_string(i), "");
    if (!file.empty()) files_.push_back(std::move(file));
  }
}

// Keys beyond the list are removed, or entries from an earlier, longer list would return at the
// next Load. With three files and size 8, File1 to File3 are written and File4 to File8 removed.
void RecentFileList::Save(platform::ProfileStore& profile) const {
  for (int i = 1; i <= size_; ++i) {
    const std::string key = "File" + std::to_string(i);
    if (static_cast<size_t>(i) <= files_.size())
      profile.WriteString("Recent File List", key, files_[static_cast<size_t>(i) - 1]);
    else
      profile.RemoveKey("Recent File List", key);
  }
}

void RecentFileList::Remove(const std::string& path) {
  std::erase_if(files_, [&](const std::string& f) { return platform::paths::SameFileName(f, path); });
}

// Erasing before inserting moves a known file to the front instead of listing it twice. The path
// must not refer to a string inside files_, because the erase shifts or destroys those strings
// while path is still in use.
void RecentFileList::Add(const std::string& path) {
  std::erase_if(files_, [&](const std::string& f) { return platform::paths::SameFileName(f, path); });
  files_.insert(files_.begin(), path);
  if (files_.size() > static_cast<size_t>(size_)) files_.resize(static_cast<size_t>(size_));
}

}  // namespace startup
