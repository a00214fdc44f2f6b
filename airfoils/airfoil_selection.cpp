/*
 * Runs the choice of an airfoil from a library: it keeps the filtered list, the selected name and
 * a cache of one airfoil, all fed from the one opened library database. Settings and filter values
 * are read when the selection is constructed; Open then checks the library file and fills the list
 * with the filter last used. Filling the list drops the selection, so a name has to be selected
 * after the fill. Accept and AcceptDatFile end the session by saving the settings and closing the
 * database, which is why Accept loads its airfoil first.
 */
#include "airfoils/airfoil_selection.h"

#include <cmath>
#include <memory>

#include "airfoils/airfoil_library_import.h"
#include "platform/paths.h"
#include "platform/profile_store.h"
#include "platform/settings_file.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/user_interaction.h"

namespace {

namespace text = platform::text;

constexpr const char* kFilterSection = "FiltraggioAvanzato";
constexpr const char* kSelectionSection = "ArchivioAmperla";
// Files stored per transaction during an import: one commit per file makes
// large imports crawl, one for everything risks too much at once.

// The given settings file, or the program's own for the time of one use.
class SettingsAccess {
 public:
  explicit SettingsAccess(CSettingsFile* given) : file_(given) {
    // Settings opened here are released with this object, so its users keep it only for one load
    // or save.
    if (!file_) {
      own_ = std::make_unique<CSettingsFile>();
      file_ = own_.get();
    }
  }
  CSettingsFile& operator*() const { return *file_; }

 private:
  CSettingsFile* file_;
  std::unique_ptr<CSettingsFile> own_;
};

}  // namespace

// ---- advanced filter ----

void AdvancedFilterValues::Load(CSettingsFile& s) {
  // A missing key falls back to the default, not to the value the object held before.
  const AdvancedFilterValues d;
  Libreria = s.GetInt(kFilterSection, "Libreria", d.Libreria);
  TipoNome = s.GetInt(kFilterSection, "TipoNome", d.TipoNome);
  s.GetString(Testo, kFilterSection, "Testo", d.Testo);
  MaxWidth = s.GetDouble(kFilterSection, "MaxWidth", d.MaxWidth);
  MaxWidthPM = s.GetDouble(kFilterSection, "MaxWidthPM", d.MaxWidthPM);
  MaxWidthCorda = s.GetDouble(kFilterSection, "MaxWidthCorda", d.MaxWidthCorda);
  MaxWidthCordaPM = s.GetDouble(kFilterSection, "MaxWidthCordaPM", d.MaxWidthCordaPM);
  MaxCamber = s.GetDouble(kFilterSection, "MaxCamber", d.MaxCamber);
  MaxCamberPM = s.GetDouble(kFilterSection, "MaxCamberPM", d.MaxCamberPM);
  MaxCamberCorda = s.GetDouble(kFilterSection, "MaxCamberCorda", d.MaxCamberCorda);
  MaxCamberCordaPM = s.GetDouble(kFilterSection, "MaxCamberCordaPM", d.MaxCamberCordaPM);
}

void AdvancedFilterValues::Save(CSettingsFile& s) const {
  s.WriteInt(kFilterSection, "Libreria", Libreria);
  s.WriteInt(kFilterSection, "TipoNome", TipoNome);
  s.WriteString(kFilterSection, "Testo", Testo);
  s.WriteDouble(kFilterSection, "MaxWidth", MaxWidth);
  s.WriteDouble(kFilterSection, "MaxWidthPM", MaxWidthPM);
  s.WriteDouble(kFilterSection, "MaxWidthCorda", MaxWidthCorda);
  s.WriteDouble(kFilterSection, "MaxWidthCordaPM", MaxWidthCordaPM);
  s.WriteDouble(kFilterSection, "MaxCamber", MaxCamber);
  s.WriteDouble(kFilterSection, "MaxCamberPM", MaxCamberPM);
  s.WriteDouble(kFilterSection, "MaxCamberCorda", MaxCamberCorda);
  s.WriteDouble(kFilterSection, "MaxCamberCordaPM", MaxCamberCordaPM);
}

