#pragma once
// The base of the wing project sheet's pages: the navigation panel in the
// top right corner (the "Expert mode" box, the page buttons, the save
// menu), the changed flag, and the contract every page follows when it is
// shown, left, and moved on from with Next or Back. The sheet's navigation
// itself is the project's (CProgetto::JumpToPage and its checks); a page
// asks the project to move and the sheet shows the page the project chose.
//
// A derived page:
//   OnInitDialog: LogTrace of its name; InitPage(*GetParentSheetProject());
//     its controls into Body().
//   OnSetActive: LogTrace; ActivateSheetLook(); refresh from the project;
//     CProgettoPageBase::OnSetActive() last (it clears the changed flag).
//   OnWizardNext / OnWizardBack: LogTrace; take pending edits; return
//     GoNextPage() / GoPreviousPage().
//   SetChanged(1) when a modification reaches the project.

#include <QString>
#include <functional>
#include <memory>

#include "controls/wizard_sheet.h"
#include "wing_geometry/project_undo.h"

class CChildCadViewerWidget;
class CHoverButton;
class QCheckBox;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class QKeyEvent;
class QMenu;
class QPushButton;
class QSlider;

class CProgettoPageBase : public CWizardPage {
  Q_OBJECT
 public:
  static constexpr int kExpertModeId = 1666;
  static constexpr int kFirstPageButtonId = 1667;
  static constexpr int kPageButtonCount = 18;
  static constexpr int kSaveMenuId = 207;
  // Preview pages.
  static constexpr int kViewerId = 999;
  static constexpr int kPreviewPlaceholderId = 1010;
  static constexpr int kTransparencyId = 1008;
  static constexpr int kDefaultTransparency = 128;
  // Pages with undo.
  static constexpr int kUndoId = 1025;
  static constexpr int kRedoId = 1026;
  static constexpr int kUndoSteps = 50;
  static constexpr int k3DPreviewId = 1374;

  explicit CProgettoPageBase(QString caption, QWidget* parent = nullptr);
  ~CProgettoPageBase() override;

  // The page's place in the sheet (ProjectPageIndex), set by the sheet.
  int PageIndex = -1;

  CProgetto* GetProject() const { return project_; }
  // The page's apply flag, kept in the project's page state (the flag the
  // sheet's navigation reads and clears); 1 before the page has a project.
  int NeedsApply() const;
  void SetNeedsApply(int value);

  // Stores the project and builds the navigation panel; true.
  bool InitPage(CProgetto& project);
  void UpdatePageButtons();
  int IsChanged() const;
  // Nonzero also marks the project modified since its last save.
  void SetChanged(int changed);

  // Where a derived page puts its own controls; null before InitPage.
  QWidget* Body() const { return body_; }
  // number: 1 to 18; null before InitPage.
  CHoverButton* GetPageButton(int number) const;
  QCheckBox* GetExpertModeBox() const { return expertBox_; }

  void OnSetActive() override;
  bool OnKillActive() override;
  controls::WizardMove OnWizardNext() override;
  controls::WizardMove OnWizardBack() override;

  // The navigation panel's handlers.
  void OnExpertMode();
  void OnGoToPage(int target);
  void OnSaveMenu();
  void OnButton18();
  // The save menu's commands (kCmdSave ...), with the last-page flag.
  void OnSaveCommand(int command);

  // Runs the save menu at a screen point and gives the chosen command, 0 for
  // none. Tests replace it.
  std::function<int(QMenu& menu, const QPoint& global)> trackSaveMenu;

 protected:
  // The wizard buttons and the band of this page (its row of the page table).
  void ActivateSheetLook();
  // What a page's Next and Back return: the project moves (checking and
  // applying forward), the sheet then shows the page the project chose.
  controls::WizardMove GoNextPage();
  controls::WizardMove GoPreviousPage();
  // The sheet shows the project's active page.
  void FollowProject();

  // ---- preview pages ----
  // The page's viewer (control 999), made once.
  CChildCadViewerWidget* CreatePreviewViewer();
  CChildCadViewerWidget* PreviewViewer() const { return viewer_; }
  // Slider 1008 (0 to 255 at 128); releasing it passes the position to the viewer.
  QSlider* CreateTransparencySlider();
  // "Transparency :" (1011) and its slider over the viewer, the viewer's
  // picks going to onPicked (1029, 1030) with whether Ctrl is held.
  QVBoxLayout* CreatePreviewColumn(QWidget* parent, std::function<void(int message, bool ctrl)> onPicked = {});
  // The viewer shows the project's main drawing; the transparency controls
  // only when it has a background picture.
  void ShowMainDrawingInPreview();
  void SetTransparencyControlsVisible(bool visible);
  void RedrawPreview();
  int Transparency() const { return transparency_; }

  // ---- pages with undo ----
  // The history (at most 50 steps) of one project list, reset on every
  // activation of the page; the buttons follow CanUndo and CanRedo.
  void EnableUndo(UndoKind kind, std::function<UndoList()> list, QPushButton* undo, QPushButton* redo);
  // "&Undo" (1025) and "&Redo" (1026) side by side, on the panel list.
  QHBoxLayout* CreatePanelUndoButtons(QWidget* parent);
  // After a modification of the list.
  void PushUndo();
  void OnUndo();
  void OnRedo();
  void UpdateUndoButtons();
  CProgettoUndo* GetUndo() const { return undo_.get(); }
  // After undo or redo restored the list: re-derive and refresh the controls.
  virtual void OnUndoRedone() {}

  // The up-down control beside an edit: step(+1) up, step(-1) down, with
  // whether Shift is held. Its buttons are named "up" and "down".
  QWidget* CreateSpin(QWidget* parent, int id, std::function<void(int delta, bool shift)> step);

  // ---- 3D preview ----
  // False, after 64613, when the end airfoils of the wing are not defined.
  bool CanShow3DPreview() const;

  // Escape ends a pick in the preview and never closes the sheet.
  void keyPressEvent(QKeyEvent* event) override;

  // Button 18 on the General page: its fields go to the project first.
  virtual void ApplyFieldsBeforeSave() {}

 private:
  CProgetto* project_ = nullptr;
  QWidget* body_ = nullptr;
  QCheckBox* expertBox_ = nullptr;
  CHoverButton* buttons_[kPageButtonCount] = {};
  CChildCadViewerWidget* viewer_ = nullptr;
  int transparency_ = kDefaultTransparency;
  QLabel* transparencyLabel_ = nullptr;
  QSlider* transparencySlider_ = nullptr;
  std::unique_ptr<CProgettoUndo> undo_;
  UndoKind undoKind_ = UndoKind::None;
  std::function<UndoList()> undoList_;
  QPushButton* undoButton_ = nullptr;
  QPushButton* redoButton_ = nullptr;
};
