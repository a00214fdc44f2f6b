/*
 * Shows a CAM document as an MDI window with a toolpath tree, a drawing view and a command line,
 * all wired to one command runner by callbacks. Commands from menus, the tree and the view go
 * through RunCommand, which tries the CAM commands before the view commands, while shortcut keys
 * arrive through the event filter. Both paths end by showing the prompt again and by
 * RefreshTreeIfChanged, which also remakes the toolpaths. InstallCamWindow connects the window and
 * its dialogs to the program at start-up. Open frames enter themselves in a shared list and leave
 * it when destroyed.
 */
#include "cam_window/cam_frame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>
#include <vector>

#include "app/document_templates.h"
#include "app/pane_splitter.h"
#include "drawing_window/format_combos.h"
#include "drawing_window/properties_dialog.h"
#include "drawing_window/child_frame.h"
#include "drawing_window/region_command.h"
#include "controls/toolbar.h"
#include "platform/command_ids.h"
#include "platform/string_ids.h"
#include "app/program_globals.h"
#include "cam/tool_database.h"
#include "cam/ui/tool_database_dialogs.h"
#include "app/main_frame.h"
#include "app/status_bar_ex.h"
#include "app/program_globals.h"
#include "app/velkor_app.h"
#include "cam/ui/output_dialogs.h"
#include "cam_window/cam_dialogs.h"
#include "drawing_window/selection_dialogs.h"
#include "drawing_window/cad_print.h"
#include "drawing_window/view_command_state.h"
#include "app/units_table.h"
#include "cam/ui/new_cam_project_dialog.h"
#include "cam/ui/toolpath_dialogs.h"
#include "cam_window/cam_commands.h"
#include "cam_window/cam_dialogs.h"
#include "cam_window/cam_menu_commands.h"
#include "cam_window/cam_toolpath_ops.h"
#include "drawing_view/ui/view_menu.h"
#include "drawing_view/view_commands.h"
#include "app/print_preview.h"
#include <QMenu>
#include <QMenuBar>
#include "cam_window/cam_document.h"
#include "cam_window/cam_options_sheet.h"
#include "drawing/cam_drawing.h"
#include "drawing/linear_tolerance.h"
#include "drawing_view/cad_cam_settings.h"
#include "drawing_view/command_text.h"
#include "drawing_view/keyboard_shortcuts.h"
#include "drawing_view/view_command_host.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/settings_file.h"
#include "platform/trace_log.h"

using platform::qt::ToQ;

namespace cam_window {
using namespace drawing_window;

class FrameCommandHost : public drawing_window::DrawingFrameCommandHost {
 public:
  explicit FrameCommandHost(CViewCam& view) : DrawingFrameCommandHost(view), camView_(view) {}
  // A command shows what it changed: the toolpaths are made again first.
  void Redraw(bool now) override {
    camView_.PrepareToolpaths();
    DrawingFrameCommandHost::Redraw(now);
  }

