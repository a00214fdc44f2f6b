#pragma once
// The steps of the program's start-up and shutdown that need no window: the
// language, the user's folders and their seeding from the installation, the
// separators, the "Settings" switches and the recent-file list. The
// application object runs them in order.

#include <functional>
#include <string>
#include <vector>

class CQvxCurves;

namespace platform {
class ProfileStore;
}

namespace startup {

struct Language {
  int code;
  int menuCommand;
  const char* name;           // as the language dialog lists it
  const char* suffix;         // "_it"; "" for English
  const char* contextHelp;    // "cshelp_it.chm"
};
// The six languages by code 0..5.
const std::vector<Language>& Languages();
const Language* FindLanguage(int code);
const Language* FindLanguageByCommand(int menuCommand);

inline constexpr int kLanguageEnglish = 1;
inline constexpr const char* kProfileRoot = "OrmaltTeam software";
inline constexpr const char* kProfileName = "velkorFoam";

// "Impostazioni"/"CodLingua"; -1 when missing.
int ReadLanguageCode(const platform::ProfileStore& profile);
void WriteLanguageCode(platform::ProfileStore& profile, int code);

// The catalogue that replaces the built-in texts for a language:
// programFolder + "Languages/VelkorFoam" + suffix + ".tsv".
std::string CatalogueFile(const std::string& programFolder, int code);

// Sets the context-help names, the date format and the main help file name
// of the language, and loads its catalogue (English: the built-in texts).
// Returns the language suffix; a catalogue that cannot be read leaves the
// English texts in force (catalogueInForce, when given, says which).
std::string ApplyLanguage(int code, const std::string& programFolder, bool* catalogueInForce = nullptr);

// Copies ProgramFolder + name to AppDataFolder + name; without overwrite only
// when the target is missing.
bool CopyConfigFile(const std::string& name, bool overwrite);
bool CopyConfigFileAs(const std::string& name, const std::string& targetName, bool overwrite);

// The program INI file in AppDataFolder (seeded from the installation's
// "VelkorFoam.ini").
inline constexpr const char* kProgramIniName = "VelkorFoam.INI";

// Step of the user's folders: DocumentsFolder, AppDataFolder and
// SharedFolder below the given bases (each created when missing), then the
// configuration files. An empty base leaves the program folder in place.
void SetUpUserFolders(const std::string& documentsBase, const std::string& dataBase);

// Loaders of the style libraries and the airfoil library; each is called
// with its folder once the folder is set up (an empty one is skipped).
struct LibraryLoaders {
  std::function<void(const std::string&)> airfoilLibrary, linetypes, hatchStyles, textStyles, dimensionStyles,
      symbols;
  // The folder of a sample project by its name, as the projects archive
  // names it (default: ProjectsFolder + the name).
  std::function<std::string(const std::string& name)> sampleProjectFolder;
};
// Creates the data folders (TempFolder emptied), seeds them from the
// installation's folders and installs the sample projects.
void SetUpDataFolders(const LibraryLoaders& loaders = {});

// Every "*.vrfp" archive of ProgramFolder + "InstProgetti/" is unpacked into
// the project folder of its base name when that folder does not exist yet.
// Entry names that would leave the folder are skipped.
void InstallSampleProjects(const std::function<std::string(const std::string& name)>& projectFolder = {});

// Numeric locale "C" for every category; DecimalSeparator from 1.0 and
// ListSeparator from it.
void SetNumericLocaleAndSeparators();

// The snap-marker shapes the views draw, program-wide; start-up fills them
// from ProgramFolder + "OSMarkers.dxf" with LoadSnapMarkers.
CQvxCurves& SnapMarkerShapes();
void LoadSnapMarkers(const std::string& path);

// The DXF output settings, read from the program INI file for the run.
void LoadDxfOutputSettings();

// The six display names of the string table.
void LoadDisplayNames();

// "Settings" of the program INI file.
void ReadSettingsSwitches();
void WriteSettingsSwitches();

// Profile section "Installazione".
void WriteInstallation(platform::ProfileStore& profile, const std::string& programFile);

// The most recently used files, newest first; profile section
// "Recent File List", values "File1".."File<n>".
class RecentFileList {
 public:
  explicit RecentFileList(int size = 8) : size_(size) {}
  void Load(const platform::ProfileStore& profile);
  void Save(platform::ProfileStore& profile) const;
  void Add(const std::string& path);
  void Remove(const std::string& path);
  const std::vector<std::string>& Files() const { return files_; }
  int Size() const { return size_; }

 private:
  int size_;
  std::vector<std::string> files_;
};

}  // namespace startup
