// The foam cutting project: "FC.ini" in the working folder, and the ".vrfc"
// archive of that folder.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <numeric>
#include <type_traits>

#include "drawing/cad_drawing.h"
#include "drawing/zip_archive.h"
#include "foam_blocks/foam_block.h"
#include "foam_cutting/foam_project_file.h"
#include "platform/atomic_file.h"
#include "platform/file_utilities.h"
#include "platform/html_template.h"
#include "platform/paths.h"
#include "platform/profile_store.h"
#include "platform/settings_file.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/trace_log.h"
#include "platform/units_of_measure.h"
#include "platform/user_interaction.h"
#include "project/progetto.h"
#include "project/project_folder.h"
#include "wing/wing_settings.h"

namespace fs = std::filesystem;
namespace tid = platform::text_id;
using platform::text::StrFormat;

namespace {

constexpr const char* kFCData = "FCData";
constexpr const char* kIniName = "FC.ini";
// Derived files that the job rebuilds; never archived (exact names).
constexpr std::string_view kNotArchived[] = {"3D.d3v", "CacheGeom.ch1"};
// A stored order longer than this is damaged data.
constexpr int kMaxStoredOrder = CBlocchi::kMaxStoredBlocks;

// The lowest values the job dialogs accept.
constexpr double kMinSpeed = 0.01;
constexpr double kMinSafeOffset = 1.0;

template <class Visit>
void ForEachFoamKey(CProjectFoamValues& f, Visit&& visit) {
  visit("FoamSizeXMM", f.FoamSizeXMM);
  visit("FoamSizeYMM", f.FoamSizeYMM);
  visit("FoamSizeZMM", f.FoamSizeZMM);
  visit("IGNORE_MIN_Z", f.IGNORE_MIN_Z);
  visit("DistanzaCarrelliMM", f.DistanzaCarrelliMM);
  visit("MaxXCarrelloMM", f.MaxXCarrelloMM);
  visit("MaxYCarrelloMM", f.MaxYCarrelloMM);
  visit("DistanzaCarrelliMinMM", f.DistanzaCarrelliMinMM);
  visit("DLeftMM", f.DLeftMM);
  visit("DRightMM", f.DRightMM);
  visit("OXMM", f.OXMM);
  visit("OYMM", f.OYMM);
  visit("SideShaping_DistanzaCarrelliMM", f.SideShaping_DistanzaCarrelliMM);
  visit("SideShaping_MaxXCarrelloMM", f.SideShaping_MaxXCarrelloMM);
  visit("SideShaping_MaxYCarrelloMM", f.SideShaping_MaxYCarrelloMM);
  visit("SideShaping_DistanzaCarrelliMinMM", f.SideShaping_DistanzaCarrelliMinMM);
  visit("SideShaping_DLeftMM", f.SideShaping_DLeftMM);
  visit("SideShaping_DRightMM", f.SideShaping_DRightMM);
  visit("SideShaping_OXMM", f.SideShaping_OXMM);
  visit("SideShaping_OYMM", f.SideShaping_OYMM);
  visit("FORCE_TO_HOME_SIDE", f.FORCE_TO_HOME_SIDE);
  visit("FORCE_UPPER_AFTER_SPEED_TO_FAST", f.FORCE_UPPER_AFTER_SPEED_TO_FAST);
  visit("SafeXMM", f.SafeXMM);
  visit("SafeZMM", f.SafeZMM);
  visit("TipoLE_TE_Shaping", f.TipoLE_TE_Shaping);
  visit("KerfShapingMM", f.KerfShapingMM);
  visit("Speed1ShapingMM_Sec", f.Speed1ShapingMM_Sec);
  visit("SpeedFastShapingMM_Sec", f.SpeedFastShapingMM_Sec);
}

struct FoamReader {
  CSettingsFile& file;
  void operator()(const char* key, int& v) { v = file.GetInt(kFCData, key, v); }
  void operator()(const char* key, double& v) { v = file.GetDouble(kFCData, key, v); }
};

struct FoamWriter {
  CSettingsFile& file;
  void operator()(const char* key, int v) { file.WriteInt(kFCData, key, v); }
  void operator()(const char* key, double v) { file.WriteDouble(kFCData, key, v); }
};

double AtLeast(double v, double minimum) { return v >= minimum ? v : minimum; }

// Values a file may hold that the dialogs would never let through: a speed
// of 0 would stop the machine, a negative size or kerf makes no foam.
void ClampLoadedValues(CProjectFoamValues& f, CBlocchi& blocks) {
  for (double* size : {&f.FoamSizeXMM, &f.FoamSizeYMM, &f.FoamSizeZMM, &f.KerfShapingMM}) *size = AtLeast(*size, 0.0);
  f.SafeXMM = AtLeast(f.SafeXMM, kMinSafeOffset);
  f.SafeZMM = AtLeast(f.SafeZMM, kMinSafeOffset);
  f.Speed1ShapingMM_Sec = AtLeast(f.Speed1ShapingMM_Sec, kMinSpeed);
  f.SpeedFastShapingMM_Sec = AtLeast(f.SpeedFastShapingMM_Sec, kMinSpeed);
  for (const auto& b : blocks.items) {
    for (double& k : b->KerfMM) k = AtLeast(k, 0.0);
    for (double* s : {&b->Speed1MM_Sec, &b->Speed2MM_Sec, &b->SpeedFastMM_Sec}) *s = AtLeast(*s, kMinSpeed);
  }
}

// A cutting order that is not a permutation of the blocks would cut some
// twice and leave others out.
bool IsPermutation(const std::vector<int32_t>& order, int count) {
  if (static_cast<int>(order.size()) != count) return false;
  std::vector<char> seen(static_cast<size_t>(count), 0);
  for (const int32_t i : order) {
    if (i < 0 || i >= count || seen[static_cast<size_t>(i)]) return false;
    seen[static_cast<size_t>(i)] = 1;
  }
  return true;
}

bool IsBareFileName(const std::string& name) {
  return drawing::zip::IsSafeEntryName(name) && name.find_first_of("/\\") == std::string::npos && name != ".";
}

}  // namespace