// -1 stands for no value, the same mark FilterValueFromText gives for an empty field.
void AdvancedFilterValues::Erase() {
  Libreria = 0;
  TipoNome = 0;
  Testo.clear();
  MaxWidth = MaxWidthCorda = MaxCamber = MaxCamberCorda = -1.0;
  MaxWidthPM = MaxWidthCordaPM = MaxCamberPM = MaxCamberCordaPM = 1.0;
}

std::vector<LibraryComboEntry> AdvancedFilterLibraryEntries(CAirfoilDatabase* database) {
  // The filter stores a position in this list, so the order of these rows is part of the saved
  // settings. Without an open database they are the whole list.
  std::vector<LibraryComboEntry> entries = {{platform::LoadText(platform::text_id::kAllAirfoils), 0},
                                            {platform::LoadText(platform::text_id::kTheAirfoilIAddedToThe), -1},
                                            {platform::LoadText(platform::text_id::kTheAirfoilsOfTheBaseLibrary), 0}};
  if (database && database->IsOpen()) CTableLibrerie(database).FillLibraryCombo(entries);
  return entries;
}

AirfoilFilterRecord MakeFilterRecord(const AdvancedFilterValues& v, const std::vector<LibraryComboEntry>& entries) {
  AirfoilFilterRecord r;
  // Row 0 means no choice of library. Row 2 has code 0 as well, so libraryChosen is what tells the
  // two apart; a saved position beyond the list counts as not chosen.
  r.libraryChosen = v.Libreria > 0 && v.Libreria < static_cast<int>(entries.size());
  r.libraryCode = r.libraryChosen ? entries[static_cast<size_t>(v.Libreria)].code : 0;
  r.TipoNome = v.TipoNome;
  r.Testo = v.Testo;
  r.MaxWidth = v.MaxWidth;
  r.MaxWidthPM = v.MaxWidthPM;
  r.MaxWidthCorda = v.MaxWidthCorda;
  r.MaxWidthCordaPM = v.MaxWidthCordaPM;
  r.MaxCamber = v.MaxCamber;
  r.MaxCamberPM = v.MaxCamberPM;
  r.MaxCamberCorda = v.MaxCamberCorda;
  r.MaxCamberCordaPM = v.MaxCamberCordaPM;
  return r;
}

// A negative number is an unset field and shows as empty; 12.5 shows as "12.50".
std::string FilterValueText(double value) { return value < 0.0 ? std::string() : text::StrFormat("%.2f", value); }

// A decimal comma is accepted: " 12,5 " is read as 12.5, and a blank text as -1.
double FilterValueFromText(std::string_view t) {
  const std::string trimmed(text::Trim(t));
  if (trimmed.empty()) return -1.0;
  std::string dotted = trimmed;
  for (char& c : dotted) {
    if (c == ',') c = '.';
  }
  return text::ParseDoublePrefix(dotted);
}

// ---- previews ----

std::vector<PixelPoint> PreviewPolyline(const CAirfoil& a, const AirfoilPreviewRect& area, int margin) {
  std::vector<PixelPoint> points;
  const double scale = (area.width - 2 * margin) * 0.01;
  const int middle = area.top + area.height / 2;
  auto pixel = [&](const CPoint2D& p) {
    return PixelPoint{area.left + margin + static_cast<int>(p.x * scale + 0.499),
                      middle - static_cast<int>(p.y * scale + 0.499)};
  };
  points.reserve(static_cast<size_t>(a.XYSup.GetSize() + a.XYInf.GetSize()));
  for (int i = 0; i < a.XYSup.GetSize(); ++i) points.push_back(pixel(a.XYSup[i]));
  // Walked backwards, so that surfaces stored in the same direction join into one line.
  for (int i = a.XYInf.GetSize() - 1; i >= 0; --i) points.push_back(pixel(a.XYInf[i]));
  return points;
}

std::string SmallPreviewFigures(const CAirfoil& a) {
  return text::StrFormat(platform::LoadText(platform::text_id::kMaxThickness2fAt1fOf).c_str(), a.MaxSpessore,
                         a.MaxSpessoreSuCorda, a.MaxCamber, a.MaxCamberSuCorda);
}

