/*
 * Joins the drawing view, the command line and the document of a CAD drawing into one MDI child.
 * Commands from menus, toolbar ids and the view's own keys go through RunViewCommand, while
 * shortcut texts go through RunShortcut to the interpreter; both first take in what was typed and
 * afterwards refresh command line, combos and drafting bar. Activation switches program-wide
 * state, such as tolerance, units, current path, toolbars and menus, to this drawing, and
 * deactivation puts the wing tolerance back. OpenCadWindow loads the document first and builds the
 * window only when that worked.
 */
#include "cad_window/cad_frame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QCursor>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "app/main_frame.h"
#include "app/status_bar_ex.h"
#include "app/velkor_app.h"
#include "drawing_view/cad_cam_settings.h"
#include "app/print_preview.h"
#include "cad_window/cad_edit_commands.h"
#include "drawing_window/cad_print.h"
#include "drawing_window/region_command.h"
#include "app/units_table.h"
#include "platform/paths.h"
#include "drawing/current_units.h"
#include "drawing_window/view_command_state.h"
#include "cad_window/cad_document.h"
#include "cad_window/cad_options_sheet.h"
#include "cad_window/cad_pane.h"
#include "drawing_view/ui/command_aliases.h"
#include "drawing_view/ui/command_line_pane.h"
#include "drawing_view/ui/drafting_bar.h"
#include "drawing_window/format_combos.h"
#include "drawing_window/properties_dialog.h"
#include "drawing_view/keyboard_shortcuts.h"
#include "drawing_view/view_commands.h"
#include "drawing_view/ui/view_menu.h"
#include "controls/toolbar.h"
#include "drawing_view/view_command_host.h"
#include "drawing/cad_drawing.h"
#include "drawing/drawing_list.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"
#include "platform/trace_log.h"
#include "platform/user_interaction.h"
#include "styles/ui/color_dialog.h"
#include "styles/ui/lineweight_manager_dialog.h"
#include "styles/ui/managers/layers_manager_dialog.h"
#include "platform/byte_stream.h"
#include "wing/wing_settings.h"

using platform::qt::ToQ;

namespace cad_window {
using namespace drawing_window;
using namespace drawing_view;

// The status bar's message pane keeps its width less this beside the CAD drafting bar.
constexpr int kDraftingPaneMargin = 460;

// The commands of a CAD window run on the drawing of its view; the zoom
// box and typed points move the system pointer.
class FrameCommandHost : public DrawingFrameCommandHost {
 public:
  explicit FrameCommandHost(CViewCadWidget& view) : DrawingFrameCommandHost(view.View()), view_(view) {}
  // Shape 350 gives the move pointer and 351 the horizontal size pointer; any other value hides
  // the pointer over the view.
  void SetZoomCursor(int shape) override {
    // The box shapes are the system's move and size pointers.
    view_.viewport()->setCursor(shape == 350 ? Qt::SizeAllCursor : shape == 351 ? Qt::SizeHorCursor : Qt::BlankCursor);
  }
  // Goes from world to viewport pixels and from there to screen coordinates, since QCursor::setPos
  // expects a global position.
  void MovePointerTo(const CPoint2D& world) override {
    int x = 0, y = 0;
    view_.View().WorldToClient(world.x, world.y, x, y);
    QCursor::setPos(view_.viewport()->mapToGlobal(QPoint(x, y)));
  }
  // True when at least one of the two buttons is held; the right button alone does not count.
  bool LeftOrMiddleDown() const override {
    return (QGuiApplication::mouseButtons() & (Qt::LeftButton | Qt::MiddleButton)) != Qt::NoButton;
  }

 private:
  CViewCadWidget& view_;
};

// Behaves exactly as its base; the header forward-declares it under this name.
class FrameFormatTarget : public DrawingFrameFormatTarget {
 public:
  using DrawingFrameFormatTarget::DrawingFrameFormatTarget;
};

}  // namespace cad_window

