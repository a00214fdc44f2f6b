/*
 * Joins a drawing window's view, command line and command interpreter, and routes typed keys, menu
 * hooks, saving, printing and closing between them. Typed text is copied from the command line
 * widget to the commands' pane before a line is run, and the pane is shown in the widget again
 * afterwards. The pointers set by AttachFrameParts are used without a check, so that call comes
 * before all wiring and commands. Activation adds menus, combos and a drafting bar to the main
 * frame, which deactivation or closing must take back.
 */
#include "drawing_window/child_frame.h"

#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QSplitter>
#include <QStyle>
#include <algorithm>

#include "app/document_templates.h"
#include "app/print_preview.h"
#include "app/status_bar_ex.h"
#include "app/units_table.h"
#include "app/velkor_app.h"
#include "drawing/cad_drawing.h"
#include "drawing/current_units.h"
#include "drawing_view/drawing_commands.h"
#include "drawing_view/interactive_view.h"
#include "drawing_view/ui/command_line_pane.h"
#include "drawing_view/ui/view_widget.h"
#include "drawing_view/view_commands.h"
#include "drawing_window/cad_print.h"
#include "drawing_window/view_command_state.h"
#include "platform/paths.h"
#include "platform/qt/qt_user_interaction.h"

namespace drawing_window {

void DrawingFrameCommandHost::ZoomByFactor(double factor) { View().ZoomBy(factor, false); }
void DrawingFrameCommandHost::ZoomExtents() { View().ZoomExtentsOfDrawing(); }
void DrawingFrameCommandHost::ZoomPrevious() { View().ZoomPrevious(); }
CRectD DrawingFrameCommandHost::VisibleRect() { return View().GetCurrentViewRect(); }
void DrawingFrameCommandHost::ZoomToRect(const CRectD& rect) { View().ZoomToRect(rect, true); }

void DrawingFrameCommandHost::OpenHelp() {
  if (auto* app = CVelkorFoamApp::Instance()) app->WinHelp(0, false);
}

DrawingFrameFormatTarget::DrawingFrameFormatTarget(CDrawingViewWidget& view, drawing_view::CDrawingCommands& commands,
                                                   QWidget& commandLine, std::function<void()> openLayers)
    : view_(view), commands_(commands), commandLine_(commandLine), openLayers_(std::move(openLayers)) {}
CCadDrawing& DrawingFrameFormatTarget::Drawing() { return view_.View().GetViewDrawing(); }
display::CDrawingContext& DrawingFrameFormatTarget::Context() { return view_.View().DrawingContext(); }
bool DrawingFrameFormatTarget::ChooseColour(bool fill, int& colour) {
  return ChooseDrawingColour(Drawing(), fill, colour, &view_);
}
void DrawingFrameFormatTarget::Redraw() { view_.View().RedrawDrawing(false); }
void DrawingFrameFormatTarget::FocusCommandLine() { commandLine_.setFocus(); }

}  // namespace drawing_window

// The command row keeps its 60 pixels and the drawing gets what is left after three borders. With
// cy 500 and a border of 4 that is 500 - 12 - 60 = 428; with cy 60 the result would be -12 and is
// held at 0.
FrameRows ComputeFrameRows(int cy, int frameBorderHeight) {
  FrameRows rows;
  rows.drawingIdeal = std::max(0, cy - 3 * frameBorderHeight - rows.commandIdeal);
  return rows;
}

// A drawing without a collection leaves the program's current units as they were.
void drawing_window::TakeUnitsOfDrawing(const CCadDrawing& drawing) {
  const CQvxCurves* c = drawing.GetCollection();
  if (!c) return;
  // These names are the fallback; the lookup below gets them by reference together with the
  // factor.
  drawing::CurrentUnits units{c->unitFactor, c->unitName, c->unitAbbreviation};
  // Named as the units table names the factor; a table that is not there
  // leaves the drawing's own names, without a word at every activation.
  if (platform::paths::FileExists(UnitsTable::DefaultFileName()))
    UnitsTable().FindByFactor(units.factor, units.name, units.abbreviation);
  drawing::SetCurrentUnits(units);
}

CDrawingChildFrame::CDrawingChildFrame(QWidget* parent, int draftingResource, int draftingPaneMargin)
    : QWidget(parent), draftingResource_(draftingResource), draftingPaneMargin_(draftingPaneMargin) {}

CDrawingChildFrame::~CDrawingChildFrame() = default;

// Stores addresses without taking ownership: the parts must outlive their use by this frame.
void CDrawingChildFrame::AttachFrameParts(CMyDocument& document, CDrawingViewWidget& view,
                                          CViewCad_EditPanel& commandLine, drawing_view::CDrawingCommands& commands) {
  frameDocument_ = &document;
  frameView_ = &view;
  frameCommandLine_ = &commandLine;
  frameCommands_ = &commands;
}

