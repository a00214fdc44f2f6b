#pragma once
// The wing project: all project data, its folder files and the
// logic of the project wizard's pages (which page, what is refreshed and
// checked when leaving one, the close question). The wizard's widgets live
// elsewhere and talk to the project through CProjectSheetHost.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "geometry/point2d.h"
#include "platform/command_ids.h"
#include "platform/string_ids.h"
#include "wing/exchange_mesh.h"
#include "wing/material.h"
#include "wing/preview_options.h"
#include "wing/project_options.h"
#include "wing/project_parts.h"
#include "wing/wing_panel.h"
#include "wing/wing_settings.h"
#include "wing_geometry/wing_parts.h"

class CCadDrawing;
class CDati3DView;
class CSettingsFile;

// Pages of the project wizard, in sheet order.
enum ProjectPageIndex {
  kPageGen = 0,
  kPageImage,
  kPageWingPlan,
  kPageRibs,
  kPagePanelsSetting,
  kPageCoperture,
  kPageLE,
  kPageTE,
  kPageSpars,
  kPageAileronSlots,
  kPageAlleggRibs,
  kPageRibCustomization,
  kPageWingTip,
  kPageLast,
  kProjectPageCount
};

struct CProjectPageState {
  int index = 0;
  // A page's stage runs on the first forward pass over it.
  int needsRefresh = 1;
  int changedData = 0;  // raised by the page itself
};

// Commands of the pages' save menu.
enum ProjectSaveCommand {
  kCmdSave = platform::command_id::kProjectSave,
  kCmdSaveAs = platform::command_id::kProjectSaveAs,
  kCmdSaveCopyAs = platform::command_id::kProjectSaveCopyAs,
  kCmdRenameAndSave = platform::command_id::kProjectRenameAndSave,
};

// The pages' save menu (popup "Scrivi"), in menu order.
struct ProjectSaveMenuItem {
  int command;
  int textId;
};
inline constexpr ProjectSaveMenuItem kProjectSaveMenu[] = {
    {kCmdSave, platform::text_id::kSaveMenuSave},
    {kCmdRenameAndSave, platform::text_id::kSaveMenuRenameAndSave},
    {kCmdSaveAs, platform::text_id::kSaveMenuSaveAs},
    {kCmdSaveCopyAs, platform::text_id::kSaveMenuSaveCopyAs},
};

// What the wizard's widgets do for the project.
class CProjectSheetHost {
 public:
  virtual ~CProjectSheetHost() = default;
  virtual void FocusNameField() {}
  // The general page writes its fields into the project.
  virtual void StoreGeneralFields() {}
  virtual void ShowNameOnGeneralPage(const std::string& /*name*/) {}
  // The project name dialog; nothing when cancelled.
  virtual std::optional<std::string> AskProjectName(const std::string& current) { return current; }
  virtual void RedrawPageGroup() {}
};

// Owner: the project whose files are in the working folder. TemporaryWork: a
// scratch project (the airfoil modification dialog makes one while a project
// is open) that never touches the working folder nor the current wing options.
enum class ProjectRole { Owner, TemporaryWork };

// How the wing root is turned for the fuselage designer; not stored with the project.
struct CBrundelRootTurn {
  int32_t applyVertical = 0;
  double vertical = 0.0;
  double verticalWritten = 0.0;
  int32_t applyHorizontal = 0;
  double horizontal = 0.0;
};

// Element kinds of the fuselage-designer exchange.
enum class BrundelElement { Surfaces = 0, LeadingEdge = 1, TrailingEdge = 2, Spar = 3 };

// The chord fraction about which washout is applied: from the leading edge
// up to, not including, the trailing edge.
inline bool IsWashoutApplicationFractionValid(double f) { return f >= 0.0 && f < 1.0; }

// The wing-wide values (CProjectOptions) are the project's own fields; the
// parts it owns are its bases' fields.
class CProgetto : public CWingParts {
 public:
  static constexpr int kDefaultMaterialIds[6] = {3, 23, 5, 4, 5, 17};

  CProgetto(std::string archiveFolder, std::string name, int fullLoad, ProjectRole role = ProjectRole::Owner);
  ~CProgetto();
  CProgetto(const CProgetto&) = delete;
  CProgetto& operator=(const CProgetto&) = delete;

  void SetSheetHost(CProjectSheetHost* host) { host_ = host; }

  // ---- opening, loading and saving --------------------------------------
  void NewOrOpen();
  void LoadProject();
  // 1 saved. On failure nothing of the project folder changed and
  // GetLastSaveError tells why.
  int SaveProject(int buildPlanDrawings, int keepOldFolder);
  int SaveWithName(int buildPlanDrawings, int keepOldFolder);
  int ConfirmOverwrite();
  int NameTakenByOtherProject() const;
  // Runs a command of the save menu, asking the sheet for the new name.
  int OnSaveCommand(int command, int buildPlanDrawings);
  // The same after the name dialog gave newName.
  int SaveUnderNewName(int command, const std::string& newName, int buildPlanDrawings);
  const std::string& GetLastSaveError() const { return lastSaveError_; }

