#pragma once
// What the CAD and CAM child frames share: the command line's Enter and
// Esc, save, the drafting bar and the menus an activation puts in the main
// frame, the rows of drawing and command line, and printing from the view.
// Each window adds its own menus, commands and panes.

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/main_frame.h"
#include "drawing_view/ui/drafting_bar.h"
#include "drawing_view/view_command_host.h"
#include "drawing_window/format_combos.h"

class CCadDrawing;
class CDrawingView;
class CDrawingViewWidget;
class CMyDocument;
class CViewCad_EditPanel;
class QAction;
class QMenu;
class QSplitter;
namespace drawing_view {
class CDrawingCommands;
class ViewCommandRunner;
}  // namespace drawing_view
namespace drawing_window {
class CadPrintCommands;
// The drawing window in front passes its drawing's unit on as the program's
// current one, named as the units table names that unit.
void TakeUnitsOfDrawing(const CCadDrawing& drawing);
}  // namespace drawing_window

namespace drawing_window {

// The commands of a drawing window run on the drawing of its view; the
// dialogs they open are the window's.
class DrawingFrameCommandHost : public drawing_view::ViewCommandHost {
 public:
  explicit DrawingFrameCommandHost(CDrawingView& view) : ViewCommandHost(view) {}
  std::function<void()> paneChanged, refreshFormatCombos, chooseCurrentColor, showProperties, openOptions,
      openPrintLayout, openLayersManager;
  void PaneChanged() override { Call(paneChanged); }
  // The view's zoom.
  void ZoomByFactor(double factor) override;
  void ZoomExtents() override;
  void ZoomPrevious() override;
  CRectD VisibleRect() override;
  void ZoomToRect(const CRectD& rect) override;
  // The window's dialogs and lists.
  void RefreshFormatCombos() override { Call(refreshFormatCombos); }
  void ChooseCurrentColor() override { Call(chooseCurrentColor); }
  void ShowProperties() override { Call(showProperties); }
  void OpenOptions() override { Call(openOptions); }
  void OpenPrintLayout() override { Call(openPrintLayout); }
  void OpenLayersManager() override { Call(openLayersManager); }
  // A paste may have brought layers the layer combo must list.
  void LayersChanged() override { RefreshFormatCombos(); }
  // HELP: the program's help for the main window.
  void OpenHelp() override;

 private:
  static void Call(const std::function<void()>& hook) {
    if (hook) hook();
  }
};

// The format combos serve the view of the active window.
class DrawingFrameFormatTarget : public FormatComboTarget {
 public:
  DrawingFrameFormatTarget(CDrawingViewWidget& view, drawing_view::CDrawingCommands& commands, QWidget& commandLine,
                           std::function<void()> openLayers = {});
  CCadDrawing& Drawing() override;
  display::CDrawingContext& Context() override;
  drawing_view::CDrawingCommands* Commands() override { return &commands_; }
  bool ChooseColour(bool fill, int& colour) override;
  void OpenLayersDialog() override {
    if (openLayers_) openLayers_();
  }
  void Redraw() override;
  void FocusCommandLine() override;

 private:
  CDrawingViewWidget& view_;
  drawing_view::CDrawingCommands& commands_;
  QWidget& commandLine_;
  std::function<void()> openLayers_;
};

}  // namespace drawing_window

// Heights of the two rows of a child frame's client area of height cy.
struct FrameRows {
  int drawingIdeal = 0, drawingMinimum = 10;
  int commandIdeal = 60, commandMinimum = 0;
};
FrameRows ComputeFrameRows(int cy, int frameBorderHeight);

class CDrawingChildFrame : public QWidget,
                           public CFrameCommandTarget,
                           public CMdiActivationTarget,
                           public CSaveModifiedTarget {
 public:
  static constexpr int kDraftingPaneWidth = 720;

  ~CDrawingChildFrame() override;

  // Enter and Esc of the command line: the typed line is run, or the
  // running command cancelled.
  void ExecuteCommandLine();
  void CancelCommand();
  void SyncCommandText();
  // Save and Save As of the document; the window takes the name saved to.
  bool SaveDocument(bool saveAs);
  // Activation and deactivation as the MDI area reports them.
  void OnMdiActivate(bool activate) override;
  std::string ShownFile() const override;
  bool IsActive() const { return active_; }
  CDialDraftingBar* DraftingBar() const { return draftingBar_; }
  // The format toolbar's combos while this window is active (else null).
  drawing_window::CFormatCombos* FormatCombos() const { return formatCombos_; }
  // The layers manager on the view's drawing; the combos follow.
  virtual void OpenLayersManager() = 0;

 protected:
  // The drafting bar of the resource keeps the status bar's message pane
  // its width less paneMargin.
  CDrawingChildFrame(QWidget* parent, int draftingResource, int draftingPaneMargin);
  // The parts every drawing frame has, once the window has made them.
  void AttachFrameParts(CMyDocument& document, CDrawingViewWidget& view, CViewCad_EditPanel& commandLine,
                        drawing_view::CDrawingCommands& commands);

  // Typed characters in the view go to the command line; Enter runs it.
  void TypeIntoCommandLine();
  // The commands, dialogs and menu hooks both windows answer alike.
  void WireFrameCommands(drawing_window::DrawingFrameCommandHost& host, drawing_view::ViewCommandRunner& runner,
                         drawing_window::FormatComboTarget& formatTarget);
  // The combos and the drafting bar let go when the window goes.
  void ReleaseActivationParts();

  // What the window refreshes after a typed line and after Esc.
  virtual void AfterCommandLine() {}
  virtual void AfterCancel() {}
  // The document written to its file (Save As asks the name).
  virtual bool SaveDocumentFile(bool saveAs) = 0;
  virtual void AfterSave() {}
  // The window's own part of an activation or deactivation (mainFrame
  // null when the window is not in the program's main frame).
  virtual void ActivateFrame(bool activate, CMainFrame* mainFrame) = 0;
  // Close: the window may refuse before its view's workers stop (the user
  // kept the changes), and the document may refuse after.
  virtual bool MayClose() = 0;
  virtual bool CloseDocument() = 0;
  void closeEvent(QCloseEvent* event) override;

  // The drafting bar in the main frame's status bar, over a pane of its
  // own that goes with the next child's panes.
  void ShowDraftingBar(CMainFrame& mainFrame, CDrawingView& view);
  void DetachDraftingBar();
  // The window's menus in the main frame's menu bar while it is active.
  void SwapMenus(CMainFrame* mainFrame, bool activate);
  // The command line keeps its rows; the view takes the rest.
  void ApplyFrameRows(QSplitter& splitter);
  // "Print" and "Print Preview" of the view on the program's printer.
  int PrintView();
  void PreviewPrintOfView();

  QPointer<CDialDraftingBar> draftingBar_;
  std::vector<QMenu*> menus_;
  std::vector<QAction*> menuBarEntries_;
  drawing_window::CFormatCombos* formatCombos_ = nullptr;  // a child, while active
  bool active_ = false;

 private:
  std::unique_ptr<drawing_window::CadPrintCommands> ViewPrintCommands();

  const int draftingResource_;
  const int draftingPaneMargin_;
  CMyDocument* frameDocument_ = nullptr;
  CDrawingViewWidget* frameView_ = nullptr;
  CViewCad_EditPanel* frameCommandLine_ = nullptr;
  drawing_view::CDrawingCommands* frameCommands_ = nullptr;
};
