#include "cad_window/cad_frame.h"

#include <QCloseEvent>
#include <QCursor>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <algorithm>

#include "app/main_frame.h"
#include "app/velkor_app.h"
#include "cad_window/cad_cam_settings.h"
#include "app/print_preview.h"
#include "cad_window/cad_commands.h"
#include "cad_window/cad_print.h"
#include "cad_window/cad_document.h"
#include "cad_window/cad_view_widget.h"
#include "cad_window/command_line_pane.h"
#include "cad_window/drafting_bar.h"
#include "drawing/cad_drawing.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/trace_log.h"
#include "wing/wing_settings.h"

using platform::qt::ToQ;

namespace cad_window {

// The commands of a CAD window run on the drawing of its view.
class FrameCommandHost : public CommandHost {
 public:
  explicit FrameCommandHost(CViewCadWidget& view) : view_(view) {}
  CCadDrawing& Drawing() override { return view_.View().GetViewDrawing(); }
  void Redraw(bool now) override { view_.View().RedrawDrawing(now); }
  void ZoomByFactor(double factor) override { view_.View().ZoomBy(factor, false); }
  void ZoomExtents() override { view_.View().ZoomExtentsOfDrawing(); }
  void ZoomPrevious() override { view_.View().ZoomPrevious(); }
  CRectD VisibleRect() override { return view_.View().GetCurrentViewRect(); }
  void ZoomToRect(const CRectD& rect) override { view_.View().ZoomToRect(rect, true); }
  void SetZoomCursor(int shape) override {
    // The box shapes are the system's move and size pointers.
    view_.viewport()->setCursor(shape == 350 ? Qt::SizeAllCursor : shape == 351 ? Qt::SizeHorCursor : Qt::BlankCursor);
  }
  void MovePointerTo(const CPoint2D& world) override {
    int x = 0, y = 0;
    view_.View().WorldToClient(world.x, world.y, x, y);
    QCursor::setPos(view_.viewport()->mapToGlobal(QPoint(x, y)));
  }
  std::function<void()> paneChanged;
  void PaneChanged() override {
    if (paneChanged) paneChanged();
  }

 private:
  CViewCadWidget& view_;
};

}  // namespace cad_window

FrameRows ComputeFrameRows(int cy, int frameBorderHeight) {
  FrameRows rows;
  rows.drawingIdeal = std::max(0, cy - 3 * frameBorderHeight - rows.commandIdeal);
  return rows;
}

CChildFrameCad::CChildFrameCad(std::unique_ptr<CDocCad> document, QWidget* parent)
    : QWidget(parent), document_(std::move(document)) {
  setObjectName(QStringLiteral("id%1").arg(kResourceId));
  splitter_ = new QSplitter(Qt::Vertical, this);
  view_ = new CViewCadWidget(*document_, splitter_);
  view_->resize(1000, 1000);
  commandLine_ = new CViewCad_EditPanel(splitter_);
  commandLine_->resize(1000, 20);
  splitter_->addWidget(view_);
  splitter_->addWidget(commandLine_);
  splitter_->setChildrenCollapsible(false);
  view_->View().focusDrawing = [this] { view_->setFocus(); };
  commandHost_ = std::make_unique<cad_window::FrameCommandHost>(*view_);
  commands_ = std::make_unique<cad_window::CViewCadCommands>(*commandHost_, TheCadCamSettings());
  commandHost_->paneChanged = [this] { commandLine_->ShowCommandText(commands_->Pane()); };
  commandLine_->ShowCommandText(commands_->Pane());
  commandLine_->onEnter = [this] { ExecuteCommandLine(); };
  commandLine_->onEscape = [this] { CancelCommand(); };
  commandLine_->onBackspace = [this](size_t caret) {
    SyncCommandText();
    // Positions in the widget count one character per line break.
    const std::string& text = commands_->Pane().GetText();
    size_t at = 0;
    for (size_t shown = 0; at < text.size() && shown < caret; ++at)
      if (text[at] != '\r') ++shown;
    commands_->Pane().Backspace(at);
    commandLine_->ShowCommandText(commands_->Pane());
  };
  view_->onCharacter = [this](char typed) {
    if (typed == '\r') {
      ExecuteCommandLine();
      return;
    }
    commandLine_->SetInputText(CViewCad::TypeIntoCommandLine(commandLine_->GetCurrentText(), typed, true));
    commandLine_->setFocus();
  };
  view_->View().refreshDraftingBar = [this] {
    if (draftingBar_) draftingBar_->UpdateButtons();
  };
}

void CChildFrameCad::SyncCommandText() {
  // What the user typed is in the widget; the commands read it from their text.
  const std::string shown = commandLine_->toPlainText().toStdString();
  std::string text;
  for (char c : shown) {
    if (c == '\n') text += '\r';
    text += c;
  }
  commands_->Pane().SetText(std::move(text));
}

void CChildFrameCad::ExecuteCommandLine() {
  SyncCommandText();
  commands_->ExecuteCommandLine();
  commandLine_->ShowCommandText(commands_->Pane());
}

namespace {
// The printing commands of the frame's view on the program's printer.
std::unique_ptr<cad_window::CadPrintCommands> PrintCommands(CViewCadWidget& view, cad_window::CViewCadCommands& commands) {
  CVelkorFoamApp* app = CVelkorFoamApp::Instance();
  if (!app) return nullptr;
  auto print = std::make_unique<cad_window::CadPrintCommands>(view.View(), app->Printer());
  print->runCommandText = [&commands](const std::string& text) { commands.RunCommandText(text); };
  return print;
}
}  // namespace