std::string FoamCuttingIniPath(const CProgetto& /*project*/) { return GetWorkingFolder() + kIniName; }

bool SaveFoamCuttingData(CProgetto& project) {
  const std::string path = FoamCuttingIniPath(project);
  std::error_code ec;
  fs::remove(path, ec);
  CSettingsFile file(path, true);
  file.WriteString(kFCData, "NomeProgettoOriginale", project.GetName());
  ForEachFoamKey(project.FoamValues, FoamWriter{file});
  project.BlocchiToCut.Save(file);
  const auto& order = project.FoamJob.IndiciBlocchiToCut;
  file.WriteInt(kFCData, "IndiciBlocchiToCut_Num", static_cast<int>(order.size()));
  for (size_t i = 0; i < order.size(); ++i)
    file.WriteInt(kFCData, StrFormat("IndiciBlocchiToCut_#%i", static_cast<int>(i)), order[i]);
  project.FoamJob.GCodeStrategy.Save(file, {});
  project.FoamJob.AdvancedPathSettings.Save(file, {});
  project.WingSettings.Save(file);
  return file.SaveCache();
}

bool LoadFoamCuttingData(CProgetto& project, std::string* error) {
  CSettingsFile file(FoamCuttingIniPath(project), true);
  file.LoadCache();
  // A value that is no number is damage, not a setting: nothing is taken.
  CProjectFoamValues values = project.FoamValues;
  std::string bad;
  ForEachFoamKey(values, [&](const char* key, auto& v) {
    FoamReader{file}(key, v);
    if constexpr (std::is_same_v<std::decay_t<decltype(v)>, double>)
      if (!std::isfinite(v) && bad.empty())
        bad = StrFormat(platform::LoadText(tid::kFoamValueNotANumber).c_str(), kFCData, key, kIniName,
                        file.GetString(kFCData, key, "").c_str());
  });
  if (!bad.empty()) {
    if (error) *error = bad;
    return false;
  }
  project.FoamValues = values;
  project.BlocchiToCut.Load(file, project.Blocchi);
  for (const auto& b : project.BlocchiToCut.items) b->project = &project;
  auto& order = project.FoamJob.IndiciBlocchiToCut;
  const int stored = file.GetInt(kFCData, "IndiciBlocchiToCut_Num", static_cast<int>(order.size()));
  order.clear();
  for (int i = 0; i < std::clamp(stored, 0, kMaxStoredOrder); ++i)
    order.push_back(file.GetInt(kFCData, StrFormat("IndiciBlocchiToCut_#%i", i), -1));
  if (!IsPermutation(order, project.BlocchiToCut.GetSize())) {
    order.resize(static_cast<size_t>(project.BlocchiToCut.GetSize()));
    std::iota(order.begin(), order.end(), 0);
  }
  project.FoamJob.GCodeStrategy.Load(file, {});
  project.FoamJob.AdvancedPathSettings.Load(file, {});
  ClampLoadedValues(project.FoamValues, project.BlocchiToCut);
  return true;
}

bool LoadFoamCuttingWingSettings(CProgetto& project) {
  CSettingsFile file(FoamCuttingIniPath(project), true);
  file.LoadCache();
  project.WingSettings.Load(file);
  InstallCurrentWingSettings(project.WingSettings);
  return true;
}

namespace {
// The folder foam cutting projects were opened from or saved to last.
constexpr const char* kFoamProjectKind = "vrfc";
}  // namespace