// Builds the parts in the order they depend on each other: the view needs the document, the
// command host the view, the interpreter the host, and the format target and command runner the
// interpreter. The document must not be null, as it is dereferenced at once.
CChildFrameCad::CChildFrameCad(std::unique_ptr<CDocCad> document, QWidget* parent)
    : CDrawingChildFrame(parent, CDialDraftingBar::kCadResource, cad_window::kDraftingPaneMargin), document_(std::move(document)) {
  setObjectName(QStringLiteral("id%1").arg(kResourceId));
  splitter_ = new QSplitter(Qt::Vertical, this);
  view_ = new CViewCadWidget(*document_, splitter_);
  view_->resize(1000, 1000);
  commandLine_ = new CViewCad_EditPanel(splitter_);
  commandLine_->resize(1000, 20);
  splitter_->addWidget(view_);
  splitter_->addWidget(commandLine_);
  // Neither the drawing nor the command line can be dragged down to nothing with the splitter
  // handle.
  splitter_->setChildrenCollapsible(false);
  view_->View().focusDrawing = [this] { view_->setFocus(); };
  commandHost_ = std::make_unique<cad_window::FrameCommandHost>(*view_);
  commands_ = std::make_unique<cad_window::CViewCadCommands>(*commandHost_, TheCadCamSettings());
  commands_->Register(drawing_window::MakeCreateRegionCommand());
  commandHost_->paneChanged = [this] { commandLine_->ShowCommandText(commands_->Pane()); };
  // The view gets a plain pointer; commands_ stays owned here, and the destructor deletes the view
  // while the interpreter still exists.
  view_->View().AttachCommands(commands_.get());
  AttachFrameParts(*document_, *view_, *commandLine_, *commands_);
  // The text is dropped when the active window is not the main frame, for example while a dialog
  // is in front.
  view_->onStatusText = [](const std::string& text) {
    if (auto* main = qobject_cast<CMainFrame*>(QApplication::activeWindow()))
      main->StatusBar()->showMessage(ToQ(text));
  };
  commandLine_->ShowCommandText(commands_->Pane());
  commandLine_->onEnter = [this] { ExecuteCommandLine(); };
  commandLine_->onEscape = [this] { CancelCommand(); };
  commandLine_->onBackspace = [this](size_t caret) {
    SyncCommandText();
    // Positions in the widget count one character per line break.
    const std::string& text = commands_->Pane().GetText();
    // Turns the widget's caret into an index into the pane text by not counting carriage returns.
    // For "ab", CR, LF, "cd" and caret 4 the loop passes a, b, CR, LF and c, so at ends at 5. A
    // caret beyond the text stops at its size.
    size_t at = 0;
    for (size_t shown = 0; at < text.size() && shown < caret; ++at)
      if (text[at] != '\r') ++shown;
    commands_->Pane().Backspace(at);
    commandLine_->ShowCommandText(commands_->Pane());
  };
  TypeIntoCommandLine();
  view_->View().refreshDraftingBar = [this] { RefreshDraftingBar(); };
  // Typed words go through the aliases first.
  commands_->aliases = [](const std::string& word) {
    // A word the alias table leaves unchanged is answered with an empty string, so only a real
    // replacement is returned.
    std::string command = TheCommandAliases().Lookup(word, false);
    return command == word ? std::string() : command;
  };
  formatTarget_ = std::make_unique<cad_window::FrameFormatTarget>(*view_, *commands_, *commandLine_);
  // Fills the function that the already registered word LWEIGHT refers to; until here the word
  // opens nothing.
  commands_->openLineweightManager = [this] { OpenLineweightManager(); };
  commandHost_->openOptions = [this] { cad_window::RunCadOptions(&view_->View(), this); };
  viewCommands_ = std::make_unique<drawing_view::ViewCommandRunner>(view_->View(), *commands_);
  WireFrameCommands(*commandHost_, *viewCommands_, *formatTarget_);
  // Hands back whether the runner ran the command. The buttons are refreshed in both cases.
  view_->View().onMenuCommand = [this](int id) {
    const bool ran = viewCommands_->Run(id);
    RefreshDraftingBar();
    return ran;
  };
  drawing_view::ViewCommandHooks& hooks = viewCommands_->hooks;
  hooks.backspace = [this] {
    if (view_->onCharacter) view_->onCharacter('\b');
  };
  hooks.exportDxf = [this] { ExportDxf(); };
  hooks.zoomToRasterResolution = [this] { ZoomToRasterResolution(); };
  hooks.chooseRasterColour = [this] {
    CCadDrawing& drawing = view_->View().GetViewDrawing();
    CDialColor& palette = drawing.palette;
    // palette is the drawing's own, so these display settings remain after a cancel; only
    // rasterLineColour waits for the dialog to be accepted. A negative colour is shown as index 7.
    palette.shownIndex = drawing.rasterLineColour >= 0 ? drawing.rasterLineColour : 7;
    palette.fillMode = false;
    palette.showByLayer = palette.showByBlock = false;  // any colour, nothing by layer or block
    // Stays in force until the lambda returns, so it covers the dialog and the redraw after it.
    const ScopedFeedbackOff off;
    view_->update();
    styles::ui::ColorDialog dialog(palette, nullptr, this);
    if (dialog.exec() != QDialog::Accepted) return;
    drawing.rasterLineColour = palette.resultIndex;
    drawing.SetRasterLineColor();
    view_->View().RedrawDrawing(false);
  };
  hooks.toggleHatchRendering = [this] {
    display::CDrawingContext& context = view_->View().DrawingContext();
    context.fillEnabled = !context.fillEnabled;
  };
  hooks.toolbar = [this](int toolbar, bool customise) { drawing_window::RunToolbarCommand(*this, toolbar, customise); };
  // Menu entries come in without key state, hence the empty keys.
  menus_ = drawing_view::CreateCadViewMenus(this, [this](int id) { RunViewCommand(id, {}); });
  for (QMenu* menu : menus_)
    connect(menu, &QMenu::aboutToShow, this, [this] { drawing_view::UpdateCadViewMenus(menus_, *viewCommands_); });
  // Both widgets are filtered, so eventFilter sees a key press before the view or the command line
  // handles it.
  view_->installEventFilter(this);
  commandLine_->installEventFilter(this);
}