  std::string GetProjectFolder(int workingFolder) const override;
  std::string WorkingSettingsIniPath() const;
  std::string ViewGifPath(int flag) const { return GetProjectFolder(flag) + "View.gif"; }
  std::string MainDrawPath(int flag) const { return GetProjectFolder(flag) + "MainDraw.kv1"; }
  std::string Preview3DPath(int flag) const { return GetProjectFolder(flag) + "3Dv3.d3v"; }
  std::string CacheGeomPath(int flag) const { return GetProjectFolder(flag) + "CacheGeom.ch1"; }
  std::string WingPlan1Path(int flag) const { return GetProjectFolder(flag) + "WingPlan1.kv1"; }
  std::string WingPlan2Path(int flag) const { return GetProjectFolder(flag) + "WingPlan2.kv1"; }
  void DeleteDerivedFiles(int workingFolder) const;
  // The same files of any folder (one the project is being saved into).
  static void DeleteDerivedFilesIn(const std::string& folder);
  bool ClearWorkingFolder() const;
  bool CopyProjectToWorkingFolder() const;
  bool CopyWorkingFolderToProject() const;
  // Runs the refresh of every page whose flag is set, without the checks.
  void RefreshPendingPages();

  void NewMainDrawing();
  int LoadMainDrawing();
  int SaveMainDrawing() const;
  CCadDrawing* GetMainDrawing() const { return mainDrawing_.get(); }

  // OK of the options dialog (which edits a copy of WingSettings): the copy
  // becomes the project's and the current options; saved to the program INI
  // file for new projects when asked. fromGeneralPage marks the project changed.
  void ApplyEditedWingSettings(const CWingSettings& edited, bool useForNewProjects, bool fromGeneralPage);

  // ---- wizard navigation --------------------------------------------------
  int GetActivePage() const { return activePage_; }
  void SetActivePage(int page) { activePage_ = page; }
  CProjectPageState& Page(int index) { return pages_[index]; }
  int GoNextPage();
  int GoPreviousPage();
  int JumpToPage(int target);
  // The customised ribs of every panel, with the wait cursor; the AND.
  int ApplyRibCustomizations();
  // Every body station's nose template, then each panel's spaced templates
  // (or none when they are not asked for); the AND of all, every call made.
  int BuildNoseTemplates();
  int ValidateAndApplyPages(int from, int to, int& stop);
  int ValidateAllPages();
  void SetAllPagesDirty();
  // 1 lets the sheet close. "Yes" saves at once and keeps the sheet open
  // when the save fails.
  int AskSaveOnClose();
  void SetPageGroup(int group);
  int GetPageGroup() const { return pageGroup_; }
  static int PageGroupOfPage(int page);
  static unsigned PageGroupColor(int group);  // 0xRRGGBB
  int GetNavigationDirection() const { return navigationDirection_; }

  // ---- planform -----------------------------------------------------------
  int BuildDefaultPanels();
  int SetRootChord(double chord);
  CPannello* GetWingTipPanel() const;
  int GetOutlinePointCount() const;

  // ---- element lookups for the foam cuts ------------------------------------
  int ElementCount(WingElementList list) const override;
  std::string ElementName(WingElementList list, int index) const override;
  const CRangeElement* GetRangeElement(WingElementList list, int index) const override;
  bool GetSparCutFacts(int index, CSparCutFacts& facts) const override;

  // ---- fuselage-designer exchange ------------------------------------------
  static constexpr int kExchangeMeshContainers = 7;
  double GetRootDihedralAngle() const;
  int NeedsRootVerticalTurn() const;
  int NeedsRootHorizontalTurn() const;
  bool PrepareBrundelRootTurn();
  // "Pan0.stl", "Root.pol" and the exchange sections of the project's
  // "Settings.ini"; false when nothing could be exported.
  bool WriteBrundelExchange(int index);
  bool BuildBrundelMeshes(CExchangeMeshList& meshes, Polyline3DList& polylines);
  bool WriteBrundelElements(CExchangeMeshList& meshes);
  void WriteBrundelElement(int& counter, BrundelElement type, int solid, int clip, int element, const std::string& name,
                           int extended);
  // The first panel's surfaces into containers 1, 2 and its end caps into 6
  // and 7 (counted from 1); 0 without two copied stations.
  int BuildExchangeMeshes(int a, int b);
  // One part made of the first mesh of each of the given containers, each of
  // which must hold exactly one.
  bool JoinExchangeMeshes(CExchangeMeshList& into, std::initializer_list<int> containers);
  // Builds an element's 3D pieces and cutters for the exchange; installed by
  // the element geometry. Without one no element is exported.
  using ExchangePiecesBuilder = std::function<bool(CProgetto&, BrundelElement type, int index, CExchangeMesh& solid,
                                                   CExchangeMesh& clip, int& extended)>;
  static void SetExchangePiecesBuilder(ExchangePiecesBuilder builder);
  static bool HasExchangePiecesBuilder();
  CBrundelRootTurn BrundelRootTurn;
  CExchangeMeshList ExchangeMeshes[kExchangeMeshContainers];