void CDrawingChildFrame::TypeIntoCommandLine() {
  // The handler looks up the command line when a key arrives, not when it is wired. Enter comes as
  // a carriage return and runs the line; other characters are merged into the present text, and
  // the focus then moves so that further typing goes straight to the widget.
  frameView_->onCharacter = [this](char typed) {
    if (typed == '\r') {
      ExecuteCommandLine();
      return;
    }
    frameCommandLine_->SetInputText(
        CDrawingView::TypeIntoCommandLine(frameCommandLine_->GetCurrentText(), typed, true));
    frameCommandLine_->setFocus();
  };
}

// The hooks keep this frame, the host and the format target by reference, so those must live as
// long as a hook can be called. The host's paneChanged and openOptions are not set here; an unset
// host hook is simply skipped.
void CDrawingChildFrame::WireFrameCommands(drawing_window::DrawingFrameCommandHost& host,
                                           drawing_view::ViewCommandRunner& runner,
                                           drawing_window::FormatComboTarget& formatTarget) {
  host.refreshFormatCombos = [this] {
    if (formatCombos_) formatCombos_->RefreshAll();
  };
  // The colour chooser of the word COLOR is the one of the colour combo's last item.
  host.chooseCurrentColor = [this, &formatTarget] {
    // formatCombos_ is read when the command runs, because it is null while the window is inactive
    // and is replaced over activations.
    drawing_window::ChooseViewCurrentColour(frameView_->View(), formatTarget, formatCombos_);
  };
  host.showProperties = [this] {
    drawing_window::ShowSelectionProperties(frameView_->View(), *frameCommands_, formatCombos_, this);
  };
  host.openPrintLayout = [this] {
    CVelkorFoamApp* app = CVelkorFoamApp::Instance();
    if (!app) return;
    drawing_window::RunPrintLayout(frameView_->View(), *frameCommands_, this, app->Printer(),
                               [app](QPrinter&) { return app->ShowPrintSetup(); });
  };
  host.openLayersManager = [this] { OpenLayersManager(); };
  drawing_view::ViewCommandHooks& hooks = runner.hooks;
  hooks.executeCommandLine = [this] { ExecuteCommandLine(); };
  hooks.cancelCommand = [this] { CancelCommand(); };
  hooks.save = [this] { SaveDocument(false); };
  hooks.saveAs = [this] { SaveDocument(true); };
  hooks.print = [this] { PrintView(); };
  hooks.printPreview = [this] { PreviewPrintOfView(); };
  hooks.printSetup = [] {
    if (auto* app = CVelkorFoamApp::Instance()) app->ShowPrintSetup();
  };
  hooks.layersManager = [this] { OpenLayersManager(); };
  hooks.colorsManager = [&host] { host.ChooseCurrentColor(); };
  // The percentage is cut to a whole number: 12.7 zooms by 12.
  hooks.enlargeWorkingArea = [this](double percent) { frameView_->View().ZoomOutPercent(static_cast<int>(percent)); };
  // Inside the MDI area the subwindow is closed, which in turn asks this widget to close, so
  // closeEvent decides in both cases.
  hooks.closeWindow = [this] {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
      sub->close();
    else
      close();
  };
  // Empty: the contents; else the running command's page.
  hooks.help = [](const std::string& topic) {
    auto* app = CVelkorFoamApp::Instance();
    if (!app) return;
    if (topic.empty())
      app->WinHelp(0, false);
    else
      app->OpenHelpPage(topic);
  };
  runner.commandState = [this](int id, int& enabled, int& checked) {
    drawing_window::SharedCommandState(frameView_->View(), *frameCommands_, id, enabled, checked);
  };
}

// The combos are deleted at once and the pointer cleared, so FormatCombos and the hooks see null
// rather than a dead object.
void CDrawingChildFrame::ReleaseActivationParts() {
  delete formatCombos_;
  formatCombos_ = nullptr;
  DetachDraftingBar();
}

void CDrawingChildFrame::SyncCommandText() {
  // What the user typed is in the widget; the commands read it from their text.
  frameCommands_->Pane().SetText(frameCommandLine_->CommandText());
}

void CDrawingChildFrame::ExecuteCommandLine() {
  // The commands read the pane's text, not the widget's; without this step they would run an older
  // line.
  SyncCommandText();
  frameCommands_->ExecuteCommandLine();
  frameCommandLine_->ShowCommandText(frameCommands_->Pane());
  AfterCommandLine();
}

void CDrawingChildFrame::CancelCommand() {
  // Cancelling needs no sync first, since the typed text is not run; the widget just takes over
  // what the pane holds afterwards.
  frameCommands_->CancelCommand(true);
  frameCommandLine_->ShowCommandText(frameCommands_->Pane());
  AfterCancel();
}

