/*
 * Holds a wing project's life in memory: opening it from its folder, walking its wizard pages and
 * saving it back. Loading copies the project folder into a working folder for the owning project,
 * reads Settings.ini through ReadSettings into the panel and element lists, then repairs
 * references between them. A page jump refreshes stale pages in order and stops at the first
 * failed check. Saving writes a complete staging folder from the working folder and the data in
 * memory, then swaps it in by renames. name_ is the name to save under and loadedName_ the folder
 * the data came from; comparing the two decides on overwrite questions and on removing an old
 * folder.
 */
#include "project/progetto.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <vector>

#include "drawing/cad_drawing.h"
#include "platform/file_utilities.h"
#include "platform/paths.h"
#include "platform/settings_file.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/units_of_measure.h"
#include "platform/user_interaction.h"
#include "project/picture_mesh_operations.h"
#include "project/project_folder.h"
#include "wing/main_drawing.h"
#include "wing/wing_tip_placement.h"
#include "wing_geometry/rib_holes.h"

namespace fs = std::filesystem;
using platform::text::StrFormat;

namespace {
// One builder serves every project of the process. It is returned by reference so that
// SetPlanDrawingsBuilder can assign through it, and it is empty until that happens, which is why
// users test it before calling it.
CProgetto::PlanDrawingsBuilder& PlanBuilder() {
  static CProgetto::PlanDrawingsBuilder builder;
  return builder;
}

// These names are left out when sources are compared and when the working folder is copied into a
// save. The list has one entry more than kPlanFiles: CacheGeom.ch1 is deleted like the others but
// not kept across a save.
constexpr const char* kDerivedFiles[] = {"3Dv3.d3v", "CacheGeom.ch1", "WingPlan1.kv1", "WingPlan2.kv1"};

bool IsDerivedFile(const std::string& name) {
  for (const char* d : kDerivedFiles)
    if (platform::paths::SameFileName(name, d)) return true;
  return false;
}

// What the plan-drawings step writes; a save keeps the ones its folder had.
constexpr const char* kPlanFiles[] = {"3Dv3.d3v", "WingPlan1.kv1", "WingPlan2.kv1"};

// An empty file gives an empty vector, while a file that cannot be opened or read gives nullopt.
// SameSources relies on that difference: two empty files are equal, an unreadable one equals
// nothing.
std::optional<std::vector<char>> FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

// The files the derived ones are made from, by name.
std::map<std::string, fs::path> SourceFiles(const std::string& folder) {
  std::map<std::string, fs::path> out;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    std::error_code fileEc;
    // Subfolders and other entries that are not regular files are passed over, so they play no
    // part in the comparison.
    if (!entry.is_regular_file(fileEc)) continue;
    const std::string name = entry.path().filename().string();
    if (!IsDerivedFile(name)) out.emplace(name, entry.path());
  }
  return out;
}

// True when both folders hold the same sources byte for byte, so the
// derived files of one describe the other too.
bool SameSources(const std::string& a, const std::string& b) {
  const auto left = SourceFiles(a), right = SourceFiles(b);
  // With equal counts, finding every left name on the right proves that both sets of names are the
  // same, so no second pass from right to left is needed.
  if (left.size() != right.size()) return false;
  for (const auto& [name, path] : left) {
    const auto other = right.find(name);
    if (other == right.end()) return false;
    const auto x = FileBytes(path), y = FileBytes(other->second);
    if (!x || !y || *x != *y) return false;
  }
  return true;
}

// Strips all trailing slashes but leaves a lone "/" as it is: "a/b//" becomes "a/b". Used before
// renaming and before appending a suffix, where the slash would be in the way.
std::string NoSlash(const std::string& folder) {
  std::string f = folder;
  while (f.size() > 1 && f.back() == '/') f.pop_back();
  return f;
}

// Project folder names never hold a '.', so these never meet a project.
std::string StagingFolder(const std::string& projectFolder, const char* suffix) {
  // "arch/Wing/" with ".saving" gives "arch/Wing.saving/", a sibling of the project folder. Having
  // the same parent lets the save finish with a plain rename instead of another copy.
  return NoSlash(projectFolder) + suffix + "/";
}

}  // namespace

// Replaces the builder for all projects at once; an empty one turns plan drawings off, and saves
// then succeed without them.
void CProgetto::SetPlanDrawingsBuilder(PlanDrawingsBuilder builder) { PlanBuilder() = std::move(builder); }

// An empty archive folder stays empty instead of becoming "/", because SaveProject tests for it.
// NewOrOpen runs inside the constructor, so a named project is fully read before the lists get
// their project pointer, and the saved and modified flags are cleared only after that.
CProgetto::CProgetto(std::string archiveFolder, std::string name, int fullLoad, ProjectRole role)
    : archiveFolder_(archiveFolder.empty() ? std::string() : platform::paths::WithTrailingSlash(archiveFolder)),
      name_(std::move(name)),
      fullLoad_(fullLoad),
      role_(role) {
  for (int i = 0; i < kProjectPageCount; ++i) pages_[i].index = i;
  NewOrOpen();
  for (CStoredElementList* list : std::initializer_list<CStoredElementList*>{
           &Coperture, &AileronSlots})
    list->SetProject(this);
  LeadingEdges.SetProject(this);
  TrailingEdges.SetProject(this);
  Spars.SetProject(this);
  SparWizards.SetProject(this);
  savedFlag_ = 0;
  modifiedFlag_ = 0;
  FoamValues.LoadFromProgramSettings();
}

CProgetto::~CProgetto() {
  // Only the project that put its options in force hands them back.
  if (role_ == ProjectRole::Owner && fullLoad_) {
    // The program's settings are read afresh from their store, so changes saved there while the
    // project was open take effect here.
    CWingSettings program;
    program.LoadFromProgramSettings();
    InstallCurrentWingSettings(program);
  }
}

// Values of a project that has no stored settings. ReadSettings repeats several of these defaults,
// such as the washout at 0.25 and the nose template sizes, so a change here belongs there too.
// Emptying the panels lets BuildDefaultPanels make them later from the planned values.
void CProgetto::ResetNewValues() {
  Descrizione.clear();
  LunghezzaMM = 1000.0;
  DistanzaFraSemialiMM = 0.0;
  CordaRootMM = 250.0;
  PlannedPanelCount = 1;
  PlannedWingTip = 1;
  PlannedWingTipLengthMM = 50.0;
  planformBuilt_ = 0;
  Pannelli.RemoveAll();
  RibsInterpolationType = 0;
  TEThicknessType = 0;
  WashoutApplicationPerc = 0.25;
  JoiningType = 2;
  NTUpperLengthPerc = 1.0;
  NTLowerLengthPerc = 0.75;
  NTUpperHeightPerc = 0.5;
  NTLowerHeightPerc = 0.5;
  NTFrontLengthPerc = 0.2;
  NTThicknessMM = 5.0;
  NTRoundCorners = 1;
  NTRoundCornerRadiusMM = 2.0;
  NTApplyInterpoled = 0;
  SpaceInterpoledMM = 50.0;
}