// The order matters: the typed text is read into the pane before the command runs, and the pane is
// shown again afterwards, since the command may have changed it. Whether the runner knew the id is
// not reported; OnFrameCommand checks that beforehand.
void CChildFrameCad::RunViewCommand(int id, const drawing_view::ViewKeys& keys) {
  // What the user typed is in the widget; the command line reads its text.
  SyncCommandText();
  viewCommands_->Run(id, keys);
  commandLine_->ShowCommandText(commands_->Pane());
  // Zooms and scrolls move the bars; selections show in the format combos.
  view_->ScrollStateChanged();
  RefreshFormatFromSelection();
  RefreshDraftingBar();
}

void CChildFrameCad::RefreshDraftingBar() {
  // A mode may change from a menu, a key or a typed word: the buttons follow.
  if (draftingBar_) draftingBar_->UpdateButtons();
}

bool CChildFrameCad::SaveDocumentFile(bool saveAs) { return saveAs ? document_->SaveAs() : document_->Save(); }

void CChildFrameCad::AfterSave() { CurrentDocumentPath() = document_->pathName; }

// True means that the id belongs to a view command and was passed on, not that the command
// succeeded. An unknown id changes nothing, and the typed text is not even read.
bool CChildFrameCad::OnFrameCommand(int id) {
  if (!HasFrameCommand(id)) return false;
  RunViewCommand(id, {});
  return true;
}

bool CChildFrameCad::HasFrameCommand(int id) const { return drawing_view::FindViewCommand(id) != nullptr; }

void CChildFrameCad::RefreshFormatFromSelection() {
  if (formatCombos_) formatCombos_->RefreshFormatFromSelection(false);
}