std::array<std::string, 6> PreviewLines(const CAirfoil& a) {
  // A closed trailing edge measures a few ulps either side of 0: no "-0.0000".
  double gap = a.TrailingEdgeGap();
  if (std::fabs(gap) < 5e-5) gap = 0.0;
  return {
      text::StrFormat(platform::LoadText(platform::text_id::kMaxThickness2fAt1fOf2).c_str(), a.MaxSpessore,
                      a.MaxSpessoreSuCorda),
      text::StrFormat(platform::LoadText(platform::text_id::kMaxCamber2fAt1fOf).c_str(), a.MaxCamber,
                      a.MaxCamberSuCorda),
      text::StrFormat(platform::LoadText(platform::text_id::kLeadingEdgeRadius4f).c_str(), a.LeadingEdgeRadius()),
      text::StrFormat(platform::LoadText(platform::text_id::kTrailingEdgeThickness4f).c_str(), gap),
      text::StrFormat(platform::LoadText(platform::text_id::kICoordinatesOnTheUpperSurface).c_str(), a.XYSup.GetSize()),
      text::StrFormat(platform::LoadText(platform::text_id::kICoordinatesOnTheLowerSurface).c_str(),
                      a.XYInf.GetSize())};
}

// The returned airfoil belongs to the cache and lasts until Clear or a Get with another name. The
// name alone is the key: a failed load or a closed database is remembered as nothing, and is not
// tried again before Clear.
const CAirfoil* PreviewCache::Get(std::string_view name, CAirfoilDatabase* database) {
  if (!valid_ || name != name_) {
    valid_ = true;
    name_ = std::string(name);
    airfoil_.reset();
    if (!name.empty() && database && database->IsOpen()) {
      ++loads_;
      CAirfoil a;
      if (a.LoadFromLibrary(name, false, database)) airfoil_ = std::move(a);
    }
  }
  return airfoil_ ? &*airfoil_ : nullptr;
}

// Needed whenever the library, or the record behind an unchanged name, may have changed.
void PreviewCache::Clear() {
  valid_ = false;
  name_.clear();
  airfoil_.reset();
}

// ---- selection ----

void AirfoilSelectionSettings::Load(CSettingsFile& s) {
  s.GetString(LibreriaAttuale, kSelectionSection, "LibreriaAttuale", DefaultLibraryPath());
  s.GetString(Filtro, kSelectionSection, "Filtro", "");
  TipoUltimoFiltraggioApplicato = s.GetInt(kSelectionSection, "TipoUltimoFiltraggioApplicato", 1);
  Ordine = s.GetInt(kSelectionSection, "Ordine", 0);
  Normalizza = s.GetInt(kSelectionSection, "Normalizza", 1) != 0;
}

void AirfoilSelectionSettings::Save(CSettingsFile& s) const {
  s.WriteString(kSelectionSection, "LibreriaAttuale", LibreriaAttuale);
  s.WriteInt(kSelectionSection, "Normalizza", Normalizza ? 1 : 0);
  s.WriteString(kSelectionSection, "Filtro", Filtro);
  s.WriteInt(kSelectionSection, "TipoUltimoFiltraggioApplicato", TipoUltimoFiltraggioApplicato);
  s.WriteInt(kSelectionSection, "Ordine", Ordine);
}

namespace {
// Every form of airfoil file shares one remembered folder.
constexpr const char* kAirfoilFilesKind = "airfoils";
}  // namespace

platform::FileRequest ImportFileRequest(AirfoilFileKind kind) {
  platform::FileRequest r;
  r.multiple = true;
  r.folder = platform::LastFolderFor(kAirfoilFilesKind);
  switch (kind) {
    case AirfoilFileKind::Pro:
      r.filters = {{platform::LoadText(platform::text_id::kFilePROPro), {"*.pro"}}};
      r.defaultExtension = ".pro";
      break;
    case AirfoilFileKind::Dat:
      r.filters = {{platform::LoadText(platform::text_id::kFileDATLabeledDat), {"*.dat"}}};
      r.defaultExtension = ".dat";
      break;
    case AirfoilFileKind::Cor:
      r.filters = {{platform::LoadText(platform::text_id::kFileCORCor), {"*.cor"}}};
      r.defaultExtension = ".cor";
      break;
    case AirfoilFileKind::Koo:
      r.filters = {{platform::LoadText(platform::text_id::kFileKOOKoo), {"*.koo"}}};
      r.defaultExtension = ".koo";
      break;
  }
  return r;
}

