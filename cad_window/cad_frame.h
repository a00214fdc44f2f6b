#pragma once
// The MDI child of a CAD drawing: the drawing view above the command line,
// and what its activation switches program-wide (drafting-mode bar in the
// status bar, toolbars, tolerance, current document). It owns its document.

#include <QPointer>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "app/main_frame.h"
#include "drawing_view/ui/drafting_bar.h"
#include "drawing_window/child_frame.h"

class CCadDrawing;
class CDocCad;
namespace cad_window {
class CViewCadCommands;
class FrameCommandHost;
class FrameFormatTarget;
}  // namespace cad_window
namespace drawing_view {
class ViewCommandRunner;
struct ViewKeys;
}  // namespace drawing_view
class CViewCadWidget;
class CViewCad_EditPanel;
class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QSplitter;

class CChildFrameCad : public CDrawingChildFrame {
  Q_OBJECT
 public:
  static constexpr int kResourceId = 278;

  explicit CChildFrameCad(std::unique_ptr<CDocCad> document, QWidget* parent = nullptr);
  ~CChildFrameCad() override;

  CDocCad& Document() const { return *document_; }
  CViewCadWidget* View() const { return view_; }
  CViewCad_EditPanel* CommandLine() const { return commandLine_; }
  cad_window::CViewCadCommands& Commands() const { return *commands_; }
  // "Print" and "Print Preview" of the drawing through its print area.
  void OnFilePrint();
  void OnFilePrintPreview();
  // The layers manager on the drawing, with the document's other drawings.
  void OpenLayersManager() override;
  // The drawing's lineweight manager; a changed table marks the drawing modified.
  void OpenLineweightManager();
  // The commands of the view from the frame's menus and toolbars.
  bool OnFrameCommand(int id) override;
  bool HasFrameCommand(int id) const override;
  // "Export to DXF...": the file asked for, then written by the drawing's exporter.
  void ExportDxf();
  // One pixel of the background picture on one pixel of the screen.
  void ZoomToRasterResolution();

  // A command of the view's menu, toolbars or keys.
  void RunViewCommand(int id, const drawing_view::ViewKeys& keys);
  // The command text of a key of the keyboard shortcut table, run as typed.
  void RunShortcut(const std::string& commandText);
  drawing_view::ViewCommandRunner& ViewCommands() const { return *viewCommands_; }
  const std::vector<QMenu*>& ViewMenus() const { return menus_; }
  // A selection change refreshes the format combos from the selection.
  void RefreshFormatFromSelection();
  void RefreshDraftingBar();

  // The document's question about its changes (the program's end asks it).
  bool SaveModified() override;
  bool HasUnsavedChanges() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void AfterCommandLine() override;
  bool SaveDocumentFile(bool saveAs) override;
  void AfterSave() override;
  void ActivateFrame(bool activate, CMainFrame* mainFrame) override;
  bool MayClose() override;
  bool CloseDocument() override;

 private:
  std::unique_ptr<CDocCad> document_;
  QSplitter* splitter_ = nullptr;
  CViewCadWidget* view_ = nullptr;
  CViewCad_EditPanel* commandLine_ = nullptr;
  std::unique_ptr<cad_window::FrameCommandHost> commandHost_;
  std::unique_ptr<cad_window::CViewCadCommands> commands_;
  std::unique_ptr<drawing_view::ViewCommandRunner> viewCommands_;
  std::unique_ptr<cad_window::FrameFormatTarget> formatTarget_;
};

// Opens a CAD window in the MDI area: an empty path makes a new drawing
// (from the pending collection the program left, when there is one).
// Null when the file could not be opened (the user was told why).
QMdiSubWindow* OpenCadWindow(QMdiArea& area, const std::string& path);