// The shortcut table is asked first and so wins over the view's built-in keys. The second lookup
// is for the view alone; in the command line a key without a shortcut goes on as ordinary typing.
// Returning true swallows the key, and a command id of 0 means the key has no command.
bool CChildFrameCad::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == view_ || watched == commandLine_) && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (const std::string* text = drawing_view::ShortcutCommandFor(*key, TheKeyShortcutTable(), watched == commandLine_)) {
      RunShortcut(*text);
      return true;
    }
  }
  if (watched == view_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const drawing_view::KeyCommand command = drawing_view::ViewCommandForKey(key->key(), key->modifiers());
    if (command.id != 0) {
      RunViewCommand(command.id, command.keys);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// Works like RunViewCommand, except that the interpreter runs a command text instead of the runner
// an id.
void CChildFrameCad::RunShortcut(const std::string& commandText) {
  SyncCommandText();
  commands_->RunCommandText(commandText);
  commandLine_->ShowCommandText(commands_->Pane());
  view_->ScrollStateChanged();
  RefreshFormatFromSelection();
  RefreshDraftingBar();
}

void CChildFrameCad::AfterCommandLine() {
  RefreshFormatFromSelection();
  RefreshDraftingBar();
}

void CChildFrameCad::OnFilePrint() { PrintView(); }

void CChildFrameCad::OnFilePrintPreview() { PreviewPrintOfView(); }

void CChildFrameCad::OpenLineweightManager() {
  CViewCad& view = view_->View();
  CCadDrawing& drawing = view.GetViewDrawing();
  const ScopedFeedbackOff off;
  // Writes the lineweight table to bytes, so that the states before and after the dialog can be
  // compared as a whole without looking at single entries.
  const auto stored = [&drawing] {
    platform::ByteWriter out;
    drawing.lineweights.Write(out);
    return out.TakeBuffer();
  };
  const std::vector<uint8_t> before = stored();
  drawing.lineweights.palette = &drawing.palette;
  styles::ui::LineweightManagerDialog dialog(drawing.lineweights, this);
  const bool accepted = dialog.exec() == QDialog::Accepted;
  // Accepting the dialog without changing a value leaves the drawing unmodified, because the bytes
  // are equal.
  if (accepted && stored() != before) {
    drawing.MarkModified();
    view.RedrawDrawing(false);
  } else {
    view.RedrawDrawing(true);
  }
}

void CChildFrameCad::OpenLayersManager() {
  CCadDrawing& drawing = view_->View().GetViewDrawing();
  std::vector<styles::ui::LayersManagerModel::OtherDrawing> others;
  CDrawingList& list = document_->DrawingList();
  // Skips empty list entries, the drawing being edited and drawings without a collection. Of three
  // drawings, with the edited one and one lacking a collection among them, a single one is
  // offered.
  for (int i = 0; i < list.GetCount(); ++i)
    if (CCadDrawing* other = list.GetAt(i); other && other != &drawing && other->GetCollection())
      others.push_back({other->GetCollection(), other->GetPath()});
  drawing_window::RunLayersManager(view_->View(), std::move(others), formatCombos_, this);
}

void CChildFrameCad::ExportDxf() {
  CCadDrawing& drawing = view_->View().GetViewDrawing();
  platform::FileRequest request;
  request.caption = platform::LoadText(platform::text_id::kCadExportDxfTitle);
  // An untitled drawing has no file of its own, so its proposed path serves instead. A source
  // "part.kv1" proposes "part.dxf"; an empty one leaves the file name unset.
  const std::string& source = drawing.IsUntitled() ? drawing.GetProposedPath() : drawing.GetPath();
  if (!source.empty()) request.fileName = std::filesystem::path(source).replace_extension(".dxf").string();
  request.defaultExtension = ".dxf";
  request.filters = {{platform::LoadText(platform::text_id::kCadDxfFilterName), {"*.dxf"}}};
  const std::optional<std::string> chosen = platform::UI().ChooseFileToSave(request);
  // A cancelled dialog ends here without a message; exceptions from the export itself are reported
  // through the interpreter.
  if (!chosen) return;
  try {
    // Layers the file cannot name are renamed: the combos show the new names.
    if (document_->ExportDxf(drawing, *chosen) && formatCombos_) formatCombos_->RefreshLayerCombo();
  } catch (const std::exception& e) {
    commands_->ReportException("CViewCad::OnFileEsportasudxf", e);
  }
}

// Measures how large the picture appears, scales by picture width over shown width, and measures
// again, at most five times. Only the width sets the factor; the height follows because the
// mapping keeps the aspect. Without a picture nothing happens.
void CChildFrameCad::ZoomToRasterResolution() {
  CViewCad& view = view_->View();
  const CBackgroundImage& raster = view.GetViewDrawing().background;
  if (!raster.HasPicture()) return;
  const CRectD& place = raster.placement;
  const int width = raster.picture->Width(), height = raster.picture->Height();
  // The rounding of the scroll sizes may need a few passes to land within a pixel.
  for (int pass = 0; pass < 5; ++pass) {
    // Absolute values, as device coordinates may run against the world axes.
    const int shownWidth = std::abs(view.WorldToDeviceX(place.right) - view.WorldToDeviceX(place.left));
    const int shownHeight = std::abs(view.WorldToDeviceY(place.top) - view.WorldToDeviceY(place.bottom));
    // Also keeps the division by shownWidth below from dividing by zero.
    if (shownWidth <= 0 || shownHeight <= 0) break;
    // Both directions must be within one pixel; a 800 by 600 picture shown at 801 by 599 is
    // accepted.
    if (std::abs(shownWidth - width) <= 1 && std::abs(shownHeight - height) <= 1) break;
    // The mapping keeps the aspect and leaves a margin inside the scroll area.
    const double factor = static_cast<double>(width) / shownWidth;
    const int margin = 2 * CDrawingScrollView::kScrollMargin;
    // The margin does not scale, so it is taken off before and added back after. A picture 800
    // wide shown at 400 gives factor 2; with a scroll width of 1000 and a margin of, say, 20, the
    // new width is 980 * 2 + 20 = 1980.
    const double scrollWidth = std::round((view.ScrollWidth() - margin) * factor) + margin;
    const double scrollHeight = std::round((view.ScrollHeight() - margin) * factor) + margin;
    if (view.EnlargedMode() || scrollWidth > CDrawingScrollView::kMaxScrollExtent ||
        scrollHeight > CDrawingScrollView::kMaxScrollExtent || scrollWidth < view.ViewportWidth() ||
        scrollHeight < view.ViewportHeight()) {
      // Past the largest scroll area, or below the window's size, the zoom
      // moves the world window instead.
      view.ZoomBy(factor, false);
      // The next pass measures the result of this zoom, as it does after a change of the scroll
      // area.
      continue;
    }
    view.ResizeScrollArea(static_cast<int>(scrollWidth), static_cast<int>(scrollHeight));
  }
  view.RedrawDrawing(false);
}

// Tidies up what activation set when the window goes while still active. The splitter is deleted
// by hand because members such as document_ and commands_ are destroyed right after this body,
// while Qt would delete child widgets only later, in the base destructor, when the view's document
// was already gone.
CChildFrameCad::~CChildFrameCad() {
  // The menus go with this window, and their entries in the menu bar with them.
  ReleaseActivationParts();
  if (view_) view_->removeEventFilter(this);
  if (active_) {
    TheCadCamSettings().SetTollUnits(CurrentWingSettings().TollMM);
    document_->SetActiveView(nullptr);
  }
  // The view goes before the document it shows.
  delete splitter_;
  splitter_ = nullptr;
}

// The splitter first fills the whole frame; the rows are then applied to that new size.
void CChildFrameCad::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  splitter_->setGeometry(rect());
  ApplyFrameRows(*splitter_);
}

void CChildFrameCad::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  view_->View().RequestRedraw();
}