 private:
  // Kept besides the base's reference because PrepareToolpaths is needed on the CAM view itself.
  CViewCam& camView_;
};

// The combos of toolbar 134 serve the view of the active CAM window.
class FrameFormatTarget : public drawing_window::DrawingFrameFormatTarget {
 public:
  using DrawingFrameFormatTarget::DrawingFrameFormatTarget;
};

namespace {
// The status bar's message pane keeps its width less this beside the CAM drafting bar.
constexpr int kDraftingPaneMargin = 500;

// Does not own the frames: the constructor adds each one as its last step and the destructor takes
// it out, so no entry outlives its window.
std::vector<CChildFrameCam*>& OpenFrames() {
  static std::vector<CChildFrameCam*> frames;
  return frames;
}

// The offered units of the program's units table.
std::vector<cam::CamUnit> OfferedCamUnits() {
  const UnitsTable table;
  std::vector<cam::CamUnit> units;
  // The result holds only the offered rows, so a position in it is not an index into the units
  // table.
  for (size_t i : table.OfferedIndices()) units.push_back({table.Name(i), table.Abbreviation(i), table.Numbers(i).x});
  return units;
}

// The new-project dialog on the program INI file; locked values (the
// material setup's) replace what the file holds. False when cancelled.
bool RunNewCamProjectDialog(NewCamProjectValues& values) {
  CSettingsFile file;
  CVelkorFoamApp* app = CVelkorFoamApp::Instance();
  CDialNewCamProject dialog(file, OfferedCamUnits(), app ? app->MainFrame() : nullptr);
  if (values.locked) dialog.values = values;
  // The caller's values are written only after this test, so a cancelled dialog leaves them as
  // they were.
  if (dialog.exec() != QDialog::Accepted) return false;
  values = dialog.values;
  return true;
}

// Starts from unlocked values, so the dialog shows what the INI file holds. No value means
// cancelled, and OpenCamWindow then makes no window.
std::optional<NewCamProjectValues> AskNewCamProject() {
  NewCamProjectValues values;
  if (!RunNewCamProjectDialog(values)) return std::nullopt;
  return values;
}

// Holds the replaceable question for a new project's values; until SetNewCamProjectAsk is called
// it is the dialog.
NewCamProjectAsk& Ask() {
  static NewCamProjectAsk ask = AskNewCamProject;
  return ask;
}
}  // namespace

}  // namespace cam_window

// The view is made through a factory because it needs the host that the base class supplies. The
// document is captured by reference and must outlive the widget, which the frame's destructor sees
// to.
CViewCamWidget::CViewCamWidget(CDocCam& document, QWidget* parent)
    : CDrawingViewWidget([&document](drawing_view::DrawingViewHost& host) { return std::make_unique<CViewCam>(document, host); },
                         parent) {
}