platform::FileRequest LibraryFileRequest() {
  platform::FileRequest r;
  r.filters = {{platform::LoadText(platform::text_id::kAmperla2LibraryDb), {"*.db"}}};
  r.defaultExtension = ".db";
  return r;
}

AirfoilSelection::AirfoilSelection(int mode, CSettingsFile* settingsFile) : mode_(mode), settingsFile_(settingsFile) {
  SettingsAccess s(settingsFile_);
  settings.Load(*s);
  filter.Load(*s);
}

AirfoilSelection::~AirfoilSelection() = default;

// A failure of either step ends with an empty list and no open database; a file that does not pass
// the check is not opened.
bool AirfoilSelection::Open() {
  list_.clear();
  Select("");
  if (!CheckLibraryFile(settings.LibreriaAttuale) || !OpenLibraryDatabase(settings.LibreriaAttuale)) {
    CloseLibraryDatabase();
    return false;
  }
  Refill();
  return true;
}

bool AirfoilSelection::LibraryOpen() const { return OpenedLibraryDatabase() != nullptr; }

// Any kind but 2 filters by name, and only 1 or 2 is remembered, so an odd number from the
// settings file is corrected here. Returns the length of the list.
int AirfoilSelection::FillWith(int kind) {
  platform::WaitCursor wait;
  Select("");
  const bool chronological = settings.Ordine == 1;
  if (kind == 2) {
    CAirfoil::FillListAdvanced(list_, MakeFilterRecord(filter, AdvancedFilterLibraryEntries(OpenedLibraryDatabase())),
                               OpenedLibraryDatabase(), chronological);
  } else {
    CAirfoil::FillListByName(list_, settings.Filtro, OpenedLibraryDatabase(), chronological);
  }
  settings.TipoUltimoFiltraggioApplicato = kind == 2 ? 2 : 1;
  return static_cast<int>(list_.size());
}

// The text becomes the stored filter, so later refills and the saved settings use it too.
int AirfoilSelection::FilterByName(std::string_view t) {
  settings.Filtro = std::string(t);
  return FillWith(1);
}

int AirfoilSelection::FilterAdvanced() { return FillWith(2); }

int AirfoilSelection::Refill() { return FillWith(settings.TipoUltimoFiltraggioApplicato); }

std::string AirfoilSelection::CountText() const {
  return text::StrFormat(platform::LoadText(platform::text_id::kIAirfoilsInList).c_str(),
                         static_cast<int>(list_.size()));
}

void AirfoilSelection::Select(std::string_view name) {
  selected_ = std::string(name);
  // Cleared even when the name stays the same, so a record changed in the meantime is read again.
  selectedCache_.Clear();
}

const CAirfoil* AirfoilSelection::SelectedAirfoil() { return selectedCache_.Get(selected_, OpenedLibraryDatabase()); }

std::string AirfoilSelection::SelectedFigures() {
  const CAirfoil* a = SelectedAirfoil();
  return a ? SmallPreviewFigures(*a) : std::string();
}

bool AirfoilSelection::CanAdjustSelected() {
  // Only the default library qualifies, and its path must match as text. This test comes first
  // because SelectedAirfoil may have to read the database.
  if (selected_.empty() || settings.LibreriaAttuale != DefaultLibraryPath()) return false;
  const CAirfoil* a = SelectedAirfoil();
  return a && !a->IsNormalised();
}

bool AirfoilSelection::AdjustSelected() {
  CAirfoilDatabase* db = OpenedLibraryDatabase();
  if (selected_.empty() || !db) return false;
  platform::WaitCursor wait;
  CAirfoil a;
  if (!a.LoadFromLibrary(selected_, false, db)) return false;
  a.Normalise();
  const bool saved = a.SaveToLibrary(db);
  // Nome is read after the save, and the list moves to it even when the save failed; the return
  // value still reports the save.
  ShowAirfoil(a.Nome);
  return saved;
}

