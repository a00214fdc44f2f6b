#pragma once
// The main window of the program: an MDI frame whose client area holds the
// drawing windows, with the ten customisable toolbars of the program (only
// the main one while no drawing window is active), the program-wide commands
// and the toolbar layout kept in the profile.

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/mdi_background.h"
#include "app/mdi_tab_bar.h"
#include "app/status_bar_ex.h"
#include "controls/toolbar.h"
#include "platform/command_ids.h"

class QAction;
class QComboBox;
class QMdiArea;
class QToolBar;

// A window of the MDI area that answers the frame's commands meant for the
// document in front (Save, Save As, the buttons of its toolbars).
class CFrameCommandTarget {
 public:
  virtual ~CFrameCommandTarget() = default;
  // False when the command is not one of the window's.
  virtual bool OnFrameCommand(int id) = 0;
  virtual bool HasFrameCommand(int id) const = 0;
};

// A window of the MDI area whose document may hold changes not yet saved.
class CSaveModifiedTarget {
 public:
  virtual ~CSaveModifiedTarget();
  // Asks whether to save the changes (Yes saves, No goes on without); false
  // when the user cancelled or the save failed. No question without changes.
  virtual bool SaveModified() = 0;
  // The drawing file the window shows; empty while it has none (a new
  // drawing, an imported DXF file not yet saved as a drawing).
  virtual std::string ShownFile() const { return {}; }
  // Whether the document holds changes not yet saved: its modified mark.
  virtual bool HasUnsavedChanges() const { return false; }
};

// The file an MDI window was opened from (a property of the window).
inline constexpr const char* kOpenedFromProperty = "velkorOpenedFrom";

// The text of a document's tab and title: its name, with the modified mark
// when it holds changes not yet saved.
QString MarkedDocumentTitle(const QString& title, bool modified);
// Whether a window of the MDI area carries the modified mark now.
bool ShowsModifiedMark(const QWidget* child);

// A child window that puts its menus, toolbars and status panes in force
// while it is the active one.
class CMdiActivationTarget {
 public:
  virtual ~CMdiActivationTarget() = default;
  virtual void OnMdiActivate(bool activate) = 0;
};
// One dispatcher per area (connected once): every other child is
// deactivated before the new one is activated, so that what the new one
// puts in force stays.
void ConnectMdiActivation(QMdiArea& area);

class CMainFrame : public QMainWindow {
  Q_OBJECT
 public:
  static constexpr int kResourceId = 128;
  static constexpr int kTopmostTimer = 38;
  // Opens the airfoil library in browse mode.
  static constexpr int kAirfoilLibraryCommand = platform::command_id::kAirfoilLibrary;

  explicit CMainFrame(QWidget* parent = nullptr);
  ~CMainFrame() override;

  QMdiArea* MdiArea() const { return mdiArea_; }

  // The toolbar identifiers in creation order and their names. The bars are
  // numbered 1 to 10 in this order; a bar's customised buttons are kept in
  // the profile under its number.
  static const std::vector<int>& ToolbarIds();
  CToolBarEx* ToolBar(int id) const;
  std::string ToolbarName(int id) const;
  // The names the toolbar's menu lists (its family).
  std::vector<std::string> FamilyNames(int id) const;
  int LastToolbarShown() const { return lastShown_; }

  // mode 1 show (flag 1), 2 flag 0 only, -2 the user's choice, -1 toggle,
  // 0 hide (flag 0), -3 hide (flag kept), other values show.
  void ShowFrameToolBar(int id, int mode, bool recalc);
  CToolBarEx* EnsureFrameToolBar(int id);
  void HideAllFrameToolBars();
  // Without an active drawing window only toolbar 128 stays (as the user wants it).
  void OnIdleUpdateCmdUI();
  // Every pane of the status bar but the message pane is removed and deleted
  // (the drawing windows add their own when they are activated).
  void RemoveExtraStatusPanes();
  CStatusBarEx* StatusBar() const { return statusBar_; }
  CMDITabBar* TabBar() const { return tabBar_; }
  // The MDI window showing the file, or the DXF file it imported; null when none does.
  QMdiSubWindow* WindowShowingFile(const std::string& path) const;
  // Puts the modified mark on the tabs and the title of the windows whose
  // documents changed since they were last looked at (run by a short timer).
  void UpdateModifiedMarks();
  CMdiBackground* MdiBackground() const { return background_; }

  // Docks a toolbar on a side; without a side the first of top, bottom,
  // left and right that the bar allows. The rectangle only orders bars of
  // one side (a bar whose rectangle starts lower starts a new row).
  void DockControlBarAt(QToolBar* bar, std::optional<Qt::ToolBarArea> area, const QRect& rect);

  // The six format combo boxes: toolbar 325 (layer, line colour, hatch fill
  // colour, hatch fill transparency) and 134 (layer, line colour).
  QComboBox* FormatCombo(int toolbar, int command) const;

  // The action of a menu command ("id<command>").
  QAction* Command(int id) const;
  // The File menu's entries of the recent files (refreshed when the menu opens).
  void UpdateRecentFileMenu();

  // The frame stays on top for a second after a file arrived from another program.
  void BringToFrontAfterHandOver();

  // The profile of the toolbar layout: "VelkorToolBarV1"/"Bars" and "State".
  void SaveBarState();
  // The default layout file for a screen height (first run).
  static std::string DefaultLayoutFile(int screenHeight);
  // Whether the first run's layout import applies: no saved layout yet.
  static bool NeedsDefaultLayout();

  // Closes the document windows one by one, each asking about its changes;
  // false at the first Cancel, which keeps that window and those after it.
  bool CloseAllDocuments();
  // Asks every document with changes, closing none; false at the first Cancel.
  bool SaveAllModified();

  // Runs the projects archive (the Projects command); set by the application.
  std::function<void()> runProjects;

 protected:
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void timerEvent(QTimerEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // Keeps the placement that self-sizing dialogs follow.
  void RecordPlacement();
  void CreateMenus();
  QAction* AddCommand(QMenu* menu, int id, const QString& text, bool checkable = false);
  void CreateFrameToolBars();
  bool CreateFrameToolBar(int id, const std::string& name);
  void ImportDefaultBarLayout();
  void ApplyLayout(const std::string& layoutFile);
  void RestoreBarState();
  void UpdateCheckMarks();
  // Commands run here; an exception they throw is reported, not fatal.
  void OnCommand(int id);
  void RunCommand(int id);
  CFrameCommandTarget* ActiveCommandTarget() const;
  // Save and Save As are there only for a document that answers them.
  void UpdateDocumentCommands();

  QMdiArea* mdiArea_;
  CStatusBarEx* statusBar_;
  CMDITabBar* tabBar_ = nullptr;
  CMdiBackground* background_ = nullptr;
  std::vector<int> ids_;
  std::vector<std::string> names_;
  std::map<int, CToolBarEx*> toolbars_;
  std::map<int, QAction*> commands_;
  std::vector<QAction*> recentFileActions_;
  QAction* recentFilesEnd_ = nullptr;
  int lastShown_ = 0;
  int hidingByProgram_ = 0;
  bool barStateSaved_ = false;
  std::string pendingLayout_;
  int topmostTimer_ = 0;
  int markTimer_ = 0;
  QString markedTitle_;
};