bool CDrawingChildFrame::SaveDocument(bool saveAs) {
  SyncCommandText();
  // A failed or cancelled save stops here, so the title, the recent files and AfterSave are left
  // alone. The title and path are read after the save because Save As can change them.
  if (!SaveDocumentFile(saveAs)) return false;
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
    sub->setWindowTitle(platform::qt::ToQ(frameDocument_->title));
  AfterSave();
  if (CVelkorFoamApp* app = CVelkorFoamApp::Instance()) app->AddRecentFile(frameDocument_->pathName);
  return true;
}

std::string CDrawingChildFrame::ShownFile() const { return frameDocument_->pathName; }

void CDrawingChildFrame::OnMdiActivate(bool activate) {
  // A repeated report is dropped, so ActivateFrame runs once per change. This matters on closing,
  // where closeEvent deactivates the frame itself and the MDI area may report the same again.
  if (activate == active_) return;
  active_ = activate;
  ActivateFrame(activate, qobject_cast<CMainFrame*>(window()));
}

// Both refusals leave the frame active with its menus in place, because deactivation waits until
// the document has agreed to close. The workers are joined before CloseDocument so that none is
// still running on the drawing while it closes.
void CDrawingChildFrame::closeEvent(QCloseEvent* event) {
  if (!MayClose()) {
    event->ignore();
    return;
  }
  frameView_->JoinWorkers();
  if (!CloseDocument()) {
    event->ignore();
    return;
  }
  OnMdiActivate(false);
  event->accept();
}

void CDrawingChildFrame::ShowDraftingBar(CMainFrame& mainFrame, CDrawingView& view) {
  CStatusBarEx* bar = mainFrame.StatusBar();
  // The status bar is the Qt parent and may destroy the bar first; the QPointer then turns null by
  // itself.
  draftingBar_ = new CDialDraftingBar(draftingResource_, bar);
  draftingBar_->SetTarget(&view);
  draftingBar_->show();
  bar->AddControlPane(draftingBar_, draftingResource_, kDraftingPaneWidth, draftingPaneMargin_);
}

void CDrawingChildFrame::DetachDraftingBar() {
  if (!draftingBar_) return;
  // The target is cleared at once because deleteLater destroys the bar only when control is back
  // in the event loop, and until then it would still point to the view. A second call before that
  // does no harm.
  draftingBar_->SetTarget(nullptr);
  draftingBar_->deleteLater();
}

// Old entries are removed before new ones are added, so activating twice does not double the
// menus. The list holds the actions addMenu returned, which are needed to remove the menus again;
// it is emptied even without a main frame.
void CDrawingChildFrame::SwapMenus(CMainFrame* mainFrame, bool activate) {
  for (QAction* entry : menuBarEntries_)
    if (mainFrame) mainFrame->menuBar()->removeAction(entry);
  menuBarEntries_.clear();
  if (activate && mainFrame)
    for (QMenu* menu : menus_) menuBarEntries_.push_back(mainFrame->menuBar()->addMenu(menu));
}

void CDrawingChildFrame::ApplyFrameRows(QSplitter& splitter) {
  const int border = style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
  const FrameRows rows = ComputeFrameRows(height(), border);
  // The minimum heights are set before the sizes, since a splitter respects them when it shares
  // out the space.
  frameView_->setMinimumHeight(rows.drawingMinimum);
  frameCommandLine_->setMinimumHeight(rows.commandMinimum);
  splitter.setSizes({rows.drawingIdeal, rows.commandIdeal});
}

// Gives null without an application object, which callers must check. The printer selection and
// print dialog hooks stay unset, so the defaults apply.
std::unique_ptr<drawing_window::CadPrintCommands> CDrawingChildFrame::ViewPrintCommands() {
  CVelkorFoamApp* app = CVelkorFoamApp::Instance();
  if (!app) return nullptr;
  auto print = std::make_unique<drawing_window::CadPrintCommands>(frameView_->View(), app->Printer());
  drawing_view::CDrawingCommands& commands = *frameCommands_;
  print->runCommandText = [&commands](const std::string& text) { commands.RunCommandText(text); };
  return print;
}

int CDrawingChildFrame::PrintView() {
  int pages = 0;
  if (auto print = ViewPrintCommands()) pages = print->OnFilePrint();
  // Shown whatever the outcome, because a printer failure can run a command word that changes the
  // pane.
  frameCommandLine_->ShowCommandText(frameCommands_->Pane());
  return pages;
}

void CDrawingChildFrame::PreviewPrintOfView() {
  auto print = ViewPrintCommands();
  if (!print) return;
  // Its own window, gone with this window.
  CMultiPagePreviewView* preview = print->OnFilePrintPreview(this);
  frameCommandLine_->ShowCommandText(frameCommands_->Pane());
  if (!preview) return;
  // With this attribute the close triggered by the preview's own closed signal also deletes it, so
  // nobody else may delete it or keep the pointer.
  preview->setAttribute(Qt::WA_DeleteOnClose);
  connect(preview, &CMultiPagePreviewView::closed, preview, &QWidget::close);
  preview->show();
}