void CChildFrameCad::OnFilePrint() {
  if (auto print = PrintCommands(*view_, *commands_)) print->OnFilePrint();
  commandLine_->ShowCommandText(commands_->Pane());
}

void CChildFrameCad::OnFilePrintPreview() {
  auto print = PrintCommands(*view_, *commands_);
  if (!print) return;
  CMultiPagePreviewView* preview = print->OnFilePrintPreview(nullptr);
  commandLine_->ShowCommandText(commands_->Pane());
  if (!preview) return;
  preview->setAttribute(Qt::WA_DeleteOnClose);
  connect(preview, &CMultiPagePreviewView::closed, preview, &QWidget::close);
  preview->show();
}

void CChildFrameCad::CancelCommand() {
  commands_->CancelCommand(true);
  commandLine_->ShowCommandText(commands_->Pane());
}

CChildFrameCad::~CChildFrameCad() {
  if (draftingBar_) {
    draftingBar_->SetTarget(nullptr);
    draftingBar_->deleteLater();
  }
  if (active_) {
    TheCadCamSettings().SetTollUnits(CurrentWingSettings().TollMM);
    document_->SetActiveView(nullptr);
  }
  // The view goes before the document it shows.
  delete splitter_;
  splitter_ = nullptr;
}

void CChildFrameCad::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  splitter_->setGeometry(rect());
  const int border = style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
  const FrameRows rows = ComputeFrameRows(height(), border);
  view_->setMinimumHeight(rows.drawingMinimum);
  commandLine_->setMinimumHeight(rows.commandMinimum);
  splitter_->setSizes({rows.drawingIdeal, rows.commandIdeal});
}

void CChildFrameCad::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  view_->View().RequestRedraw();
}

void CChildFrameCad::closeEvent(QCloseEvent* event) {
  if (!document_->SaveModified()) {
    event->ignore();
    return;
  }
  view_->JoinWorkers();
  document_->OnCloseDocument();
  OnMdiActivate(false);
  event->accept();
}

void CChildFrameCad::OnMdiActivate(bool activate) {
  if (activate == active_) return;
  active_ = activate;
  auto* mainFrame = qobject_cast<CMainFrame*>(window());
  CViewCad& view = view_->View();
  CCadDrawing& drawing = document_->Drawing();
  if (activate) {
    if (mainFrame) {
      mainFrame->RemoveExtraStatusPanes();
      draftingBar_ = new CDialDraftingBar(CDialDraftingBar::kCadResource, mainFrame->StatusBar());
      draftingBar_->SetTarget(&view);
      draftingBar_->setFixedWidth(kDraftingPaneWidth);
      mainFrame->StatusBar()->addPermanentWidget(draftingBar_);
      draftingBar_->show();
    }
    commandLine_->setFocus();
    view.active = true;
    document_->SetActiveView(&view);
    view.RedrawDrawing(true);
    TheCadCamSettings().SetTollUnits(drawing.settings.tolerance);
    drawing.UpdateTolerance();
    CurrentDocumentPath() = document_->pathName;
    LogTrace("Switch to " + document_->pathName);
    if (mainFrame) {
      mainFrame->HideAllFrameToolBars();
      for (int id : {278, 294, 295, 325}) mainFrame->ShowFrameToolBar(id, -2, id == 325);
    }
  } else {
    if (draftingBar_) draftingBar_->SetTarget(nullptr);
    if (mainFrame) mainFrame->RemoveExtraStatusPanes();
    TheCadCamSettings().SetTollUnits(CurrentWingSettings().TollMM);
    view.active = false;
    view.RedrawDrawing(true);
  }
}

QMdiSubWindow* OpenCadWindow(QMdiArea& area, const std::string& path) {
  auto document = std::make_unique<CDocCad>();
  std::string opened = path;
  if (path.empty()) {
    PendingCadDrawing pending;
    CVelkorFoamApp* app = CVelkorFoamApp::Instance();
    if (app && app->pendingSource) {
      pending.title = app->pendingTitle;
      pending.collection = app->pendingSource;
    }
    const bool ok = document->OnNewDocument(pending.collection ? &pending : nullptr);
    if (app) app->pendingSource = nullptr;
    if (!ok) return nullptr;
  } else if (!document->OnOpenDocument(opened)) {
    return nullptr;
  }
  const std::string title = document->title;
  auto* frame = new CChildFrameCad(std::move(document));
  QMdiSubWindow* child = area.addSubWindow(frame);
  child->setAttribute(Qt::WA_DeleteOnClose);
  child->setWindowTitle(ToQ(title));
  // One dispatcher per area: the window left is deactivated before the new
  // one is activated, so that what the new one puts in force stays.
  if (!area.property("cadActivation").toBool()) {
    area.setProperty("cadActivation", true);
    QObject::connect(&area, &QMdiArea::subWindowActivated, &area, [&area](QMdiSubWindow* now) {
      CChildFrameCad* activated = nullptr;
      for (QMdiSubWindow* sub : area.subWindowList()) {
        auto* cad = qobject_cast<CChildFrameCad*>(sub->widget());
        if (!cad) continue;
        if (sub == now)
          activated = cad;
        else
          cad->OnMdiActivate(false);
      }
      if (activated) activated->OnMdiActivate(true);
    });
  }
  // Every CAD window opens maximised.
  child->showMaximized();
  if (area.activeSubWindow() == child || area.subWindowList().size() == 1) frame->OnMdiActivate(true);
  return child;
}