// Takes over the document and builds in order of need: the panes, the command host on the view,
// the commands on the host, then the format target and view commands that use both. Callbacks
// capture this, so the parts they reach must exist before they can fire. The view's initial update
// comes after the wiring.
CChildFrameCam::CChildFrameCam(std::unique_ptr<CDocCam> document, QWidget* parent)
    : CDrawingChildFrame(parent, CDialDraftingBar::kCamResource, cam_window::kDraftingPaneMargin), document_(std::move(document)) {
  setObjectName(QStringLiteral("id%1").arg(kResourceId));
  // The tree beside the view over the command line; the profile keeps the
  // pane sizes of both splitters (0 and 1) between runs.
  outer_ = new CPaneSplitter(0, this);
  // Made without a parent: the splitters take over the tree, the view and the command panel, so
  // deleting outer_ deletes them all.
  tree_ = new CViewCam_Tree;
  outer_->Create(tree_, nullptr, true);
  view_ = new CViewCamWidget(*document_);
  commandPanel_ = new CViewCam_EditPanel;
  nested_ = outer_->AddNestedSplitter(1, view_, commandPanel_, false);
  // Extra width goes to the right-hand side and extra height to the view, so the tree and the
  // command line keep their size when the window grows.
  outer_->setStretchFactor(1, 1);
  nested_->setStretchFactor(0, 1);
  if (outer_->HasSavedState()) {
    outer_->LoadState();
  } else {
    // Used when no state was saved. The splitter treats the numbers as proportions, so the tree
    // gets about a fifth of the width.
    outer_->setSizes({200, 800});
    nested_->setSizes({1000, 60});
  }
  // The panes fill the window as it is resized.
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(outer_);

  commandHost_ = std::make_unique<cam_window::FrameCommandHost>(view_->View());
  commandHost_->openOptions = [this] { cam_window::RunCamOptions(&view_->View().GetViewDrawing(), view_); };
  commands_ = std::make_unique<CViewCamCommands>(*commandHost_, TheCadCamSettings());
  commands_->Register(drawing_window::MakeCreateRegionCommand());
  // Set once commands_ exists, since the callback reads the prompt from it.
  commandHost_->paneChanged = [this] { commandPanel_->ShowCommandText(commands_->Pane()); };
  // The view gets a plain pointer; the destructor takes it back before the commands are destroyed.
  view_->View().AttachCommands(commands_.get());
  AttachFrameParts(*document_, *view_, *commandPanel_, *commands_);
  view_->View().focusDrawing = [this] { view_->setFocus(); };
  commandPanel_->ShowCommandText(commands_->Pane());
  commandPanel_->onEnter = [this] { ExecuteCommandLine(); };
  commandPanel_->onEscape = [this] { CancelCommand(); };
  TypeIntoCommandLine();
  document_->redrawViews = [this] { view_->View().RedrawDrawing(true); };

  // The toolpath tree: its selection is what the toolpath commands act on.
  commands_->selectedToolpath = [this](bool allowChild) { return tree_ ? tree_->GetSelectedToolpath(allowChild) : -1; };
  commands_->selectedItem = [this] { return tree_ ? tree_->GetSelectedItemId() : -1; };
  commands_->fillTree = [this](int select) {
    if (!tree_) return;
    tree_->FillTree(select);
    treeSignature_.clear();
    RefreshTreeIfChanged();
  };
  tree_->selectionChanged = [this] {
    if (view_) view_->View().RedrawDrawing(true);
  };
  tree_->runCommand = [this](int id) { RunCommand(id); };
  tree_->commandState = [this](int id, int& enabled, int& checked) { CommandState(id, enabled, checked); };
  // Takes the handler the view has at this moment, so typing in the tree goes the same way as
  // typing in the view. A handler given to the view later would not reach the tree.
  tree_->onCharacter = view_->onCharacter;
  tree_->Attach(&document_->Drawing(), commands_.get());
  RefreshTreeIfChanged();

  formatTarget_ = std::make_unique<cam_window::FrameFormatTarget>(*view_, *commands_, *commandPanel_,
                                                                 [this] { OpenLayersManager(); });

  viewCommands_ = std::make_unique<drawing_view::ViewCommandRunner>(view_->View(), *commands_);
  WireFrameCommands(*commandHost_, *viewCommands_, *formatTarget_);
  view_->View().onMenuCommand = [this](int id) { return RunCommand(id); };
  menus_ = drawing_view::CreateCadViewMenus(this, [this](int id) { RunCommand(id); }, drawing_view::ViewMenuOwner::Cam);
  auto* toolpaths = new QMenu(ToQ(platform::LoadText(platform::text_id::kCamToolpathsMenu)), this);
  toolpaths->setObjectName(QStringLiteral("CamToolpathsMenu"));
  for (const cam_window::CamMenuCommand& c : cam_window::CamMenuCommands()) {
    QAction* action = toolpaths->addAction(ToQ(platform::LoadText(c.caption)));
    // The object name carries the command id: "id33742" stands for command 33742. The handler
    // below cuts off the first two characters to get the number back, so the format must not
    // change.
    action->setObjectName(QStringLiteral("id%1").arg(c.id));
    action->setCheckable(c.checkable);
    // Copied, because the action outlives the loop variable c.
    const int id = c.id;
    connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
  }
  connect(toolpaths, &QMenu::aboutToShow, this, [this, toolpaths] {
    for (QAction* action : toolpaths->actions()) {
      // -1 means that no one has decided. An undecided command stays enabled, since only 0
      // disables it, and a tick needs exactly 1.
      int enabled = -1, checked = -1;
      CommandState(action->objectName().mid(2).toInt(), enabled, checked);
      action->setEnabled(enabled != 0);
      // A result of 0 means there is no prompt, and the status tip is then cleared.
      const int prompt = cam_window::CamCommandPrompt(action->objectName().mid(2).toInt(), enabled);
      action->setStatusTip(prompt ? ToQ(platform::LoadText(prompt)) : QString());
      if (action->isCheckable()) action->setChecked(checked == 1);
    }
  });
  for (QMenu* menu : menus_)
    connect(menu, &QMenu::aboutToShow, this, [this] { drawing_view::UpdateCadViewMenus(menus_, *viewCommands_); });
  // Added after the loop above, so the toolpaths menu keeps only its own handler for being shown.
  menus_.push_back(toolpaths);
  if (!menus_.empty()) {
    QMenu* edit = menus_.front();
    QAction* filter = new QAction(ToQ(platform::LoadText(platform::text_id::kCamFilterSelectableMenu)), edit);
    filter->setObjectName(QStringLiteral("id%1").arg(kFilterSelectable));
    filter->setToolTip(ToQ(platform::LoadText(platform::text_id::kCamFilterSelectableTip)));
    edit->addAction(filter);
    connect(filter, &QAction::triggered, this, [this] { RunCommand(kFilterSelectable); });
  }
  // The CAM window's "Colors...." opens the colour dialog.
  for (QMenu* menu : menus_)
    if (QAction* colours = menu->findChild<QAction*>(QStringLiteral("id33742"))) colours->setEnabled(true);
  // All three panes are watched, so that shortcuts work whichever of them has the focus.
  for (QWidget* w : {static_cast<QWidget*>(view_), static_cast<QWidget*>(commandPanel_), static_cast<QWidget*>(tree_)})
    w->installEventFilter(this);
  view_->View().OnInitialUpdate();
  cam_window::OpenFrames().push_back(this);
}

