#include <gtest/gtest.h>
#include <minizip/zip.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "app/app_startup.h"
#include "app/program_globals.h"
#include "drawing/cad_drawing.h"
#include "geometry/kernel/geo_tolerance.h"
#include "platform/command_ids.h"
#include "platform/paths.h"
#include "platform/profile_store.h"
#include "platform/settings_file.h"
#include "platform/string_table.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"

namespace cid = platform::command_id;

namespace fs = std::filesystem;
using platform::testing::TempDir;

namespace {

// Points the program folders into a test folder and puts them back afterwards.
class StartupFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = {ProgramFolder, DocumentsFolder, AppDataFolder, SharedFolder};
    savedIni_ = CSettingsFile::DefaultFileName();
    ProgramFolder = dir.Path() + "/install/";
    DocumentsFolder = AppDataFolder = ProgramFolder;
    fs::create_directories(ProgramFolder);
  }
  void TearDown() override {
    ProgramFolder = saved_[0];
    DocumentsFolder = saved_[1];
    AppDataFolder = saved_[2];
    SharedFolder = saved_[3];
    CSettingsFile::SetDefaultFileName(savedIni_);
    platform::ClearCatalogue();
  }
  std::string Install(const std::string& name, const std::string& content) {
    return dir.Write("install/" + name, content);
  }
  void SetUpUserFolders() { startup::SetUpUserFolders(dir.File("docs"), dir.File("data")); }

  TempDir dir;

 private:
  std::vector<std::string> saved_;
  std::string savedIni_;
};

bool Exists(const std::string& p) { return fs::exists(p); }

void WriteZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries) {
  zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  ASSERT_NE(zip, nullptr);
  for (const auto& [name, content] : entries) {
    zip_fileinfo info{};
    ASSERT_EQ(zipOpenNewFileInZip64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6, 0),
              ZIP_OK);
    zipWriteInFileInZip(zip, content.data(), static_cast<unsigned>(content.size()));
    zipCloseFileInZip(zip);
  }
  zipClose(zip, nullptr);
}

}  // namespace

TEST(Languages, CodesCommandsAndCatalogues) {
  ASSERT_EQ(startup::Languages().size(), 6u);
  EXPECT_STREQ(startup::FindLanguage(0)->name, "Italiano");
  EXPECT_STREQ(startup::FindLanguage(5)->contextHelp, "cshelp_pt.chm");
  EXPECT_EQ(startup::FindLanguageByCommand(cid::kLanguageSpanish)->code, 4);
  EXPECT_EQ(startup::FindLanguage(6), nullptr);
  EXPECT_EQ(startup::CatalogueFile("/p/", 1), "");
  EXPECT_EQ(startup::CatalogueFile("/p/", 2), "/p/Languages/VelkorFoam_de.tsv");
}

TEST(Languages, ProfileValueMissingReadsMinusOne) {
  TempDir dir;
  platform::ProfileStore profile(dir.File("profile.ini"));
  EXPECT_EQ(startup::ReadLanguageCode(profile), -1);
  startup::WriteLanguageCode(profile, 3);
  EXPECT_EQ(startup::ReadLanguageCode(platform::ProfileStore(dir.File("profile.ini"))), 3);
}

TEST_F(StartupFolders, LanguageSetsHelpNamesAndLoadsItsCatalogue) {
  const std::string english = platform::LoadText(platform::text_id::kAlreadyRunning);
  EXPECT_EQ(startup::ApplyLanguage(1, ProgramFolder), "");
  EXPECT_EQ(ContextHelpFile, ProgramFolder + "cshelp.chm");
  EXPECT_EQ(ContextHelpTopicsFile, "cshelp.txt");
  EXPECT_EQ(DateFormat, "%B %d, %Y ");
  EXPECT_EQ(MainHelpFile, ProgramFolder + "velkorfoam_help.chm");

  Install("Languages/VelkorFoam_it.tsv", "64406\tUn'istanza del programma è già in esecuzione!\n");
  EXPECT_EQ(startup::ApplyLanguage(0, ProgramFolder), "_it");
  EXPECT_EQ(ContextHelpTopicsFile, "cshelp_it.txt");
  EXPECT_EQ(DateFormat, "%d %B %Y");
  EXPECT_EQ(MainHelpFile, "");
  EXPECT_EQ(platform::LoadText(platform::text_id::kAlreadyRunning), "Un'istanza del programma è già in esecuzione!");

  // No catalogue for German: the English texts stay, without a message.
  EXPECT_EQ(startup::ApplyLanguage(2, ProgramFolder), "_de");
  EXPECT_EQ(platform::LoadText(platform::text_id::kAlreadyRunning), english);
  EXPECT_EQ(startup::ApplyLanguage(9, ProgramFolder), "");
  EXPECT_EQ(ContextHelpFile, "");
}