// With workingFolderFlag_ set, the working folder's content is the project to open, so it is not
// cleared and the project never counts as new. Otherwise an empty name means a new project and any
// other name one to load.
void CProgetto::NewOrOpen() {
  if (workingFolderFlag_) {
    newFlag_ = 0;
  } else {
    // A scratch or light-loaded project leaves the open project's files alone.
    if (role_ == ProjectRole::Owner && fullLoad_) ClearWorkingFolder();
    newFlag_ = name_.empty() ? 1 : 0;
  }
  navigationDirection_ = 0;
  mainDrawing_.reset();
  createdFlag_ = 0;
  ESISTE_IMMAGINE = 0;
  {
    // The six default materials come from the library first; a full load then reads the project's
    // own over them.
    CMaterialList library;
    library.LoadLibrary();
    for (int i = 0; i < 6; ++i) library.CopyById(DefaultMaterials[i], kDefaultMaterialIds[i]);
  }
  if (newFlag_) {
    createdFlag_ = 1;
    CSettingsFile program;
    ExpertMode = program.GetInt("Navigazione", "ExpertMode", 0);
    TipoFormatoFile = 1;
    ResetNewValues();
    NewMainDrawing();
    return;
  }
  // The planned values are worked out again from the panels just read, so the panels win over the
  // stored root chord. A last panel that is a wing tip 80 mm long gives a planned tip of 80;
  // without a tip panel the length falls back to 50.
  LoadProject();
  planformBuilt_ = 1;
  PlannedPanelCount = Pannelli.GetSize();
  if (Pannelli.GetSize() > 0) {
    CordaRootMM = Pannelli.items.front()->GetRootChord();
    const CPannello& last = *Pannelli.items.back();
    PlannedWingTip = last.IS_WINGTIP;
    PlannedWingTipLengthMM = last.IS_WINGTIP ? last.LunghezzaMM : 50.0;
  } else {
    CordaRootMM = 250.0;
    PlannedWingTip = 1;
    PlannedWingTipLengthMM = 50.0;
  }
}

// ---- paths and folders ------------------------------------------------------

std::string CProgetto::GetProjectFolder(int workingFolder) const {
  return workingFolder ? GetWorkingFolder() : ProjectFolderPath(name_, archiveFolder_);
}

std::string CProgetto::WorkingSettingsIniPath() const { return GetWorkingFolder() + "Settings.ini"; }

// Without a usable name the project path would be the archive folder itself, so nothing is deleted
// there.
void CProgetto::DeleteDerivedFiles(int workingFolder) const {
  if (!workingFolder && !HasProjectFolderName(name_)) return;
  DeleteDerivedFilesIn(GetProjectFolder(workingFolder));
}

// The names are appended directly, so the folder must end in a slash. Errors are ignored, which
// makes a file that is not there harmless.
void CProgetto::DeleteDerivedFilesIn(const std::string& folder) {
  for (const char* d : kDerivedFiles) {
    std::error_code ec;
    fs::remove(folder + d, ec);
  }
}

// The working folder belongs to the owning project; a project in another role must not empty it.
// The result tells whether clearing was allowed, not whether each file went.
bool CProgetto::ClearWorkingFolder() const {
  if (role_ != ProjectRole::Owner) return false;
  DeleteFilesInFolder(GetWorkingFolder(), "*.*");
  return true;
}

// The working folder is emptied before the name is checked, so a project without a folder name
// ends with an empty working folder and false, not with leftovers of an earlier project.
bool CProgetto::CopyProjectToWorkingFolder() const {
  if (role_ != ProjectRole::Owner) return false;
  const std::string work = GetWorkingFolder();
  platform::paths::EnsureFolder(NoSlash(work));
  DeleteFilesInFolder(work, "*.*");
  if (!HasProjectFolderName(name_)) return false;
  return CopyFolderFiles("*.*", GetProjectFolder(0), work, true);
}

// The project folder's files are deleted before the copy, so files no longer in the working folder
// vanish from the project as well.
bool CProgetto::CopyWorkingFolderToProject() const {
  if (!HasProjectFolderName(name_)) return false;
  DeleteDerivedFiles(0);
  DeleteFilesInFolder(GetProjectFolder(0), "*.*");
  return CopyFolderFiles("*.*", GetWorkingFolder(), GetProjectFolder(0), true);
}

void CProgetto::NewMainDrawing() {
  mainDrawing_ = std::make_unique<CCadDrawing>();
  mainDrawing_->Initialize({}, nullptr);
  EnsureWingLayers(mainDrawing_.get());
}

// The owner reads with the path flag that SaveMainDrawing writes with, so the working folder must
// be filled first. Other roles read with flag 0 and need no working copy. On 0 the caller makes a
// new drawing.
int CProgetto::LoadMainDrawing() {
  const std::string path = MainDrawPath(role_ == ProjectRole::Owner ? 1 : 0);
  // A project saved without one gets a new drawing, without a message.
  if (!platform::paths::FileExists(path)) return 0;
  auto drawing = std::make_unique<CCadDrawing>();
  // The drawing is opened in a local object and moved into the member only on success, so a failed
  // open leaves mainDrawing_ untouched.
  if (!drawing->Open(path, true, false)) return 0;
  EnsureWingLayers(drawing.get());
  mainDrawing_ = std::move(drawing);
  return 1;
}

int CProgetto::SaveMainDrawing() const {
  // A light load creates no drawing, so this returns 0 for such a project and SaveProject gives
  // up.
  if (!mainDrawing_) return 0;
  return mainDrawing_->Save(MainDrawPath(1), false);
}

// ---- Settings.ini -------------------------------------------------------------