// The order matters. The frame leaves the shared list first, so no one finds it half destroyed,
// and the workers are joined before the view they may use goes. The view and the document then
// lose their callbacks into this frame, and only after that are the panes deleted.
CChildFrameCam::~CChildFrameCam() {
  ReleaseActivationParts();
  std::erase(cam_window::OpenFrames(), this);
  view_->JoinWorkers();
  view_->View().AttachCommands(nullptr);
  document_->redrawViews = nullptr;
  // The view goes before the document it counts itself in.
  delete outer_;
  // Members destroyed after this body may still hold callbacks that test these pointers, so they
  // must read as null.
  outer_ = nullptr;
  nested_ = nullptr;
  tree_ = nullptr;
  view_ = nullptr;
  commandPanel_ = nullptr;
}

// Looks up a pressed key as a shortcut and runs its command text. The last argument of the lookup
// tells whether the key came from a pane other than the view. A key that matches is consumed with
// true; all others go on to the pane.
bool CChildFrameCam::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && (watched == view_ || watched == commandPanel_ || watched == tree_)) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (const std::string* text = drawing_view::ShortcutCommandFor(*key, TheKeyShortcutTable(), watched != view_)) {
      SyncCommandText();
      commands_->RunCommandText(*text);
      // The same closing steps as in RunCommand, because this path does not pass through it.
      commandPanel_->ShowCommandText(commands_->Pane());
      RefreshTreeIfChanged();
      if (draftingBar_) draftingBar_->UpdateButtons();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// A typed command can change toolpaths just as a menu command can, and cancelling one may too, so
// both refresh the tree.
void CChildFrameCam::AfterCommandLine() { RefreshTreeIfChanged(); }

void CChildFrameCam::AfterCancel() { RefreshTreeIfChanged(); }

void CChildFrameCam::RefreshTreeIfChanged() {
  // Every command ends here: what it changed of the toolpaths is made now,
  // before the view paints it.
  if (view_) view_->View().PrepareToolpaths();
  if (!tree_) return;
  // What the tree shows, so that it is rebuilt only when that changed.
  std::string signature;
  // The separators keep different contents from giving the same text: children "AB" and "C" must
  // not look like "A" and "BC". A toolpath T1 with image 0 and child A gives T1, \x01, 0, \x01, A,
  // \x02, \x03. Anything new that the tree shows has to be added here, or a change in it would not
  // rebuild the tree.
  for (const cam_window::TreeToolpathRow& row : cam_window::BuildTreeRows(document_->Drawing())) {
    signature += row.name + '\x01' + std::to_string(row.image) + '\x01';
    for (const cam_window::TreeChildRow& child : row.children) signature += child.text + '\x02';
    signature += '\x03';
  }
  if (signature == treeSignature_) return;
  const bool first = treeSignature_.empty() && signature.empty();
  treeSignature_ = signature;
  if (!first) tree_->FillTree(-1);
}

void CChildFrameCam::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  ApplyFrameRows(*nested_);
}