TEST_F(StartupFolders, ConfigurationFilesAreCopiedOnlyWhenMissingButTheCommandTableAlways) {
  for (const char* name : {"VelkorFoam.ini", "CadComm.cmd", "VelkorFoam.uni", "PSize.ini", "CadKeys.acc", "Ormalt.als"})
    Install(name, std::string("installed ") + name);
  SetUpUserFolders();
  EXPECT_EQ(DocumentsFolder, dir.File("docs") + "/VelkorFoam/");
  EXPECT_EQ(AppDataFolder, dir.File("data") + "/VelkorFoam/");
  EXPECT_EQ(SharedFolder, dir.File("data") + "/OrmaltShared/");
  EXPECT_TRUE(platform::paths::FolderExists(SharedFolder));
  EXPECT_EQ(dir.Read("data/VelkorFoam/VelkorFoam.INI"), "installed VelkorFoam.ini");
  EXPECT_EQ(dir.Read("data/VelkorFoam/PSize.ini"), "installed PSize.ini");
  EXPECT_EQ(dir.Read("data/VelkorFoam/Ormalt.als"), "installed Ormalt.als");
  const std::vector<const char*> kept = {"VelkorFoam.INI", "VelkorFoam.uni", "PSize.ini", "CadKeys.acc", "Ormalt.als"};
  for (const char* name : kept) dir.Write(std::string("data/VelkorFoam/") + name, "user's own");
  dir.Write("data/VelkorFoam/CadComm.cmd", "user's own");

  SetUpUserFolders();
  EXPECT_EQ(dir.Read("data/VelkorFoam/CadComm.cmd"), "installed CadComm.cmd");
  for (const char* name : kept) EXPECT_EQ(dir.Read(std::string("data/VelkorFoam/") + name), "user's own") << name;
}

TEST_F(StartupFolders, WithoutUserFoldersTheProgramFolderStays) {
  startup::SetUpUserFolders("", "");
  EXPECT_EQ(DocumentsFolder, ProgramFolder);
  EXPECT_EQ(AppDataFolder, ProgramFolder);
}

TEST_F(StartupFolders, DataFoldersAreSeededByTheirRules) {
  Install("InstPics/arrow.bmp", "pic");
  Install("LinePatterns/default.lin", "lin");
  Install("InstToolsDB/tools.db", "tools");
  Install("InstPostProcessor/mach3.con", "post");
  SetUpUserFolders();
  std::vector<std::string> loaded;
  startup::LibraryLoaders loaders;
  for (auto* loader : {&loaders.airfoilLibrary, &loaders.linetypes, &loaders.hatchStyles, &loaders.textStyles,
                       &loaders.dimensionStyles, &loaders.symbols})
    *loader = [&](const std::string& f) { loaded.push_back(f); };
  startup::SetUpDataFolders(loaders);

  EXPECT_EQ(TempFolder, DocumentsFolder + "Temp/");
  // Untitled backups and selection files follow the program's folders.
  EXPECT_EQ(CCadDrawing::GetDocumentsFolder(), DocumentsFolder);
  EXPECT_EQ(CCadDrawing::GetTempFolder(), TempFolder);
  CCadDrawing::SetFolders({}, {});
  EXPECT_EQ(PicsFolder, AppDataFolder + "Pics/");
  EXPECT_EQ(HtmlHelpFolder, ProgramFolder + "HtmlHelp/");
  EXPECT_EQ(loaded,
            (std::vector<std::string>{AirfoilLibraryFolder, LinePatternsFolder, HatchStylesFolder, TextStylesFolder,
                                      DimensionStylesFolder, SymbolsFolder}));
  for (const auto* folder : {&TempProjectFolder, &ProjectsFolder, &OutlineTemplatesFolder, &ImagesFolder,
                             &AirfoilLibraryFolder, &UserCommandsFolder, &HatchStylesFolder, &TextStylesFolder,
                             &DimensionStylesFolder, &RasterFolder})
    EXPECT_TRUE(platform::paths::FolderExists(*folder)) << *folder;
  EXPECT_TRUE(Exists(PicsFolder + "arrow.bmp"));
  EXPECT_TRUE(Exists(LinePatternsFolder + "default.lin"));
  EXPECT_TRUE(Exists(ToolsDBFolder + "tools.db"));
  EXPECT_TRUE(Exists(PostProcessorFolder + "mach3.con"));

  // Left-overs in Temp go; files the user deleted come back only in the
  // folders seeded at every start.
  dir.Write("docs/VelkorFoam/Temp/old.txt", "x");
  dir.Write("docs/VelkorFoam/Temp/Doc#1/a.sel", "x");
  fs::remove(PicsFolder + "arrow.bmp");
  fs::remove(LinePatternsFolder + "default.lin");
  fs::remove(ToolsDBFolder + "tools.db");
  dir.Write("docs/VelkorFoam/PostProcessor/mach3.con", "user's edit");
  startup::SetUpDataFolders();
  EXPECT_TRUE(fs::is_empty(TempFolder));
  EXPECT_TRUE(Exists(PicsFolder + "arrow.bmp"));
  EXPECT_FALSE(Exists(LinePatternsFolder + "default.lin"));
  EXPECT_FALSE(Exists(ToolsDBFolder + "tools.db"));
  EXPECT_EQ(dir.Read("docs/VelkorFoam/PostProcessor/mach3.con"), "user's edit");
}