void CProgetto::ReadSettings(CSettingsFile& f, LoadProblems& problems, int fullLoad) {
  // The light load reads only a few values, the panels, the spars and the spar wizards. The other
  // lists stay empty, but the references still need relinking because these lists can renumber ids
  // too.
  TipoFormatoFile = f.GetInt("Gen", "TipoFormatoFile", 0);
  if (!fullLoad) {
    ReadFiniteDouble(f, "Gen", "DistanzaFraSemialiMM", DistanzaFraSemialiMM, problems);
    ReadFiniteDouble(f, "Immagini", "Punto1ImmagineMM.x", Punto1ImmagineMM.x, problems);
    ReadFiniteDouble(f, "NoseTemplates", "NTThicknessMM", NTThicknessMM, problems);
    Pannelli.Load(f, false, problems);
    Spars.Load(f, problems);
    SparWizards.Load(f, problems);
    RelinkRenumberedIds();
    return;
  }
  ExpertMode = f.GetInt("Gen", "ExpertMode", ExpertMode);
  Descrizione = DecodeDescription(f.GetString("Gen", "Descrizione", ""));
  // Defaults go in before each group of reads, so they stand wherever ReadFiniteDouble stores
  // nothing and no value from an earlier state shows through.
  LunghezzaMM = 1000.0;
  DistanzaFraSemialiMM = 0.0;
  CordaRootMM = 250.0;
  ReadFiniteDouble(f, "Gen", "LunghezzaMM", LunghezzaMM, problems);
  ReadFiniteDouble(f, "Gen", "DistanzaFraSemialiMM", DistanzaFraSemialiMM, problems);
  ReadFiniteDouble(f, "Gen", "CordaRootMM", CordaRootMM, problems);

  Punto1ImmaginePixelX = f.GetInt("Immagini", "Punto1ImmaginePixel.x", 100);
  Punto1ImmaginePixelY = f.GetInt("Immagini", "Punto1ImmaginePixel.y", 100);
  Punto2ImmaginePixelX = f.GetInt("Immagini", "Punto2ImmaginePixel.x", 900);
  Punto2ImmaginePixelY = f.GetInt("Immagini", "Punto2ImmaginePixel.y", 900);
  Punto1ImmagineMM = {100.0, 100.0};
  Punto2ImmagineMM = {900.0, 900.0};
  ReadFiniteDouble(f, "Immagini", "Punto1ImmagineMM.x", Punto1ImmagineMM.x, problems);
  ReadFiniteDouble(f, "Immagini", "Punto1ImmagineMM.y", Punto1ImmagineMM.y, problems);
  ReadFiniteDouble(f, "Immagini", "Punto2ImmagineMM.x", Punto2ImmagineMM.x, problems);
  ReadFiniteDouble(f, "Immagini", "Punto2ImmagineMM.y", Punto2ImmagineMM.y, problems);
  SizeImmaginePixelCx = f.GetInt("Immagini", "SizeImmaginePixel.cx", 1000);
  SizeImmaginePixelCy = f.GetInt("Immagini", "SizeImmaginePixel.cy", 1000);
  ESISTE_IMMAGINE = f.GetInt("Immagini", "ESISTE_IMMAGINE", 0);

  // The root chord has been read by now, which the panel positions follow from. Positions come
  // before the customized ribs, the same order as in SetRootChord, and the stations are validated
  // last.
  Pannelli.Load(f, true, problems);
  Pannelli.UpdatePanelPositions(1);
  Pannelli.BuildCustomizedRibs();
  Pannelli.ValidateCentine();

  RibsInterpolationType = f.GetInt("PanelsSetting", "RibsInterpolationType", 0);
  TEThicknessType = f.GetInt("PanelsSetting", "TEThicknessType", 0);
  WashoutApplicationPerc = 0.25;
  ReadFiniteDouble(f, "PanelsSetting", "WashoutApplicationPerc", WashoutApplicationPerc, problems);
  // The washout turns the section about this chord fraction and divides by
  // the part behind it, so the trailing edge itself cannot be the pivot.
  if (!IsWashoutApplicationFractionValid(WashoutApplicationPerc)) {
    problems.Add(StrFormat(platform::LoadText(platform::text_id::kWashoutFractionOutside).c_str(),
                           FormatSettingsDouble(WashoutApplicationPerc).c_str()));
    WashoutApplicationPerc = 0.25;
  }
  // Older files only know upright joints or every rib tilted.
  JoiningType = 2;
  if (f.GetInt("PanelsSetting", "VERTICAL_JOINING", 0)) JoiningType = 1;
  JoiningType = f.GetInt("PanelsSetting", "JoiningType", JoiningType);

  Coperture.Load(f, problems);
  LeadingEdges.Load(f, problems);
  TrailingEdges.Load(f, problems);
  Spars.Load(f, problems);
  SparWizards.Load(f, problems);
  AileronSlots.Load(f, problems);
  // Runs after the last list is loaded, because a reference can point into a list that was read
  // later, as spars do with their wizards.
  RelinkRenumberedIds();

  const char* nt = "NoseTemplates";
  NTUpperLengthPerc = 1.0, NTLowerLengthPerc = 0.75, NTUpperHeightPerc = 0.5, NTLowerHeightPerc = 0.5;
  NTFrontLengthPerc = 0.2, NTThicknessMM = 5.0, NTRoundCornerRadiusMM = 2.0, SpaceInterpoledMM = 50.0;
  ReadFiniteDouble(f, nt, "NTUpperLengthPerc", NTUpperLengthPerc, problems);
  ReadFiniteDouble(f, nt, "NTLowerLengthPerc", NTLowerLengthPerc, problems);
  ReadFiniteDouble(f, nt, "NTUpperHeightPerc", NTUpperHeightPerc, problems);
  ReadFiniteDouble(f, nt, "NTLowerHeightPerc", NTLowerHeightPerc, problems);
  ReadFiniteDouble(f, nt, "NTFrontLengthPerc", NTFrontLengthPerc, problems);
  ReadFiniteDouble(f, nt, "NTThicknessMM", NTThicknessMM, problems);
  NTRoundCorners = f.GetInt(nt, "NTRoundCorners", 1);
  ReadFiniteDouble(f, nt, "NTRoundCornerRadiusMM", NTRoundCornerRadiusMM, problems);
  NTApplyInterpoled = f.GetInt(nt, "NTApplyInterpoled", 0);
  ReadFiniteDouble(f, nt, "SpaceInterpoledMM", SpaceInterpoledMM, problems);

  for (int i = 0; i < 6; ++i) DefaultMaterials[i].Load(f, i, "MAT_DEF");
  WingSettings.Load(f);
}

// Elements name panels, stations and spar wizards by id, and wizards their
// spars. A reference to an id the load replaced because it was out of range
// follows it to the new one; a repeated id still names its first holder.
void CProgetto::RelinkRenumberedIds() {
  // -1 is left out, so references holding it are not redirected. A replaced id that was in range
  // can only be a repeated one, and references to it stay with the first element that has it.
  const auto follows = [](const IdChange& c) { return c.from != -1 && !IsStoredIdInRange(c.from); };
  // Plain pointers into the lists let one loop treat all five element kinds alike. They stay valid
  // because no list grows or shrinks during this method.
  std::vector<CRangeElement*> ranged;
  const auto gather = [&ranged](auto& list) {
    for (auto& e : list.items) ranged.push_back(e.get());
  };
  gather(Coperture);
  gather(LeadingEdges);
  gather(TrailingEdges);
  gather(Spars);
  gather(AileronSlots);
  for (const IdChange& c : Pannelli.renumberedOnLoad) {
    if (!follows(c)) continue;
    for (CRangeElement* e : ranged)
      for (int32_t* id : {&e->IdPannelloFrom, &e->IdPannelloTo})
        if (*id == c.from) *id = c.to;
  }
  // Station ids are matched together with their panel's id, so equal station ids in two panels are
  // not mixed up. The panel references must be relinked before this loop: panel->Id is already the
  // new id and would not match an old one.
  for (const auto& panel : Pannelli.items) {
    for (const IdChange& c : panel->Centine.renumberedOnLoad) {
      if (!follows(c)) continue;
      for (CRangeElement* e : ranged) {
        if (e->IdPannelloFrom == panel->Id && e->IdCentinaFrom == c.from) e->IdCentinaFrom = c.to;
        if (e->IdPannelloTo == panel->Id && e->IdCentinaTo == c.from) e->IdCentinaTo = c.to;
      }
    }
  }
  for (const IdChange& c : SparWizards.renumberedOnLoad)
    if (follows(c))
      for (auto& spar : Spars.items)
        if (spar->IdWizard == c.from) spar->IdWizard = c.to;
  for (const IdChange& c : Spars.renumberedOnLoad)
    if (follows(c))
      for (auto& wizard : SparWizards.items) {
        // The ids are stored unsigned but the changes are signed, so the comparison casts back: a
        // stored 4294967291 is compared as -5. A second array is filled in the same order, so each
        // spar keeps its place in the wizard.
        CIdArray relinked;
        for (int i = 0; i < wizard->IdSpars.GetSize(); ++i) {
          const uint32_t id = wizard->IdSpars.GetAt(i);
          relinked.Add(static_cast<int>(id) == c.from ? static_cast<uint32_t>(c.to) : id);
        }
        CopyIdArray(wizard->IdSpars, relinked);
      }
}