void CChildFrameCam::OpenLayersManager() {
  drawing_window::RunLayersManager(view_->View(), {}, formatCombos_, this);
}

// OnFrameCommand refuses any id not found here, so a command added to RunCommand outside the
// tables has to be listed here as well.
bool CChildFrameCam::HasFrameCommand(int id) const {
  return id == kFileSave || id == kFileSaveAs || id == kFilterSelectable || cam_window::FindCamMenuCommand(id) ||
         id == platform::command_id::kPrint || id == platform::command_id::kPrintPreview ||
         cam_window::CamToolbarOfCommand(id, nullptr) ||
         drawing_view::FindViewCommand(id);
}

// Runs a command by id and returns whether a runner took it. The prompt, tree and drafting bar are
// updated in either case. The selectable filter is handled ahead of this and returns without those
// updates.
bool CChildFrameCam::RunCommand(int id) {
  SyncCommandText();
  if (id == kFilterSelectable) {
    if (CQvxCurves* c = view_->View().GetViewDrawing().GetCollection()) drawing_window::RunSelectableFilter(*c, this);
    return true;
  }
  // Built anew for each call. The hooks capture this and give the CAM commands what only the frame
  // or the program can do, such as printing, toolbars and help.
  cam_window::CamCommandHooks hooks;
  hooks.visibleRect = [this] { return view_->View().GetCurrentViewRect(); };
  hooks.print = [this] { OnFilePrint(); };
  hooks.printPreview = [this] { OnFilePrintPreview(); };
  hooks.redraw = [this] { view_->View().RedrawDrawing(true); };
  hooks.toolbar = [this](int toolbar, bool customise) { drawing_window::RunToolbarCommand(*this, toolbar, customise); };
  hooks.openHelpPage = [](const std::string& page) {
    if (CVelkorFoamApp* app = CVelkorFoamApp::Instance()) app->OpenHelpPage(page);
  };
  hooks.runSimulator = [](platform::ByteWriter& memory, const std::string& mapping, const std::string& program) {
    CVelkorFoamApp* app = CVelkorFoamApp::Instance();
    // Without a running program object the result is 0.
    return app ? app->Run3DViewer(memory, mapping, program) : 0;
  };
  // The view commands are tried only when the CAM commands do not take the id, so an id known to
  // both runs as a CAM command.
  const bool ran = cam_window::RunCamCommand(*commands_, id, hooks) || viewCommands_->Run(id);
  commandPanel_->ShowCommandText(commands_->Pane());
  RefreshTreeIfChanged();
  if (draftingBar_) draftingBar_->UpdateButtons();
  return ran;
}

// Callers must pass -1 in both values: whatever is still -1 on return counts as undecided.
void CChildFrameCam::CommandState(int id, int& enabled, int& checked) {
  bool customise = false;
  // A command that shows a toolbar reports only its tick and leaves enabled untouched. One that
  // customises a toolbar goes on to the general lookup.
  if (const int toolbar = cam_window::CamToolbarOfCommand(id, &customise); toolbar && !customise) {
    checked = drawing_window::ToolbarShown(*this, toolbar) ? 1 : 0;
    return;
  }
  cam_window::CamCommandState(*commands_, id, enabled, checked);
  // The view commands are asked only if the CAM commands set neither value, so they cannot
  // overwrite a CAM answer.
  if (enabled < 0 && checked < 0) viewCommands_->State(id, enabled, checked);
}