TEST_F(StartupFolders, SampleProjectsAreUnpackedOnceAndStayInsideTheirFolder) {
  fs::create_directories(ProgramFolder + "InstProgetti");
  WriteZip(ProgramFolder + "InstProgetti/Glider.vrfp",
           {{"Settings.ini", "[Wing]\n"}, {"Airfoils/e205.dat", "E205\n"}, {"../escaped.txt", "no"}});
  Install("InstProgetti/readme.txt", "not a project");
  SetUpUserFolders();
  startup::SetUpDataFolders();
  EXPECT_EQ(dir.Read("docs/VelkorFoam/Projects/Glider/Settings.ini"), "[Wing]\n");
  EXPECT_EQ(dir.Read("docs/VelkorFoam/Projects/Glider/Airfoils/e205.dat"), "E205\n");
  EXPECT_FALSE(Exists(ProjectsFolder + "escaped.txt"));
  EXPECT_FALSE(Exists(ProjectsFolder + "readme"));

  dir.Write("docs/VelkorFoam/Projects/Glider/Settings.ini", "user's wing");
  startup::InstallSampleProjects();
  EXPECT_EQ(dir.Read("docs/VelkorFoam/Projects/Glider/Settings.ini"), "user's wing");
}

TEST_F(StartupFolders, SwitchesAndSeparators) {
  CSettingsFile::SetDefaultFileName(dir.File("VelkorFoam.INI"));
  const int saved3D = Is3DDisabled, savedLimit = IsDialogSizeLimited;
  Is3DDisabled = 1;
  IsDialogSizeLimited = 0;
  startup::WriteSettingsSwitches();
  Is3DDisabled = 0;
  IsDialogSizeLimited = 1;
  startup::ReadSettingsSwitches();
  EXPECT_EQ(Is3DDisabled, 1);
  EXPECT_EQ(IsDialogSizeLimited, 0);
  Is3DDisabled = saved3D;
  IsDialogSizeLimited = savedLimit;

  startup::SetNumericLocaleAndSeparators();
  EXPECT_EQ(DecimalSeparator, '.');
  EXPECT_EQ(ListSeparator, ',');
  startup::LoadDisplayNames();
  EXPECT_EQ(NameNone, "None");
  EXPECT_EQ(NameBackgroundColor, "Background color");
}

TEST(ProgramGlobals, NearZeroFollowsTheKernelTolerances) {
  ScopedGeoTolerance keep;
  SetToleranceScale(10000.0);
  SetLinearTolerance(1e-6);
  EXPECT_TRUE(IsNearZero(0.0));
  EXPECT_TRUE(IsNearZero(-0.009));
  EXPECT_FALSE(IsNearZero(0.011));
  SetToleranceScale(1e-6);
  EXPECT_TRUE(IsNearZero(1e-11));
  EXPECT_FALSE(IsNearZero(1e-10));
}

TEST(RecentFiles, KeepsEightNewestFirstWithoutDuplicates) {
  TempDir dir;
  platform::ProfileStore profile(dir.File("profile.ini"));
  startup::RecentFileList list;
  for (int i = 0; i < 10; ++i) list.Add("/d/f" + std::to_string(i) + ".kv1");
  list.Add("/d/f5.kv1");
  ASSERT_EQ(list.Files().size(), 8u);
  EXPECT_EQ(list.Files()[0], "/d/f5.kv1");
  EXPECT_EQ(list.Files()[1], "/d/f9.kv1");
  list.Save(profile);
  startup::RecentFileList again;
  again.Load(platform::ProfileStore(dir.File("profile.ini")));
  EXPECT_EQ(again.Files(), list.Files());
}

