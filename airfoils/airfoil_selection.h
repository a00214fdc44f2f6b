#pragma once
// What the airfoil selection dialog and its filter and preview dialogs do,
// without any widget: the settings they keep, how the list is filled, what
// OK hands back, the imports and deletions, the library change and the
// preview drawings. The dialogs only mirror this state into their controls.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "airfoils/airfoil.h"
#include "airfoils/airfoil_database.h"
#include "platform/user_interaction.h"

class CSettingsFile;

// ---- advanced filter ----

// The advanced filter dialog's members, as kept in section "FiltraggioAvanzato".
struct AdvancedFilterValues {
  int Libreria = 0;  // index of the library entry
  int TipoNome = 0;  // 0 begins with, 1 includes
  std::string Testo;
  double MaxWidth = -1.0, MaxWidthPM = 0.1;
  double MaxWidthCorda = -1.0, MaxWidthCordaPM = 0.1;
  double MaxCamber = -1.0, MaxCamberPM = 0.1;
  double MaxCamberCorda = -1.0, MaxCamberCordaPM = 0.1;

  void Load(CSettingsFile& settings);
  void Save(CSettingsFile& settings) const;
  // What "Erase filtering" leaves: no condition, tolerances 1.0.
  void Erase();
};

// Library entries: "all airfoils", the user's, the base library's, then one
// per imported library of the open database (when there is one).
std::vector<LibraryComboEntry> AdvancedFilterLibraryEntries(CAirfoilDatabase* database);
// The query record for the values; an entry index past the list means all airfoils.
AirfoilFilterRecord MakeFilterRecord(const AdvancedFilterValues& values, const std::vector<LibraryComboEntry>& entries);
// A value field: 2 decimals from 0 up, empty below 0; and back (empty gives -1).
std::string FilterValueText(double value);
double FilterValueFromText(std::string_view text);

// ---- previews ----

struct AirfoilPreviewRect {
  int left = 0, top = 0, width = 0, height = 0;
};
struct PixelPoint {
  int x = 0, y = 0;
  bool operator==(const PixelPoint&) const = default;
};
// The outline as one polyline: the upper surface from its first point, then
// the lower surface from its last point back to its first. The chord runs
// along the rectangle's middle, scale (width - 2 margin) / 100 per percent.
std::vector<PixelPoint> PreviewPolyline(const CAirfoil& airfoil, const AirfoilPreviewRect& area, int margin);
// Text beside the small preview (the figures as stored in the library).
std::string SmallPreviewFigures(const CAirfoil& airfoil);
// The preview dialog's six lines.
std::array<std::string, 6> PreviewLines(const CAirfoil& airfoil);

// An airfoil loaded from a library once and kept for repaints.
class PreviewCache {
 public:
  // The airfoil by that name with its points; null when it is not there.
  // Loads only when the name differs from the last one asked.
  const CAirfoil* Get(std::string_view name, CAirfoilDatabase* database);
  void Clear();
  int Loads() const { return loads_; }

 private:
  bool valid_ = false;
  std::string name_;
  std::optional<CAirfoil> airfoil_;
  int loads_ = 0;
};

// ---- selection dialog ----

// Section "ArchivioAmperla".
struct AirfoilSelectionSettings {
  std::string LibreriaAttuale;
  std::string Filtro;
  int TipoUltimoFiltraggioApplicato = 1;  // 1 by name, 2 advanced
  int Ordine = 0;                         // 0 alphabetical, 1 chronological
  bool Normalizza = true;

  void Load(CSettingsFile& settings);
  void Save(CSettingsFile& settings) const;
};

enum class AirfoilFileKind { Pro, Dat, Cor, Koo };

struct ImportResult {
  int chosen = 0;
  int imported = 0;
  std::string lastName;  // name of the last airfoil stored
};

// The file chooser's filter of an import kind, and of the library change.
platform::FileRequest ImportFileRequest(AirfoilFileKind kind);
platform::FileRequest LibraryFileRequest();


class AirfoilSelection {
 public:
  enum Mode { kBrowse = 0, kSelect = 1 };

  // Reads sections "ArchivioAmperla" and "FiltraggioAvanzato" of the
  // settings file (the program's INI file when none is given).
  explicit AirfoilSelection(int mode, CSettingsFile* settings = nullptr);
  ~AirfoilSelection();
  AirfoilSelection(const AirfoilSelection&) = delete;
  AirfoilSelection& operator=(const AirfoilSelection&) = delete;

  // Opens the current library when it passes the check and fills the list
  // with the last filter kind; false (no message, empty list) otherwise.
  bool Open();
  bool LibraryOpen() const;

  int FilterByName(std::string_view text);
  int FilterAdvanced();
  // Refills with the last filter kind (after a sort change, a deletion).
  int Refill();
  std::string CountText() const;

  // With nothing selected, name is empty.
  void Select(std::string_view name);
  const std::string& SelectedName() const { return selected_; }
  // The selected airfoil, loaded once per selection.
  const CAirfoil* SelectedAirfoil();
  std::string SelectedFigures();
  // The "adjust coordinates" command is offered: the selected airfoil is
  // of the default library and not normalised.
  bool CanAdjustSelected();
  bool AdjustSelected();
  // The name filter becomes the name; the list is refilled and the row of
  // exactly that name selected (false when it is not there).
  bool ShowAirfoil(const std::string& name);

  ImportResult Import(AirfoilFileKind kind, const std::vector<std::string>& files);
  // Deletes every named airfoil (asking once); the number deleted.
  int DeleteNames(const std::vector<std::string>& names);

  // The check first; a refused file keeps the current library and shows
  // "The selected file is NOT a valid Airfoils Library".
  bool ChangeLibrary(const std::string& path);
  bool BackToDefaultLibrary() { return ChangeLibrary(DefaultLibraryPath()); }

  // OK: loads the selected airfoil into the target, normalised with its
  // maxima. A load that fails is reported and gives false.
  bool Accept(CAirfoil* target);
  // A ".dat" file read for the caller without storing it.
  bool AcceptDatFile(const std::string& path, CAirfoil* target);
  // Closes the library and writes section "ArchivioAmperla" (the filter
  // values are written by the filter dialog's OK).
  void SaveSettings();

  int mode() const { return mode_; }
  CSettingsFile* SettingsFile() const { return settingsFile_; }
  const std::vector<AirfoilListItem>& List() const { return list_; }
  AirfoilSelectionSettings settings;
  AdvancedFilterValues filter;

 private:
  int FillWith(int kind);

  int mode_;
  CSettingsFile* settingsFile_;
  std::vector<AirfoilListItem> list_;
  std::string selected_;
  PreviewCache selectedCache_;
};