// Sections and keys must match those in ReadSettings letter for letter, since a misspelt one would
// silently load as its default. A value added here needs its read there as well.
void CProgetto::WriteSettings(CSettingsFile& f) const {
  f.WriteInt("Gen", "ExpertMode", ExpertMode);
  f.WriteString("Gen", "Descrizione", EncodeDescription(Descrizione));
  f.WriteDouble("Gen", "LunghezzaMM", LunghezzaMM);
  f.WriteDouble("Gen", "DistanzaFraSemialiMM", DistanzaFraSemialiMM);
  f.WriteDouble("Gen", "CordaRootMM", CordaRootMM);
  f.WriteInt("Gen", "TipoFormatoFile", TipoFormatoFile);

  f.WriteInt("Immagini", "Punto1ImmaginePixel.x", Punto1ImmaginePixelX);
  f.WriteInt("Immagini", "Punto1ImmaginePixel.y", Punto1ImmaginePixelY);
  f.WriteInt("Immagini", "Punto2ImmaginePixel.x", Punto2ImmaginePixelX);
  f.WriteInt("Immagini", "Punto2ImmaginePixel.y", Punto2ImmaginePixelY);
  f.WriteDouble("Immagini", "Punto1ImmagineMM.x", Punto1ImmagineMM.x);
  f.WriteDouble("Immagini", "Punto1ImmagineMM.y", Punto1ImmagineMM.y);
  f.WriteDouble("Immagini", "Punto2ImmagineMM.x", Punto2ImmagineMM.x);
  f.WriteDouble("Immagini", "Punto2ImmagineMM.y", Punto2ImmagineMM.y);
  f.WriteInt("Immagini", "SizeImmaginePixel.cx", SizeImmaginePixelCx);
  f.WriteInt("Immagini", "SizeImmaginePixel.cy", SizeImmaginePixelCy);
  f.WriteInt("Immagini", "ESISTE_IMMAGINE", ESISTE_IMMAGINE);

  Pannelli.Save(f);

  f.WriteInt("PanelsSetting", "RibsInterpolationType", RibsInterpolationType);
  f.WriteInt("PanelsSetting", "TEThicknessType", TEThicknessType);
  f.WriteDouble("PanelsSetting", "WashoutApplicationPerc", WashoutApplicationPerc);
  f.WriteInt("PanelsSetting", "JoiningType", JoiningType);

  Coperture.Save(f);
  LeadingEdges.Save(f);
  TrailingEdges.Save(f);
  Spars.Save(f);
  SparWizards.Save(f);
  AileronSlots.Save(f);

  const char* nt = "NoseTemplates";
  f.WriteDouble(nt, "NTUpperLengthPerc", NTUpperLengthPerc);
  f.WriteDouble(nt, "NTLowerLengthPerc", NTLowerLengthPerc);
  f.WriteDouble(nt, "NTUpperHeightPerc", NTUpperHeightPerc);
  f.WriteDouble(nt, "NTLowerHeightPerc", NTLowerHeightPerc);
  f.WriteDouble(nt, "NTFrontLengthPerc", NTFrontLengthPerc);
  f.WriteDouble(nt, "NTThicknessMM", NTThicknessMM);
  f.WriteInt(nt, "NTRoundCorners", NTRoundCorners);
  f.WriteDouble(nt, "NTRoundCornerRadiusMM", NTRoundCornerRadiusMM);
  f.WriteInt(nt, "NTApplyInterpoled", NTApplyInterpoled);
  f.WriteDouble(nt, "SpaceInterpoledMM", SpaceInterpoledMM);

  for (int i = 0; i < 6; ++i) DefaultMaterials[i].Save(f, i, "MAT_DEF");
  WingSettings.Save(f);
}

// Says nothing when no value was replaced. Only a full load calls it; the light load drops its
// list of problems.
void CProgetto::ReportLoadProblems(const LoadProblems& problems, const std::string& file) const {
  if (problems.lines.empty()) return;
  std::string text = StrFormat(platform::LoadText(platform::text_id::kDamagedValuesReplaced).c_str(), file.c_str());
  constexpr size_t kShown = 12;
  // With 15 problems the first 12 are listed and the closing text gets 15 - 12 = 3, which keeps
  // the message to a readable height.
  for (size_t i = 0; i < problems.lines.size() && i < kShown; ++i) text += "\n" + problems.lines[i];
  if (problems.lines.size() > kShown) text += StrFormat(platform::LoadText(platform::text_id::kMoreLoadProblems).c_str(), problems.lines.size() - kShown);
  platform::ShowWarning(text);
}

void CProgetto::LoadProject() {
  LoadProblems problems;
  {
    // A save cut short between its two renames leaves the project only
    // under its backup name.
    const std::string folder = NoSlash(ProjectFolderPath(name_, archiveFolder_));
    const std::string backup = NoSlash(StagingFolder(folder, ".previous"));
    std::error_code ec;
    // The backup is renamed back only when the project folder itself is gone, so a leftover backup
    // beside an existing project is never put in its place.
    if (HasProjectFolderName(name_) && !platform::paths::FolderExists(folder) && platform::paths::FolderExists(backup))
      fs::rename(backup, folder, ec);
  }
  // The light load reads straight from the project folder. It touches no working folder, drawing,
  // program-wide settings or loadedName_, so it can run while another project is open.
  if (!fullLoad_) {
    const std::string path = SettingsIniPath(name_, archiveFolder_);
    CSettingsFile file(path, true);
    file.LoadCache();
    platform::WaitCursor wait;
    ReadSettings(file, problems, 0);
    return;
  }
  auto progress = platform::UI().BeginProgress(platform::LoadText(platform::text_id::kLoadingProject), false);
  progress->SetRange(0, 8);
  platform::WaitCursor wait;
  // Records the folder this data comes from; SaveProject later uses it to tell a save in place
  // from a move to a new name.
  loadedName_ = name_;
  std::string path;
  if (workingFolderFlag_) {
    path = WorkingSettingsIniPath();
  } else {
    // The copy has to precede LoadMainDrawing, which for the owner reads the working copy.
    // Settings.ini is still read from the project folder itself.
    CopyProjectToWorkingFolder();
    path = SettingsIniPath(name_, archiveFolder_);
  }
  if (!LoadMainDrawing()) NewMainDrawing();
  CSettingsFile file(path, true);
  file.LoadCache();
  ReadSettings(file, problems, 1);
  progress->SetPosition(8);
  // Only the owner puts its settings in force for the whole program; the destructor undoes this
  // under the same role.
  if (role_ == ProjectRole::Owner) InstallCurrentWingSettings(WingSettings);
  // The progress display is ended before the warning is shown.
  progress.reset();
  ReportLoadProblems(problems, path);
}

// Keeps the reason for SaveWithName to show and returns 0, so a failing step can end with a single
// return.
int CProgetto::FailSave(std::string why) {
  lastSaveError_ = std::move(why);
  return 0;
}