int CChildFrameCam::OnFilePrint() { return PrintView(); }

void CChildFrameCam::OnFilePrintPreview() { PreviewPrintOfView(); }

bool CChildFrameCam::SaveDocumentFile(bool saveAs) { return saveAs ? document_->SaveAs() : document_->Save(); }
bool CChildFrameCam::SaveModified() { return document_->SaveModified(); }
// Reads the same count as the document's SaveModified, so the two agree on whether there is
// something to save.
bool CChildFrameCam::HasUnsavedChanges() const { return document_->Drawing().GetModifiedCount() > 0; }

// Returns true once the id belongs to this window, even if the command itself failed or a save was
// cancelled. Saving takes its own way, since RunCommand is not given those two ids here.
bool CChildFrameCam::OnFrameCommand(int id) {
  if (!HasFrameCommand(id)) return false;
  if (id == kFileSave || id == kFileSaveAs)
    SaveDocument(id == kFileSaveAs);
  else
    RunCommand(id);
  return true;
}

// While a script runs the first test already decides, so the question to save does not appear.
bool CChildFrameCam::MayClose() {
  // A running script keeps the window; only then is the user asked to save.
  if (document_->runningScripts > 0 || !document_->SaveModified()) {
    // Called for the message it shows; its result is not used.
    if (document_->runningScripts > 0) document_->OnCloseDocument();
    return false;
  }
  return true;
}

bool CChildFrameCam::CloseDocument() { return document_->OnCloseDocument(); }

// Called for both directions. With no main frame, only the view, the focus and the tolerance are
// handled. The current tolerance belongs to the whole program, so activation sets the drawing's
// own and deactivation puts the default back.
void CChildFrameCam::ActivateFrame(bool activate, CMainFrame* mainFrame) {
  CViewCam& view = view_->View();
  // Done in both directions and before the drafting bar is shown, so extra panes from the window
  // active before do not stay behind.
  if (mainFrame) mainFrame->RemoveExtraStatusPanes();
  if (activate) {
    if (mainFrame) ShowDraftingBar(*mainFrame, view);
    if (mainFrame) {
      // The combos sit on a toolbar of the main frame that other windows share, so they are
      // connected anew at each activation. Deleting the old object first keeps two from serving
      // the same combos.
      delete formatCombos_;
      // Only the layer and colour combos are served here; the other two places stay empty.
      formatCombos_ = new drawing_window::CFormatCombos(*formatTarget_, mainFrame->FormatCombo(134, controls::kLayerPickerSlot),
                                                    mainFrame->FormatCombo(134, controls::kLineColorSlot), nullptr,
                                                    nullptr, this);
      formatCombos_->RefreshAll();
    }
    commandPanel_->setFocus();
    view.active = true;
    view.RedrawDrawing(true);
    drawing::SetCurrentLinearTolerance(document_->Drawing().settings.tolerance);
    document_->Drawing().UpdateTolerance();
    LogTrace("Switch to " + document_->title);
    drawing_window::TakeUnitsOfDrawing(document_->Drawing());
  } else {
    delete formatCombos_;
    formatCombos_ = nullptr;
    // The bar must not go on sending commands to a view that is no longer active.
    if (draftingBar_) draftingBar_->SetTarget(nullptr);
    drawing::SetCurrentLinearTolerance(drawing::kDefaultLinearTolerance);
    view.active = false;
    view.RedrawDrawing(true);
  }
  if (mainFrame) {
    SwapMenus(mainFrame, activate);
    // Runs on activation and deactivation alike: everything is hidden first, so that just these
    // five toolbars are left, in the order given. Only 135 gets true as the last argument.
    mainFrame->HideAllFrameToolBars();
    const int toolbars[] = {469, 131, 130, 134, 135};
    for (int id : toolbars) mainFrame->ShowFrameToolBar(id, -2, id == 135);
  }
}