  // ---- 3D scene (defined in project/project_scene.cpp; the page builders are in
  // project/preview_pages.h) ---------------------------------------------
  // The project's preview model, made at first use.
  CDati3DView& Get3DScene();
  // Empties the scene, makes its standard parts and adds the plan picture
  // (hidden); false only when the picture's part is missing.
  bool Reset3DScene();
  void SetPicturesVisible(int value);
  // Shows the pictures (value) and runs the preview window on the scene.
  void Open3DPreview(int value);
  // Runs the preview window; installed by the program. Without one the scene
  // is built and nothing opens.
  using Preview3DOpener = std::function<void(CDati3DView&)>;
  static void SetPreview3DOpener(Preview3DOpener opener);
  // Where the plan picture's tile bitmaps go (the program's "Raster" folder);
  // without one the tiles carry no bitmap.
  static void SetPictureTileFolder(std::string folder);

  // ---- flags and identity ----------------------------------------------------
  const std::string& GetName() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& GetLoadedName() const { return loadedName_; }
  const std::string& GetArchiveFolder() const { return archiveFolder_; }
  ProjectRole GetRole() const { return role_; }
  int IsNew() const { return newFlag_; }
  int IsCreated() const { return createdFlag_; }
  int IsSaved() const { return savedFlag_; }
  int IsModified() const { return modifiedFlag_; }
  void SetModified(int modified) { modifiedFlag_ = modified; }
  int IsPlanformBuilt() const { return planformBuilt_; }
  void SetPlanformBuilt(int built) override { planformBuilt_ = built; }
  int GetSaveOnCloseRequest() const { return saveOnCloseRequest_; }
  int GetPlanDrawingsOnCloseRequest() const { return planDrawingsOnCloseRequest_; }
  void SetWorkingFolderFlag(int flag) { workingFolderFlag_ = flag; }
  int GetFullLoad() const { return fullLoad_; }

  // Builds the two plan drawings and "3Dv3.d3v" into a folder; installed by
  // the wizard subsystem. Without one, a save writes no plan drawings.
  using PlanDrawingsBuilder = std::function<bool(CProgetto&, const std::string& folder)>;
  static void SetPlanDrawingsBuilder(PlanDrawingsBuilder builder);
  // Called with the page index for every refresh ValidateAndApplyPages runs.
  std::function<void(int page)> onPageRefresh;

  // ---- project data -----------------------------------------------------------
  int ExpertMode = 0;
  std::string Descrizione;
  int PlannedPanelCount = 1;
  int PlannedWingTip = 1;
  double PlannedWingTipLengthMM = 50.0;

  int Punto1ImmaginePixelX = 0, Punto1ImmaginePixelY = 0;
  int Punto2ImmaginePixelX = 0, Punto2ImmaginePixelY = 0;
  CPoint2D Punto1ImmagineMM{0, 0};
  CPoint2D Punto2ImmagineMM{0, 0};
  int SizeImmaginePixelCx = 0, SizeImmaginePixelCy = 0;
  int ESISTE_IMMAGINE = 0;

  CMaterial DefaultMaterials[6];
  CWingSettings WingSettings;

 private:
  void ResetNewValues();
  void ReadSettings(CSettingsFile& file, LoadProblems& problems, int fullLoad);
  void RelinkRenumberedIds();
  void WriteSettings(CSettingsFile& file) const;
  bool WriteProjectInto(const std::string& folder, int buildPlanDrawings, std::string& error);
  // Puts the plan files a save without plan drawings would lose into the
  // staging folder: copied when the sources did not change, else rebuilt.
  void KeepPlanFiles(const std::string& staging, const std::string& loadedFolder, const std::vector<std::string>& files);
  int FailSave(std::string why);
  void ReportLoadProblems(const LoadProblems& problems, const std::string& file) const;
  void RefreshPage(int page);

  std::string archiveFolder_;
  std::string name_;
  std::string loadedName_;
  int fullLoad_;
  ProjectRole role_;
  CProjectSheetHost* host_ = nullptr;
  CProjectSheetHost defaultHost_;

  CProjectPageState pages_[kProjectPageCount];
  int activePage_ = 0;
  int saveOnCloseRequest_ = 0;
  int planDrawingsOnCloseRequest_ = 0;
  int newFlag_ = 0;
  int navigationDirection_ = 0;
  int pageGroup_ = 0;
  int createdFlag_ = 0;
  int savedFlag_ = 0;
  int modifiedFlag_ = 0;
  int planformBuilt_ = 0;
  int workingFolderFlag_ = 0;
  std::unique_ptr<CCadDrawing> mainDrawing_;
  std::shared_ptr<CDati3DView> scene3D_;  // with its settings file
  std::string lastSaveError_;
};