bool CChildFrameCad::MayClose() { return document_->SaveModified(); }

// Cannot refuse: the question to the user belongs to MayClose. It waits for a running backup,
// which a worker thread writes from this document.
bool CChildFrameCad::CloseDocument() {
  document_->OnCloseDocument();
  return true;
}

bool CChildFrameCad::SaveModified() { return document_->SaveModified(); }
// Asks the drawing's modification count and puts no question to the user, unlike SaveModified.
bool CChildFrameCad::HasUnsavedChanges() const { return document_->Drawing().GetModifiedCount() > 0; }

// Without a main frame, activation still switches view, tolerance, units and current path, and
// leaves out status panes, toolbars, menus and combos.
void CChildFrameCad::ActivateFrame(bool activate, CMainFrame* mainFrame) {
  CViewCad& view = view_->View();
  CCadDrawing& drawing = document_->Drawing();
  if (activate) {
    if (mainFrame) {
      mainFrame->RemoveExtraStatusPanes();
      ShowDraftingBar(*mainFrame, view);
    }
    commandLine_->setFocus();
    view.active = true;
    document_->SetActiveView(&view);
    view.RedrawDrawing(true);
    // The tolerance in these settings is shared by the program, so the active drawing puts its own
    // there before updating itself; deactivation and the destructor restore the wing's.
    TheCadCamSettings().SetTollUnits(drawing.settings.tolerance);
    drawing.UpdateTolerance();
    CurrentDocumentPath() = document_->pathName;
    LogTrace("Switch to " + document_->pathName);
    drawing_window::TakeUnitsOfDrawing(drawing);
    if (mainFrame) {
      // Hiding comes first, or it would undo the four toolbars shown next.
      mainFrame->HideAllFrameToolBars();
      for (int id : {278, 294, 295, 325}) mainFrame->ShowFrameToolBar(id, -2, id == 325);
      SwapMenus(mainFrame, true);
      // A second activation without a deactivation in between would otherwise leave the old combos
      // alive beside the new ones. Deleting null is harmless.
      delete formatCombos_;
      formatCombos_ = new drawing_window::CFormatCombos(
          *formatTarget_, mainFrame->FormatCombo(325, controls::kLayerPickerSlot),
          mainFrame->FormatCombo(325, controls::kLineColorSlot), mainFrame->FormatCombo(325, controls::kHatchColorSlot),
          mainFrame->FormatCombo(325, controls::kHatchTransparencySlot), this);
      formatCombos_->RefreshAll();
    }
  } else {
    delete formatCombos_;
    // Must be null while the window is inactive, since RefreshFormatFromSelection and ExportDxf
    // test it before use.
    formatCombos_ = nullptr;
    SwapMenus(mainFrame, false);
    if (draftingBar_) draftingBar_->SetTarget(nullptr);
    if (mainFrame) mainFrame->RemoveExtraStatusPanes();
    TheCadCamSettings().SetTollUnits(CurrentWingSettings().TollMM);
    view.active = false;
    view.RedrawDrawing(true);
  }
}