// Fills a folder with a complete project: copied files first, then settings, panel files and plan
// drawings made from memory. The folder must end in a slash. On failure error holds the text and
// the folder is left half filled for the caller to remove.
bool CProgetto::WriteProjectInto(const std::string& folder, int buildPlanDrawings, std::string& error) {
  // Everything the working folder holds except what the save makes anew.
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(NoSlash(GetWorkingFolder()), ec)) {
    std::error_code fileEc;
    if (!entry.is_regular_file(fileEc)) continue;
    const std::string fileName = entry.path().filename().string();
    // Settings.ini is written from memory below and the derived files would describe the older
    // state, so neither is taken from the working folder.
    if (IsDerivedFile(fileName) || platform::paths::SameFileName(fileName, "Settings.ini")) continue;
    fs::copy_file(entry.path(), fs::path(folder) / fileName, fs::copy_options::overwrite_existing, fileEc);
    if (fileEc) {
      error = StrFormat(platform::LoadText(platform::text_id::kFileNotCopiedIntoProject).c_str(), fileName.c_str(),
                        fileEc.message().c_str());
      return false;
    }
  }
  // When the folder cannot be opened the loop simply runs zero times, so only this test tells that
  // case from an empty working folder.
  if (ec) {
    error = StrFormat(platform::LoadText(platform::text_id::kWorkingFolderUnreadable).c_str(), GetWorkingFolder().c_str(),
                      ec.message().c_str());
    return false;
  }
  CSettingsFile settings(folder + "Settings.ini", true);
  WriteSettings(settings);
  if (!settings.SaveCache()) {
    error = StrFormat(platform::LoadText(platform::text_id::kProjectSettingsNotWritten).c_str(), folder.c_str());
    return false;
  }
  if (!Pannelli.SaveFiles(folder, error)) return false;
  // The builder gets the staging folder, not the final one. Without an installed builder this step
  // counts as done.
  if (buildPlanDrawings && PlanBuilder() && !PlanBuilder()(*this, folder)) {
    error = platform::LoadText(platform::text_id::kPlanDrawingsNotWritten);
    return false;
  }
  return true;
}

void CProgetto::RefreshPendingPages() {
  for (int i = 0; i < kProjectPageCount; ++i)
    if (pages_[i].needsRefresh) {
      // The mark is cleared before the refresh, so a page marked again during its own refresh
      // keeps that mark.
      pages_[i].needsRefresh = 0;
      RefreshPage(i);
    }
}

// Puts plan drawings into a save that was not asked to build them. They are copied when the
// sources are unchanged, otherwise built anew. It must run after WriteProjectInto, since the
// staged sources, Settings.ini among them, are what is compared.
void CProgetto::KeepPlanFiles(const std::string& staging, const std::string& loadedFolder,
                              const std::vector<std::string>& files) {
  // Unchanged sources: the loaded folder's files still describe the project.
  if (HasProjectFolderName(loadedName_) && SameSources(NoSlash(staging), NoSlash(loadedFolder))) {
    bool copied = true;
    for (const std::string& f : files) {
      std::error_code ec;
      if (!platform::paths::FileExists(loadedFolder + f)) continue;
      fs::copy_file(loadedFolder + f, staging + f, fs::copy_options::overwrite_existing, ec);
      if (ec) copied = false;
    }
    if (copied) return;
    // A partly failed copy would leave an incomplete set, so what was copied is removed and the
    // drawings are built instead.
    DeleteDerivedFilesIn(staging);
  }
  if (!PlanBuilder()) return;
  // The drawings are made from the data every page would apply on the way
  // to the last one. The builder reports its own failure; the settings the
  // user asked to save are written all the same.
  RefreshPendingPages();
  PlanBuilder()(*this, staging);
}

// Refuses a project that may not or cannot be stored, writes the staging folder, swaps it with the
// project folder, and only then removes the folder of the old name. Every exit returns 1 or goes
// through FailSave, so lastSaveError_ always fits the last attempt.
int CProgetto::SaveProject(int buildPlanDrawings, int keepOldFolder) {
  lastSaveError_.clear();
  if (role_ != ProjectRole::Owner) return FailSave(platform::LoadText(platform::text_id::kScratchProjectNotSaved));
  if (archiveFolder_.empty()) return FailSave(platform::LoadText(platform::text_id::kProjectWithoutArchive));
  // Without a name the folder paths below would be the archive folder itself.
  if (!HasProjectFolderName(name_)) return FailSave(platform::LoadText(platform::text_id::kProjectWithoutFolderName));
  auto progress = platform::UI().BeginProgress(platform::LoadText(platform::text_id::kSavingProject), false);
  progress->SetRange(0, 9);
  platform::WaitCursor wait;
  // The working folder's derived files describe the state before this save, so they go first.
  DeleteDerivedFiles(1);
  platform::paths::EnsureFolder(NoSlash(GetWorkingFolder()));

  const std::string newFolder = ProjectFolderPath(name_, archiveFolder_);
  const std::string oldFolder = ProjectFolderPath(loadedName_, archiveFolder_);
  // Exact comparison: on a case-sensitive disk a new letter case is a new folder.
  const bool moves = HasProjectFolderName(loadedName_) && newFolder != oldFolder &&
                     platform::paths::FolderExists(NoSlash(oldFolder)) && !keepOldFolder;

  // The project is written beside its folder and swapped in only when every
  // step worked, so a failure leaves the stored project as it was.
  const std::string staging = StagingFolder(newFolder, ".saving");
  const std::string backup = StagingFolder(newFolder, ".previous");
  // A save that makes no plan drawings still ends with those its folder had.
  std::vector<std::string> keptPlans;
  // Both the target folder and the loaded one are searched. The two can be the same folder, hence
  // the test that keeps a name from being listed twice.
  if (!buildPlanDrawings)
    for (const std::string& folder : {newFolder, HasProjectFolderName(loadedName_) ? oldFolder : newFolder})
      for (const char* f : kPlanFiles)
        if (platform::paths::FileExists(folder + f) && std::find(keptPlans.begin(), keptPlans.end(), f) == keptPlans.end())
          keptPlans.emplace_back(f);
  // A staging folder left by an interrupted save is cleared first, or its files would end up in
  // the new project.
  RemoveFolderTree(NoSlash(staging));
  if (!platform::paths::EnsureFolder(NoSlash(staging)))
    return FailSave(StrFormat(platform::LoadText(platform::text_id::kProjectFolderNotCreated).c_str(), NoSlash(newFolder).c_str()));
  // Every failure after this point leaves through here, so no staging folder stays behind.
  auto abandon = [&](std::string why) {
    RemoveFolderTree(NoSlash(staging));
    return FailSave(std::move(why));
  };

  // The drawing is saved before WriteProjectInto, which copies it along with the rest of the
  // working folder.
  if (!SaveMainDrawing()) return abandon(StrFormat(platform::LoadText(platform::text_id::kMainDrawingNotWritten).c_str(), MainDrawPath(1).c_str()));
  progress->SetPosition(1);
  std::string error;
  if (!WriteProjectInto(staging, buildPlanDrawings, error)) return abandon(error);
  if (!keptPlans.empty()) KeepPlanFiles(staging, oldFolder, keptPlans);
  progress->SetPosition(8);

  std::error_code ec;
  const bool hadFolder = platform::paths::FolderExists(NoSlash(newFolder));
  if (hadFolder) {
    // A folder cannot be renamed onto one that holds files, so an old backup has to go before the
    // present project takes its name.
    RemoveFolderTree(NoSlash(backup));
    fs::rename(NoSlash(newFolder), NoSlash(backup), ec);
    if (ec) return abandon(StrFormat(platform::LoadText(platform::text_id::kProjectFolderNotReplaced).c_str(), NoSlash(newFolder).c_str(),
                                     ec.message().c_str()));
  }
  // Between the two renames the project exists only under ".previous". If this second one fails
  // the backup is renamed back at once; if the program ends here, LoadProject does the same at the
  // next opening.
  fs::rename(NoSlash(staging), NoSlash(newFolder), ec);
  if (ec) {
    std::error_code back;
    if (hadFolder) fs::rename(NoSlash(backup), NoSlash(newFolder), back);
    return abandon(StrFormat(platform::LoadText(platform::text_id::kProjectFolderNotReplaced).c_str(), NoSlash(newFolder).c_str(),
                             ec.message().c_str()));
  }
  if (hadFolder) RemoveFolderTree(NoSlash(backup));
  // Loaded as "Wing1" and saved as "Wing2" without keeping the old folder, "Wing1" is deleted
  // here, after "Wing2" is in place. A change from "BASE" to "Base" on a disk that ignores letter
  // case names the folder just written, which must not be deleted.
  if (moves) {
    // Where letter case does not count the old name is the new folder.
    std::error_code same;
    if (!fs::equivalent(NoSlash(oldFolder), NoSlash(newFolder), same)) RemoveFolderTree(NoSlash(oldFolder));
  }
  loadedName_ = name_;
  savedFlag_ = 1;
  modifiedFlag_ = 0;
  return 1;
}

