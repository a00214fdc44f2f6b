#pragma once
// The import of a wing panel description of the airfoil-management program
// (a ".pan" INI file) as a new one-panel project in the projects archive:
// finding that program's panel folder and airfoil library, listing its
// panels, and building and saving the project. The dialog widget calls it.

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CAirfoil;
class CProgetto;
class CSettingsFile;

// Editions of the airfoil program, as the drop-down list orders them.
enum class AmperlaEdition { Standard = 0, XT = 1, Pro = 2 };

struct PanelListRow {
  std::string name;  // the file name without ".pan"
  std::string type;
  std::string note;
};

class CDialImportPan {
 public:
  static constexpr int kEditionCount = 3;
  static const char* const kEditionNames[kEditionCount];

  explicit CDialImportPan(std::string archiveFolder);
  ~CDialImportPan();
  CDialImportPan(const CDialImportPan&) = delete;
  CDialImportPan& operator=(const CDialImportPan&) = delete;

  int GetEdition() const { return edition_; }
  void SetEdition(int edition);
  bool FindProductFiles();
  std::vector<PanelListRow> FillPanelList();
  // Both show the outcome; 1 imported, -1 failed, 0 nothing chosen.
  int OnImportSelected(const std::string& panelName);
  int OnImportFromFile();
  // Keeps the edition choice in the program's INI file.
  void OnCancel() const;

  // 1 imported and saved, -1 failed (nothing saved).
  int ImportPanelFile(const std::string& path, const std::string& databasePath);
  bool LoadPanelAirfoil(CAirfoil& airfoil, const std::string& name, const std::string& databasePath);
  static bool LoadAirfoilFromDatabase(CAirfoil& airfoil, const std::string& name, const std::string& path);

  int ReadPanelPlan(CSettingsFile& pan);
  int ReadPanelRibs(CSettingsFile& pan);
  int ReadPanelSheetings(CSettingsFile& pan);
  int ReadPanelLeadingEdge(CSettingsFile& pan);
  int ReadPanelTrailingEdge(CSettingsFile& pan);
  int ReadPanelSpars(CSettingsFile& pan);
  int ReadPanelHoles(CSettingsFile& pan);

  const std::string& GetIniPath() const { return iniPath_; }
  const std::string& GetPanelFolder() const { return panelFolder_; }
  const std::string& GetDatabasePath() const { return databasePath_; }
  const std::string& GetLastImportedName() const { return lastImportedName_; }
  CProgetto* GetProject() const { return project_.get(); }

  // The elliptic planform wizard runs without being shown on the imported
  // project, with the tip extra length and the sweep; installed by the
  // wizard subsystem. Without one the panel keeps straight plan lines.
  using EllipticPlanformBuilder = std::function<bool(CProgetto&, double extraLengthMM, double sweptBackMM)>;
  static void SetEllipticPlanformBuilder(EllipticPlanformBuilder builder);

 private:
  std::string archiveFolder_;
  int edition_ = 0;
  std::string iniPath_;
  std::string panelFolder_;
  std::string databasePath_;
  bool foamPanel_ = false;
  std::unique_ptr<CProgetto> project_;
  std::string lastImportedName_;
};