// Replaces the question for all later new projects. With an empty function, a new project is made
// only from a pending hand-over.
void SetNewCamProjectAsk(NewCamProjectAsk ask) { cam_window::Ask() = std::move(ask); }

// An empty path means a new project, anything else a file to open. The document is completed
// before any window exists, so a cancelled dialog or a failed read returns null and the document
// is simply destroyed.
QMdiSubWindow* OpenCamWindow(QMdiArea& area, const std::string& path) {
  auto document = std::make_unique<CDocCam>();
  const bool ok = path.empty() ? document->OnNewDocument(cam_window::Ask()) : document->OnOpenDocument(path);
  if (!ok) return nullptr;
  auto* frame = new CChildFrameCam(std::move(document));
  QMdiSubWindow* child = area.addSubWindow(frame);
  // Closing deletes the subwindow and with it the frame, whose destructor then releases the
  // document.
  child->setAttribute(Qt::WA_DeleteOnClose);
  child->setWindowTitle(ToQ(frame->Document().title));
  // Connected before the window is shown, so that the activation caused by showing it is not
  // missed.
  ConnectMdiActivation(area);
  child->showMaximized();
  // The first window, or one that is already active, is activated directly instead of relying on a
  // change of the active window.
  if (area.activeSubWindow() == child || area.subWindowList().size() == 1) frame->OnMdiActivate(true);
  return child;
}

namespace {
// The bridges, export and simulation dialogs behind the CAM commands' hooks.
void InstallCamOutputDialogs() {
  using cam_window::DialogAnswer;
  cam_window::CamDialogs& dialogs = cam_window::TheCamDialogs();
  dialogs.bridges = [](cam_window::BridgeCommandValues& v) {
    // The defaults are filled in only once. After the user went off to select regions, the dialog
    // opens again with the values entered before.
    if (!v.dialogInitialised) v.bridges = cam::InitialBridgeValues(v.inch);
    cam_ui::CDialAddBridges dialog(v.bridges, v.inch, v.unitAbbreviation, v.selectedRegions,
                                   QApplication::activeWindow());
    const int result = dialog.exec();
    if (result == QDialog::Rejected) return DialogAnswer::Cancel;
    // Taken over for Select as well as for Ok, so that nothing typed is lost while regions are
    // picked.
    v.bridges = dialog.Values();
    v.dialogInitialised = true;
    return result == cam_ui::kSelectRegionsResult ? DialogAnswer::Select : DialogAnswer::Ok;
  };
  dialogs.bridgeParameters = [](cam::BridgeParameterValues& v, bool inch, const std::string& unit) {
    cam_ui::CDialBridgesParameters dialog(v, inch, unit, QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted) return false;
    v = dialog.Values();
    return true;
  };
  // The lambdas below capture this by copy, because they are stored and run long after this
  // function has returned.
  const auto takeChoice = [](const cam::ExportDialogValues& from, cam_window::OutputChoice& to) {
    to.which = from.which;
    to.what = from.what;
    to.path = from.path;
    to.definition = from.definition;
  };
  dialogs.exportGCode = [takeChoice](cam_window::OutputChoice& choice) {
    // Declared before the dialog that uses it, so it is destroyed after it.
    CSettingsFile settings;
    // The folder is looked up each time the dialog opens, not when the hook is installed.
    cam_ui::CDialSaveToolpaths dialog(settings, PostProcessorFolder, QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted) return false;
    takeChoice(dialog.Values(), choice);
    return true;
  };
  dialogs.export3dDxf = [takeChoice](cam_window::OutputChoice& choice) {
    CSettingsFile settings;
    cam_ui::CDialExport3DDxf dialog(settings, QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted) return false;
    takeChoice(dialog.Values(), choice);
    return true;
  };
  dialogs.simulate = [](cam_window::SimulationDialogValues& v) {
    CSettingsFile settings;
    cam_ui::CDialSimulateToolpaths dialog(settings, v.stockArea, v.visibleArea, v.visibleOnlyAllowed, v.inch,
                                          QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted) return false;
    // Refers to the dialog's own values, so it is used up before the dialog goes out of scope. The
    // path and definition of the choice are left alone.
    const cam::SimulationSettings& taken = dialog.Values();
    v.choice.which = taken.which;
    v.choice.what = taken.what;
    v.resolution = taken.resolution;
    v.onlyVisible = taken.onlyViewed != 0;
    return true;
  };
}

// The contour or along-vector dialog on a copy of the parameters; they
// change only when the user confirms or goes to select entities.
cam_window::DialogAnswer RunToolpathDialog(CCamDrawing& drawing, CToolpath& parameters, bool isNew) {
  QWidget* parent = QApplication::activeWindow();
  std::unique_ptr<CDialToolpath> dialog;
  // Every kind other than along-vector gets the contour dialog.
  if (parameters.kind == CToolpath::kAlongVector)
    dialog = std::make_unique<CDialToolpathAlongVector>(parent);
  else
    dialog = std::make_unique<CDialToolpathContour>(parent);
  // Set before the defaults are asked for, because those are derived from the drawing's stock.
  dialog->drawing = &drawing;
  // For a new toolpath only the kind of the parameters passed in matters; the rest comes from the
  // defaults.
  if (isNew)
    dialog->SetNewToolpathDefaults();
  else
    dialog->toolpath = parameters;
  const int result = dialog->exec();
  if (result != QDialog::Accepted && result != CDialToolpath::kResultSelect) return cam_window::DialogAnswer::Cancel;
  // Also done for Select, so the entered values are there when the dialog opens again after the
  // pick.
  parameters = dialog->toolpath;
  return result == QDialog::Accepted ? cam_window::DialogAnswer::Ok : cam_window::DialogAnswer::Select;
}
}  // namespace