// Returns 1 only when a folder of this name exists and is not the one the project was loaded from.
// A project never loaded or saved has no folder of its own, so any existing folder counts as
// another's.
int CProgetto::NameTakenByOtherProject() const {
  if (!HasProjectFolderName(name_)) return 0;
  const std::string current = ProjectFolderPath(name_, archiveFolder_);
  if (!platform::paths::FolderExists(NoSlash(current))) return 0;
  // The disk decides whether two spellings are one folder: on a case-sensitive
  // one "BASE" may be another project beside "Base".
  const std::string loaded = ProjectFolderPath(loadedName_, archiveFolder_);
  std::error_code ec;
  return HasProjectFolderName(loadedName_) && fs::equivalent(NoSlash(current), NoSlash(loaded), ec) ? 0 : 1;
}

// The result is 1 when the caller must stop, not when overwriting is agreed. No question appears
// for a free name or the project's own, and anything but Yes counts as a refusal.
int CProgetto::ConfirmOverwrite() {
  if (!NameTakenByOtherProject()) return 0;
  const auto answer = platform::Ask(platform::LoadText(platform::text_id::kProjectExists), platform::Buttons::YesNo,
                                    platform::Answer::No);
  return answer == platform::Answer::Yes ? 0 : 1;
}

// name_ is sanitized in place and stays so even when the save fails; SaveUnderNewName puts the
// former name back itself.
int CProgetto::SaveWithName(int buildPlanDrawings, int keepOldFolder) {
  SanitizeProjectName(name_);
  if (name_.empty()) {
    platform::ShowInfo(platform::LoadText(platform::text_id::kProjectNameRequired));
    return 0;
  }
  if (ConfirmOverwrite()) return 0;
  if (!SaveProject(buildPlanDrawings, keepOldFolder)) {
    platform::ShowError(lastSaveError_ + "\n" + platform::LoadText(platform::text_id::kCorrectItQuestion));
    return 0;
  }
  return 1;
}

// Returns 0 for an unknown command, a cancelled name and a failed save alike, so 1 means that the
// project was written.
int CProgetto::OnSaveCommand(int command, int buildPlanDrawings) {
  CProjectSheetHost& host = host_ ? *host_ : defaultHost_;
  if (command == kCmdSave) return SaveWithName(buildPlanDrawings, 0);
  if (command != kCmdRenameAndSave && command != kCmdSaveAs && command != kCmdSaveCopyAs) return 0;
  const auto typed = host.AskProjectName(name_);
  if (!typed) return 0;
  return SaveUnderNewName(command, *typed, buildPlanDrawings);
}

// The three commands differ in what they leave behind: a copy changes nothing in the open project,
// a save-as moves it to the new name and keeps the old folder, a rename moves it and lets
// SaveProject delete the old folder.
int CProgetto::SaveUnderNewName(int command, const std::string& newName, int buildPlanDrawings) {
  CProjectSheetHost& host = host_ ? *host_ : defaultHost_;
  const std::string oldName = name_;
  if (command == kCmdSaveCopyAs) {
    const std::string oldLoaded = loadedName_;
    const int oldSaved = savedFlag_, oldModified = modifiedFlag_;
    name_ = newName;
    // A successful SaveProject sets loadedName_, savedFlag_ and modifiedFlag_ as if the copy were
    // now the open project. That is why all of them are saved before and restored after, on
    // failure too.
    const int ok = SaveWithName(buildPlanDrawings, 1);
    // Only a copy was written: the open project keeps its identity and its
    // unsaved state.
    name_ = oldName;
    loadedName_ = oldLoaded;
    savedFlag_ = oldSaved;
    modifiedFlag_ = oldModified;
    return ok;
  }
  name_ = newName;
  const int ok = SaveWithName(buildPlanDrawings, command == kCmdSaveAs ? 1 : 0);
  if (ok) {
    // name_ is shown instead of newName because SaveWithName may have changed it while sanitizing.
    host.ShowNameOnGeneralPage(name_);
    savedFlag_ = 1;
    modifiedFlag_ = 0;
  } else {
    name_ = oldName;
  }
  return ok;
}

// The settings are normalized before they are installed or stored, so the project, the running
// program and the defaults for new projects get the same values. Only an edit from the general
// page marks the project as modified.
void CProgetto::ApplyEditedWingSettings(const CWingSettings& edited, bool useForNewProjects, bool fromGeneralPage) {
  WingSettings = edited;
  WingSettings.Normalize();
  if (role_ == ProjectRole::Owner) InstallCurrentWingSettings(WingSettings);
  if (useForNewProjects) WingSettings.SaveToProgramSettings();
  if (fromGeneralPage) modifiedFlag_ = 1;
}

// ---- wizard navigation ----------------------------------------------------------

int CProgetto::PageGroupOfPage(int page) {
  switch (page) {
    case kPageGen:
    case kPageWingPlan:
    case kPagePanelsSetting:
      return 0;
    case kPageImage:
    case kPageRibs:
    case kPageCoperture:
    case kPageLE:
    case kPageTE:
    case kPageSpars:
      return 1;
    // Pages not listed above fall into the last group, so a newly added page lands there unless it
    // gets its own case.
    default:
      return 2;
  }
}

unsigned CProgetto::PageGroupColor(int group) {
  if (group <= 0) return 0xFF0000;
  if (group == 1) return 0xFFFF00;
  return 0x00FF00;
}

void CProgetto::SetPageGroup(int group) {
  pageGroup_ = group;
  if (host_) host_->RedrawPageGroup();
}

void CProgetto::SetAllPagesDirty() {
  for (auto& p : pages_) p.needsRefresh = 1;
}

int CProgetto::GoNextPage() {
  JumpToPage(activePage_ + 1);
  // Set after the jump, so the direction is forward even when a failed check kept the page from
  // changing.
  navigationDirection_ = 1;
  return 1;
}