bool OpenFoamCuttingProject(std::unique_ptr<CProgetto>& project) {
  platform::FileRequest request;
  request.filters = {{platform::LoadText(tid::kFoamCuttingProjectFilter), {"*.vrfc"}}};
  request.defaultExtension = ".vrfc";
  request.fileName = "*.vrfc";
  request.folder = platform::LastFolderFor(kFoamProjectKind);
  const auto chosen = platform::UI().ChooseFilesToOpen(request);
  if (chosen.empty()) return false;
  platform::RememberFolderOf(kFoamProjectKind, chosen.front());
  return OpenFoamCuttingProjectFile(project, chosen.front());
}

namespace {

std::string NoSlash(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

// The archive unpacked into the (redirected, empty) working folder and loaded
// into a new project; null with the cause when any step fails.
std::unique_ptr<CProgetto> LoadUnpacked(const std::string& archiveFolder, const std::vector<drawing::zip::Entry>& entries,
                                        const std::string& path, std::string& cause) {
  // Made before the files land: a new project empties the working folder.
  auto project = std::make_unique<CProgetto>(archiveFolder, "", 1);
  const std::string work = GetWorkingFolder();
  for (const auto& e : entries) {
    // Only plain files of one folder are ours to unpack.
    if (!IsBareFileName(e.name)) continue;
    if (!platform::WriteFileAtomically(work + e.name, e.bytes, &cause)) return nullptr;
  }
  project->FoamJob.FoamCuttingProjectPath = path;
  project->FoamJob.OpenedFromFile = 1;
  {
    CSettingsFile file(FoamCuttingIniPath(*project), true);
    file.LoadCache();
    project->SetName(file.GetString(kFCData, "NomeProgettoOriginale", project->GetName()));
  }
  project->SetWorkingFolderFlag(1);
  project->NewOrOpen();
  LoadFoamCuttingWingSettings(*project);
  project->Pannelli.UpdatePanelPositions(0);
  project->Pannelli.BuildCustomizedRibs();  // fits curved plan edges as the full load does
  project->Pannelli.ValidateCentine();
  if (CreateSections(project->Pannelli) != 1) {
    cause = platform::LoadText(tid::kFoamSectionsNotBuilt);
    return nullptr;
  }
  // The wing's elements are applied again, as passing the wizard's pages
  // does, so the blocks carry their cuts; the general page asks about the
  // archive's name and is no part of the wing.
  project->SetAllPagesDirty();
  int stop = 0;
  if (project->ValidateAndApplyPages(kPageGen + 1, kProjectPageCount - 1, stop) != 1) {
    cause = StrFormat(platform::LoadText(tid::kFoamWingFailsPage).c_str(), stop);
    return nullptr;
  }
  if (!LoadFoamCuttingData(*project, &cause)) return nullptr;
  return project;
}

}  // namespace

bool OpenFoamCuttingProjectFile(std::unique_ptr<CProgetto>& project, const std::string& path) {
  const auto fail = [&](const std::string& cause) {
    platform::ShowError(StrFormat(platform::LoadText(tid::kFoamProjectOpenError).c_str(), path.c_str(), cause.c_str()));
    return false;
  };
  // Read and checked whole before anything is unpacked.
  std::string error;
  std::vector<uint8_t> bytes;
  std::optional<std::vector<drawing::zip::Entry>> entries;
  if (platform::ReadWholeFile(path, bytes, &error)) entries = drawing::zip::ReadAllEntries(bytes, {}, &error);
  if (!entries) return fail(error);

  // Unpacked and loaded beside the working folder; the working folder and the
  // caller's project change only when the whole load worked.
  const std::string work = platform::paths::WithTrailingSlash(GetWorkingFolder());
  const std::string staging = NoSlash(work) + ".opening/";
  RemoveFolderTree(NoSlash(staging));
  if (!platform::paths::EnsureFolder(NoSlash(staging)))
    return fail(StrFormat(platform::LoadText(tid::kFoamFolderNotCreated).c_str(), NoSlash(staging).c_str()));
  const CWingSettings installed = CurrentWingSettings();
  std::unique_ptr<CProgetto> loaded;
  {
    ScopedWorkingFolder redirect(staging);
    loaded = LoadUnpacked(project ? project->GetArchiveFolder() : std::string(), *entries, path, error);
  }
  if (loaded && !ReplaceFolder(staging, work, &error)) loaded.reset();
  if (!loaded) {
    RemoveFolderTree(NoSlash(staging));
    InstallCurrentWingSettings(installed);  // a dropped project hands back the program's options
    return fail(error);
  }
  // The main drawing was read in the staging folder, which is the working folder now.
  if (CCadDrawing* drawing = loaded->GetMainDrawing(); drawing && !drawing->IsUntitled())
    drawing->SetFilePath(loaded->MainDrawPath(1));
  project = std::move(loaded);
  InstallCurrentWingSettings(project->WingSettings);
  return true;
}

bool SaveFoamCuttingProjectAs(CProgetto& project) {
  platform::FileRequest request;
  request.filters = {{platform::LoadText(tid::kFoamCuttingProjectFilter), {"*.vrfc"}}};
  request.defaultExtension = ".vrfc";
  request.fileName = project.FoamJob.FoamCuttingProjectPath.empty()
                         ? platform::InLastFolder(kFoamProjectKind, project.GetName() + ".vrfc")
                         : project.FoamJob.FoamCuttingProjectPath;
  const auto chosen = platform::UI().ChooseFileToSave(request);
  if (!chosen) return false;
  platform::RememberFolderOf(kFoamProjectKind, *chosen);
  return SaveFoamCuttingProjectTo(project, *chosen);
}

bool SaveFoamCuttingProjectTo(CProgetto& project, const std::string& path) {
  platform::WaitCursor wait;
  if (!SaveFoamCuttingData(project)) {
    platform::ShowError(FileExceptionText(FoamCuttingIniPath(project), FileErrorCause::Generic));
    return false;
  }
  std::vector<drawing::zip::Entry> entries;
  std::string error;
  if (!drawing::zip::ReadFolderFiles(GetWorkingFolder(), kNotArchived, entries, &error)) {
    platform::ShowError(error);
    return false;
  }
  const auto archive = drawing::zip::CreateArchive(entries);
  if (!archive || !platform::WriteFileAtomically(path, *archive, &error)) {
    if (!archive) error = platform::LoadText(tid::kFoamArchiveNotBuilt);
    platform::ShowError(FileExceptionText(path, FileErrorCause::Generic) + "\n" + error);
    return false;
  }
  project.FoamJob.FoamCuttingProjectPath = path;
  return true;
}

// ---- placement report --------------------------------------------------------------

bool FillPlacementReport(const CProgetto& project, int job, const std::string& templatePath, const std::string& outputPath) {
  const CProjectFoamValues& f = project.FoamValues;
  const bool main = job == 0;
  const std::pair<const char*, double> fields[] = {
      {"FoamWidth", f.FoamSizeYMM},
      {"FoamLength", f.FoamSizeXMM},
      {"FoamHeight", f.FoamSizeZMM},
      {"CarriageDist", main ? f.DistanzaCarrelliMM : f.SideShaping_DistanzaCarrelliMM},
      {"CNCMaxX", main ? f.MaxXCarrelloMM : f.SideShaping_MaxXCarrelloMM},
      {"CNCMaxY", main ? f.MaxYCarrelloMM : f.SideShaping_MaxYCarrelloMM},
      {"FromLeftCarriage", main ? f.DLeftMM : f.SideShaping_DLeftMM},
      {"FromRightCarriage", main ? f.DRightMM : f.SideShaping_DRightMM},
      {"OX", main ? f.OXMM : f.SideShaping_OXMM},
      {"OY", main ? f.OYMM : f.SideShaping_OYMM}};
  CHtmlTemplate report(templatePath, outputPath);
  for (const auto& [name, value] : fields) report.SetField(name, g_pUnits()->FormatLengthWithUnit(value, 2, 3));
  if (report.Fill() == 1) return true;
  // The filler names unreadable templates and unwritable pages itself; a damaged one it would not.
  if (report.StoppedAtAField())
    platform::ShowError(platform::FormatText(tid::kPlacementReportTemplateDamaged, templatePath));
  return false;
}

std::string PlacementReportTemplate(const std::string& programFolder) {
  // Italian for an Italian interface, English for every other language.
  constexpr int kItalian = 0;
  return platform::paths::Join(programFolder,
                               platform::InterfaceLanguage() == kItalian ? "Report2_ita.thtm" : "Report2_eng.thtm");
}

namespace {
std::string& PlacementReportFolder() {
  static std::string folder;
  return folder;
}
}  // namespace

void SetPlacementReportFolder(std::string programFolder) { PlacementReportFolder() = std::move(programFolder); }

bool ShowPlacementReport(const CProgetto& project, int job) {
  platform::WaitCursor wait;
  const std::string output = platform::paths::Join(CCadDrawing::GetTempFolder(), "Report2.htm");
  const std::string& folder = PlacementReportFolder();
  // A report that could not be filled is not shown: the page left from an earlier one would pass for it.
  if (!FillPlacementReport(project, job,
                           PlacementReportTemplate(folder.empty() ? platform::paths::ExecutableFolder() : folder),
                           output))
    return false;
  return platform::ShowHtmlPage(output);
}