// Only stores functions: no dialog opens here. Parent windows are looked up when a dialog is run,
// since the active window at start-up would be the wrong one.
void InstallCamWindow() {
  SetDocumentFactory(2, OpenCamWindow);
  // The new-project dialog: for a new project, and locked on the stock for "Material setup".
  SetNewCamProjectAsk(cam_window::AskNewCamProject);
  // The caller must have set locked in the values, otherwise the dialog starts from the INI file
  // and not from the project's stock.
  cam_window::TheCamDialogs().material = [](cam_window::MaterialValues& values) {
    return cam_window::RunNewCamProjectDialog(values);
  };
  InstallCamOutputDialogs();
  // The tool database dialogs; the folder is read when used, as start-up makes it later.
  cam::SetToolDatabaseFolder([] { return ToolsDBFolder; });
  cam_window::TheCamDialogs().toolDatabase = [] { RunToolDatabase(QApplication::activeWindow()); };
  // Toolpath dialogs; they pick and edit tools through the tool database dialogs.
  cam_window::TheCamDialogs().toolpath = RunToolpathDialog;
  cam_ui::TheToolpathDialogHooks().selectTool = [](CCamTool& tool, QWidget* parent) {
    return PickToolFromDatabase(parent, tool);
  };
  cam_ui::TheToolpathDialogHooks().editTool = [](CCamTool& tool, QWidget* parent) { return EditTool(parent, tool); };
  // The list is built at each request from the frames open at that moment. Its entries hold plain
  // pointers to drawings and views, so it must be used at once and not kept past the closing of a
  // window.
  cam_window::SetOpenCamProjectsSource([] {
    std::vector<drawing_window::OpenOptionsDrawing> open;
    for (CChildFrameCam* frame : cam_window::OpenFrames()) {
      CViewCamWidget* view = frame->View();
      open.push_back({&frame->Document().Drawing(), [view](const CadCamSettings&) { view->View().RedrawDrawing(true); }});
    }
    return open;
  });
}