int CProgetto::GoPreviousPage() {
  JumpToPage(activePage_ - 1);
  navigationDirection_ = -1;
  return 1;
}

// Going back changes the page at once, without refresh or checks. Going forward walks each page up
// to the target. The result is 1 in either case, so a caller learns the outcome from activePage_.
int CProgetto::JumpToPage(int target) {
  platform::WaitCursor wait;
  // A target after the last page applies and checks every page up to the
  // last and shows the active one still (or the page whose check failed).
  if (target == activePage_ || target < 0) return 1;
  CProjectPageState& active = pages_[activePage_];
  // Later pages build on the active page's data, so a change here makes all of them stale. They
  // are refreshed when a forward walk reaches them, not now.
  if (active.changedData)
    for (int i = activePage_ + 1; i < kProjectPageCount; ++i) pages_[i].needsRefresh = 1;
  active.needsRefresh = 0;
  if (target < activePage_) {
    navigationDirection_ = -1;
    activePage_ = target;
    return 1;
  }
  int stop = activePage_;
  if (ValidateAndApplyPages(activePage_, target, stop)) {
    navigationDirection_ = 1;
    activePage_ = target;
  } else if (stop != activePage_ && stop < kProjectPageCount) {
    navigationDirection_ = 1;
    activePage_ = stop;
  }
  return 1;
}

int CProgetto::ApplyRibCustomizations() {
  platform::UI().SetWaitCursor(true);
  // The leading :: selects the free function; without it the member would look itself up and not
  // accept the argument.
  const int ok = ::ApplyRibCustomizations(Pannelli);
  platform::UI().SetWaitCursor(false);
  return ok;
}

int CProgetto::BuildNoseTemplates() {
  bool ok = true;
  for (int p = 0; p < Pannelli.GetSize(); ++p) {
    CPannello& panel = *Pannelli.items[static_cast<size_t>(p)];
    if (panel.IS_WINGTIP) continue;
    // The build stands to the left of && ok, so it runs for every station even after one has
    // failed. Swapped round, the first failure would skip all the rest.
    for (const auto& station : panel.Centine.items) ok = station->Section.BuildNoseTemplate(*this) && ok;
    if (NTApplyInterpoled)
      ok = panel.BuildSpacedNoseTemplates(p) && ok;
    else
      panel.CentineNoseTemplates.items.clear();
  }
  return ok ? 1 : 0;
}

// Recomputes what one page derives from the pages before it. It neither reads nor clears
// needsRefresh; callers clear the mark first.
void CProgetto::RefreshPage(int page) {
  // The refresh operations of the element kinds join here as they arrive;
  // their results never stop the walk.
  switch (page) {
    case kPageImage:
      UpdateImageScale(*this);
      AttachBackgroundImage(*this);
      break;
    case kPageRibs:
      // Every panel has at least its root and tip stations.
      for (auto& p : Pannelli.items) p->ValidateStations();
      Pannelli.ValidateCentine();
      break;
    case kPagePanelsSetting: CreateSections(Pannelli); break;
    case kPageCoperture: Coperture.ApplyAll(true); break;
    case kPageLE: LeadingEdges.ApplyAll(true); break;
    case kPageTE: TrailingEdges.ApplyAll(true); break;
    case kPageSpars:
      // The wizards produce spars, so they run before the spars are applied, and they are checked
      // only once the applied result exists.
      SparWizards.GenerateAll();
      Spars.ApplyAll(true);
      SparWizards.CheckAll();
      break;
    case kPageAileronSlots: AileronSlots.ApplyAll(true); break;
    case kPageAlleggRibs:
      Blocchi.CheckSections();
      Blocchi.ApplyLighteningHoles(true);
      break;
    case kPageRibCustomization: ApplyRibCustomizations(); break;
    case kPageWingTip: {
      // Only the last panel can be the wing tip here. Without one the tip parts are skipped, but
      // the nose templates are still built.
      if (CPannello* tip = !Pannelli.items.empty() && Pannelli.items.back()->IS_WINGTIP ? Pannelli.items.back().get()
                                                                                       : nullptr) {
        WingTipFlatPart flat;
        BuildWingTip(*tip, &tip->WingTipAlleggs, flat);
      }
      BuildNoseTemplates();
      break;
    }
    default: break;
  }
  // Called after the page's own work, so the listener sees refreshed data. It is called for pages
  // without a case as well.
  if (onPageRefresh) onPageRefresh(page);
}

// Walks the pages from..to, both included, refreshing stale ones before checking them. stop holds
// the page last reached, on failure the one to blame. Tests under i < to apply only when a page is
// left behind, so arriving at such a page never fails on fields the user has yet to fill.
int CProgetto::ValidateAndApplyPages(int from, int to, int& stop) {
  CProjectSheetHost& host = host_ ? *host_ : defaultHost_;
  for (int i = from; i <= to; ++i) {
    stop = i;
    // A target past the end arrives here after every real page has passed and gives 0 with stop
    // equal to kProjectPageCount, which JumpToPage tells apart from a failed check.
    if (i < 0 || i >= kProjectPageCount) return 0;
    if (pages_[i].needsRefresh) {
      pages_[i].needsRefresh = 0;
      RefreshPage(i);
    }
    switch (i) {
      case kPageGen:
        if (i < to) {
          if (name_.empty()) {
            platform::ShowInfo(platform::LoadText(platform::text_id::kProjectNameRequired));
            host.FocusNameField();
            return 0;
          }
          if (ConfirmOverwrite()) {
            host.FocusNameField();
            return 0;
          }
          // The fields are stored first because BuildDefaultPanels takes the length, root chord
          // and panel count from them.
          host.StoreGeneralFields();
          BuildDefaultPanels();
        }
        break;
      // These checks also apply when this page is the target itself. JumpToPage then still opens
      // it, since stop equals the target, and the user sees the message there.
      case kPageWingPlan: {
        const CPannello* lastBody = Pannelli.LastBodyPanel();
        // The limit is compared in millimetres, so 19.9 is refused and 20.0 passes, while the
        // message shows it in the user's chosen unit. The tip chord is taken from the last body
        // panel, as a wing tip may run out to nothing.
        const std::string minimal = g_pUnits()->FormatLengthWithUnit(20.0, 2, 3);
        if (!lastBody) {
          platform::ShowInfo(platform::LoadText(platform::text_id::kRealPanelRequired));
          return 0;
        }
        if (CordaRootMM < 20.0) {
          platform::ShowInfo(platform::FormatText(platform::text_id::kRootChordTooSmall, minimal));
          return 0;
        }
        if (lastBody->GetTipChord() < 20.0) {
          platform::ShowInfo(platform::FormatText(platform::text_id::kTipChordTooSmall, minimal));
          return 0;
        }
        break;
      }
      case kPagePanelsSetting:
        if (i < to) {
          const struct {
            bool ok;
            int text;
          } checks[] = {{Pannelli.HasEndAirfoils(), platform::text_id::kEndAirfoilsRequired},
                        {Pannelli.HasTipDihedral(), platform::text_id::kTipDihedralRequired},
                        {Pannelli.HasRootWashout(), platform::text_id::kRootWashoutRequired},
                        {Pannelli.HasTipWashout(), platform::text_id::kTipWashoutRequired}};
          // All four results are already worked out; only the first failure in the order of the
          // table is reported.
          for (const auto& c : checks) {
            if (!c.ok) {
              platform::ShowInfo(platform::LoadText(c.text));
              return 0;
            }
          }
        }
        break;
      default:
        break;
    }
  }
  return 1;
}

