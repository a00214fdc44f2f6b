#pragma once
// The MDI child of a CAM project: the toolpath tree on the left, the
// drawing view above the command line on the right. It owns its document.

#include <QPointer>
#include <QTreeWidget>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/main_frame.h"
#include "cam_window/cam_tree.h"
#include "cam_window/cam_view.h"
#include "drawing_view/ui/command_line_pane.h"
#include "drawing_view/ui/drafting_bar.h"
#include "drawing_view/ui/view_widget.h"
#include "drawing_window/child_frame.h"
#include "platform/command_ids.h"

class CDocCam;
struct NewCamProjectValues;
class QMdiArea;
class QMenu;
class QAction;
class QMdiSubWindow;
class CPaneSplitter;
class CViewCamCommands;
namespace cam_window {
class FrameCommandHost;
class FrameFormatTarget;
}
namespace drawing_view {
class ViewCommandRunner;
}


class CViewCam_EditPanel : public CViewCad_EditPanel {
  Q_OBJECT
 public:
  using CViewCad_EditPanel::CViewCad_EditPanel;
};

class CViewCamWidget : public CDrawingViewWidget {
  Q_OBJECT
 public:
  explicit CViewCamWidget(CDocCam& document, QWidget* parent = nullptr);
  CViewCam& View() { return static_cast<CViewCam&>(CDrawingViewWidget::View()); }
};

class CChildFrameCam : public CDrawingChildFrame {
  Q_OBJECT
 public:
  static constexpr int kResourceId = 469;
  static constexpr int kFileSave = platform::command_id::kSave, kFileSaveAs = platform::command_id::kSaveAs;
  // "Filter selectable objects": the selection filter dialog on the drawing's mask.
  static constexpr int kFilterSelectable = platform::command_id::kFilterSelectable;

  explicit CChildFrameCam(std::unique_ptr<CDocCam> document, QWidget* parent = nullptr);
  ~CChildFrameCam() override;

  CDocCam& Document() const { return *document_; }
  CViewCamWidget* View() const { return view_; }
  CViewCam_EditPanel* CommandPanel() const { return commandPanel_; }
  CViewCam_Tree* TreePane() const { return tree_; }
  CViewCamCommands& Commands() const { return *commands_; }

  // File Save and File Save As of the main frame, the
  // view's and the CAM commands of the menus, toolbars and tree.
  bool OnFrameCommand(int id) override;
  bool HasFrameCommand(int id) const override;
  // A command of the window's menus, toolbars, keys or tree; false when it is none.
  bool RunCommand(int id);
  // Enabled (1, 0) and checked (1, 0) of a command; -1 when nothing decides.
  void CommandState(int id, int& enabled, int& checked);
  const std::vector<QMenu*>& Menus() const { return menus_; }
  // "Print" and "Print Preview" through the drawing's print area (made when missing).
  int OnFilePrint();
  void OnFilePrintPreview();
  // After commands that may change the toolpaths (undo, erase): what the view
  // draws of them is made again and the tree follows the toolpath list.
  void RefreshTreeIfChanged();
  // The document's question about its changes (the program's end asks it).
  bool SaveModified() override;
  bool HasUnsavedChanges() const override;
  CPaneSplitter* OuterSplitter() const { return outer_; }
  // The layers manager on the project's drawing; the combos follow.
  void OpenLayersManager() override;

 protected:
  // Keys of the keyboard shortcut table in the view, command line and tree.
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void AfterCommandLine() override;
  void AfterCancel() override;
  bool SaveDocumentFile(bool saveAs) override;
  // The CAM drafting bar in the status bar, the CAM toolbars, the
  // drawing's tolerance in force.
  void ActivateFrame(bool activate, CMainFrame* mainFrame) override;
  bool MayClose() override;
  bool CloseDocument() override;

 private:
  std::unique_ptr<CDocCam> document_;
  std::unique_ptr<cam_window::FrameCommandHost> commandHost_;
  std::unique_ptr<CViewCamCommands> commands_;
  std::unique_ptr<cam_window::FrameFormatTarget> formatTarget_;
  CPaneSplitter* outer_ = nullptr;
  CPaneSplitter* nested_ = nullptr;
  CViewCam_Tree* tree_ = nullptr;
  CViewCamWidget* view_ = nullptr;
  CViewCam_EditPanel* commandPanel_ = nullptr;
  std::unique_ptr<drawing_view::ViewCommandRunner> viewCommands_;
  std::string treeSignature_;
};

// The values of the new-project dialog; none when the user cancelled.
using NewCamProjectAsk = std::function<std::optional<NewCamProjectValues>()>;
void SetNewCamProjectAsk(NewCamProjectAsk ask);

// Opens a CAM window: an empty path makes a new project (from the wizard's
// hand-over when one is pending). Null when nothing was opened (the user
// was told why, or cancelled).
QMdiSubWindow* OpenCamWindow(QMdiArea& area, const std::string& path);

// The CAM document kind opens CAM windows; the options sheet reaches them.
void InstallCamWindow();