// The name replaces the user's name filter, and the list is then searched for the exact name.
// Without a match the new filter stays and nothing is selected.
bool AirfoilSelection::ShowAirfoil(const std::string& name) {
  FilterByName(name);
  for (const AirfoilListItem& item : list_) {
    if (item.name == name) {
      Select(name);
      return true;
    }
  }
  return false;
}

ImportResult AirfoilSelection::Import(AirfoilFileKind kind, const std::vector<std::string>& files) {
  if (!files.empty()) platform::RememberFolderOf(kAirfoilFilesKind, files.front());
  const LibraryImportReport report = ImportIntoLibrary(kind, files, settings.Normalizza);
  ImportResult r;
  r.chosen = report.chosen;
  r.imported = static_cast<int>(report.added.size());
  if (!report.added.empty()) r.lastName = report.added.back();
  // Both counts matter: one file chosen and stored is shown by its name, but three chosen with one
  // stored only refresh the list. With nothing stored, list and selection stay as they were.
  if (r.chosen == 1 && r.imported == 1) {
    ShowAirfoil(r.lastName);
  } else if (r.imported > 0) {
    // The list shows what the library now holds, under the filter it had.
    Refill();
  }
  return r;
}

int AirfoilSelection::DeleteNames(const std::vector<std::string>& names) {
  CAirfoilDatabase* db = OpenedLibraryDatabase();
  if (names.empty() || !db) return 0;
  if (platform::Ask(platform::LoadText(platform::text_id::kAreYouSureYouWantTo), platform::Buttons::YesNo,
                    platform::Answer::Yes) != platform::Answer::Yes) {
    return 0;
  }
  // Counts only the deletions that succeeded; the list is refilled even when there were none.
  int deleted = 0;
  for (const std::string& name : names) deleted += CAirfoil::DeleteFromLibrary(name, db) ? 1 : 0;
  Refill();
  return deleted;
}

bool AirfoilSelection::ChangeLibrary(const std::string& path) {
  // Checked before anything changes, so a refused file leaves the open library, the list and the
  // settings alone.
  if (!CheckLibraryFile(path)) {
    platform::ShowWarning(platform::LoadText(platform::text_id::kTheSelectedFileIsNOTA));
    return false;
  }
  settings.LibreriaAttuale = path;
  OpenLibraryDatabase(path);
  settings.TipoUltimoFiltraggioApplicato = 1;
  // The name filter of the old library is emptied rather than carried over to the new one.
  FilterByName("");
  return true;
}

// The target is written only after a successful load, and a failure leaves the database open for
// another choice. The maxima are computed after normalising, which can change the coordinates they
// come from. Without a target only the settings are saved and the database closed.
bool AirfoilSelection::Accept(CAirfoil* target) {
  if (target) {
    CAirfoil chosen;
    if (selected_.empty() || !chosen.LoadFromLibrary(selected_, false, OpenedLibraryDatabase())) {
      platform::ShowWarning(
          text::StrFormat(platform::LoadText(platform::text_id::kTheAirfoilSCouldNotBe).c_str(), selected_.c_str()));
      return false;
    }
    chosen.Normalise();
    chosen.ComputeMaxima();
    *target = std::move(chosen);
  }
  SaveSettings();
  return true;
}

// Takes an airfoil straight from a file without storing it in the library. The file is read even
// without a target, so an unreadable one is refused either way; its folder is remembered even
// then.
bool AirfoilSelection::AcceptDatFile(const std::string& path, CAirfoil* target) {
  platform::RememberFolderOf(kAirfoilFilesKind, path);
  CAirfoil read;
  if (read.ReadDat(path, true, settings.Normalizza, false) != 1) return false;
  if (target) {
    *target = read;
    target->ComputeMaxima();
  }
  SaveSettings();
  return true;
}

// After this call there is no open library until Open or ChangeLibrary runs again. The values of
// the advanced filter are not written here.
void AirfoilSelection::SaveSettings() {
  CloseLibraryDatabase();
  SettingsAccess s(settingsFile_);
  settings.Save(*s);
}