// Every page but the last is treated as left behind, so the checks on leaving apply to those. The
// open page does not change.
int CProgetto::ValidateAllPages() {
  int stop = 0;
  return ValidateAndApplyPages(0, kProjectPageCount - 1, stop);
}

// Returns 1 when the sheet may close and 0 when it must stay open. Answering No closes it and
// drops the changes.
int CProgetto::AskSaveOnClose() {
  if (!modifiedFlag_) return 1;
  const auto answer = platform::Ask(platform::LoadText(platform::text_id::kSaveWizardQuestion),
                                    platform::Buttons::YesNoCancel, platform::Answer::No);
  if (answer == platform::Answer::Cancel) return 0;
  if (answer != platform::Answer::Yes) return 1;
  saveOnCloseRequest_ = 1;
  // Plan drawings are requested only once the user has reached the wing tip page or a later one;
  // an earlier save keeps or rebuilds those the folder had.
  planDrawingsOnCloseRequest_ = activePage_ >= kPageWingTip ? 1 : 0;
  // Saved before the sheet goes, so a failed save leaves the data on screen.
  if (!SaveWithName(planDrawingsOnCloseRequest_, 0)) {
    saveOnCloseRequest_ = 0;
    return 0;
  }
  return 1;
}

// ---- planform -----------------------------------------------------------------------

int CProgetto::BuildDefaultPanels() {
  // Existing panels are never replaced, so passing the general page again keeps the user's edits.
  if (Pannelli.GetSize() > 0) return 1;
  double t = 0.0;
  if (PlannedWingTip) {
    // A planned tip shorter than 1 mm is treated as none, and the plan itself is changed to match.
    if (PlannedWingTipLengthMM >= 1.0)
      t = PlannedWingTipLengthMM;
    else
      PlannedWingTip = 0;
  }
  const int n = std::max(1, PlannedPanelCount);
  // The tip's length comes off the whole before the rest is shared: 1000 mm with a 50 mm tip and
  // two panels gives 475 mm each.
  const double length = (LunghezzaMM - t) / n;
  for (int i = 0; i < n; ++i) {
    CPannello* p = Pannelli.AddNew();
    p->LunghezzaMM = length;
    p->IS_WINGTIP = 0;
    // The trailing edge moves in with the square of the distance and the leading edge by half as
    // much. For a root chord of 250 and two panels, e is 20.8 and then 83.3, so the chords at the
    // panel ends are 218.75 and 125. The last chord is always half the root chord. The cast to
    // double keeps the division from being cut to whole numbers.
    const double e = double(i + 1) * (i + 1) / n / n * CordaRootMM / 3.0;
    p->yTEFineMM = e;
    p->yLEFineMM = CordaRootMM - e / 2.0;
  }
  if (PlannedWingTip) {
    CPannello* tip = Pannelli.AddNew();
    tip->LunghezzaMM = t;
    tip->IS_WINGTIP = 1;
    tip->yTEFineMM = 0.0;
    tip->yLEFineMM = 0.0;
  }
  // The plan lines are drawn from the panel positions, so the positions are updated first.
  Pannelli.UpdatePanelPositions(0);
  Pannelli.BuildPlanLines();
  return 1;
}

int CProgetto::SetRootChord(double chord) {
  if (Pannelli.GetSize() == 0) return 0;
  // A change below 0.1 mm is ignored, which spares a rebuild when a displayed value comes back
  // rounded: 250.05 leaves 250 as it is. The result is still 1; 0 means that there are no panels.
  if (std::abs(chord - CordaRootMM) >= 0.1) {
    // The first panel's root leading edge follows; its trailing edge stays at 0.
    CordaRootMM = chord;
    Pannelli.UpdatePanelPositions(0);
    Pannelli.BuildCustomizedRibs();
  }
  return 1;
}

// The panel stays owned by the list, so the pointer is good only until the list changes. Null
// means that the wing has no tip panel.
CPannello* CProgetto::GetWingTipPanel() const {
  if (Pannelli.items.empty() || !Pannelli.items.back()->IS_WINGTIP) return nullptr;
  return Pannelli.items.back().get();
}

int CProgetto::GetOutlinePointCount() const { return Pannelli.GetOutlinePointCount(); }

namespace {
template <class List>
std::string NameInList(const List& list, int index) {
  // An index outside the list gives an empty name, so callers need no range check of their own.
  if (index < 0 || index >= list.GetSize()) return {};
  return list.items[static_cast<size_t>(index)]->Nome;
}
}  // namespace

int CProgetto::ElementCount(WingElementList list) const {
  switch (list) {
    case WingElementList::LeadingEdges: return LeadingEdges.GetSize();
    case WingElementList::TrailingEdges: return TrailingEdges.GetSize();
    case WingElementList::Spars: return Spars.GetSize();
    case WingElementList::AileronSlots: return AileronSlots.GetSize();
  }
  return 0;
}

std::string CProgetto::ElementName(WingElementList list, int index) const {
  switch (list) {
    case WingElementList::LeadingEdges: return NameInList(LeadingEdges, index);
    case WingElementList::TrailingEdges: return NameInList(TrailingEdges, index);
    case WingElementList::Spars: return NameInList(Spars, index);
    case WingElementList::AileronSlots: return NameInList(AileronSlots, index);
  }
  return {};
}

const CRangeElement* CProgetto::GetRangeElement(WingElementList list, int index) const {
  const auto in = [index](const auto& elements) -> const CRangeElement* {
    if (index < 0 || index >= elements.GetSize()) return nullptr;
    return elements.items[static_cast<size_t>(index)].get();
  };
  switch (list) {
    case WingElementList::LeadingEdges: return in(LeadingEdges);
    case WingElementList::TrailingEdges: return in(TrailingEdges);
    case WingElementList::Spars: return in(Spars);
    // Slots give null even for a valid index, although ElementCount and ElementName do serve them,
    // so callers must be ready for null here.
    case WingElementList::AileronSlots: return nullptr;
  }
  return nullptr;
}

// On false facts is left as it was passed in. Inner and external spars of one side are treated
// alike, and any other vertical position lets the nearer side decide.
bool CProgetto::GetSparCutFacts(int index, CSparCutFacts& facts) const {
  if (index < 0 || index >= Spars.GetSize()) return false;
  const CSpar& spar = *Spars.items[static_cast<size_t>(index)];
  switch (static_cast<SparPosY>(spar.TipoPosY)) {
    case SparPosY::InnerUpper:
    case SparPosY::ExternalUpper: facts.side = SparExitSide::Upper; break;
    case SparPosY::InnerLower:
    case SparPosY::ExternalLower: facts.side = SparExitSide::Lower; break;
    default: facts.side = SparExitSide::Nearer;
  }
  // Index 0 of the ends is the root and 1 the tip. The root end is given as a point, the tip end
  // by its x alone.
  facts.rootEnd = CPoint2D(spar.Ends().x[0], spar.Ends().y[0]);
  facts.tipEndX = spar.Ends().x[1];
  facts.rootStation = spar.GetRootStation(Pannelli);
  facts.tipStation = spar.GetTipStation(Pannelli);
  return true;
}
