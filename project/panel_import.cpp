/*
 * Turns a ".pan" panel file of another wing program into a new project and saves it in the archive
 * folder. FillPanelList locates that program's settings, panel folder and airfoil database for the
 * chosen edition and lists the panels; OnImportSelected relies on the paths it stored. Both import
 * commands end in ImportPanelFile, which reads plan, airfoils, stations, sheeting, edges, spars
 * and holes in that order into project_. The order matters, as the later readers need the first
 * panel and its two stations. Results are 1 for imported, -1 for failed and 0 for nothing chosen.
 */
#include "project/panel_import.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <new>

#include "airfoils/airfoil.h"
#include "airfoils/airfoil_database.h"
#include "platform/paths.h"
#include "platform/settings_file.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/user_interaction.h"
#include "project/progetto.h"
#include "project/project_folder.h"
#include "wing/entity_geometry.h"

namespace fs = std::filesystem;
using platform::text::StrFormat;

namespace {

constexpr double kDegToRad = 0.017453292519943295;
constexpr double kAngledLeadingEdgeDeg = 35.0;  // from here the stock sits turned on its edge
constexpr double kQuarterTurn = 0.7853981633974483;
constexpr double kRoundStockFactor = 0.7142857142857143;  // 5/7 of the width for a turned square stock

// One builder for the whole program, empty until SetEllipticPlanformBuilder is called;
// ReadPanelPlan tests for that before using it.
CDialImportPan::EllipticPlanformBuilder& EllipticBuilder() {
  static CDialImportPan::EllipticPlanformBuilder builder;
  return builder;
}

// Paths in ".pan" files may use backslashes.
std::string LocalPath(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

// The file name without its folder and its extension; "" for ".pan".
std::string BaseName(const std::string& path) {
  // Only the last extension is cut: "C:\wings\Tip.v2.pan" gives "Tip.v2".
  std::string name = platform::paths::FileName(LocalPath(path));
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.resize(dot);
  return name;
}

// The element covers the first panel from its first to its last station.
void CoverFirstPanel(CRangeElement& e, const CPannello& panel) {
  e.IdPannelloFrom = e.IdPannelloTo = panel.Id;
  e.IndPannelloFrom = e.IndPannelloTo = 0;
  // For a panel without stations the index stays 0 instead of -1, and both station ids become 0.
  const int last = std::max(0, panel.Centine.GetSize() - 1);
  e.IndCentinaFrom = 0;
  e.IndCentinaTo = last;
  e.IdCentinaFrom = panel.Centine.GetSize() > 0 ? panel.Centine.items.front()->Id : 0;
  e.IdCentinaTo = panel.Centine.GetSize() > 0 ? panel.Centine.items[last]->Id : 0;
}

// Needs a first panel in the project. The sheeting is only added here; the caller runs ApplyAll
// once its sheetings are all in the list.
void AddSheeting(CProgetto& project, const char* name, double thickness, bool upper) {
  CCopertura& s = *project.Coperture.AddNew();
  s.Nome = name;
  CoverFirstPanel(s, *project.Pannelli.items[0]);
  s.SpessoreMM = thickness;
  s.APPLICA_SOPRA = upper ? 1 : 0;
  s.APPLICA_SOTTO = upper ? 0 : 1;
}

// The edge and spar readers ask this first, since an element runs from station 0 to station 1 and
// takes one set of sizes for each.
bool HasTwoStations(const CProgetto& project) {
  return project.Pannelli.GetSize() > 0 && project.Pannelli.items[0]->Centine.GetSize() == 2;
}

}  // namespace

const char* const CDialImportPan::kEditionNames[kEditionCount] = {"Amperla 2", "Amperla XT 2", "Amperla Pro 2"};

void CDialImportPan::SetEllipticPlanformBuilder(EllipticPlanformBuilder builder) {
  EllipticBuilder() = std::move(builder);
}

CDialImportPan::CDialImportPan(std::string archiveFolder) : archiveFolder_(std::move(archiveFolder)) {
  CSettingsFile program;
  // Starts with the edition that OnCancel stored, or with the first one.
  SetEdition(program.GetInt("DialImportPan", "IndAmperlaApp", 0));
}

CDialImportPan::~CDialImportPan() = default;

// The value may come from a settings file, so it is kept within the edition arrays: -3 becomes 0
// and 7 becomes 2.
void CDialImportPan::SetEdition(int edition) { edition_ = std::clamp(edition, 0, kEditionCount - 1); }

// True means that the program's settings file exists. The database may still be missing;
// databasePath_ is then empty and the airfoil search goes on to the next source.
bool CDialImportPan::FindProductFiles() {
  const std::string appData = platform::paths::DataFolder();
  const std::string documents = platform::paths::DocumentsFolder();
  platform::paths::EnsureFolder(appData);
  platform::paths::EnsureFolder(documents);
  // In the same order as kEditionNames, as edition_ indexes both.
  static const char* const kFolders[kEditionCount] = {"Amperla", "AmperlaXT", "AmperlaPro"};
  const std::string folder = kFolders[edition_];
  iniPath_ = platform::paths::Join(appData, folder + "/" + folder + ".INI");
  const std::string documentsRoot = platform::paths::Join(documents, folder) + "/";
  databasePath_.clear();
  if (!platform::paths::FileExists(iniPath_)) return false;
  // This edition names its current library in its settings file; the others keep it at a fixed
  // place under the documents folder.
  if (edition_ == static_cast<int>(AmperlaEdition::Pro)) {
    CSettingsFile ini(iniPath_, true);
    ini.LoadCache();
    databasePath_ = LocalPath(ini.GetString("Librerie", "Attuale", ""));
  } else {
    databasePath_ = documentsRoot + "Libraries/" + "Amperla.mdb";
  }
  if (!databasePath_.empty() && !platform::paths::FileExists(databasePath_)) databasePath_.clear();
  return true;
}

std::vector<PanelListRow> CDialImportPan::FillPanelList() {
  std::vector<PanelListRow> rows;
  // Cleared before the search, so a failed one does not leave the folder of another edition
  // behind.
  panelFolder_.clear();
  if (!FindProductFiles()) return rows;
  CSettingsFile ini(iniPath_, true);
  ini.LoadCache();
  const std::string folder = LocalPath(ini.GetString("Panels", "PathPannelli", ""));
  if (folder.empty()) return rows;
  panelFolder_ = platform::paths::WithTrailingSlash(folder);
  std::error_code ec;
  std::vector<std::string> files;
  // The error codes keep an unreadable or missing folder from throwing; the listing just ends
  // there.
  for (fs::directory_iterator it(panelFolder_, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (!it->is_regular_file(typeError)) continue;
    const std::string name = it->path().filename().string();
    // The length test leaves out a file named just ".pan", which would give an empty panel name.
    // Capitals in the extension are accepted.
    if (name.size() > 4 && platform::text::EqualsNoCase(name.substr(name.size() - 4), ".pan")) files.push_back(name);
  }
  // A directory is read in no fixed order, so the names are sorted to keep the list stable.
  std::sort(files.begin(), files.end());
  for (const std::string& file : files) {
    CSettingsFile pan(panelFolder_ + file, true);
    pan.LoadCache();
    const int kind = pan.GetInt("Header", "TipoPannello", -1);
    const int plan = pan.GetInt("Gen", "TipoPianta", 0);
    const int templ = pan.GetInt("TipoDima", "DimaTipo", -1);
    // Elliptic panels made for CNC foam cutting have no counterpart here.
    if (kind == 2 && templ == 2 && plan != 0) continue;
    PanelListRow row;
    row.name = file.substr(0, file.size() - 4);
    if (kind == 1)
      row.type = platform::LoadText(platform::text_id::kPanelTypeRibbed);
    else if (kind == 2)
      row.type = platform::LoadText(templ == 2 ? platform::text_id::kPanelTypeFoamCnc : platform::text_id::kPanelTypeFoam);
    row.note = platform::text::ReplaceAll(pan.GetString("Gen", "Descrizione", ""), "<BR>", " ");
    rows.push_back(std::move(row));
  }
  return rows;
}

namespace {
// Passes the result through unchanged. A 0 shows no message, as the user chose nothing.
int ShowOutcome(int result, const CDialImportPan& dialog) {
  if (result == -1)
    platform::ShowError(platform::LoadText(platform::text_id::kImportFailed));
  else if (result == 1)
    platform::ShowInfo(platform::FormatText(platform::text_id::kProjectImported, dialog.GetLastImportedName()));
  return result;
}
}  // namespace

int CDialImportPan::OnImportSelected(const std::string& panelName) {
  if (panelName.empty()) return 0;
  return ShowOutcome(ImportPanelFile(panelFolder_ + panelName + ".pan", databasePath_), *this);
}

int CDialImportPan::OnImportFromFile() {
  platform::FileRequest request;
  request.filters = {{platform::LoadText(platform::text_id::kPanelFileFilter), {"*.pan"}}};
  request.fileName = "*.pan";
  const std::vector<std::string> chosen = platform::UI().ChooseFilesToOpen(request);
  if (chosen.empty()) return 0;
  // A file picked by hand comes without a database of its own, so the airfoils are looked up first
  // in this program's library.
  return ShowOutcome(ImportPanelFile(chosen.front(), {}), *this);
}

void CDialImportPan::OnCancel() const {
  CSettingsFile program;
  program.WriteInt("DialImportPan", "IndAmperlaApp", edition_);
}

int CDialImportPan::ImportPanelFile(const std::string& path, const std::string& databasePath) {
  if (!platform::paths::FileExists(path)) return -1;
  const std::string fileName = BaseName(path);
  // A file named ".pan" names no project folder.
  if (!HasProjectFolderName(fileName)) return -1;
  // The old project is destroyed before the new one is constructed; assigning alone would have
  // both alive for a moment.
  project_.reset();
  project_ = std::make_unique<CProgetto>(archiveFolder_, "", 1);
  project_->SetName(fileName);

  CSettingsFile pan(path, true);
  if (!pan.LoadCache()) return -1;
  foamPanel_ = false;
  if (!ReadPanelPlan(pan)) return -1;
  CPannello& panel = *project_->Pannelli.items[0];
  // Both airfoils must be in the panel before ReadPanelRibs calls CreateSections. A failure from
  // here on leaves project_ half filled, but nothing has been saved and the next import replaces
  // it.
  if (!LoadPanelAirfoil(panel.ProfiloInizio, pan.GetString("Prof", "NomeProfilo0", ""), databasePath)) return -1;
  if (!LoadPanelAirfoil(panel.ProfiloFine, pan.GetString("Prof", "NomeProfilo1", ""), databasePath)) return -1;
  // Evaluated from left to right and stopped at the first failure, so the stations are there
  // before the elements that refer to them.
  if (!ReadPanelRibs(pan) || !ReadPanelSheetings(pan) || !ReadPanelLeadingEdge(pan) || !ReadPanelTrailingEdge(pan) ||
      !ReadPanelSpars(pan) || !ReadPanelHoles(pan))
    return -1;

  // The same cleaning as the save, so the folder asked about is the one written.
  std::string name = fileName, folder;
  MakeUniqueProjectFolder(name, folder, archiveFolder_);
  // A changed name means that the folder of the original name is taken. Yes goes back to the
  // original name and so writes over that project; No, the default, keeps the new one.
  if (name != fileName &&
      platform::Ask(platform::LoadText(platform::text_id::kImportOverwriteQuestion), platform::Buttons::YesNo,
                    platform::Answer::No) == platform::Answer::Yes)
    name = fileName;
  project_->SetName(name);
  if (project_->SaveProject(0, 0) != 1) return -1;
  // Read back from the project, so the message shows the name it really has after the save.
  lastImportedName_ = project_->GetName();
  return 1;
}

// Tries the given database, then this program's current library, and at last asks the user for a
// ".dat" file. Cancelling that question fails the whole import.
bool CDialImportPan::LoadPanelAirfoil(CAirfoil& airfoil, const std::string& name, const std::string& databasePath) {
  if (!databasePath.empty() && LoadAirfoilFromDatabase(airfoil, name, databasePath)) return true;
  CSettingsFile program;
  const std::string library = program.GetString("ArchivioAmperla", "LibreriaAttuale", DefaultLibraryPath());
  if (LoadAirfoilFromDatabase(airfoil, name, library)) return true;

  platform::ShowWarning(platform::FormatText(platform::text_id::kAirfoilNotInArchives, name));
  platform::FileRequest request;
  request.filters = {{platform::LoadText(platform::text_id::kAirfoilDatFilter), {"*.dat"}}};
  request.fileName = name + ".dat";
  const std::vector<std::string> chosen = platform::UI().ChooseFilesToOpen(request);
  if (chosen.empty()) return false;
  // The file is read into a copy, so a failed read leaves the panel's airfoil as it was.
  CAirfoil read = airfoil;
  if (!read.ReadDat(chosen.front(), true, true, false)) return false;
  read.ComputeMaxima();
  airfoil = read;
  return true;
}

bool CDialImportPan::LoadAirfoilFromDatabase(CAirfoil& airfoil, const std::string& name, const std::string& path) {
  if (path.empty() || !platform::paths::FileExists(path)) return false;
  // Running out of memory while loading counts as not found, so the caller can still try its next
  // source.
  try {
    CAirfoilDatabase database;
    if (!database.Open(path)) return false;
    CAirfoil loaded = airfoil;
    const bool ok = loaded.LoadFromLibrary(name, false, &database);
    // Closed before the result is tested, so that it happens in both cases.
    database.Close();
    if (!ok) return false;
    // Normalised first, so that the maxima belong to the shape that is stored.
    loaded.Normalise();
    loaded.ComputeMaxima();
    airfoil = loaded;
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

int CDialImportPan::ReadPanelPlan(CSettingsFile& pan) {
  const int kind = pan.GetInt("Header", "TipoPannello", -1);
  const int plan = pan.GetInt("Gen", "TipoPianta", 0);
  const double length = pan.GetDouble("Gen", "Lunghezza", 1000.0);
  const double chord0 = pan.GetDouble("Gen", "Corda0", 350.0);
  const double chord1 = pan.GetDouble("Gen", "Corda1", 250.0);
  // The file gives angles in degrees; the project keeps them in radians.
  const double incidence0 = pan.GetDouble("Gen", "Incidenza0", 0.0) * kDegToRad;
  const double incidence1 = pan.GetDouble("Gen", "Incidenza1", 0.0) * kDegToRad;
  const double sweep = pan.GetDouble("Gen", "Freccia", 25.0);
  const double tip = pan.GetDouble("Gen", "Terminale", 50.0);
  const int tab = pan.GetInt("Tab", "TabApplicaDiedro", 0);
  const double tabElevation = pan.GetDouble("Tab", "TabDiedro", 0.0);

  foamPanel_ = kind != 1;
  // For plan type 1 the tip is taken off the length: 1000 with a tip of 50 leaves a panel of 950.
  const double used = plan == 1 ? length - tip : length;
  project_->PlannedWingTip = 0;
  project_->LunghezzaMM = used;
  project_->CordaRootMM = chord0;

  CPannello& panel = *project_->Pannelli.AddNew();
  panel.LunghezzaMM = used;
  // Both edges at the panel's end are measured in the frame where the root's leading edge is at
  // the chord. With the defaults the leading edge is at 350 - 25 = 325 and the trailing edge at
  // 325 - 250 = 75, which leaves the tip chord of 250.
  panel.yLEFineMM = chord0 - sweep;
  panel.yTEFineMM = chord0 - sweep - chord1;
  panel.IS_WINGTIP = 0;
  panel.WashoutAngoloInizio = incidence0;
  panel.WashoutAngoloFine = incidence1;
  if (tab) {
    panel.DiedroTipo = DihedralType::ByTipElevation;
    panel.DiedroElevazioneMM = tabElevation;
  }
  project_->Pannelli.UpdatePanelPositions(0);
  if (plan != 0) {
    // The builder may change the panels, so their positions are brought up to date again. Without
    // a builder, or when it declines, the panel gets plain plan lines; the message appears in both
    // cases.
    if (EllipticBuilder() && EllipticBuilder()(*project_, tip, sweep)) {
      project_->Pannelli.UpdatePanelPositions(0);
    } else {
      project_->Pannelli.items[0]->BuildPlanLines();
    }
    platform::ShowInfo(platform::LoadText(platform::text_id::kEllipticPanelImported));
  } else {
    panel.BuildPlanLines();
  }
  return 1;
}

int CDialImportPan::ReadPanelRibs(CSettingsFile& pan) {
  CPannello& panel = *project_->Pannelli.items[0];
  // foamPanel_ was set by ReadPanelPlan. A foam panel gets one station at each end.
  if (foamPanel_) {
    panel.Centine.AddCentina()->SetPosition(0.0);
    panel.Centine.AddCentina()->SetPosition(project_->LunghezzaMM);
  } else {
    const int n = pan.GetInt("Spaz", "NumCentine", 10);
    if (n < 2) return 0;
    // Only the outermost ribs are taken over: for 10 ribs the positions PosCentinaN0 and
    // PosCentinaN9 are read. This gives the two stations that the later readers ask for.
    for (int i : {0, n - 1})
      panel.Centine.AddCentina()->SetPosition(pan.GetDouble("Spaz", StrFormat("PosCentinaN%i", i), 0.0));
  }
  // The stations are validated before sections are built from them.
  project_->Pannelli.ValidateCentine();
  CreateSections(project_->Pannelli);
  return 1;
}

int CDialImportPan::ReadPanelSheetings(CSettingsFile& pan) {
  if (pan.GetInt("Cop", "ApplicaCoperturaSup", 0))
    AddSheeting(*project_, "Sup", pan.GetDouble("Cop", "SpessoreCoperturaSup", 2.0), true);
  if (pan.GetInt("Cop", "ApplicaCoperturaInf", 0))
    AddSheeting(*project_, "Inf", pan.GetDouble("Cop", "SpessoreCoperturaInf", 2.0), false);
  project_->Coperture.ApplyAll(false);
  return 1;
}

int CDialImportPan::ReadPanelLeadingEdge(CSettingsFile& pan) {
  const int type = pan.GetInt("BE", "BETipo", 0);
  // Type 0 means that the panel has no leading edge element, which is a success; a 0 from the next
  // line makes the import fail.
  if (type == 0) return 1;
  if (!HasTwoStations(*project_)) return 0;
  const double w0 = pan.GetDouble("BE", "BEWidth0", 10.0), w1 = pan.GetDouble("BE", "BEWidth1", 10.0);
  const double h0 = pan.GetDouble("BE", "BEHeight0", 5.0), h1 = pan.GetDouble("BE", "BEHeight1", 5.0);
  const double x0 = pan.GetDouble("BE", "BEXPos0", 0.0), x1 = pan.GetDouble("BE", "BEXPos1", 0.0);
  const int angleDeg0 = pan.GetInt("BE", "BEAngolo0", 0);
  const double angleDeg1 = pan.GetDouble("BE", "BEAngolo1", 0.0);

  CLeadingEdge& le = *project_->LeadingEdges.AddNew();
  le.Nome = "BE";
  CoverFirstPanel(le, *project_->Pannelli.items[0]);
  double size0 = w0, size1 = w1, dx0 = x0, dx1 = x1, angle0 = angleDeg0 * kDegToRad, angle1 = angleDeg1 * kDegToRad;
  double thickness = -1.0;
  int tipoLE = -1;  // -1 keeps the element's default
  // The angle at the root end decides for both ends, whatever its sign: -40 counts as angled, 30
  // does not.
  const bool angled = std::abs(angleDeg0) >= kAngledLeadingEdgeDeg;
  const double mean = (w0 + w1) / 2;
  if (type == 1 || type == 2) {
    if (angled) {
      // Stock turned on its edge stands a further 45 degrees round at both ends.
      angle0 += kQuarterTurn;
      angle1 += kQuarterTurn;
    }
    // Type 1 keeps a width for each end; type 2 uses the mean for both, so widths of 10 and 14
    // become 12.
    const double a = type == 1 ? w0 : mean, b = type == 1 ? w1 : mean;
    if (type == 2) size0 = size1 = mean;
    if (angled) {
      tipoLE = 1;
      if (type == 2) thickness = mean;
      // Moves the element back by 5/7 of its width: a width of 14 gives 10.
      dx0 = x0 - a * kRoundStockFactor;
      dx1 = x1 - b * kRoundStockFactor;
    } else {
      tipoLE = 3;
      // Lying flat, type 1 takes the mean of the two heights and type 2 half its width, so a mean
      // width of 12 gives a thickness of 6. The position then moves back by half the width.
      thickness = type == 1 ? (h0 + h1) / 2 : mean / 2;
      dx0 = x0 - a / 2;
      dx1 = x1 - b / 2;
    }
  } else if (type == 3) {
    // Type 3 also moves back by half the width at each end, but leaves the thickness at the
    // element's default.
    tipoLE = 2;
    dx0 = x0 - w0 / 2;
    dx1 = x1 - w1 / 2;
  }
  le.Sigla = std::string(1, 'B');  // not a literal: GCC 12 warns falsely on assigning one
  le.TAPERED = pan.GetInt("BE", "BERastremato", 0);
  le.TipoPos = 2;
  le.LARGE_CLIP = 1;
  le.SizeMM0 = size0;
  le.SizeMM1 = size1;
  le.dyMM0 = pan.GetDouble("BE", "BEYPos0", 0.0);
  le.dyMM1 = pan.GetDouble("BE", "BEYPos1", 0.0);
  le.Angle0 = angle0;
  le.Angle1 = angle1;
  le.dxMM0 = dx0;
  le.dxMM1 = dx1;
  if (tipoLE >= 0) le.TipoLE = tipoLE;
  if (thickness >= 0) le.ThicknessMM = thickness;
  project_->LeadingEdges.ApplyAll(false);
  return 1;
}

// Type 1 becomes one piece of trailing edge stock and type 2 becomes sheeting on the chosen sides.
// Any other type adds nothing and still succeeds.
int CDialImportPan::ReadPanelTrailingEdge(CSettingsFile& pan) {
  const int type = pan.GetInt("BU", "BUTipo", 0);
  if (type == 0) return 1;
  if (!HasTwoStations(*project_)) return 0;
  if (type == 1) {
    CTrailingEdge& te = *project_->TrailingEdges.AddNew();
    te.Nome = "TE";
    te.Sigla = std::string(1, 'T');
    CoverFirstPanel(te, *project_->Pannelli.items[0]);
    const double w0 = pan.GetDouble("BU", "BUTLarghezza0", 20.0), w1 = pan.GetDouble("BU", "BUTLarghezza1", 20.0);
    const double angle = pan.GetDouble("BU", "BUTAngolo", 0.0) * kDegToRad;
    te.TipoTE = static_cast<int>(TrailingEdgeType::Stock);
    te.TipoPos = static_cast<int>(TrailingEdgePlacement::Free);
    te.ModoSize = static_cast<int>(TrailingEdgeSizeMode::FromChord);
    te.TAPERED = 1;
    te.SizeMM0 = w0;
    te.SizeMM1 = w1;
    te.dyMM1 = w1;
    te.Angle0 = te.Angle1 = angle;
    project_->TrailingEdges.ApplyAll(false);
  } else if (type == 2) {
    // The default here is 1, unlike in ReadPanelSheetings: a file that lacks the key gets the
    // sheeting.
    if (pan.GetInt("BU", "BUApplicaCoperturaSup", 1))
      AddSheeting(*project_, "TESup", pan.GetDouble("BU", "BUSpessoreCoperturaSup", 2.0), true);
    if (pan.GetInt("BU", "BUApplicaCoperturaInf", 1))
      AddSheeting(*project_, "TEInf", pan.GetDouble("BU", "BUSpessoreCoperturaInf", 2.0), false);
    project_->Coperture.ApplyAll(false);
  }
  return 1;
}

int CDialImportPan::ReadPanelSpars(CSettingsFile& pan) {
  const int count = pan.GetInt("Spars", "Numero", 0);
  if (count <= 0) return 1;
  if (!HasTwoStations(*project_)) return 0;
  CPannello& panel = *project_->Pannelli.items[0];
  for (int i = 0; i < count; ++i) {
    const std::string s = StrFormat("Spar#%i", i);
    const std::string name = pan.GetString(s, "Nome", s);
    const int shape = pan.GetInt(s, "TipoSezione", 0);
    // These shapes are reported and left out; the import goes on with the next spar.
    if (shape == 4 || shape == 5) {
      platform::ShowInfo(platform::FormatText(platform::text_id::kSparNotForFoamCutting, name));
      continue;
    }
    CSpar& spar = *project_->Spars.AddNew();
    spar.Nome = name;
    CoverFirstPanel(spar, panel);
    const int xPerc = pan.GetInt(s, "PosXPerc", 1), yPerc = pan.GetInt(s, "PosYPerc", 0);
    const double posX[2] = {pan.GetDouble(s, "PosX0", 30.0), pan.GetDouble(s, "PosX1", 30.0)};
    const double posY[2] = {pan.GetDouble(s, "PosY0", 0.0), pan.GetDouble(s, "PosY1", 0.0)};
    // Starts as the file's values and is replaced below where they are percentages or where the
    // placement fixes the height.
    double dy[2] = {posY[0], posY[1]};
    if (yPerc) {
      for (int end = 0; end < 2; ++end) {
        const CQvxCurve& outline = panel.Centine.items[end]->GetOutline(0, 0);
        // A percentage is taken of the width of the outline at that end: 30 on a width of 200
        // gives x = 60.
        const double x = xPerc ? outline.GetExtents().Width() * posX[end] * 0.01 : posX[end];
        CPoint2D upper, lower;
        // The height is a share of the local thickness, counted from the lower side: between -8
        // and 24, 25 percent gives -8 + 0.25 * 32 = 0.
        if (CElementGeometry::IntersectVerticalAtX(outline, x, upper, lower))
          dy[end] = lower.y + posY[end] * 0.01 * (upper.y - lower.y);
      }
    }
    int tipoPosY = 0, tipoAngle = 2, largeClip = 0;
    const int placement = pan.GetInt(s, "TipoPosY", 0);
    // Placements 1 and 2 become 2 and 3 in the project. They replace the offsets worked out above
    // with zero.
    if (placement == 1 || placement == 2) {
      tipoPosY = placement + 1;
      dy[0] = dy[1] = 0.0;
      tipoAngle = 1;
      largeClip = 1;
    }
    // Numbered by the place in the file, so a spar left out leaves a gap: with the second of three
    // skipped, S1 and S3 remain.
    spar.Sigla = StrFormat("S%i", i + 1);
    spar.TAPERED = pan.GetInt(s, "ApplicaRastremazione", 0);
    // The same numbers are stored below as fractions and as millimetres, 30 as 0.3 and as 30, and
    // this flag records which kind the file meant.
    spar.DX_PERC = xPerc;
    spar.dxPerc0 = posX[0] / 100;
    spar.dxPerc1 = posX[1] / 100;
    spar.dxMM0 = posX[0];
    spar.dxMM1 = posX[1];
    spar.xSizeMM0 = pan.GetDouble(s, "Width0", 5.0);
    spar.xSizeMM1 = pan.GetDouble(s, "Width1", 5.0);
    spar.ySizeMM0 = pan.GetDouble(s, "Height0", 5.0);
    spar.ySizeMM1 = pan.GetDouble(s, "Height1", 5.0);
    spar.ySizePerc0 = spar.ySizePerc1 = 1.0;
    spar.dyMM0 = dy[0];
    spar.dyMM1 = dy[1];
    spar.Angle0 = pan.GetDouble(s, "Angolo0", 0.0) * kDegToRad;
    spar.Angle1 = pan.GetDouble(s, "Angolo1", 0.0) * kDegToRad;
    spar.TipoPosX = 0;
    spar.TipoPosY = tipoPosY;
    spar.TipoAngle = tipoAngle;
    spar.LEFT_AND_RIGHT = 0;
    spar.LARGE_CLIP = largeClip;
    spar.STRAIGHT_Y = 1;
    spar.ASSUMES_WASHOUT_ANGLE = 0;
    spar.PHANTOM = 0;
    spar.SPLITS_HOLES = 1;
    spar.USE_SWEEP_ANGLE = 0;
    // A shape outside 0 to 3 leaves the spar's default.
    if (shape >= 0 && shape <= 3) spar.TipoShape = shape;
  }
  return 1;
}

int CDialImportPan::ReadPanelHoles(CSettingsFile& pan) {
  const int groups = pan.GetInt("Alleggs", "Numero", 0);
  if (groups <= 0) return 1;
  const bool automatic = pan.GetInt("Alleggs", "Automatico", 0) != 0;
  const double wall = pan.GetDouble("Allegg#0", "SpessBordoPerc", 20.0);
  bool limited = pan.GetInt("Allegg#0", "SoloAlcuneCentine", 0) != 0;
  int from = pan.GetInt("Allegg#0", "DaCentina", 1), to = pan.GetInt("Allegg#0", "ACentina", 10);
  // Joins the groups into one range that spans them all: 2 to 5 and 7 to 9 become 2 to 9. A single
  // group without limits lifts the limit for the whole panel, and later groups cannot bring it
  // back.
  if (!automatic)
    for (int i = 1; i < groups; ++i) {
      const std::string s = StrFormat("Allegg#%i", i);
      if (!pan.GetInt(s, "SoloAlcuneCentine", 0)) {
        limited = false;
        continue;
      }
      if (!limited) continue;
      const int a = pan.GetInt(s, "DaCentina", 1), b = pan.GetInt(s, "ACentina", 10);
      from = std::min(from, a);
      to = std::max(to, b);
    }
  CCentine& stations = project_->Pannelli.items[0]->Centine;
  const int last = stations.GetSize() - 1;
  // A panel without stations takes no holes, which is no failure.
  if (last < 0) return 1;
  int first = 0, end = last;
  if (!automatic && limited) {
    // The file counts ribs from 1 and the list from 0, and the range may reach beyond the stations
    // kept. With two stations, ribs 1 to 10 become 0 to 1.
    first = std::clamp(from - 1, 0, last);
    end = std::clamp(to - 1, 0, last);
  }
  for (int i = first; i <= end; ++i) {
    // The first station of the range faces the next one; the others the previous.
    CRibAlleggs& r = stations.items[i]->Alleggs[i == first ? 1 : 0];
    r.AUTO = 1;
    r.ModoWeb = 0;
    r.THICKNESS_PERC = 1;
    r.ThicknessMM = 1.0;
    // The file gives a percentage and the project keeps a fraction: 20 becomes 0.2. THICKNESS_PERC
    // is set to match.
    r.ThicknessPerc = wall / 100;
    r.SPLITS_LONG = 0;
    r.SplitLongFactor = 1.0;
  }
  // Applied once, after the settings of all stations in the range are in place.
  project_->Blocchi.ApplyLighteningHoles(false);
  return 1;
}