QMdiSubWindow* OpenCadWindow(QMdiArea& area, const std::string& path) {
  auto document = std::make_unique<CDocCad>();
  // A copy, because opening may rewrite the path and the caller's is const.
  std::string opened = path;
  if (path.empty()) {
    PendingCadDrawing pending;
    CVelkorFoamApp* app = CVelkorFoamApp::Instance();
    // The pending collection decides: without it the title and background left in the application
    // are ignored and the drawing starts empty.
    if (app && app->pendingSource) {
      pending.title = app->pendingTitle;
      pending.collection = app->pendingSource;
      pending.backgroundPath = app->pendingBackgroundPath;
      pending.backgroundPlacement = app->pendingBackgroundPlacement;
    }
    const bool ok = document->OnNewDocument(pending.collection ? &pending : nullptr);
    // Cleared even when creation failed, so the next new drawing does not pick up the same
    // collection again.
    if (app) {
      app->pendingSource = nullptr;
      app->pendingBackgroundPath.clear();
    }
    if (!ok) return nullptr;
  } else if (!document->OnOpenDocument(opened)) {
    return nullptr;
  }
  // Read before the document moves into the frame, after which the local pointer is null.
  const std::string title = document->title;
  auto* frame = new CChildFrameCad(std::move(document));
  QMdiSubWindow* child = area.addSubWindow(frame);
  child->setAttribute(Qt::WA_DeleteOnClose);
  child->setWindowTitle(ToQ(title));
  ConnectMdiActivation(area);
  // Every CAD window opens maximised.
  child->showMaximized();
  // Activates the frame directly when its child is already the active one or the only one, so
  // these cases do not depend on a later activation signal.
  if (area.activeSubWindow() == child || area.subWindowList().size() == 1) frame->OnMdiActivate(true);
  return child;
}
